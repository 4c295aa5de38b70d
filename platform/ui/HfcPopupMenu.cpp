/*
 * Wraps an owned list of menus whose first entry is the menu itself; editing and query calls go to
 * that entry and answer false or 0 while the list is empty. Create or LoadFromNib has to fill the
 * list first, and both refuse once it is filled, so Destroy comes before a reload. A showing fills
 * in a place, lets Track pass it to the menu backend and check the answer, then turns the choice
 * into an index or an id.
 */
#include "platform/ui/HfcPopupMenu.h"

#include <string>

#include "platform/core/HfcBackends.h"
#include "platform/ui/HfcAccessible.h"
#include "platform/ui/HfcDialogDescription.h"
#include "platform/ui/HfcMenuBackend.h"
#include "platform/ui/HfcMenuDescription.h"
#include "platform/ui/HfcMouse.h"
#include "platform/ui/HfcWindow.h"

namespace {

// Whether the choice names an enabled item of the menu or of a menu below it.
bool IsChoiceIn(const CHfcMenu* menu, const tagHfcMenuChoice& choice) {
    if (!menu || !choice.m_pMenu) return false;
    if (menu == choice.m_pMenu) {
        const tagHfcMenuItem* item = menu->GetItem(choice.m_iIndex);
        // An item that opens a submenu is no choice itself, nor is a separator or an index without
        // an item.
        return item && !item->m_bSeparator && item->m_bEnabled && !item->m_pSubMenu;
    }
    for (int i = 0; i < menu->GetNumItems(); ++i) {
        const tagHfcMenuItem* item = menu->GetItem(i);
        // A disabled parent closes off the submenu under it: an enabled item down there counts
        // only through a path of enabled parents.
        if (item->m_pSubMenu && item->m_bEnabled && IsChoiceIn(item->m_pSubMenu, choice)) return true;
    }
    return false;
}

}  // namespace

CHfcPopupMenu::~CHfcPopupMenu() {
    // Named in full because a destructor runs this class's Destroy in any case, not an override in
    // a derived class.
    CHfcPopupMenu::Destroy();
}

bool CHfcPopupMenu::Create(int menuId) {
    if (!m_aMenus.empty()) return false;
    try {
        m_aMenus.push_back(std::make_unique<CHfcMenu>(menuId));
    } catch (...) {
        return false;
    }
    return true;
}

bool CHfcPopupMenu::LoadFromNib(const char* nibName, const char* menuName) {
    if (!m_aMenus.empty() || !menuName) return false;
    std::string path;
    if (!CHfcDialogDescription::FindFile(nibName, path)) return false;
    return CHfcMenuDescription::Load(path.c_str(), menuName, &m_aMenus);
}

bool CHfcPopupMenu::Load(int) {
    return false;
}

bool CHfcPopupMenu::Destroy() {
    if (m_aMenus.empty()) return false;
    m_aMenus.clear();
    return true;
}

bool CHfcPopupMenu::InsertItem(int after, int id, const char* text, unsigned flags) {
    return GetMenu() && GetMenu()->InsertItem(after, id, text, flags);
}

bool CHfcPopupMenu::SetSubMenu(int index, CHfcPopupMenu* submenu) {
    // A submenu object that has no menu is refused, since handing on its null menu would detach
    // what the item has.
    if (!GetMenu() || (submenu && !submenu->GetMenu())) return false;
    return GetMenu()->SetSubMenu(index, submenu ? submenu->GetMenu() : nullptr);
}

int CHfcPopupMenu::GetNumItems() const {
    return GetMenu() ? GetMenu()->GetNumItems() : 0;
}
bool CHfcPopupMenu::CheckItem(int index, bool check) {
    return GetMenu() && GetMenu()->CheckItem(index, check);
}
bool CHfcPopupMenu::IsItemChecked(int index) const {
    return GetMenu() && GetMenu()->IsItemChecked(index);
}
bool CHfcPopupMenu::EnableItem(int index, bool enable) {
    return GetMenu() && GetMenu()->EnableItem(index, enable);
}
bool CHfcPopupMenu::IsItemEnabled(int index) const {
    return GetMenu() && GetMenu()->IsItemEnabled(index);
}
bool CHfcPopupMenu::EnableAllItems(bool enable) {
    return GetMenu() && GetMenu()->EnableAllItems(enable);
}
bool CHfcPopupMenu::CheckAllItems(bool check) {
    return GetMenu() && GetMenu()->CheckAllItems(check);
}
bool CHfcPopupMenu::SetItemId(int index, int id) {
    return GetMenu() && GetMenu()->SetItemId(index, id);
}
int CHfcPopupMenu::GetItemId(int index) const {
    return GetMenu() ? GetMenu()->GetItemId(index) : 0;
}
bool CHfcPopupMenu::GetItemText(int index, char* buffer, int size) const {
    return GetMenu() && GetMenu()->GetItemText(index, buffer, size);
}
bool CHfcPopupMenu::RenameItem(int index, const char* text) {
    return GetMenu() && GetMenu()->RenameItem(index, text);
}
bool CHfcPopupMenu::DeleteItem(int index) {
    return GetMenu() && GetMenu()->DeleteItem(index);
}

