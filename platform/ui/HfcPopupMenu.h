#pragma once

#include <memory>
#include <vector>

#include "platform/ui/HfcMenu.h"

class CHfcWindow;
struct tagHfcMenuChoice;
struct tagHfcPopupPlace;

// A pop-up menu: built, filled, tracked at a point and destroyed. Items are addressed by 0-based
// index and carry a 32-bit id. Every operation answers false (or 0, or -1 for tracking) without a
// menu.
class CHfcPopupMenu {
public:
    // Item flags of InsertItem: a separator line, an item inserted disabled.
    enum : unsigned { kFlagSeparator = CHfcMenu::kFlagSeparator, kFlagDisabled = CHfcMenu::kFlagDisabled };

    CHfcPopupMenu() = default;
    virtual ~CHfcPopupMenu();
    CHfcPopupMenu(const CHfcPopupMenu&) = delete;
    CHfcPopupMenu& operator=(const CHfcPopupMenu&) = delete;

    // False when a menu exists; makes an empty menu with the id. Any menu may serve as a submenu.
    virtual bool Create(int menuId);
    // Loads the menu `menuName` of the interface description `nibName`.
    virtual bool LoadFromNib(const char* nibName, const char* menuName);
    // There are no classic menu resources here: always false.
    virtual bool Load(int resourceId);
    // Disposes the menu; it leaves every menu it was a submenu of. False without one.
    virtual bool Destroy();

    // Inserts an item at the 0-based index `after` (0 puts it first) with the text, the flags and
    // `id` as its command and its id.
    bool InsertItem(int after, int id, const char* text, unsigned flags);
    // Attaches the submenu (null detaches) to the item at index; the submenu stays its owner's.
    bool SetSubMenu(int index, CHfcPopupMenu* submenu);
    int GetNumItems() const;
    bool CheckItem(int index, bool check);
    bool IsItemChecked(int index) const;
    bool EnableItem(int index, bool enable);
    bool IsItemEnabled(int index) const;
    bool EnableAllItems(bool enable);
    bool CheckAllItems(bool check);
    bool SetItemId(int index, int id);
    // 0 when unset.
    int GetItemId(int index) const;
    bool GetItemText(int index, char* buffer, int size) const;
    bool RenameItem(int index, const char* text);
    bool DeleteItem(int index);

    // Shows the menu at (x, y) in the window's client coordinates (with no window: at the pointer),
    // the item of initialIndex picked out (-1: none), after any mouse capture is released; answers
    // the chosen item's 0-based index or -1 when nothing was chosen. The program's posted events
    // and window timers wait while the menu is open.
    virtual int TrackPopup(int x, int y, CHfcWindow* window, int initialIndex);
    // The same at screen coordinates; window is the platform window the menu belongs to (or null).
    virtual int TrackPopup(int x, int y, void* window, int initialIndex);
    // As TrackPopup, but answers the chosen item's id, in whichever submenu it lies.
    virtual int TrackPopupById(int x, int y, CHfcWindow* window, int initialIndex);

    CHfcMenu* GetMenu() const { return m_aMenus.empty() ? nullptr : m_aMenus.front().get(); }

protected:
    // Shows and tracks the menu; true with the choice when an enabled item was chosen.
    bool Track(const tagHfcPopupPlace& place, int initialIndex, tagHfcMenuChoice* choice);
    static void PlaceInWindow(int x, int y, CHfcWindow* window, tagHfcPopupPlace* place);
    // The answer of the index form for a choice.
    int IndexOfChoice(bool chosen, const tagHfcMenuChoice& choice) const;

    // Cleared when tracking starts; set at the end of tracking it makes the answer -1. Nothing in
    // the program sets it.
    bool m_bCancelled = false;

private:
    // The menu first, then any submenus loaded with it.
    std::vector<std::unique_ptr<CHfcMenu>> m_aMenus;
};
