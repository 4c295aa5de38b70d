#pragma once

#include <string>

#include "platform/core/HfcBackends.h"

class CHfcMenu;
class CHfcMenuBar;

// Where a pop-up menu opens: a point relative to a platform widget's top-left corner, or a point
// on the screen (then the widget, if any, is only the window the menu belongs to). Without a
// widget and off the screen the menu opens at the pointer.
struct tagHfcPopupPlace {
    void* m_pWidget = nullptr;
    int m_iX = 0;
    int m_iY = 0;
    bool m_bScreen = false;
    // What the accessibility calls the menu: the name of the pop-up control it is the list of.
    std::string m_sName;
    // The item of the initial item's submenu picked out, that submenu open (-1: none): a list by
    // category opens on the entry chosen now, not on its category alone.
    int m_iInitialSubIndex = -1;
};

// The item chosen in a tracked menu: the menu (the tracked one or one of its submenus) and the
// item's 0-based index there.
struct tagHfcMenuChoice {
    const CHfcMenu* m_pMenu = nullptr;
    int m_iIndex = -1;
};

// The widgets of a menu bar, made by the backend for one loaded bar and deleted with it.
class CHfcMenuBarView {
public:
    virtual ~CHfcMenuBarView() = default;
};

// What the menus need of the window system: the widgets of the menu bar and the tracking of
// pop-up menus. One backend serves the process, installed in the backend registry.
class CHfcMenuBackend {
public:
    virtual ~CHfcMenuBackend() = default;

    // The widgets that show the bar's menus and run its shortcuts; null when the backend shows
    // none. The view reports openings, shortcuts and choices to the bar (CHfcMenuBar's On... calls).
    virtual CHfcMenuBarView* CreateMenuBarView(CHfcMenuBar* menuBar) = 0;
    // Shows the menu at the place, the item at initialIndex (0-based; -1 for none) picked out, and
    // tracks it until the user chooses or dismisses it. The program's posted events and timers are
    // held meanwhile. True with the choice when an enabled item was chosen.
    virtual bool TrackPopup(CHfcMenu& menu, const tagHfcPopupPlace& place, int initialIndex,
                            tagHfcMenuChoice* choice) = 0;
};

// The installed menu backend, or null: without one no menu is shown.
inline CHfcMenuBackend* HfcGetMenuBackend() {
    return CHfcBackend<CHfcMenuBackend>::Get();
}
