/*
 * Answers pop-up menus from a queue of scripts and works the menu bar through the bar's own
 * methods. TrackPopup records the menu as shown, then lets the oldest script choose while the
 * event loop is held; the other queueing methods wrap common answers as such scripts. The two
 * command methods share one lookup and call OnTrackingBegins before they use the item.
 */
#include "platform/ui/headless/HfcHeadlessMenuBackend.h"

#include "platform/core/HfcBackends.h"
#include "platform/ui/HfcMenu.h"
#include "platform/ui/HfcMenuBar.h"

bool CHfcHeadlessMenuBackend::TrackPopup(CHfcMenu& menu, const tagHfcPopupPlace& place, int initialIndex,
                                         tagHfcMenuChoice* choice) {
    // The items are copied before the script runs, so changes it makes to the menu don't reach the
    // record.
    tagShownPopup shown;
    for (int i = 0; i < menu.GetNumItems(); ++i) {
        const tagHfcMenuItem* item = menu.GetItem(i);
        shown.texts.push_back(item->m_sText);
        shown.checked.push_back(item->m_bChecked);
        shown.enabled.push_back(item->m_bEnabled);
    }
    shown.place = place;
    shown.initialIndex = initialIndex;

    tagHfcMenuChoice answer;
    CHfcEventLoop* loop = HfcGetEventLoop();
    if (loop) loop->BeginHold();
    // Asked of the loop itself instead of assumed after BeginHold; without a loop it is false.
    shown.held = loop && loop->IsHeld();
    m_aPopups.push_back(shown);
    if (!m_aScripts.empty()) {
        // The script leaves the queue before it runs, so a pop-up opened from inside it takes the
        // next script and not the same one.
        PopupScript script = std::move(m_aScripts.front());
        m_aScripts.pop_front();
        try {
            answer = script(menu, place, initialIndex);
        } catch (...) {
            // An exception counts as a dismissal, and the hold begun above is still ended.
            answer = tagHfcMenuChoice();
        }
    }
    if (loop) loop->EndHold();
    if (!answer.m_pMenu) return false;
    *choice = answer;
    return true;
}

void CHfcHeadlessMenuBackend::QueuePopupChoice(int index) {
    QueuePopupScript([index](CHfcMenu& menu, const tagHfcPopupPlace&, int) {
        return tagHfcMenuChoice{&menu, index};
    });
}

void CHfcHeadlessMenuBackend::QueuePopupSubChoice(int index, int subIndex) {
    QueuePopupScript([index, subIndex](CHfcMenu& menu, const tagHfcPopupPlace&, int) {
        // The submenu is looked up when the menu opens, not when the answer is queued. An item
        // without one gives a dismissal.
        CHfcMenu* submenu = menu.GetSubMenu(index);
        return submenu ? tagHfcMenuChoice{submenu, subIndex} : tagHfcMenuChoice();
    });
}

void CHfcHeadlessMenuBackend::QueuePopupDismiss() {
    QueuePopupScript([](CHfcMenu&, const tagHfcPopupPlace&, int) { return tagHfcMenuChoice(); });
}

namespace {

bool FindCommand(CHfcMenuBar* menuBar, uint32_t command, CHfcMenu** menu, int* index) {
    CHfcMenu* bar = menuBar ? menuBar->GetMenuBarHandle() : nullptr;
    if (!bar) return false;
    *menu = nullptr;
    bar->ForEachCommand(command, [&](CHfcMenu* found, int i) {
        // Later matches are skipped, so the first item found keeps its place.
        if (*menu) return;
        *menu = found;
        *index = i;
    });
    return *menu != nullptr;
}

}  // namespace

bool CHfcHeadlessMenuBackend::ChooseCommand(CHfcMenuBar* menuBar, uint32_t command) {
    CHfcMenu* menu = nullptr;
    int index = -1;
    if (!FindCommand(menuBar, command, &menu, &index)) return false;
    menuBar->OnTrackingBegins();
    return menuBar->OnItemChosen(menu, index);
}

bool CHfcHeadlessMenuBackend::IsCommandEnabled(CHfcMenuBar* menuBar, uint32_t command) {
    CHfcMenu* menu = nullptr;
    int index = -1;
    if (!FindCommand(menuBar, command, &menu, &index)) return false;
    menuBar->OnTrackingBegins();
    return menu->IsItemEnabled(index);
}
