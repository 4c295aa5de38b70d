// The framework's faders: their values in units over the platform fader's finer range, the whole
// units reported while dragging, the wheel and the arrow keys, and the thumb drawn at both ends.
#include <gtest/gtest.h>

#include <climits>

#include "framework/controls/EfControlHorizontalFader.h"
#include "framework/controls/EfControlVerticalFader.h"
#include "tests/framework/controls/FrameworkControlsTest.h"
#include "tests/support/TestPictures.h"

namespace {

using Log = std::vector<std::string>;

class EfFaderTest : public FrameworkControlsTest {
protected:
    void SetUp() override {
        FrameworkControlsTest::SetUp();
        ASSERT_TRUE(LoadTestPicture(&m_mThumbH, "TestFaderThumbH"));
        ASSERT_TRUE(LoadTestPicture(&m_mThumbV, "TestFaderThumbV"));
    }
    // A horizontal fader at (10, 20) on a 160-pixel track of the 15 x 24 thumb (travel 145).
    CEfControlHorizontalFader* Horizontal(int minimum, int maximum, int initial) {
        tagEfControlHorizontalFaderParam p{};
        p.iX = p.iBackX = 10;
        p.iY = p.iBackY = 20;
        p.pThumb = &m_mThumbH;
        p.iAcross = 160;
        p.iTrackLength = 160;
        p.iMinValue = minimum, p.iMaxValue = maximum, p.iInitialValue = initial;
        return m_mLayer.Make<CEfControlHorizontalFader>(p, CEfControlHorizontalFader::kType, "h");
    }
    // A vertical fader at (180, 5) on a 90-pixel track of the 24 x 15 thumb (travel 75).
    CEfControlVerticalFader* Vertical(int minimum, int maximum, int initial) {
        tagEfControlVerticalFaderParam p{};
        p.iX = p.iBackX = 170;
        p.iY = p.iBackY = 5;
        p.pThumb = &m_mThumbV;
        p.iAcross = 90;
        p.iTrackLength = 90;
        p.iMinValue = minimum, p.iMaxValue = maximum, p.iInitialValue = initial;
        return m_mLayer.Make<CEfControlVerticalFader>(p, CEfControlVerticalFader::kType, "v");
    }
    static bool IsThumbLine(uint32_t pixel) { return (pixel & 0xFFFFFF) == 0xFFB547; }

    CHfcBmp m_mThumbH, m_mThumbV;
};

TEST_F(EfFaderTest, ValuesAreUnitsOfFourPlatformStepsFromTheMinimum) {
    struct Case {
        int minimum, maximum, initial;
        int platformMax, platformValue, value;
    } cases[] = {
        {0, 127, 64, 508, 256, 64},
        {-10, 10, -10, 80, 0, -10},
        {-10, 10, 99, 80, 80, 10},  // held to the range
        {5, 20, 5, 60, 0, 5},       // a positive minimum counts from itself too
        {INT_MIN, INT_MAX, 0, INT_MAX, INT_MAX, INT_MIN + INT_MAX / 4},
    };
    for (const Case& c : cases) {
        CEfControlHorizontalFader* f = Horizontal(c.minimum, c.maximum, c.initial);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->GetMinIntValue(), 0);
        EXPECT_EQ(f->GetMaxIntValue(), c.platformMax) << c.minimum << ".." << c.maximum;
        EXPECT_EQ(f->GetIntValue(), c.platformValue) << c.minimum << ".." << c.maximum;
        EXPECT_EQ(f->GetValue(), c.value) << c.minimum << ".." << c.maximum;
        EXPECT_EQ(f->GetMinValue(), c.minimum);
        EXPECT_EQ(f->GetMaxValue(), c.maximum);
    }
    CEfControlHorizontalFader* f = Horizontal(0, 127, 64);
    EXPECT_EQ(f->GetControlType(), 8);
    EXPECT_EQ(f->GetCursorId(), 10);
    EXPECT_EQ(f->GetRect(), (tagHfcRect{10, 20, 170, 44})) << "as high as its thumb";
    m_mLayer.IdleAllControls(30);
    f->SetValue(64, true);
    EXPECT_FALSE(f->IsDirty()) << "an unchanged value does not redraw";
    f->SetValue(-1, true);
    EXPECT_EQ(f->GetValue(), 0);
    // A narrower range moves the platform value with it.
    f->SetValue(100, false);
    f->SetMaxValue(50, true);
    EXPECT_EQ(f->GetMaxIntValue(), 200);
    EXPECT_EQ(f->GetValue(), 50);
    EXPECT_EQ(Vertical(0, 127, 0)->GetControlType(), 7);
}

