#pragma once

#include "platform/ui/HfcMenuBackend.h"

// The menus on GTK 3: the menu bar as a GtkMenuBar with its shortcuts in an accel group, pop-up
// menus as GtkMenus tracked in a nested loop that holds the program's own events. Everything runs on
// the thread that called Create; from any other thread no menu is shown.
class CHfcGtkMenuBackend : public CHfcMenuBackend {
public:
    // Opens the display; false when there is none.
    bool Create();

    CHfcMenuBarView* CreateMenuBarView(CHfcMenuBar* menuBar) override;
    bool TrackPopup(CHfcMenu& menu, const tagHfcPopupPlace& place, int initialIndex,
                    tagHfcMenuChoice* choice) override;
};
