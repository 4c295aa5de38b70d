/*
 * Forwards item operations to one bound menu, reaching the items by command or by position. Create
 * stores the pointer once and nothing here clears it, so the menu must stay alive while this
 * object is used. The command versions act through ForEachCommand and take a result above 0 as
 * success; the position versions pass on the menu's own answer.
 */
#include "framework/ui/EfMenuBar.h"

#include "platform/core/HfcUtil.h"
#include "platform/ui/HfcMenu.h"

bool CEfMenuBar::Create(CHfcMenu* menu) {
    if (m_pMenu || !menu) return false;
    m_pMenu = menu;
    return true;
}

bool CEfMenuBar::Bound(const char* operation) const {
    // Each operation asks here before it touches m_pMenu, and the name it passes shows in the log
    // which call came too early.
    if (!m_pMenu) HfcDebugPrintf("%s: MenuRef = 0.", operation);
    return m_pMenu != nullptr;
}

bool CEfMenuBar::EnableItem(uint32_t command, uint32_t, bool enable) {
    if (!Bound("EnableItem")) return false;
    // The index belongs to the menu handed to the lambda, so the change is made there and not on
    // m_pMenu.
    return m_pMenu->ForEachCommand(command,
                                   [enable](CHfcMenu* menu, int i) { menu->EnableItem(i, enable); }) > 0;
}

bool CEfMenuBar::CheckItem(uint32_t command, uint32_t, bool check) {
    if (!Bound("CheckItem")) return false;
    if (m_pMenu->ForEachCommand(command, [check](CHfcMenu* menu, int i) { menu->CheckItem(i, check); }) > 0)
        return true;
    HfcDebugPrintf("Failed to SetMenuCommandMark().");
    return false;
}

bool CEfMenuBar::IsItemEnabled(uint32_t command, uint32_t) const {
    if (!Bound("IsItemEnabled")) return false;
    bool enabled = false, seen = false;
    m_pMenu->ForEachCommand(command, [&](CHfcMenu* menu, int i) {
        // The lambda does not stop the walk, so the flag keeps the first item's state from being
        // overwritten by later ones. With no item found the answer stays false, the same as for a
        // disabled item.
        if (!seen) enabled = menu->IsItemEnabled(i);
        seen = true;
    });
    return enabled;
}

bool CEfMenuBar::RenameItem(uint32_t command, uint32_t, const char* text) {
    if (!Bound("RenameItem")) return false;
    if (!text) return false;
    if (m_pMenu->ForEachCommand(command, [text](CHfcMenu* menu, int i) { menu->RenameItem(i, text); }) > 0)
        return true;
    HfcDebugPrintf("Failed to get item index.");
    return false;
}

bool CEfMenuBar::EnableItem(int index, bool enable) {
    return Bound("EnableItem") && m_pMenu->EnableItem(index, enable);
}

bool CEfMenuBar::IsItemEnabled(int index) const {
    return Bound("IsItemEnabled") && m_pMenu->IsItemEnabled(index);
}

bool CEfMenuBar::GetItemText(int index, char* buffer, int size) const {
    return Bound("GetItemText") && m_pMenu->GetItemText(index, buffer, size);
}

bool CEfMenuBar::RenameItem(int index, const char* text) {
    return Bound("RenameItem") && m_pMenu->RenameItem(index, text);
}

bool CEfMenuBar::DeleteItem(int index) {
    return Bound("DeleteItem") && m_pMenu->DeleteItem(index);
}

bool CEfMenuBar::InsertItem(int after, int id, const char* text) {
    return Bound("InsertItem") && m_pMenu->InsertItem(after, id, text, 0);
}

int CEfMenuBar::GetNumItems() const {
    // A 0 can mean an empty menu as well as an unbound one.
    return Bound("GetNumItems") ? m_pMenu->GetNumItems() : 0;
}
