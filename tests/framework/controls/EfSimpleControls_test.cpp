// The framework's button, bitmap list, static text, edit text and level meter.
#include <gtest/gtest.h>

#include <cstdlib>

#include "framework/controls/EfControlBitmapList.h"
#include "framework/controls/EfControlButton.h"
#include "framework/controls/EfControlEditText.h"
#include "framework/controls/EfControlHorizontalVuMeter.h"
#include "framework/controls/EfControlStaticText.h"
#include "tests/framework/controls/FrameworkControlsTest.h"

namespace {

// Whether a pixel is glyph c of the test font drawn in white (each channel of the glyph x 255 >>
// 8, at an alpha just short of full): blue near c, no green, which every pixel of the test
// background has.
bool IsWhiteGlyph(uint32_t pixel, int c) {
    // For 'A', 65 x 255 >> 8 is 64, so a blue of 63 to 65 passes. The margin of 1 covers the alpha
    // that is not quite full.
    return std::abs(int(pixel & 0xFF) - (c * 255 >> 8)) <= 1 && ((pixel >> 8) & 0xFF) <= 1;
}

using Log = std::vector<std::string>;
constexpr int kShift = 1;

class EfSimpleControlsTest : public FrameworkControlsTest {
protected:
    // Each state has two frames in the strip, so the height is 52 rows / (2 x states): 13 for two
    // states. The name comes back in the log as "pressed button".
    CEfControlButton* MakeButton(int x, int y, int states, const char* name = "button") {
        tagEfControlButtonParam p{};
        p.iX = p.iBackX = x;
        p.iY = p.iBackY = y;
        p.pBitmap = &m_mCheckStrip;
        p.iStates = states;
        return m_mLayer.Make<CEfControlButton>(p, 1, name);
    }
    CEfControlEditText* MakeField(int x, int y, int lo, int hi) {
        tagEfControlEditTextParam p{};
        p.iX = p.iBackX = x;
        p.iY = p.iBackY = y;
        p.pGlyphBitmap = &m_mGlyphs.mStrip;
        p.iMaxChars = 4;
        p.iMinValue = lo;
        p.iMaxValue = hi;
        return m_mLayer.Make<CEfControlEditText>(p, 6, "field");
    }
};

TEST_F(EfSimpleControlsTest, AClickOnAButtonIsItsPress) {
    CEfControlButton* button = MakeButton(10, 10, 2);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetRect(), (tagHfcRect{10, 10, 23, 23}));  // 52 rows: 2 states of 2 frames
    EXPECT_EQ(button->GetCursorId(), 10);
    Click(15, 15);
    EXPECT_EQ(Proposals(), (Log{"0 0", "pressed button"}));
    EXPECT_TRUE(button->IsFocused());  // focus enable is on by default

    // The focus from the first click is given up before the second, so that the last check is
    // about the second click alone.
    button->SetFocusEnable(false);
    button->ReleaseFocus();
    Advance(1000);
    Click(15, 15);
    EXPECT_FALSE(button->IsFocused());
}

TEST_F(EfSimpleControlsTest, ButtonRangeIsZeroToOneWhateverItsStates) {
    // This one has two states; the button with three is made further down.
    CEfControlButton* three = MakeButton(10, 10, 2);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->GetMinValue(), 0);
    EXPECT_EQ(three->GetMaxValue(), 1);
    tagEfControlButtonParam p{};
    p.pBitmap = &m_mCheckStrip;
    // That is 8 rows a frame with 4 left over: a strip that does not divide evenly still makes a
    // button.
    p.iStates = 3;  // 52 rows / 6 frames
    CEfControlButton* button = m_mLayer.Make<CEfControlButton>(p, 1);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetMaxValue(), 1);
    // The range does not hold back a value set directly: 2 is kept although the maximum is 1.
    button->SetValue(2, false);
    EXPECT_EQ(button->GetValue(), 2);
}

TEST_F(EfSimpleControlsTest, SpacePressesAButtonAndAnyKeysReleaseReportsOnce) {
    CEfControlButton* button = MakeButton(10, 10, 2);
    ASSERT_NE(button, nullptr);
    // Keys sent through the screen go to the control with the focus, so it is set here without a
    // click, which would add a press to the log.
    button->SetFocus(0);
    // Only the key's down half is sent, so that the pressed state can be seen before a release.
    m_pScreen->SendKey({tagHfcKeyEvent::kDown, ' ', 0, 0});
    EXPECT_TRUE(button->IsPressed());
    // The release of 'x' already ends the press. The one of the space bar then finds nothing
    // pressed and adds no second report.
    m_pScreen->SendKey({tagHfcKeyEvent::kUp, 'x', 0, 0});
    m_pScreen->SendKey({tagHfcKeyEvent::kUp, ' ', 0, 0});
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(Proposals(), (Log{"0 0", "pressed button"}));
}

