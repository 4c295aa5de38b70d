/*
 * Checks what a popup menu answers after it has been tracked, with the headless menu backend
 * playing the user. A test first queues an answer on the backend (a choice, a submenu choice or a
 * dismissal), then tracks the menu and compares the index or id that comes back. The backend also
 * keeps a record of the popups it was given, from which the tests read the initial item and
 * subitem.
 */
#include "framework/ui/EfPopupMenu.h"

#include <gtest/gtest.h>

#include <tuple>

#include "platform/core/HfcBackends.h"
#include "platform/ui/headless/HfcHeadlessMenuBackend.h"

namespace {

class EfPopupMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        HfcInstallHeadlessBackends();
        // The cast holds only because the headless backends were installed on the line before.
        m_pMenus = static_cast<CHfcHeadlessMenuBackend*>(HfcGetMenuBackend());
    }
    CHfcHeadlessMenuBackend* m_pMenus = nullptr;
};

TEST_F(EfPopupMenuTest, AppendedItemsCountTheirIdsFromOneAndAnswerTheirIndex) {
    CEfPopupMenu menu;
    ASSERT_TRUE(menu.Create(0));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(menu.InsertItem(i, "item", 0));
    EXPECT_EQ(menu.GetItemId(0), 1);
    EXPECT_EQ(menu.GetItemId(2), 3);

    m_pMenus->QueuePopupDismiss();
    // The typed null picks the TrackPopup overload, which a bare nullptr could leave ambiguous.
    EXPECT_EQ(menu.TrackPopup(0, 0, static_cast<CHfcWindow*>(nullptr), -1), -1);
    m_pMenus->QueuePopupChoice(1);
    EXPECT_EQ(menu.TrackPopup(0, 0, static_cast<CHfcWindow*>(nullptr), -1), 1);
}

TEST_F(EfPopupMenuTest, IdsGivenWithTheItemComeBackFromTheIdFormEvenZero) {
    CEfPopupMenu main, category;
    ASSERT_TRUE(main.Create(0));
    ASSERT_TRUE(category.Create(1));
    ASSERT_TRUE(category.InsertItemWithId(0, 0, "first program", 0));
    ASSERT_TRUE(category.InsertItemWithId(1, 41, "second program", 0));
    // Id 0 went in and 1 is stored, yet TrackPopupById below still answers 0.
    EXPECT_EQ(category.GetItemId(0), 1) << "a stored 0 would mean no id";
    ASSERT_TRUE(main.InsertItem(0, "Category", 0));
    ASSERT_TRUE(main.SetSubMenu(0, &category));

    m_pMenus->QueuePopupSubChoice(0, 0);
    EXPECT_EQ(main.TrackPopupById(0, 0, nullptr, 0), 0);
    m_pMenus->QueuePopupSubChoice(0, 1);
    EXPECT_EQ(main.TrackPopupById(0, 0, nullptr, 0), 41);
    m_pMenus->QueuePopupDismiss();
    EXPECT_EQ(main.TrackPopupById(0, 0, nullptr, 0), -1);
    // The initial item of the id form counts from 1, as the platform counts.
    m_pMenus->QueuePopupDismiss();
    main.TrackPopupById(0, 0, nullptr, 1);
    EXPECT_EQ(m_pMenus->GetPopups().back().initialIndex, 0);
    EXPECT_EQ(m_pMenus->GetPopups().back().place.m_iInitialSubIndex, -1);
    // So does the submenu's, and without an initial item there is no submenu to open.
    for (const auto& [item, subItem, subIndex] : {std::tuple{1, 2, 1}, {1, 0, -1}, {0, 2, -1}}) {
        // Subitem 2 of item 1 becomes index 1; subitem 0, or item 0, gives -1.
        m_pMenus->QueuePopupDismiss();
        main.TrackPopupById(0, 0, nullptr, item, subItem);
        EXPECT_EQ(m_pMenus->GetPopups().back().place.m_iInitialSubIndex, subIndex) << item << "," << subItem;
    }
}

// Tracking a pop-up that was never created answers -1 ("nothing chosen"), never 0, which callers
// would take for the first item.
TEST_F(EfPopupMenuTest, AMenuNeverCreatedAnswersNothingChosen) {
    CEfPopupMenu menu;
    // With the first item queued, a call that reached the backend could answer 0, so -1 cannot
    // come from a dismissal.
    m_pMenus->QueuePopupChoice(0);
    EXPECT_EQ(menu.TrackPopup(0, 0, static_cast<CHfcWindow*>(nullptr), -1), -1);
    EXPECT_EQ(menu.TrackPopup(0, 0, static_cast<void*>(nullptr), -1), -1);
    EXPECT_EQ(menu.TrackPopupById(0, 0, nullptr, 0), -1);
    EXPECT_FALSE(menu.InsertItem(0, "x", 0));
    EXPECT_FALSE(menu.InsertItemWithId(0, 3, "x", 0));
}

}  // namespace
