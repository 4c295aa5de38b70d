#pragma once

#include "framework/core/EfObject.h"
#include "platform/ui/HfcPopupMenu.h"

// The pop-up menu the pages and controls build, show at a point and destroy: made empty with
// Create(0), filled, tracked once. TrackPopup (the platform menu's) answers the chosen item's
// 0-based index, or -1 when nothing was chosen, also when there is no menu at all.
class CEfPopupMenu : public CHfcPopupMenu, public CEfObject {
public:
    CEfPopupMenu() { SetMyNameText("EfPopupMenu"); }
    ~CEfPopupMenu() override = default;

    using CHfcPopupMenu::InsertItem;
    // Inserts the item at `after` with the id after + 1: items appended in order carry 1, 2, 3, ...
    bool InsertItem(int after, const char* text, unsigned flags);
    // Inserts the item with the stored id id + 1, so that no item stores 0 (which means none).
    bool InsertItemWithId(int after, int id, const char* text, unsigned flags);

    // The id given to InsertItemWithId of the chosen item, in whichever submenu it lies; -1 when
    // nothing was chosen. initialItem counts items from 1 (0: none).
    int TrackPopupById(int x, int y, CHfcWindow* window, int initialItem) override;
    // The same, with the initial item's submenu open on its item initialSubItem (from 1; 0: none).
    int TrackPopupById(int x, int y, CHfcWindow* window, int initialItem, int initialSubItem);
};