TEST_F(EfFaderTest, ADragMovesTheThumbAtOnceAndReportsWholeUnits) {
    CEfControlHorizontalFader* f = Horizontal(0, 127, 0);
    ASSERT_NE(f, nullptr);
    Press(17, 30);
    EXPECT_TRUE(f->IsFocused()) << "a press takes the keyboard focus";
    // With Shift one platform unit a pixel: three pixels are not yet a unit, four are.
    for (int x = 18; x <= 21; ++x) {
        m_pScreen->MoveInWindow(Win(), x, 30, 1);
        if (x < 21) {
            EXPECT_TRUE(Proposals().empty()) << x;
        }
    }
    EXPECT_EQ(f->GetIntValue(), 4);
    EXPECT_EQ(Proposals(), Log{"0 1"});
    // Without Shift four a pixel: a unit a pixel.
    m_pScreen->MoveInWindow(Win(), 31, 30);
    Release();
    EXPECT_EQ(Proposals(), (Log{"0 1", "0 11"}));
    EXPECT_EQ(f->GetValue(), 11) << "the fader moved with the pointer";
}

TEST_F(EfFaderTest, TheWheelStepsATwelfthOfTheRangeAndTheArrowsAUnit) {
    CEfControlHorizontalFader* f = Horizontal(0, 127, 0);
    ASSERT_NE(f, nullptr);
    Wheel(50, 30, 1);
    EXPECT_EQ(f->GetIntValue(), 508 / 12);
    Wheel(50, 30, 1, 1);  // Shift: one unit
    EXPECT_EQ(f->GetIntValue(), 42 + 4);
    Wheel(50, 30, -1, 1);
    EXPECT_EQ(Proposals(), (Log{"0 10", "0 11", "0 10"}));
    // At the minimum a step down changes nothing and is not taken.
    f->SetValue(0, false);
    EXPECT_FALSE(f->OnHfcMouseWheelMoved(nullptr, 5, 5, 1, -1, 0));
    EXPECT_TRUE(f->OnHfcMouseWheelMoved(nullptr, 5, 5, 1, 1, 0));

    Proposals().clear();
    f->SetValue(10, false);
    EXPECT_TRUE(f->OnKeyDown(29, 0, 0));
    EXPECT_TRUE(f->OnKeyDown(31, 0, 0));
    EXPECT_TRUE(f->OnKeyDown(31, 0, 0));
    EXPECT_FALSE(f->OnKeyDown('a', 0, 0));
    EXPECT_EQ(Proposals(), (Log{"0 11", "0 10", "0 9"}));
    // While the fader holds the mouse, the arrows are not its.
    Press(17, 30);
    EXPECT_FALSE(f->OnKeyDown(29, 0, 0));
    EXPECT_FALSE(f->OnHfcMouseWheelMoved(nullptr, 5, 5, 1, 1, 0));
    Release();
}

TEST_F(EfFaderTest, TheThumbIsDrawnAtBothEndsFadedWhenDisabledAndTheVerticalOneHasItsTopAtTheMaximum) {
    CEfControlHorizontalFader* f = Horizontal(0, 127, 0);
    CEfControlVerticalFader* v = Vertical(0, 127, 127);
    ASSERT_NE(f, nullptr);
    ASSERT_NE(v, nullptr);
    m_mLayer.IdleAllControls(30);
    EXPECT_TRUE(IsThumbLine(Pixel(10 + 7, 30)));
    EXPECT_TRUE(IsThumbLine(Pixel(170 + 12, 5 + 0 + 7)));
    f->SetValue(127, true);
    v->SetValue(0, true);
    m_mLayer.IdleAllControls(30);
    EXPECT_EQ(f->GetThumbPosition(), 146 * 508 / 509);
    EXPECT_TRUE(IsThumbLine(Pixel(10 + f->GetThumbPosition() + 7, 30)));
    EXPECT_EQ(Pixel(10 + 7, 30), Back(10 + 7, 30)) << "the background where the thumb was";
    EXPECT_EQ(v->GetThumbPosition(), 75);
    EXPECT_TRUE(IsThumbLine(Pixel(170 + 12, 5 + 75 + 7)));
    // Disabled: the thumb at half its opacity over the background.
    f->SetEnabled(false);
    m_mLayer.IdleAllControls(30);
    const uint32_t faded = Pixel(10 + f->GetThumbPosition() + 7, 30);
    EXPECT_FALSE(IsThumbLine(faded));
    EXPECT_NE(faded, Back(10 + f->GetThumbPosition() + 7, 30));
    EXPECT_FALSE(f->OnHfcMouseWheelMoved(nullptr, 5, 5, 1, -1, 0)) << "a disabled fader takes no wheel";
}

TEST_F(EfFaderTest, AFaderWithoutItsThumbIsNotMade) {
    tagEfControlHorizontalFaderParam p{};
    std::strncpy(p.szThumbBitmapName, "NoSuchThumb", sizeof p.szThumbBitmapName - 1);
    p.iAcross = p.iTrackLength = 100;
    EXPECT_EQ(m_mLayer.Make<CEfControlHorizontalFader>(p, 8), nullptr);
    CEfControlVerticalFader alone;
    EXPECT_FALSE(alone.Create(nullptr, 0, 7, nullptr));
}

}  // namespace
