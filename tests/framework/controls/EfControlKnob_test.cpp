// The framework's knob and value knob: units of eight raw steps, the wheel and the keys, whole
// units reported while the knob turns smoothly, and the value knob's text, typed or shown.
#include "framework/controls/EfControlKnob.h"

#include <gtest/gtest.h>

#include "framework/controls/EfControlEditText.h"
#include "framework/controls/EfControlValueKnob.h"
#include "tests/framework/controls/FrameworkControlsTest.h"
#include "tests/support/TestPictures.h"

namespace {

using Log = std::vector<std::string>;

class EfKnobTest : public FrameworkControlsTest {
protected:
    void SetUp() override {
        FrameworkControlsTest::SetUp();
        ASSERT_TRUE(LoadTestPicture(&m_mStrip, "TestKnob"));
    }
    // A 40 x 40 knob of 64 frames at (20, 20).
    CEfControlKnob* Knob(int minimum, int maximum) {
        tagEfControlKnobParam p{};
        p.iX = p.iBackX = 20;
        p.iY = p.iBackY = 20;
        p.pStrip = &m_mStrip;
        p.iFrames = 64;
        p.iMinValue = minimum, p.iMaxValue = maximum;
        return m_mLayer.Make<CEfControlKnob>(p, CEfControlKnob::kType, "knob");
    }
    // A value knob at (100, 10): the knob at its top, the four-character value 44 pixels down.
    CEfControlValueKnob* ValueKnob(int minimum, int maximum, int value) {
        tagEfControlValueKnobParam p{};
        p.iX = p.iBackX = 100;
        p.iY = p.iBackY = 10;
        p.iWidth = 40, p.iHeight = 52;
        p.pKnobStrip = &m_mStrip;
        p.pEditGlyphBitmap = &m_mGlyphs.mStrip;
        p.iFrames = 64;
        p.iEditMaxChars = 4;
        p.iMinValue = minimum, p.iMaxValue = maximum;
        p.iEditOffsetY = 44;
        auto* vk = m_mLayer.Make<CEfControlValueKnob>(p, CEfControlValueKnob::kType, "vk");
        if (vk) vk->SetValue(value, true);
        return vk;
    }
    std::string Shown(CEfControlValueKnob* vk) {
        return static_cast<const char*>(vk->GetValueField()->GetPtrValue());
    }
    CHfcBmp m_mStrip;
};

TEST_F(EfKnobTest, UnitsAreEightRawStepsAndTheWheelStepsATwelfthOrAUnit) {
    CEfControlKnob* knob = Knob(0, 127);
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(knob->GetMaxIntValue(), 1016);
    EXPECT_EQ(knob->GetControlType(), 0);
    EXPECT_EQ(knob->GetRect(), (tagHfcRect{20, 20, 60, 60}));
    Wheel(40, 40, 1);
    EXPECT_EQ(knob->GetIntValue(), 1016 / 12);
    Wheel(40, 40, 1, 1);
    EXPECT_EQ(knob->GetIntValue(), 84 + 8);
    EXPECT_EQ(Proposals(), (Log{"0 10", "0 11"}));
    // The arrows step a unit; at the ends nothing more is proposed.
    knob->SetValue(127, false);
    Proposals().clear();
    EXPECT_TRUE(knob->OnKeyDown(30, 0, 0));
    EXPECT_FALSE(knob->OnHfcMouseWheelMoved(nullptr, 5, 5, 1, 1, 0));
    EXPECT_TRUE(knob->OnKeyDown(28, 0, 0));
    EXPECT_EQ(Proposals(), Log{"0 126"});

    // A range from -64: raw 0 to 1016, values -64 to 63.
    CEfControlKnob* centred = Knob(-64, 63);
    ASSERT_NE(centred, nullptr);
    EXPECT_EQ(centred->GetMaxIntValue(), 1016);
    centred->SetValue(-64, false);
    EXPECT_EQ(centred->GetIntValue(), 0);
    centred->SetValue(63, false);
    EXPECT_EQ(centred->GetIntValue(), 1016);
    EXPECT_EQ(centred->GetValue(), 63);
}

TEST_F(EfKnobTest, TheKnobTurnsSmoothlyAndReportsOnlyWholeUnits) {
    CEfControlKnob* knob = Knob(0, 127);
    ASSERT_NE(knob, nullptr);
    knob->SetValue(64, false);
    m_mLayer.IdleAllControls(30);
    const int frameBefore = knob->FrameOf(knob->GetIntValue(), knob->GetMaxIntValue());
    // Up 3 pixels with Shift: 3 raw steps, no whole unit yet.
    Press(40, 40);
    Proposals().clear();
    for (int y = 39; y >= 37; --y) m_pScreen->MoveInWindow(Win(), 40, y, 1);
    EXPECT_TRUE(Proposals().empty());
    EXPECT_EQ(knob->GetIntValue(), 64 * 8 + 3) << "the knob moved all the same";
    // 50 raw steps: enough for a new frame of the 64, and 6 whole units.
    m_pScreen->MoveInWindow(Win(), 40, 37 - 47, 1);
    Release();
    EXPECT_EQ(Proposals().back(), "0 70");
    m_mLayer.IdleAllControls(30);
    EXPECT_NE(knob->FrameOf(knob->GetIntValue(), knob->GetMaxIntValue()), frameBefore);
    EXPECT_TRUE(knob->IsFocused());

    // Disabled: no press, drawn faded.
    knob->SetEnabled(false);
    Proposals().clear();
    Press(40, 40);
    m_pScreen->MoveInWindow(Win(), 40, 10);
    Release();
    EXPECT_TRUE(Proposals().empty());
    EXPECT_FALSE(knob->OnKeyDown(30, 0, 0));
}

TEST_F(EfKnobTest, TheValueKnobShowsItsValueWithASignWhenTheRangeGoesBelowZero) {
    struct Case {
        int minimum, value;
        const char* shown;
    } cases[] = {{-12, 5, "+5"}, {-12, 0, "0"}, {-12, -7, "-7"}, {0, 5, "5"}};
    for (const Case& c : cases) {
        CEfControlValueKnob* vk = ValueKnob(c.minimum, 20, c.value);
        ASSERT_NE(vk, nullptr);
        EXPECT_EQ(Shown(vk), c.shown);
        EXPECT_EQ(vk->GetKnob()->GetValue(), c.value) << "the knob shows it too";
    }
    CEfControlValueKnob* vk = ValueKnob(0, 127, 10);
    EXPECT_EQ(vk->GetControlType(), 15);
    // The children carry the control's id and come before it in the layer.
    EXPECT_EQ(vk->GetKnob()->GetId(), vk->GetId());
    EXPECT_EQ(vk->GetValueField()->GetId(), vk->GetId());
    EXPECT_EQ(vk->GetValueField()->GetRect().top, 54);
    vk->SetValue(500, true);
    EXPECT_EQ(Shown(vk), "127");
    vk->SetMaxValue(50, true);
    EXPECT_EQ(Shown(vk), "50");
    EXPECT_EQ(vk->GetKnob()->GetMaxValue(), 50);
}

TEST_F(EfKnobTest, TurningOrTypingProposesTheValueKnobsValue) {
    CEfControlValueKnob* vk = ValueKnob(0, 127, 10);
    ASSERT_NE(vk, nullptr);
    const std::string id = std::to_string(vk->GetId());
    m_mLayer.m_bSetBack = true;
    // The wheel over the knob: a twelfth of the range.
    Wheel(120, 30, 1);
    EXPECT_EQ(Proposals(), Log{id + " 20"});
    EXPECT_EQ(Shown(vk), "20");

    struct Case {
        const char* typed;
        const char* proposal;  // null: nothing
    } cases[] = {{"64", " 64"}, {"letters", " 0"}, {"letters", nullptr}, {"300", " 127"}, {"-5", " 0"}};
    for (const Case& c : cases) {
        Proposals().clear();
        Advance(1000);
        Click(105, 57);  // a click on the number starts typing, all of it selected
        ASSERT_TRUE(vk->IsInTextEdit()) << c.typed;
        Type(c.typed);
        Return();
        EXPECT_FALSE(vk->IsInTextEdit());
        EXPECT_EQ(Proposals(), c.proposal ? Log{id + c.proposal} : Log{}) << c.typed;
    }
    // Disabled, the number takes no typing.
    vk->SetEnabled(false);
    Advance(1000);
    Click(105, 57);
    EXPECT_FALSE(vk->IsInTextEdit());
    EXPECT_FALSE(vk->GetKnob()->IsEnabled());
}

TEST_F(EfKnobTest, AKnobWithoutItsStripIsNotMade) {
    tagEfControlKnobParam p{};
    std::strncpy(p.szStripName, "NoSuchStrip", sizeof p.szStripName - 1);
    p.iFrames = 64;
    EXPECT_EQ(m_mLayer.Make<CEfControlKnob>(p, 0), nullptr);
    tagEfControlValueKnobParam v{};
    v.iFrames = 64;
    v.pEditGlyphBitmap = &m_mGlyphs.mStrip;
    v.iEditMaxChars = 4;
    EXPECT_EQ(m_mLayer.Make<CEfControlValueKnob>(v, 15), nullptr);
    EXPECT_EQ(m_mLayer.GetControlCount(), 0) << "nothing of it is left in the layer";
}

}  // namespace