TEST_F(EfSimpleControlsTest, AButtonWhoseBitmapIsMissingIsNotMade) {
    tagEfControlButtonParam p{};
    std::strcpy(p.szBitmapName, "NoSuchPicture");
    EXPECT_EQ(m_mLayer.Make<CEfControlButton>(p, 1), nullptr);
    // A failed Make leaves no trace: no control in the layer and no id used up.
    EXPECT_EQ(m_mLayer.EfGetControlCount(), 0);
    EXPECT_EQ(m_mLayer.m_iNextId, 0);
}

TEST_F(EfSimpleControlsTest, TheWheelStepsAFieldByATwelfthOfItsRange) {
    CEfControlEditText* field = MakeField(10, 10, 20, 300);
    ASSERT_NE(field, nullptr);
    struct Case {
        int iValue, iDelta, iModifiers;
        const char* pProposal;  // null: not handled
    };
    // The range is 280, and 280 / 12 gives a step of 23: 100 goes to 123 or 77. From 295 the step
    // would reach 318 and is held to 300. With shift the step is 1 even for a delta of 3. At
    // either end a turn outward proposes nothing.
    const Case cases[] = {
        {100, 1, 0, "0 123"},      {100, -1, 0, "0 77"}, {100, 0, 0, "0 123"},  // 0 counts as up
        {100, 3, kShift, "0 101"}, {295, 1, 0, "0 300"}, {300, 1, 0, nullptr}, {20, -1, 0, nullptr},
    };
    for (const Case& c : cases) {
        Proposals().clear();
        // The layer does not set proposals back here, so each case puts the field at its own start
        // value.
        field->SetValue(c.iValue, false);
        Wheel(12, 12, c.iDelta, c.iModifiers);
        EXPECT_EQ(Proposals(), c.pProposal ? Log{c.pProposal} : Log{}) << c.iValue << " " << c.iDelta;
    }

    // A range of 5 divided by 12 is 0, so the step is raised to at least 1. The log's first number
    // is this second control's id.
    CEfControlEditText* small = MakeField(60, 10, 0, 5);
    ASSERT_NE(small, nullptr);
    Proposals().clear();
    Wheel(62, 12, 1);
    EXPECT_EQ(Proposals(), Log{"1 1"});
}

TEST_F(EfSimpleControlsTest, AFieldBeingTypedIntoKeepsTheWheelOutAndEndsTypingWhenSet) {
    CEfControlEditText* field = MakeField(10, 10, 0, 127);
    ASSERT_NE(field, nullptr);
    field->SetPtrValue(const_cast<char*>("64"), false);
    field->EnterEdit(nullptr);
    Wheel(12, 12, 1);
    EXPECT_TRUE(Proposals().empty());
    EXPECT_TRUE(field->IsInTextEdit());
    // Setting the value ends the typing but leaves the text alone: the value is 5 while the text
    // still reads 64.
    field->SetValue(5, true);
    EXPECT_FALSE(field->IsInTextEdit());
    EXPECT_EQ(field->GetValue(), 5);

    // Room for two characters and the closing zero, so "64" just fits and "1234" is cut to "12".
    char text[3];
    field->GetText(text, sizeof text);
    EXPECT_STREQ(text, "64");
    field->SetPtrValue(const_cast<char*>("1234"), false);
    field->GetText(text, sizeof text);
    EXPECT_STREQ(text, "12");
}

TEST_F(EfSimpleControlsTest, ALabelKeepsItsMaximumLength) {
    tagEfControlStaticTextParam p{};
    p.iX = p.iBackX = 10;
    p.iY = p.iBackY = 10;
    p.pGlyphBitmap = &m_mGlyphs.mStrip;
    p.iMaxLength = 10;
    p.pszText = "fifteen letters";
    auto* label = m_mLayer.Make<CEfControlStaticText>(p, 5);
    ASSERT_NE(label, nullptr);
    // Larger than either text, so the cut to ten characters is the label's own and not the
    // buffer's.
    char text[32];
    label->GetText(text, sizeof text);
    EXPECT_STREQ(text, "fifteen le");
    label->SetPtrValue(const_cast<char*>("another fifteen"), false);
    label->GetText(text, sizeof text);
    EXPECT_STREQ(text, "another fi");
}

