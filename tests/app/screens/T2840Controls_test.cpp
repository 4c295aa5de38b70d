// What the application's control kinds add to the framework's: wheel directions, display offsets,
// the slower repeat, captions, underlines and the text button's colours.
#include <gtest/gtest.h>

#include "app/screens/T2840Button.h"
#include "app/screens/T2840CheckBox.h"
#include "app/screens/T2840ControlValueParameter.h"
#include "app/screens/T2840EditText.h"
#include "app/screens/T2840OnOffButton.h"
#include "app/screens/T2840PopupParameter.h"
#include "app/screens/T2840PopupStaticText.h"
#include "app/screens/T2840StaticText.h"
#include "app/screens/T2840TextButton.h"
#include "framework/controls/EfControlButton.h"
#include "framework/controls/EfControlEditText.h"
#include "framework/controls/EfControlStaticText.h"
#include "framework/core/EfFontManager.h"
#include "framework/core/EfStringTable.h"
#include "platform/ui/headless/HfcHeadlessMenuBackend.h"
#include "tests/app/screens/ScreenControlsTest.h"

namespace {

using Log = std::vector<std::string>;

// The three helpers append one control to the page and hand it back in its concrete type, or null
// when creation fails or the control is of another type, so callers assert on the pointer before
// using it.
class T2840ControlsTest : public ScreenControlsTest {
protected:
    // The count taken before creation is the index for the new control. The create call moves next
    // past it, which is why the control is fetched at next - 1, and why a test may call a helper
    // on a page that already holds controls.
    CT2840EditText* MakeField(int lo, int hi) {
        const tagT2840EditTextParam p = FieldRow(20, 20, lo, hi, "TrebuchetMS12P");
        int next = m_mPage.EfGetControlCount();
        return m_mPage.CreateT2840EditTexts(&p, nullptr, 1, next, nullptr)
                   ? dynamic_cast<CT2840EditText*>(m_mPage.EfGetControl(next - 1))
                   : nullptr;
    }
    CT2840ControlValueParameter* MakeValue(int maximum, int offset) {
        const tagT2840ControlValueParameterParam p = ValueRow(100, 100, maximum, offset);
        int next = m_mPage.EfGetControlCount();
        return m_mPage.CreateT2840ValueParameters(&p, nullptr, 1, next, nullptr)
                   ? dynamic_cast<CT2840ControlValueParameter*>(m_mPage.EfGetControl(next - 1))
                   : nullptr;
    }
    // The position (232, 112) is what the popup test's wheel points and expected rectangles are
    // worked out from, so moving it means changing those as well.
    CT2840PopupParameter* MakePopup(const char* key) {
        const tagT2840PopupParameterParam p = PopupRow(232, 112, key);
        int next = m_mPage.EfGetControlCount();
        return m_mPage.CreateT2840PopupParameters(&p, nullptr, 1, next, nullptr)
                   ? dynamic_cast<CT2840PopupParameter*>(m_mPage.EfGetControl(next - 1))
                   : nullptr;
    }
};

TEST_F(T2840ControlsTest, TheFieldsWheelStepsByOneAndZeroCountsAsUp) {
    CT2840EditText* field = MakeField(20, 300);
    ASSERT_NE(field, nullptr);
    struct Case {
        int iValue, iDelta;
        const char* pProposal;
    };
    // The sign of the delta decides and its size does not: -3 takes 100 to 99, not to 97. At the
    // limits 300 and 20 a step outward proposes nothing at all, rather than the unchanged value.
    for (const Case& c : {Case{100, 1, "0 101"}, Case{100, 0, "0 101"}, Case{100, -3, "0 99"},
                          Case{300, 1, nullptr}, Case{20, -1, nullptr}}) {
        // Emptied for each case, since the log is compared whole and would otherwise still hold
        // the previous case's proposal.
        Proposals().clear();
        field->SetValue(c.iValue, false);
        Wheel(22, 22, c.iDelta);
        EXPECT_EQ(Proposals(), c.pProposal ? Log{c.pProposal} : Log{}) << c.iValue << " " << c.iDelta;
    }
    // The loop leaves the field at 20, from where a step up would normally propose 21. The empty
    // log therefore comes from the edit mode and not from a limit.
    field->EnterEdit(nullptr);
    Proposals().clear();
    Wheel(22, 22, 1);
    EXPECT_TRUE(Proposals().empty());
}

TEST_F(T2840ControlsTest, TheFieldIsUnderlinedAndCentred) {
    CT2840EditText* field = MakeField(0, 127);
    ASSERT_NE(field, nullptr);
    field->SetPtrValue(const_cast<char*>("1"), false);
    field->Update(true, false);
    // The white line along the bottom row, from the left to the right column.
    for (int x = 20; x < 75; ++x) EXPECT_EQ(Pixel(x, 33), 0xFFFFFFFFu) << x;
    // The columns just outside, 19 and 75, pin the line to exactly 55 pixels, 20 to 74.
    EXPECT_NE(Pixel(19, 33), 0xFFFFFFFFu);
    EXPECT_NE(Pixel(75, 33), 0xFFFFFFFFu);
    // "1" sits in the middle: the left part of the field shows only the background.
    for (int x = 20; x < 40; ++x)
        for (int y = 20; y < 32; ++y) ASSERT_EQ(Pixel(x, y), m_pBackground->GetPixel(x, y)) << x << "," << y;
    // Disabled, the line fades with the digits: half way to what lies under it.
    field->Disable(false);
    // A full drawing, so that the pixels read next show the disabled state.
    field->Update(true, false);
    const uint32_t under = m_pBackground->GetPixel(40, 33), faded = Pixel(40, 33);
    // The three colour bytes are compared one by one and the top byte is left out. Over a
    // background channel of 40 the white line should give (40 + 255) / 2 = 147, with 2 either way
    // allowed for rounding.
    for (int shift : {0, 8, 16}) {
        const int channel = int((faded >> shift) & 0xFF), below = int((under >> shift) & 0xFF);
        EXPECT_NEAR(channel, (below + 255) / 2, 2) << shift;
    }
}

TEST_F(T2840ControlsTest, TheDisplayOffsetIsShownAndTakenOffTypedNumbers) {
    // Values 0 to 15 are shown as 1 to 16.
    CT2840ControlValueParameter* channel = MakeValue(15, 1);
    ASSERT_NE(channel, nullptr);
    channel->SetValue(0, true);
    EXPECT_STREQ(static_cast<char*>(channel->GetNumberField()->GetPtrValue()), "1");
    struct Case {
        const char* pTyped;
        int iValue;
    };
    // The offset comes off first and a negative result becomes 0: "0" gives -1 and so 0, while
    // "16" gives 15. The upper limit is not applied at this step, so the oversized number ends at
    // the largest int less the offset, far above 15.
    for (const Case& c : {Case{"0", 0}, Case{"1", 0}, Case{"16", 15}, Case{"letters", 0}, Case{"-4", 0},
                          Case{"99999999999", 2147483646}}) {
        EXPECT_EQ(channel->OnTextPtrValueChanged(c.pTyped), c.iValue) << c.pTyped;
    }
    char text[16];
    channel->GetValueText(text, 15, sizeof text);
    EXPECT_STREQ(text, "16");
    // Typed through the field, what lies beyond the range is clipped.
    channel->SetValue(3, true);
    // The typed 17 becomes 16 without the offset and is then clipped to 15. The log was not
    // cleared before, so the single entry also shows that setting values and converting texts
    // directly propose nothing.
    ClickOn(channel->GetNumberField());
    Type("17");
    Return();
    EXPECT_EQ(Proposals(), Log{"0 15"});
}

TEST_F(T2840ControlsTest, AHeldButtonRepeatsAfter1300AndThenEvery255Milliseconds) {
    CT2840ControlValueParameter* vp = MakeValue(127, 0);
    ASSERT_NE(vp, nullptr);
    Press(vp->GetIncrementButton()->GetRect().left + 2, vp->GetIncrementButton()->GetRect().top + 2);
    // The press itself makes the first step, before any idle time has passed.
    ASSERT_EQ(Proposals(), Log{"0 1"});
    std::vector<int> stepsAt;
    // Time advances in idle calls of 30 ms, so steps can fall on multiples of 30 only. After 2100
    // the next would come at 2370, past the end of the loop.
    for (int t = 30; t <= 2200; t += 30) {
        const size_t before = Proposals().size();
        vp->Idle(30);
        if (Proposals().size() > before) stepsAt.push_back(t);
    }
    Release();
    // Past 1300 ms at 1320, then the repeat time past 255 after nine more calls: every 270 ms.
    EXPECT_EQ(stepsAt, (std::vector<int>{1560, 1830, 2100}));
}

TEST_F(T2840ControlsTest, ThePopupsWheelUpIsTheNextEntry) {
    CT2840PopupParameter* popup = MakePopup("ScrollSpeed");
    ASSERT_NE(popup, nullptr);
    const int last = GetStringTable()->GetNumStrings("ScrollSpeed") - 1;
    // The cases step from 1 to 2 and the text check shows entry 2, which must exist and must not
    // be the last.
    ASSERT_GT(last, 2);
    EXPECT_EQ(popup->GetMaxIntValue(), last);
    struct Case {
        int iValue, iDelta, iProposal;  // -1: nothing
    };
    // A delta of 0 counts as down here, taking 1 to 0, unlike in the number field, where it counts
    // as up. Neither end wraps round to the other.
    for (const Case& c : {Case{1, 1, 2}, Case{1, 0, 0}, Case{1, -1, 0}, Case{last, 1, -1}, Case{0, -1, -1}}) {
        Proposals().clear();
        popup->SetValue(c.iValue, false);
        Wheel(240, 115, c.iDelta);
        EXPECT_EQ(Proposals(), c.iProposal >= 0 ? Log{"0 " + std::to_string(c.iProposal)} : Log{})
            << c.iValue << " " << c.iDelta;
    }
    // The text shows the entry, centred and underlined; the button follows 3 pixels after it.
    popup->SetValue(2, true);
    char shown[16];
    popup->GetValueText()->GetText(shown, sizeof shown);
    EXPECT_STREQ(shown, GetStringTable()->GetString("ScrollSpeed", 2));
    EXPECT_EQ(popup->GetButton()->GetRect().left, 232 + 73 + 3);
    EXPECT_EQ(popup->GetRect(), (tagHfcRect{232, 112, 232 + 13 + 73 + 3, 112 + 14}));
    EXPECT_TRUE(dynamic_cast<CT2840StaticText*>(popup->GetValueText())->IsUnderlined());

    // A click shows the list.
    auto* menus = static_cast<CHfcHeadlessMenuBackend*>(HfcGetMenuBackend());
    // The choice has to be queued before the click, because the headless menu takes its answer
    // from there while the click is being handled. Entry 0 differs from the current 2.
    menus->QueuePopupChoice(0);
    Proposals().clear();
    Click(240, 115);
    ASSERT_EQ(menus->GetPopups().size(), 1u);
    EXPECT_EQ(int(menus->GetPopups()[0].texts.size()), last + 1);
    EXPECT_EQ(Proposals(), Log{"0 0"});
}

TEST_F(T2840ControlsTest, APopupStaticTextProposesTheWheelsDelta) {
    tagEfControlStaticTextParam p{};
    p.iX = p.iBackX = 122;
    p.iY = p.iBackY = 133;
    p.iWidth = 320;
    p.iHeight = 30;
    std::strcpy(p.szFontName, "TrebuchetMS13P");
    p.iMaxLength = 56;
    p.bProportional = 1;
    p.uTextColor = 0xFFFFFFFF;
    int next = 0;
    ASSERT_TRUE(m_mPage.CreateT2840PopupStaticTexts(&p, nullptr, 1, next, nullptr));
    // The deltas are passed on as they are, zero included, with no stepping from a current value
    // and no range.
    for (int delta : {2, 0, -1}) Wheel(130, 140, delta);
    EXPECT_EQ(Proposals(), (Log{"0 2", "0 0", "0 -1"}));
}

TEST_F(T2840ControlsTest, TheOnOffButtonProposesTheOtherState) {
    tagT2840OnOffButtonParam p{};
    p.iX = p.iBackX = 50;
    p.iY = p.iBackY = 50;
    std::strcpy(p.szBitmapName, "ButtonCheckBox");
    int next = 0;
    ASSERT_TRUE(m_mPage.CreateT2840OnOffButtons(&p, nullptr, 1, next, nullptr));
    CEfControl* button = m_mPage.EfGetControl(0);
    Click(52, 52);
    // The test applies the proposed state itself, so that the second click starts from 1 and
    // proposes 0.
    button->SetValue(1, true);
    Advance(1000);
    Click(52, 52);
    EXPECT_EQ(Proposals(), (Log{"0 1", "pressed ", "0 0", "pressed "}));
    EXPECT_FALSE(button->GetHfcControl()->IsFocused());
}

TEST_F(T2840ControlsTest, TheTextButtonsCaptionIsBlackWhenSelectedAndCutToTheButton) {
    tagT2840TextButtonParam p{};
    p.iX = p.iBackX = 50;
    p.iY = p.iBackY = 50;
    std::strcpy(p.szFontName, "TrebuchetMS12P");
    std::strcpy(p.szBitmapName, "ButtonCcNumber");
    int next = 0;
    ASSERT_TRUE(m_mPage.CreateT2840TextButtons(&p, nullptr, 1, next, nullptr));
    auto* button = dynamic_cast<CT2840TextButton*>(m_mPage.EfGetControl(0));
    ASSERT_NE(button, nullptr);
    const tagHfcRect r = button->GetRect();
    // The row gives no width, so the 38 pixels come from the bitmap.
    EXPECT_EQ(r.right - r.left, 38);
    // The caption's pixels: those that differ from the frame alone.
    auto caption = [&](int value, bool enabled, const char* text) {
        // The button is drawn first with an empty caption in the wanted state, then with the text.
        // Value and enabling must be set before the first drawing, or their own changes would be
        // counted as caption pixels.
        button->SetPtrValue(const_cast<char*>(""), false);
        button->SetValue(value, false);
        if (enabled)
            button->Enable(false);
        else
            button->Disable(false);
        button->Update(true, false);
        std::vector<uint32_t> frame;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) frame.push_back(Pixel(x, y));
        button->SetPtrValue(const_cast<char*>(text), true);
        // Draws what is dirty only, so the new text has to have marked the button for drawing.
        button->Update(false, false);
        std::vector<uint32_t> changed;
        // Runs over all pixels in the order the frame was stored, not just over those that differ.
        size_t i = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x, ++i)
                if (Pixel(x, y) != frame[i]) changed.push_back(Pixel(x, y));
        // Nothing drawn beside the button.
        EXPECT_EQ(Pixel(r.right, r.top + 5), m_pBackground->GetPixel(r.right, r.top + 5));
        return changed;
    };
    // One colour byte is enough for captions between black and white. With no pixels the result is
    // 0, and for the darkest 255, hence the checks below that the captions drew something.
    auto brightest = [](const std::vector<uint32_t>& pixels) {
        uint32_t best = 0;
        for (uint32_t p : pixels) best = std::max(best, p & 0xFF);
        return best;
    };
    auto darkest = [](const std::vector<uint32_t>& pixels) {
        uint32_t best = 255;
        for (uint32_t p : pixels) best = std::min(best, p & 0xFF);
        return best;
    };
    const auto white = caption(0, true, "CC");
    const auto black = caption(1, true, "CC");
    ASSERT_FALSE(white.empty());
    ASSERT_FALSE(black.empty());
    // The bounds leave room for glyph edges blended with the button, so neither pure white nor
    // pure black is demanded.
    EXPECT_GT(brightest(white), 0xC0u);
    EXPECT_LT(darkest(black), 0x40u);
    // Disabled, the caption is half transparent: less bright than the opaque one.
    EXPECT_LT(brightest(caption(0, false, "CC")), brightest(white));
    // A caption far wider than the button stops at its edge (checked inside).
    caption(0, true, "A caption much wider than the button");
}

TEST_F(T2840ControlsTest, TheCheckBoxCaptionLiesTwentyPixelsRight) {
    tagT2840CheckBoxParam p{};
    p.iX = p.iBackX = 300;
    p.iY = p.iBackY = 200;
    p.iWidth = 120;
    p.iHeight = 13;
    std::strcpy(p.szFontName, "TrebuchetMS12P");
    std::strcpy(p.szButtonBitmapName, "ButtonCheckBox");
    p.iMaxCaptionLength = 20;
    std::strcpy(p.szCaption, "Reset");
    int next = 0;
    ASSERT_TRUE(m_mPage.CreateT2840CheckBoxes(&p, nullptr, 1, next, nullptr));
    auto* box = dynamic_cast<CT2840CheckBox*>(m_mPage.EfGetControl(0));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetCaption()->GetRect().left, 320);
    // The point lies 5 pixels inside the caption, which starts at 300 + 20, so a click on the text
    // switches the box just as one on its button would.
    Click(325, 205);
    EXPECT_EQ(Proposals(), Log{"0 1"});
}

}  // namespace
