#pragma once

#include <cstdint>

#include "framework/core/EfObject.h"

class CHfcMenu;

// Access to the items of the application's menu bar, by command or by position. The platform menu
// bar (CHfcMenuBar) owns the menu; this object is bound to it and changes its items. Every operation
// answers false (or 0) while unbound.
class CEfMenuBar : public CEfObject {
public:
    CEfMenuBar() { SetMyNameText("EfMenuBar"); }
    ~CEfMenuBar() override = default;

    // Binds to the platform menu bar's handle; false when bound already or given none.
    virtual bool Create(CHfcMenu* menu);
    // The menu bar belongs to the application: nothing to do.
    virtual bool Destroy() { return true; }
    bool IsBound() const { return m_pMenu != nullptr; }

    // By command (the item number is another platform's way of naming the item and is ignored).
    // Enables or disables every item carrying the command; false when none does.
    bool EnableItem(uint32_t command, uint32_t itemNumber, bool enable);
    // Sets or clears the check mark of every item carrying the command; false when none does.
    bool CheckItem(uint32_t command, uint32_t itemNumber, bool check);
    // The first item carrying the command.
    bool IsItemEnabled(uint32_t command, uint32_t itemNumber) const;
    bool RenameItem(uint32_t command, uint32_t itemNumber, const char* text);
    // Check marks are not read back on this platform: false.
    bool IsItemChecked(uint32_t, uint32_t) const { return false; }

    // By 0-based position in the bar.
    bool EnableItem(int index, bool enable);
    bool IsItemEnabled(int index) const;
    bool GetItemText(int index, char* buffer, int size) const;
    bool RenameItem(int index, const char* text);
    bool DeleteItem(int index);
    // The new item gets the index `after` and the id.
    bool InsertItem(int after, int id, const char* text);
    int GetNumItems() const;
    // Not available by position: false, nothing done.
    bool CheckItem(int, bool) { return false; }
    bool IsItemChecked(int) const { return false; }

private:
    bool Bound(const char* operation) const;

    CHfcMenu* m_pMenu = nullptr;  // not owned
};
