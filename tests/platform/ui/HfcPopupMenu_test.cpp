/*
 * Runs popup menus with no display, against the headless menu backend and event loop. A test first
 * queues what the user will do (choose, dismiss or run a script), because the TrackPopup call that
 * follows returns only once the menu is closed. The answer is then checked, and in places the
 * record the backend keeps of each shown popup. TrackPopup answers an item's index and
 * TrackPopupById its id, both with -1 for no choice.
 */
#include "platform/ui/HfcPopupMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/HfcBackends.h"
#include "platform/core/HfcEventTarget.h"
#include "platform/core/HfcFourCC.h"
#include "platform/core/headless/HfcHeadlessEventLoop.h"
#include "platform/ui/headless/HfcHeadlessMenuBackend.h"
#include "tests/support/MenuCommandRecorders.h"

namespace {

class HfcPopupMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        HfcInstallHeadlessBackends();
        // The downcasts hold only because the headless backends were installed just above.
        m_pLoop = static_cast<CHfcHeadlessEventLoop*>(HfcGetEventLoop());
        m_pMenus = static_cast<CHfcHeadlessMenuBackend*>(HfcGetMenuBackend());
        ASSERT_NE(m_pMenus, nullptr);
        ASSERT_TRUE(m_mMenu.Create(0));
        // Ids differ from indices, so an answer of the wrong kind shows up: index 1 is id 102.
        m_mMenu.InsertItem(0, 101, "one", 0);
        m_mMenu.InsertItem(1, 102, "two", 0);
        m_mMenu.InsertItem(2, 0, "", CHfcPopupMenu::kFlagSeparator);
        m_mMenu.InsertItem(3, 104, "four", CHfcPopupMenu::kFlagDisabled);
    }

    CHfcHeadlessEventLoop* m_pLoop = nullptr;
    CHfcHeadlessMenuBackend* m_pMenus = nullptr;
    CHfcPopupMenu m_mMenu;
};

TEST_F(HfcPopupMenuTest, AnswersTheChosenIndexOrMinusOne) {
    struct Case {
        const char* what;
        int choice;  // -1: dismissed
        int answer;
    };
    // Items 2 and 3 exist but can't be chosen, and 9 lies beyond the four items; all three answer
    // as a dismissal does.
    const Case cases[] = {
        {"the second item", 1, 1}, {"the first item", 0, 0},   {"dismissed", -1, -1},
        {"the separator", 2, -1},  {"a disabled item", 3, -1}, {"past the end", 9, -1},
    };
    for (const Case& c : cases) {
        if (c.choice < 0)
            m_pMenus->QueuePopupDismiss();
        else
            m_pMenus->QueuePopupChoice(c.choice);
        // A bare nullptr would fit both the CHfcWindow and the void pointer form, so the cast
        // picks one.
        EXPECT_EQ(m_mMenu.TrackPopup(10, 20, static_cast<CHfcWindow*>(nullptr), -1), c.answer) << c.what;
    }
    // Nothing queued: the user pressed Escape.
    EXPECT_EQ(m_mMenu.TrackPopup(0, 0, static_cast<CHfcWindow*>(nullptr), -1), -1);

    const auto& shown = m_pMenus->GetPopups().back();
    EXPECT_EQ(shown.texts, (std::vector<std::string>{"one", "two", "", "four"}));
    // The separator counts as enabled; only "four" carries the disabled flag.
    EXPECT_EQ(shown.enabled, (std::vector<bool>{true, true, true, false}));
    EXPECT_TRUE(shown.held);
}

TEST_F(HfcPopupMenuTest, AMenuWithoutItsMenuAnswersMinusOneAndFalse) {
    CHfcPopupMenu empty;
    // Had a menu been shown, this choice would be there to answer it, so -1 can't come from an
    // empty queue.
    m_pMenus->QueuePopupChoice(0);
    EXPECT_EQ(empty.TrackPopup(0, 0, static_cast<CHfcWindow*>(nullptr), -1), -1);
    EXPECT_EQ(empty.TrackPopupById(0, 0, nullptr, -1), -1);
    EXPECT_FALSE(empty.InsertItem(0, 1, "x", 0));
    EXPECT_FALSE(empty.CheckItem(0, true));
    EXPECT_EQ(empty.GetNumItems(), 0);
    EXPECT_EQ(empty.GetItemId(0), 0);
    EXPECT_FALSE(empty.Destroy());
    // Linking fails whichever side lacks its menu, the parent here or the submenu below.
    EXPECT_FALSE(empty.SetSubMenu(0, &m_mMenu));
    EXPECT_FALSE(m_mMenu.SetSubMenu(0, &empty));
    EXPECT_TRUE(m_pMenus->GetPopups().empty()) << "no menu was shown";
    EXPECT_FALSE(m_mMenu.Create(0)) << "a menu exists already";
    EXPECT_FALSE(empty.Load(128));
}