bool CHfcPopupMenu::Track(const tagHfcPopupPlace& place, int initialIndex, tagHfcMenuChoice* choice) {
    // Reset before any early return, so a cancel left from an earlier showing cannot spoil this
    // one.
    m_bCancelled = false;
    CHfcMenuBackend* backend = HfcGetMenuBackend();
    if (!GetMenu() || !backend) return false;
    // Kept apart from the caller's choice, which is written only once the answer has passed the
    // checks.
    tagHfcMenuChoice chosen;
    bool ok = false;
    try {
        ok = backend->TrackPopup(*GetMenu(), place, initialIndex, &chosen);
    } catch (...) {
        ok = false;
    }
    // Only an item the user could choose counts.
    if (!ok || m_bCancelled || !IsChoiceIn(GetMenu(), chosen)) return false;
    *choice = chosen;
    return true;
}

void CHfcPopupMenu::PlaceInWindow(int x, int y, CHfcWindow* window, tagHfcPopupPlace* place) {
    // LocalToGlobal rewrites the point in place. When there is no window or it fails, the point
    // keeps the coordinates passed in and m_bScreen stays false, so that flag tells which kind
    // m_iX and m_iY hold.
    tagHfcPoint point = {x, y};
    place->m_pWidget = nullptr;
    place->m_bScreen = false;
    // Without a window the menu opens at the pointer, where the click that opened it was.
    if (window && window->LocalToGlobal(&point)) {
        place->m_pWidget = window->GetToolkitWindow();
        place->m_bScreen = true;
    }
    place->m_iX = point.x;
    place->m_iY = point.y;
    // A pop-up control's list is named after the control, which the press or the key that opened it
    // focused.
    tagHfcAccessible focused;
    CHfcControl* control = window ? window->GetPopupOwner() : nullptr;
    // The window needs no second test: a control is found only when there is one.
    if (control && window->DescribeOne(control, &focused) && focused.role == EHfcRole::kComboBox)
        place->m_sName = focused.name;
    // The control that opened the menu stops tracking the mouse.
    if (CHfcMouse* mouse = CHfcMouse::GetInstance()) mouse->ReleaseCapture();
}

int CHfcPopupMenu::IndexOfChoice(bool chosen, const tagHfcMenuChoice& choice) const {
    // A choice in a submenu is no item of this menu; the id form answers those.
    if (!chosen || choice.m_pMenu != GetMenu()) return -1;
    // Item 2 of this menu answers 2; item 2 of a submenu has already answered -1 above.
    return choice.m_iIndex;
}

int CHfcPopupMenu::TrackPopup(int x, int y, CHfcWindow* window, int initialIndex) {
    tagHfcPopupPlace place;
    PlaceInWindow(x, y, window, &place);
    tagHfcMenuChoice choice;
    const bool chosen = Track(place, initialIndex, &choice);
    // A failed Track leaves choice unfilled, so chosen goes along and is tested before the choice
    // is looked at.
    return IndexOfChoice(chosen, choice);
}

int CHfcPopupMenu::TrackPopup(int x, int y, void* window, int initialIndex) {
    tagHfcPopupPlace place;
    place.m_pWidget = window;
    place.m_iX = x;
    place.m_iY = y;
    // These are screen coordinates already, so PlaceInWindow and its conversion are passed over,
    // and no accessible name is looked up.
    place.m_bScreen = true;
    tagHfcMenuChoice choice;
    const bool chosen = Track(place, initialIndex, &choice);
    // This form lets go of the mouse once the menu has closed.
    if (CHfcMouse* mouse = CHfcMouse::GetInstance()) mouse->ReleaseCapture();
    return IndexOfChoice(chosen, choice);
}

int CHfcPopupMenu::TrackPopupById(int x, int y, CHfcWindow* window, int initialIndex) {
    tagHfcPopupPlace place;
    PlaceInWindow(x, y, window, &place);
    tagHfcMenuChoice choice;
    if (!Track(place, initialIndex, &choice)) return -1;
    // Track has confirmed that m_pMenu is this menu or one below it, so it can be asked directly.
    // An item whose id was never set answers 0, not the -1 of nothing chosen.
    return choice.m_pMenu->GetItemId(choice.m_iIndex);
}
