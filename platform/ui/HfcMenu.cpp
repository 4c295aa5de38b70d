/*
 * Holds a menu's items in a vector and keeps the links between menus in step from both sides: an
 * item points to its submenu, and the submenu lists its holders, one entry for each item that
 * shows it. Neither side owns the other, so attaching adds an entry, detaching removes one, and
 * the destructor clears both directions. Setters that alter what a shown menu displays report
 * through Changed, with the item's index, or with -1 when indices may have shifted.
 */
#include "platform/ui/HfcMenu.h"

#include <algorithm>
#include <cstring>

CHfcMenu::~CHfcMenu() {
    // Items elsewhere that still show this menu lose it; the submenus forget this parent.
    for (CHfcMenu* parent : std::vector<CHfcMenu*>(m_aParents)) {
        // A parent that shows this menu in two items is listed twice; its second scan finds the
        // pointers already cleared.
        for (int i = 0; i < parent->GetNumItems(); ++i) {
            if (parent->m_aItems[size_t(i)].m_pSubMenu != this) continue;
            parent->m_aItems[size_t(i)].m_pSubMenu = nullptr;
            // Reported after the pointer is cleared, so the observer can't reach the dying menu
            // through the item.
            parent->Changed(i);
        }
    }
    for (tagHfcMenuItem& item : m_aItems) {
        if (item.m_pSubMenu) Detach(item.m_pSubMenu);
    }
}

// The pointer leads into the item vector: inserting, appending or deleting items makes it invalid.
const tagHfcMenuItem* CHfcMenu::GetItem(int index) const {
    if (index < 0 || index >= GetNumItems()) return nullptr;
    return &m_aItems[size_t(index)];
}

void CHfcMenu::Changed(int index) {
    if (m_pObserver) m_pObserver->OnHfcMenuChanged(this, index);
}

void CHfcMenu::Detach(CHfcMenu* submenu) {
    // Removes a single entry, because another item of this menu may show the same submenu and
    // still needs its own.
    auto it = std::find(submenu->m_aParents.begin(), submenu->m_aParents.end(), this);
    if (it != submenu->m_aParents.end()) submenu->m_aParents.erase(it);
}

// A menu contains itself. The recursion ends because AppendItem and SetSubMenu use this test to
// refuse cycles.
bool CHfcMenu::Contains(const CHfcMenu* menu) const {
    if (menu == this) return true;
    for (const tagHfcMenuItem& item : m_aItems) {
        if (item.m_pSubMenu && item.m_pSubMenu->Contains(menu)) return true;
    }
    return false;
}

bool CHfcMenu::InsertItem(int after, int id, const char* text, unsigned flags) {
    tagHfcMenuItem item;
    item.m_sText = text ? text : "";
    item.m_uCommand = uint32_t(id);
    item.m_iId = id;
    item.m_bSeparator = (flags & kFlagSeparator) != 0;
    item.m_bEnabled = (flags & kFlagDisabled) == 0;
    // With 3 items, 5 becomes 3 (at the end), -2 becomes 0, and 1 puts the item between the first
    // and the second.
    const int index = std::clamp(after, 0, GetNumItems());
    try {
        m_aItems.insert(m_aItems.begin() + index, std::move(item));
    } catch (...) {
        return false;
    }
    Changed(-1);
    return true;
}

bool CHfcMenu::AppendItem(const tagHfcMenuItem& item) {
    if (item.m_pSubMenu && item.m_pSubMenu->Contains(this)) return false;
    try {
        m_aItems.push_back(item);
    } catch (...) {
        return false;
    }
    if (item.m_pSubMenu) {
        try {
            item.m_pSubMenu->m_aParents.push_back(this);
        } catch (...) {
            // Without its parent entry the item would keep a dangling pointer once the submenu is
            // destroyed, so the append is undone.
            m_aItems.pop_back();
            return false;
        }
    }
    Changed(-1);
    return true;
}

bool CHfcMenu::DeleteItem(int index) {
    if (!GetItem(index)) return false;
    // Comes before the erase, which takes away the only record of the submenu.
    if (CHfcMenu* submenu = m_aItems[size_t(index)].m_pSubMenu) Detach(submenu);
    m_aItems.erase(m_aItems.begin() + index);
    Changed(-1);
    return true;
}

