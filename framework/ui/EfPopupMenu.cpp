/*
 * Maps the callers' item ids and 1-based initial positions to the platform menu's numbering and
 * back, so an id given as 0 is stored as 1 and answered as 0 again.
 */
#include "framework/ui/EfPopupMenu.h"

#include "platform/ui/HfcMenuBackend.h"

bool CEfPopupMenu::InsertItem(int after, const char* text, unsigned flags) {
    return CHfcPopupMenu::InsertItem(after, after + 1, text, flags);
}

bool CEfPopupMenu::InsertItemWithId(int after, int id, const char* text, unsigned flags) {
    return CHfcPopupMenu::InsertItem(after, id + 1, text, flags);
}

int CEfPopupMenu::TrackPopupById(int x, int y, CHfcWindow* window, int initialItem) {
    return TrackPopupById(x, y, window, initialItem, 0);
}

int CEfPopupMenu::TrackPopupById(int x, int y, CHfcWindow* window, int initialItem, int initialSubItem) {
    if (!GetMenu()) return -1;
    tagHfcPopupPlace place;
    PlaceInWindow(x, y, window, &place);
    // The place counts from 0: initialItem 3 with initialSubItem 2 becomes 2 and 1. Without an
    // initial item there is no submenu to open, hence -1.
    place.m_iInitialSubIndex = initialItem > 0 ? initialSubItem - 1 : -1;
    tagHfcMenuChoice choice;
    if (!Track(place, initialItem - 1, &choice)) return -1;
    return choice.m_pMenu->GetItemId(choice.m_iIndex) - 1;
}
