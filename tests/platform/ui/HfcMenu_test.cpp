/*
 * Exercises CHfcMenu by itself, with no window or backend: placing and changing items, telling an
 * observer, and linking menus to submenus. A menu refers to its submenus without owning them, and
 * both sides drop the link when either is destroyed, so they may go in any order. An observer
 * hears the index of an item that changed, or -1 when an item was added or removed.
 */
#include "platform/ui/HfcMenu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::string> Texts(const CHfcMenu& menu) {
    std::vector<std::string> texts;
    for (int i = 0; i < menu.GetNumItems(); ++i) texts.push_back(menu.GetItem(i)->m_sText);
    return texts;
}

class CChangeLog : public CHfcMenuObserver {
public:
    // Keeps the indexes in the order they arrive, so a test can check the number of reports and
    // their sequence together.
    void OnHfcMenuChanged(CHfcMenu*, int index) override { m_aChanges.push_back(index); }
    std::vector<int> m_aChanges;
};

TEST(HfcMenu, ItemsGoWhereInsertedWithTheirFlagsAndIds) {
    CHfcMenu menu;
    ASSERT_TRUE(menu.InsertItem(0, 10, "first", 0));
    ASSERT_TRUE(menu.InsertItem(1, 11, "second", CHfcMenu::kFlagDisabled));
    ASSERT_TRUE(menu.InsertItem(2, 12, "third", CHfcMenu::kFlagSeparator));
    EXPECT_EQ(Texts(menu), (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_TRUE(menu.IsItemEnabled(0));
    EXPECT_FALSE(menu.IsItemEnabled(1));
    EXPECT_TRUE(menu.GetItem(2)->m_bSeparator);
    EXPECT_FALSE(menu.GetItem(1)->m_bSeparator);
    EXPECT_EQ(menu.GetItemId(1), 11);
    EXPECT_EQ(menu.GetItemCommand(1), 11u);

    // Out of range places clamp to the ends; a place in the middle pushes the rest down.
    ASSERT_TRUE(menu.InsertItem(99, 13, "last", 0));
    // With four items by now, -5 becomes place 0. The insertion at 2 then counts "top" already, so
    // "middle" lands between "first" and "second".
    ASSERT_TRUE(menu.InsertItem(-5, 14, "top", 0));
    ASSERT_TRUE(menu.InsertItem(2, 15, "middle", 0));
    EXPECT_EQ(Texts(menu), (std::vector<std::string>{"top", "first", "middle", "second", "third", "last"}));

    // Operations on items that don't exist answer false or 0 and change nothing.
    EXPECT_FALSE(menu.EnableItem(6, true));
    EXPECT_FALSE(menu.CheckItem(-1, true));
    EXPECT_EQ(menu.GetItemId(6), 0);
    EXPECT_FALSE(menu.DeleteItem(6));
    char text[4];
    EXPECT_FALSE(menu.GetItemText(6, text, sizeof text));
    // Text is cut to the buffer, always terminated.
    ASSERT_TRUE(menu.GetItemText(2, text, sizeof text));
    // The four bytes hold three letters and the terminator, so "middle" becomes "mid".
    EXPECT_STREQ(text, "mid");
    EXPECT_EQ(menu.GetNumItems(), 6);
}

TEST(HfcMenu, ObserverHearsOnlyRealChanges) {
    CHfcMenu menu;
    CChangeLog log;
    menu.InsertItem(0, 1, "a", 0);
    // Set after the first insertion, which therefore isn't in the log.
    menu.SetObserver(&log);
    menu.EnableItem(0, true);  // already enabled
    menu.EnableItem(0, false);
    menu.CheckItem(0, true);
    menu.CheckItem(0, true);
    menu.RenameItem(0, "b");
    menu.InsertItem(1, 2, "c", 0);
    menu.DeleteItem(1);
    // In order: disabled, checked, renamed, inserted, deleted. Enabling an enabled item and
    // checking a checked one a second time add nothing.
    EXPECT_EQ(log.m_aChanges, (std::vector<int>{0, 0, 0, -1, -1}));
}

TEST(HfcMenu, SubmenusNeverFormACycleAndLeaveTheirParentsWhenDestroyed) {
    CHfcMenu top;
    auto middle = std::make_unique<CHfcMenu>();
    auto bottom = std::make_unique<CHfcMenu>();
    top.InsertItem(0, 1, "middle", 0);
    top.InsertItem(1, 2, "middle again", 0);
    middle->InsertItem(0, 3, "bottom", 0);
    bottom->InsertItem(0, 4, "leaf", 0);
    ASSERT_TRUE(top.SetSubMenu(0, middle.get()));
    // The same submenu may hang under two items at once; only a loop is refused.
    ASSERT_TRUE(top.SetSubMenu(1, middle.get()));
    ASSERT_TRUE(middle->SetSubMenu(0, bottom.get()));

    EXPECT_FALSE(top.SetSubMenu(0, &top));
    EXPECT_FALSE(bottom->SetSubMenu(0, &top)) << "top holds bottom already, further down";
    EXPECT_FALSE(bottom->SetSubMenu(0, bottom.get()));
    EXPECT_EQ(bottom->GetSubMenu(0), nullptr);

    int found = 0;
    // Command 4 is the leaf in bottom, two levels down. The walk follows every item with a submenu
    // and doesn't skip a menu it has already visited.
    top.ForEachCommand(4, [&](CHfcMenu* menu, int index) {
        EXPECT_EQ(menu, bottom.get());
        EXPECT_EQ(index, 0);
        ++found;
    });
    EXPECT_EQ(found, 2) << "bottom is reached through both items";

    CChangeLog log;
    top.SetObserver(&log);
    middle.reset();
    EXPECT_EQ(top.GetSubMenu(0), nullptr);
    EXPECT_EQ(top.GetSubMenu(1), nullptr);
    // Destroying middle clears both of top's items that led to it, and each one is reported under
    // its own index.
    EXPECT_EQ(log.m_aChanges, (std::vector<int>{0, 1}));
    // Bottom no longer knows its gone parent: destroying it touches nothing freed.
    bottom.reset();
    // The leaf can no longer be reached from top, so the empty callback is never called and the
    // count is 0.
    EXPECT_EQ(top.ForEachCommand(4, nullptr), 0);
}

TEST(HfcMenu, AParentDestroyedFirstIsForgottenByItsSubmenus) {
    auto sub = std::make_unique<CHfcMenu>();
    {
        CHfcMenu parent;
        parent.InsertItem(0, 1, "sub", 0);
        ASSERT_TRUE(parent.SetSubMenu(0, sub.get()));
        // The link is cut here by deleting its item, then made again and cut by the parent's
        // destruction, so the submenu has to forget its parent in both ways.
        ASSERT_TRUE(parent.DeleteItem(0));
        parent.InsertItem(0, 1, "sub", 0);
        ASSERT_TRUE(parent.SetSubMenu(0, sub.get()));
    }
    // Destroying the submenu now must not reach the parent that went.
    sub.reset();
    // There is no value to compare: the test passes if the submenu's destruction doesn't follow a
    // stale pointer to the parent.
    SUCCEED();
}

}  // namespace
