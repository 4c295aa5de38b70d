// The framework's on/off button and text switch: presses and Space propose, the keyboard focus,
// the faded disabled state, and the pictures they cannot be made without.
#include <gtest/gtest.h>

#include "framework/controls/EfControlOnOffButton.h"
#include "framework/controls/EfControlTextSwitch.h"
#include "tests/framework/controls/FrameworkControlsTest.h"
#include "tests/support/TestPictures.h"

namespace {

using Log = std::vector<std::string>;
// Position 1 with the pressed flag set in the same number, written in decimal because the
// proposals are logged as "id value".
const std::string kPressedOne = std::to_string(int(1u | kHfcSwitchPressed));

class EfSwitchesTest : public FrameworkControlsTest {
protected:
    // The records made below point at these two bitmaps, so both must be loaded before Button() or
    // Switch() is called.
    void SetUp() override {
        FrameworkControlsTest::SetUp();
        ASSERT_TRUE(LoadTestPicture(&m_mToggle, "TestOnOff"));
        ASSERT_TRUE(LoadTestPicture(&m_mFace, "TestTextSwitch"));
    }
    CEfControlOnOffButton* Button() {
        tagEfControlOnOffButtonParam p{};
        p.iX = p.iBackX = 20;
        p.iY = p.iBackY = 20;
        p.pBitmap = &m_mToggle;
        return m_mLayer.Make<CEfControlOnOffButton>(p, CEfControlOnOffButton::kType, "onoff");
    }
    CEfControlTextSwitch* Switch() {
        tagEfControlTextSwitchParam p{};
        p.iX = p.iBackX = 80;
        p.iY = p.iBackY = 40;
        p.pStrip = &m_mFace;
        p.iPositions = 2;
        p.pFont = &m_mGlyphs.mFont;
        p.pszCaption = "Loop";
        p.uTextColor = 0xFFFFFFFF;
        p.iHorizontalAlign = p.iVerticalAlign = 1;
        return m_mLayer.Make<CEfControlTextSwitch>(p, CEfControlTextSwitch::kType, "switch");
    }
    // Sends the key code and its character together, press and release, so a control must not
    // count the character as another press.
    void Space() { m_pScreen->TypeKey(' ', ' '); }

    CHfcBmp m_mToggle, m_mFace;
};

TEST_F(EfSwitchesTest, TheOnOffButtonProposesTheOtherStateOnAPressAndOnSpace) {
    CEfControlOnOffButton* b = Button();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetControlType(), 2);
    EXPECT_EQ(b->GetCursorId(), 10);
    Click(25, 25);
    EXPECT_TRUE(b->IsFocused());
    // Until here the layer only logs, so the click's proposal of 1 left the value at 0 and Space
    // will propose 1 again. From now on proposals are set in the button, and the Space after that
    // proposes 0.
    m_mLayer.m_bSetBack = true;
    Space();
    EXPECT_EQ(Proposals(), (Log{"0 1", "0 1"}));
    EXPECT_EQ(b->GetValue(), 1);
    Space();
    EXPECT_EQ(Proposals().back(), "0 0");
    EXPECT_FALSE(b->OnKeyDown('x', 0, 0));

    // Drawn faded when disabled: over the background, not the frame itself.
    m_mLayer.IdleAllControls(30);
    // Two columns and nine rows into the button at (20, 20). Once disabled, the pixel must match
    // neither its lit colour nor the background, which only a blend does.
    const uint32_t lit = Pixel(22, 29);
    b->SetEnabled(false);
    m_mLayer.IdleAllControls(30);
    EXPECT_NE(Pixel(22, 29), lit);
    EXPECT_NE(Pixel(22, 29), Back(22, 29));

    tagEfControlOnOffButtonParam none{};
    std::strncpy(none.szBitmapName, "NoSuchToggle", sizeof none.szBitmapName - 1);
    EXPECT_EQ(m_mLayer.Make<CEfControlOnOffButton>(none, 2), nullptr);
}

TEST_F(EfSwitchesTest, SpacePressesTheTextSwitchOnceAndItsReleaseLetsItGo) {
    CEfControlTextSwitch* s = Switch();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetControlType(), 3);
    // At position 1 the press proposes 1 with the flag and the release a plain 1: the switch does
    // not move on by itself.
    s->SetValue(1, false);
    s->SetFocus(0);
    Space();
    EXPECT_EQ(Proposals(), (Log{"0 " + kPressedOne, "0 1"}))
        << "one press from the key, not a second from its character";
    EXPECT_FALSE(s->OnKeyDown(' ', 0, 0)) << "the key-down is answered false even so";
    EXPECT_TRUE(s->IsPressed());
    // The release of a different key lets the switch go too.
    EXPECT_TRUE(s->OnKeyUp('a', 0, 0));
    EXPECT_FALSE(s->IsPressed());

    // A press: marked, then plain on the release; the owner decides the position.
    Proposals().clear();
    Press(90, 50);
    EXPECT_FALSE(s->OnKeyUp(' ', 0, 0)) << "while the switch holds the mouse the keys are not its";
    Release();
    EXPECT_EQ(Proposals(), (Log{"0 " + kPressedOne, "0 1"}));
    EXPECT_EQ(s->GetValue(), 1);

    tagEfControlTextSwitchParam none{};
    std::strncpy(none.szStripName, "NoSuchFace", sizeof none.szStripName - 1);
    // A usable count, so that zero positions cannot be the reason for the null.
    none.iPositions = 2;
    EXPECT_EQ(m_mLayer.Make<CEfControlTextSwitch>(none, 3), nullptr);
}

}  // namespace
