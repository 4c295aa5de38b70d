#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/HfcMenuBackend.h"

// The menus without a display: pop-up menus answer from a script, and what was shown is recorded
// for the test to read back. The menu bar has no widgets; tests work it with ChooseCommand and
// CHfcMenuBar::PressShortcut, which run the same rules as the real widgets.
class CHfcHeadlessMenuBackend : public CHfcMenuBackend {
public:
    // What the user does with a pop-up menu while it is open: it sees the menu and answers the
    // choice (a null menu for none). It runs while the event loop is held, as the menu would.
    using PopupScript =
        std::function<tagHfcMenuChoice(CHfcMenu& menu, const tagHfcPopupPlace& place, int initialIndex)>;

    // A pop-up menu as it was shown.
    struct tagShownPopup {
        std::vector<std::string> texts;
        std::vector<bool> checked;
        std::vector<bool> enabled;
        tagHfcPopupPlace place;
        int initialIndex = -1;
        bool held = false;  // the event loop was held while it was open
    };

    CHfcMenuBarView* CreateMenuBarView(CHfcMenuBar*) override { return nullptr; }
    bool TrackPopup(CHfcMenu& menu, const tagHfcPopupPlace& place, int initialIndex,
                    tagHfcMenuChoice* choice) override;

    // The answers of the next pop-up menus, oldest first. Without one queued a menu is dismissed.
    void QueuePopupScript(PopupScript script) { m_aScripts.push_back(std::move(script)); }
    // The user picks the item at index of the menu shown.
    void QueuePopupChoice(int index);
    // The user opens the submenu of the item at index and picks its item at subIndex.
    void QueuePopupSubChoice(int index, int subIndex);
    // The user presses Escape.
    void QueuePopupDismiss();

    const std::vector<tagShownPopup>& GetPopups() const { return m_aPopups; }

    // The user opens the menu bar and chooses the first item carrying the command: true when the
    // item was enabled (after the bar's enabling was brought up to date) and its command was sent.
    static bool ChooseCommand(CHfcMenuBar* menuBar, uint32_t command);
    // Whether the item carrying the command shows enabled when the user opens the menu bar.
    static bool IsCommandEnabled(CHfcMenuBar* menuBar, uint32_t command);

private:
    std::deque<PopupScript> m_aScripts;
    std::vector<tagShownPopup> m_aPopups;
};