bool CHfcMenu::SetSubMenu(int index, CHfcMenu* submenu) {
    if (!GetItem(index)) return false;
    if (submenu && submenu->Contains(this)) return false;
    tagHfcMenuItem& item = m_aItems[size_t(index)];
    if (item.m_pSubMenu == submenu) return true;
    if (submenu) {
        try {
            // The one step that can fail comes first: if it throws, the old submenu is still
            // attached.
            submenu->m_aParents.push_back(this);
        } catch (...) {
            return false;
        }
    }
    if (item.m_pSubMenu) Detach(item.m_pSubMenu);
    item.m_pSubMenu = submenu;
    Changed(index);
    return true;
}

CHfcMenu* CHfcMenu::GetSubMenu(int index) const {
    const tagHfcMenuItem* item = GetItem(index);
    return item ? item->m_pSubMenu : nullptr;
}

bool CHfcMenu::SetFlag(int index, bool tagHfcMenuItem::*flag, bool value) {
    if (!GetItem(index)) return false;
    // Only a real change is reported, so setting the same state again causes no work in the
    // observer.
    if (m_aItems[size_t(index)].*flag != value) {
        m_aItems[size_t(index)].*flag = value;
        Changed(index);
    }
    return true;
}

bool CHfcMenu::GetFlag(int index, bool tagHfcMenuItem::*flag) const {
    const tagHfcMenuItem* item = GetItem(index);
    return item && item->*flag;
}

bool CHfcMenu::EnableItem(int index, bool enable) {
    return SetFlag(index, &tagHfcMenuItem::m_bEnabled, enable);
}

bool CHfcMenu::IsItemEnabled(int index) const {
    return GetFlag(index, &tagHfcMenuItem::m_bEnabled);
}

bool CHfcMenu::CheckItem(int index, bool check) {
    return SetFlag(index, &tagHfcMenuItem::m_bChecked, check);
}

bool CHfcMenu::IsItemChecked(int index) const {
    return GetFlag(index, &tagHfcMenuItem::m_bChecked);
}

bool CHfcMenu::EnableAllItems(bool enable) {
    // Reaches this menu's own items, not those of submenus; each item that changes is reported
    // singly.
    for (int i = 0; i < GetNumItems(); ++i) EnableItem(i, enable);
    return true;
}

bool CHfcMenu::CheckAllItems(bool check) {
    for (int i = 0; i < GetNumItems(); ++i) CheckItem(i, check);
    return true;
}

bool CHfcMenu::SetItemId(int index, int id) {
    if (!GetItem(index)) return false;
    m_aItems[size_t(index)].m_iId = id;
    return true;
}

int CHfcMenu::GetItemId(int index) const {
    const tagHfcMenuItem* item = GetItem(index);
    return item ? item->m_iId : 0;
}

bool CHfcMenu::SetItemCommand(int index, uint32_t command) {
    if (!GetItem(index)) return false;
    m_aItems[size_t(index)].m_uCommand = command;
    return true;
}

uint32_t CHfcMenu::GetItemCommand(int index) const {
    const tagHfcMenuItem* item = GetItem(index);
    return item ? item->m_uCommand : 0;
}

bool CHfcMenu::GetItemText(int index, char* buffer, int size) const {
    const tagHfcMenuItem* item = GetItem(index);
    if (!item || !buffer || size <= 0) return false;
    // One byte is kept for the zero: "Quit" with size 4 gives "Qui".
    const size_t length = std::min(item->m_sText.size(), size_t(size - 1));
    std::memcpy(buffer, item->m_sText.data(), length);
    buffer[length] = '\0';
    return true;
}

bool CHfcMenu::RenameItem(int index, const char* text) {
    if (!GetItem(index) || !text) return false;
    try {
        m_aItems[size_t(index)].m_sText = text;
    } catch (...) {
        return false;
    }
    Changed(index);
    return true;
}

int CHfcMenu::ForEachCommand(uint32_t command, const std::function<void(CHfcMenu*, int)>& visit) {
    int found = 0;
    for (int i = 0; i < GetNumItems(); ++i) {
        // The visit may change the item; the submenu is read first.
        CHfcMenu* submenu = m_aItems[size_t(i)].m_pSubMenu;
        if (!m_aItems[size_t(i)].m_bSeparator && m_aItems[size_t(i)].m_uCommand == command) {
            ++found;
            if (visit) visit(this, i);
        }
        // Depth first. A submenu shown by two items is visited, and counted, twice.
        if (submenu) found += submenu->ForEachCommand(command, visit);
    }
    return found;
}
