// The menus with a window: the bar's window takes the commands the application leaves and keeps
// the typing keys while a control has its keyboard focus; a pop-up opens at a point of the window.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/HfcFourCC.h"
#include "platform/ui/HfcKeyFocusListener.h"
#include "platform/ui/HfcMenuBar.h"
#include "platform/ui/HfcMouseListener.h"
#include "platform/ui/HfcPopupMenu.h"
#include "platform/ui/headless/HfcHeadlessMenuBackend.h"
#include "tests/support/HeadlessWindows.h"
#include "tests/support/MenuCommandRecorders.h"

namespace {

class MenuWindowTest : public HeadlessWindowsTest {
protected:
    void SetUp() override {
        HeadlessWindowsTest::SetUp();
        // The cast isn't checked at run time: it relies on the headless menu backend being the one
        // installed at this point.
        m_pMenus = static_cast<CHfcHeadlessMenuBackend*>(HfcGetMenuBackend());
        ASSERT_TRUE(m_mBar.LoadFromNib("main", "MenuBar"));
        m_pWindow = new CHfcWindow;
        // Passing the bar here is enough to install it and to make the window its command target,
        // as the first test confirms; the fixture never calls SetMenuBar or SetCommandTarget.
        ASSERT_TRUE(m_pWindow->Create("Menus", 100, 50, 200, 100, 1, &m_mBar, nullptr, nullptr));
        m_pWindow->Show();
    }
    void TearDown() override {
        // TearDown runs even when an assertion in SetUp failed, and then the window may not have
        // been made yet. It has to be destroyed while the bar it was given still exists.
        if (m_pWindow) m_pWindow->Destroy();
        HeadlessWindowsTest::TearDown();
    }

    CCommandRecordingApp m_mApp;
    CHfcHeadlessMenuBackend* m_pMenus = nullptr;
    CHfcMenuBar m_mBar;
    CHfcWindow* m_pWindow = nullptr;
};

// A control being typed into.
class CField : public CHfcKeyFocusListener {};

TEST_F(MenuWindowTest, TypingKeysStayWithTheFocusedControl) {
    ASSERT_EQ(CHfcAppBase::GetInstance(), &m_mApp);
    EXPECT_TRUE(m_mBar.IsInstalled());
    EXPECT_EQ(m_mBar.GetCommandTarget(), m_pWindow->GetEventTargetHandle());

    CField field;
    ASSERT_TRUE(m_pWindow->SetFocus(&field));
    // Delete has no modifier, so it counts as a typing key and is refused while the field has the
    // focus; Ctrl+X below is not held back.
    EXPECT_FALSE(m_mBar.PressShortcut("Delete", 0)) << "Delete deletes in the field, never clears a bank";
    EXPECT_TRUE(m_mBar.PressShortcut("x", 2)) << "command-key shortcuts still work";
    m_pWindow->ReleaseFocus(nullptr);
    EXPECT_TRUE(m_mBar.PressShortcut("Delete", 0));
    // The first Delete left no trace: 'clea' appears once, after 'cut ', from the press made once
    // the focus was released.
    EXPECT_EQ(m_mApp.m_aCommands, (std::vector<uint32_t>{HfcFourCC("cut "), HfcFourCC("clea")}));
}

// What holds the mouse while a control is pressed.
class CPressedControl : public CHfcMouseListener {
public:
    bool OnHfcMouseLostCapture(CHfcMouse*) override {
        ++m_iLost;
        return true;
    }
    int m_iLost = 0;
};

TEST_F(MenuWindowTest, APopupOverAWindowOpensAtItsPointAfterTheMouseIsReleased) {
    CHfcPopupMenu menu;
    ASSERT_TRUE(menu.Create(0));
    menu.InsertItem(0, 1, "one", 0);
    CPressedControl control;
    CHfcMouse* mouse = CHfcMouse::GetInstance();
    mouse->SetCapture(&control, m_pWindow);
    bool releasedBefore = false;
    // The script plays the user while the menu is open. It looks at the mouse at that moment,
    // because after TrackPopup returns nobody could tell whether the release came before or after
    // the opening. Its choice of item 0 is what TrackPopup answers.
    m_pMenus->QueuePopupScript([&](CHfcMenu& shown, const tagHfcPopupPlace&, int) {
        releasedBefore = mouse->GetCapture() == nullptr && control.m_iLost == 1;
        return tagHfcMenuChoice{&shown, 0};
    });
    EXPECT_EQ(menu.TrackPopup(10, 20, m_pWindow, -1), 0);
    EXPECT_TRUE(releasedBefore);

    tagHfcPoint origin = {0, 0};
    // Converts the window's own corner to the screen, which gives the offset to expect: a corner
    // at 100, 50 would put the menu at 110, 70.
    ASSERT_TRUE(m_pWindow->LocalToGlobal(&origin));
    const tagHfcPopupPlace& place = m_pMenus->GetPopups().back().place;
    EXPECT_TRUE(place.m_bScreen);
    EXPECT_EQ(place.m_iX, origin.x + 10);
    EXPECT_EQ(place.m_iY, origin.y + 20);
    EXPECT_EQ(place.m_pWidget, m_pWindow->GetToolkitWindow());
}

}  // namespace