TEST_F(EfSimpleControlsTest, AProportionalLabelIsPlacedByItsAlignment) {
    tagEfControlStaticTextParam p{};
    p.iX = p.iBackX = 10;
    p.iY = p.iBackY = 10;
    p.iWidth = 40;
    p.iHeight = 10;
    p.bProportional = 1;
    p.pFont = &m_mGlyphs.mFont;
    p.iMaxLength = 15;
    p.pszText = "AB";  // 8 pixels wide
    p.uTextColor = 0xFFFFFFFF;
    p.pBackground = &m_mBackground;
    auto* label = m_mLayer.Make<CEfControlStaticText>(p, 5);
    ASSERT_NE(label, nullptr);
    struct Case {
        int iAlign, iOffset, iFirstColumn;
    };
    // The label spans columns 10 to 49 and the text takes 8 of them. Left with offset 3 starts at
    // 13; centred at 10 + (40 - 8) / 2 = 26; right at 50 - 8 - 4 = 38, the offset moving it inward
    // from the right edge.
    for (const Case& c : {Case{0, 0, 10}, Case{0, 3, 13}, Case{1, 0, 26}, Case{2, 4, 38}}) {
        label->SetHorizontalAlignment(c.iAlign, c.iOffset);
        label->Update(true, false);
        EXPECT_TRUE(IsWhiteGlyph(Pixel(c.iFirstColumn, 10), 'A')) << c.iAlign << " " << c.iOffset;
        EXPECT_TRUE(IsWhiteGlyph(Pixel(c.iFirstColumn + 7, 10), 'B')) << c.iAlign << " " << c.iOffset;
        // The columns just outside the text must show the background. In the second case column 12
        // lay under the first case's text, so this also proves that an update clears what was
        // drawn before.
        EXPECT_EQ(Pixel(c.iFirstColumn - 1, 10), Back(c.iFirstColumn - 1, 10))
            << c.iAlign << " " << c.iOffset;
        EXPECT_EQ(Pixel(c.iFirstColumn + 8, 10), Back(c.iFirstColumn + 8, 10))
            << c.iAlign << " " << c.iOffset;
    }
    // The horizontal setting of the last case still holds, so the text stays at column 38. Its top
    // row is 10 + 10 - 6 = 14, and row 13 is still background.
    label->SetVerticalAlignment(2, 0);  // 10 high, text 6: 4 down
    label->Update(true, false);
    EXPECT_TRUE(IsWhiteGlyph(Pixel(38, 14), 'A'));
    EXPECT_EQ(Pixel(38, 13), Back(38, 13));
}

TEST_F(EfSimpleControlsTest, DisabledPicturesAreHalfOpaque) {
    tagEfControlBitmapListParam list{};
    list.iX = list.iBackX = 10;
    list.iY = list.iBackY = 10;
    list.pBitmap = &m_mCheckStrip;
    list.iFrames = 4;
    auto* frames = m_mLayer.Make<CEfControlBitmapList>(list, 9);
    ASSERT_NE(frames, nullptr);
    frames->SetValue(3, false);
    const tagEfControlHorizontalVuMeterParam meter = MeterRecord(50, 10);
    auto* vu = m_mLayer.Make<CEfControlHorizontalVuMeter>(meter, 14);
    ASSERT_NE(vu, nullptr);
    vu->SetFloatValue(0.0f, false);
    // The casts to the common base let one loop test two unrelated kinds. Row 11 and each
    // control's left column lie inside its picture.
    for (CHfcControl* c : {static_cast<CHfcControl*>(frames), static_cast<CHfcControl*>(vu)}) {
        c->Update(true, false);
        const uint32_t opaque = Pixel(c->GetRect().left, 11);
        c->Disable(false);
        // Drawn again after Disable, since the pixel read next is what the last update left in the
        // layer.
        c->Update(true, false);
        const uint32_t faded = Pixel(c->GetRect().left, 11);
        EXPECT_EQ(opaque, c == frames ? Frame(3) : Frame(0));
        EXPECT_NE(faded, opaque);
        // Half of the picture over the background under it.
        const uint32_t under = Back(c->GetRect().left, 11);
        // Compared in the red channel alone, with 1 allowed for rounding: a picture's 200 over a
        // background of 100 may give 149 to 151.
        EXPECT_NEAR(int((faded >> 16) & 0xFF), (int((opaque >> 16) & 0xFF) + int((under >> 16) & 0xFF)) / 2,
                    1);
    }
}

}  // namespace