TEST_F(HfcPopupMenuTest, TheIdFormAnswersTheIdOfAnItemInASubmenu) {
    CHfcPopupMenu category;
    ASSERT_TRUE(category.Create(7));
    category.InsertItem(0, 201, "first program", 0);
    category.InsertItem(1, 202, "second program", 0);
    ASSERT_TRUE(m_mMenu.SetSubMenu(1, &category));

    // Item 1 of the top menu, then item 1 of its submenu: id 202.
    m_pMenus->QueuePopupSubChoice(1, 1);
    EXPECT_EQ(m_mMenu.TrackPopupById(0, 0, nullptr, -1), 202);
    m_pMenus->QueuePopupChoice(0);
    EXPECT_EQ(m_mMenu.TrackPopupById(0, 0, nullptr, -1), 101);
    // The item holding the submenu is no choice of its own, and the index form answers only
    // items of its own menu.
    m_pMenus->QueuePopupChoice(1);
    EXPECT_EQ(m_mMenu.TrackPopupById(0, 0, nullptr, -1), -1);
    m_pMenus->QueuePopupSubChoice(1, 0);
    // An answer of 0 here would be mistaken for the item "one".
    EXPECT_EQ(m_mMenu.TrackPopup(0, 0, static_cast<CHfcWindow*>(nullptr), -1), -1);
    // A submenu under a disabled item can't be reached.
    m_mMenu.EnableItem(1, false);
    m_pMenus->QueuePopupSubChoice(1, 0);
    EXPECT_EQ(m_mMenu.TrackPopupById(0, 0, nullptr, -1), -1);

    // Destroyed first, the submenu leaves its item.
    category.Destroy();
    // A link left behind would point at a destroyed menu.
    EXPECT_EQ(m_mMenu.GetMenu()->GetSubMenu(1), nullptr);
}

TEST_F(HfcPopupMenuTest, NothingOfTheProgramRunsWhileTheMenuIsOpen) {
    CCommandRecordingTarget target;
    target.RegisterEventTarget();
    int ticks = 0;
    // The first firing is due at once, so Advance(0) brings ticks to 1. The callback holds a
    // reference to the local ticks, hence the removal at the end.
    const uint32_t timer = m_pLoop->InstallTimer(30, [&] { ++ticks; });
    m_pLoop->Advance(0);
    ASSERT_EQ(ticks, 1);
    // The script runs inside TrackPopup, and the choice it returns becomes the answer.
    m_pMenus->QueuePopupScript([&](CHfcMenu& menu, const tagHfcPopupPlace&, int) {
        // The user takes a while: timers fall due and events are posted meanwhile.
        m_pLoop->PostEvent(HfcMakeEvent(HfcFourCC("Test"), 1, target.GetEventTargetHandle()));
        // Ten periods of 30 pass here without a tick.
        m_pLoop->Advance(300);
        EXPECT_EQ(ticks, 1);
        EXPECT_EQ(target.m_iEvents, 0);
        return tagHfcMenuChoice{&menu, 0};
    });
    // The initial index 1 differs from the scripted choice 0, so the two can't be confused.
    EXPECT_EQ(m_mMenu.TrackPopup(5, 6, static_cast<CHfcWindow*>(nullptr), 1), 0);
    EXPECT_EQ(m_pMenus->GetPopups().back().initialIndex, 1);
    EXPECT_FALSE(m_pLoop->IsHeld());
    m_pLoop->Advance(30);
    EXPECT_EQ(target.m_iEvents, 1) << "the event waited for the menu";
    // One tick before the menu and one after it.
    EXPECT_EQ(ticks, 2) << "missed firings are not made up";
    m_pLoop->RemoveTimer(timer);
}

TEST_F(HfcPopupMenuTest, ScreenFormPassesThePointAndWindowOn) {
    // Its address merely stands for a native window, to be compared below.
    int window = 0;
    m_pMenus->QueuePopupChoice(1);
    EXPECT_EQ(m_mMenu.TrackPopup(300, 400, static_cast<void*>(&window), -1), 1);
    const tagHfcPopupPlace& place = m_pMenus->GetPopups().back().place;
    EXPECT_TRUE(place.m_bScreen);
    EXPECT_EQ(place.m_pWidget, &window);
    EXPECT_EQ(place.m_iX, 300);
    EXPECT_EQ(place.m_iY, 400);
}

}  // namespace
