/*
 * Checks that CEfMenuBar passes changes on to the platform bar it is bound to, and that it answers
 * false, or a count of 0, while bound to none. The fixture loads a platform bar from the nib;
 * tests change it through CEfMenuBar and read the platform items back to see what arrived. Create
 * does the binding, so it comes before the calls that should take effect. Items are reached either
 * by command code or by position in the bar.
 */
#include "framework/ui/EfMenuBar.h"

#include <gtest/gtest.h>

#include "platform/core/HfcBackends.h"
#include "platform/core/HfcFourCC.h"
#include "platform/ui/HfcMenuBar.h"

namespace {

class EfMenuBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        HfcInstallHeadlessBackends();
        ASSERT_TRUE(m_mPlatformBar.LoadFromNib("main", "MenuBar"));
    }
    // The first item carrying the command.
    const tagHfcMenuItem* Item(uint32_t command) {
        // Stays null when no item carries the command, so a test that dereferences the result must
        // name a command the nib holds.
        const tagHfcMenuItem* found = nullptr;
        m_mPlatformBar.GetMenuBarHandle()->ForEachCommand(command, [&](CHfcMenu* menu, int i) {
            if (!found) found = menu->GetItem(i);
        });
        return found;
    }
    CHfcMenuBar m_mPlatformBar;
};

TEST_F(EfMenuBarTest, AnUnboundBarAnswersFalseAndChangesNothing) {
    CEfMenuBar bar;
    EXPECT_FALSE(bar.EnableItem(HfcFourCC("cut "), 40021, false));
    EXPECT_FALSE(bar.CheckItem(HfcFourCC("cut "), 40021, true));
    EXPECT_FALSE(bar.IsItemEnabled(HfcFourCC("cut "), 40021));
    EXPECT_FALSE(bar.RenameItem(HfcFourCC("cut "), 40021, "x"));
    EXPECT_FALSE(bar.EnableItem(0, false));
    EXPECT_EQ(bar.GetNumItems(), 0);
    EXPECT_TRUE(Item(HfcFourCC("cut "))->m_bEnabled);
    EXPECT_FALSE(bar.Create(nullptr));
    EXPECT_TRUE(bar.Destroy());
}

TEST_F(EfMenuBarTest, CommandsReachEveryItemThatCarriesThem) {
    CEfMenuBar bar;
    ASSERT_TRUE(bar.Create(m_mPlatformBar.GetMenuBarHandle()));
    EXPECT_FALSE(bar.Create(m_mPlatformBar.GetMenuBarHandle())) << "bound already";

    EXPECT_TRUE(bar.EnableItem(HfcFourCC("past"), 40030, false));
    EXPECT_FALSE(Item(HfcFourCC("past"))->m_bEnabled);
    EXPECT_FALSE(bar.IsItemEnabled(HfcFourCC("past"), 0));
    EXPECT_TRUE(Item(HfcFourCC("copy"))->m_bEnabled) << "only the command's items change";
    EXPECT_TRUE(bar.EnableItem(HfcFourCC("past"), 0, true));
    EXPECT_TRUE(bar.IsItemEnabled(HfcFourCC("past"), 0));

    EXPECT_TRUE(bar.CheckItem(HfcFourCC("pref"), 0, true));
    EXPECT_TRUE(Item(HfcFourCC("pref"))->m_bChecked);
    EXPECT_TRUE(bar.RenameItem(HfcFourCC("abou"), 0, "About"));
    EXPECT_EQ(Item(HfcFourCC("abou"))->m_sText, "About");

    // A command no item carries.
    EXPECT_FALSE(bar.EnableItem(HfcFourCC("none"), 0, false));
    EXPECT_FALSE(bar.CheckItem(HfcFourCC("none"), 0, true));
    EXPECT_FALSE(bar.RenameItem(HfcFourCC("none"), 0, "x"));

    // By position: the bar's own entries.
    EXPECT_EQ(bar.GetNumItems(), 4);
    char text[16];
    ASSERT_TRUE(bar.GetItemText(1, text, sizeof text));
    EXPECT_STREQ(text, "_Edit");
    EXPECT_FALSE(bar.CheckItem(1, true));
    EXPECT_FALSE(bar.IsItemChecked(1));
    // Positions count from 0, so 4 is one past the last of four entries and the new one goes at
    // the end. Deleting it leaves 0 to 3, which is why the second delete at 4 is refused.
    EXPECT_TRUE(bar.InsertItem(4, 9, "Window"));
    EXPECT_EQ(bar.GetNumItems(), 5);
    EXPECT_TRUE(bar.DeleteItem(4));
    EXPECT_FALSE(bar.DeleteItem(4));
}

}  // namespace
