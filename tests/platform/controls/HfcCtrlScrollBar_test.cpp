// The scroll bar: the thumb's size and place, the parts under the pointer, arrows and pages that
// repeat while held, the thumb's drag past the end, the inactive bar, and the drawing at both ends.
#include "platform/controls/HfcCtrlScrollBar.h"

#include <gtest/gtest.h>

#include "tests/support/BmpTestUtil.h"
#include "tests/support/ControlRecorder.h"
#include "tests/support/TestPictures.h"

namespace {

using Log = std::vector<std::string>;
constexpr uint32_t kFrame = 0xFFFFB547;

class ScrollBarTest : public OwnedControlTest {
protected:
    void SetUp() override {
        OwnedControlTest::SetUp();
        ASSERT_TRUE(LoadTestPicture(&m_mArrowsV, "TestScrollArrowsV"));
        ASSERT_TRUE(LoadTestPicture(&m_mArrowsH, "TestScrollArrowsH"));
    }
    // A vertical bar at (40, 20) of the 14 x 14 arrows.
    tagHfcCtrlScrollBarParam Vertical(int height, int minimum, int maximum, int view) {
        tagHfcCtrlScrollBarParam p = CHfcCtrlScrollBar::sm_mInitParam;
        p.iX = 40, p.iY = 20, p.iWidth = 14, p.iHeight = height;
        p.pArrowStrip = &m_mArrowsV;
        p.iMinValue = minimum, p.iMaxValue = maximum, p.iViewSize = view;
        p.uFrameColor = kFrame;
        return p;
    }
    CHfcBmp m_mArrowsV, m_mArrowsH;
};

TEST_F(ScrollBarTest, TheThumbShowsTheVisiblePartAtLeastEightPixelsLong) {
    // The defaults on a 100-pixel bar with 10-pixel buttons.
    CHfcBmp strip;
    MakeTestBmp(strip, 10, 80, {0xFF808080});
    struct Case {
        int height, minimum, maximum, view;
        int track, size, travel;
    } cases[] = {
        {100, 0, 100, 10, 80, 8, 72},     // 7 computed, 8 at least
        {100, 0, 100, 100, 80, 40, 40},   // half the range visible
        {100, 50, 150, 100, 80, 40, 40},  // the minimum does not matter
        {100, 0, 100, -30, 80, 8, 72},    // a negative view counts as none
        {25, 0, 100, 10, 5, 5, 0},        // a track shorter than 8: the thumb fills it
        {10, 0, 100, 10, -10, 0, 0},      // shorter than its buttons
        {100, 7, 7, 10, 80, 1, 1},        // no range: inactive
    };
    for (const Case& c : cases) {
        CHfcCtrlScrollBar bar;
        tagHfcCtrlScrollBarParam p = CHfcCtrlScrollBar::sm_mInitParam;
        p.iWidth = 10, p.iHeight = c.height;
        p.pArrowStrip = &strip;
        p.iMinValue = c.minimum, p.iMaxValue = c.maximum, p.iViewSize = c.view;
        ASSERT_TRUE(bar.Create(&p, 0, 0));
        EXPECT_EQ(bar.GetTrackLength(), c.track) << c.height << " " << c.view;
        EXPECT_EQ(bar.GetThumbSize(), c.size) << c.height << " " << c.view;
        EXPECT_EQ(bar.GetThumbTravel(), c.travel) << c.height << " " << c.view;
        EXPECT_EQ(bar.GetIntValue(), c.minimum);
        // Every value puts the thumb on the track.
        for (int v : {c.minimum, (c.minimum + c.maximum) / 2, c.maximum, c.maximum + 1000}) {
            bar.SetIntValue(v, false);
            EXPECT_GE(bar.GetThumbPosition(), 0);
            EXPECT_LE(bar.GetThumbPosition(), std::max(bar.GetThumbTravel(), 0));
            EXPECT_LE(bar.GetIntValue(), c.maximum);
        }
    }
    // The place maps back to the value, the minimum included.
    CHfcCtrlScrollBar bar;
    tagHfcCtrlScrollBarParam p = CHfcCtrlScrollBar::sm_mInitParam;
    p.iWidth = 10, p.iHeight = 100, p.pArrowStrip = &strip, p.iMinValue = 100, p.iMaxValue = 172;
    p.iViewSize = 1;
    ASSERT_TRUE(bar.Create(&p, 0, 0));
    EXPECT_EQ(bar.GetThumbTravel(), 72);
    EXPECT_EQ(bar.ValueToPosition(136), 36);
    EXPECT_EQ(bar.PositionToValue(36), 136);
    EXPECT_EQ(bar.PositionToValue(72), 172);
}

TEST_F(ScrollBarTest, ThePartsUnderThePointerAndTheThumbDrawnAtBothEnds) {
    CHfcCtrlScrollBar bar;
    tagHfcCtrlScrollBarParam p = Vertical(200, 0, 100, 10);
    ASSERT_TRUE(bar.Create(&p, 0, 0));
    Place(&bar);
    // Track 172 from y 14; thumb 15 long, travel 157.
    ASSERT_EQ(bar.GetThumbSize(), 15);
    struct Case {
        int x, y, part;
    } cases[] = {{5, 0, 1},   {5, 13, 1},  {5, 14, 5},   {5, 29, 5}, {5, 30, 4},
                 {5, 186, 2}, {5, 199, 2}, {14, 100, 0}, {-1, 5, 0}, {5, 200, 0}};
    for (const Case& c : cases) EXPECT_EQ(bar.GetPartCode(c.x, c.y), c.part) << c.x << "," << c.y;
    // At the minimum the thumb fills the top of the track, at the maximum its end.
    EXPECT_EQ(Pixel(40 + 7, 20 + 14 + 2), kFrame);
    EXPECT_NE(Pixel(40 + 7, 20 + 14 + 157 + 2), kFrame);
    bar.SetIntValue(100, true);
    bar.Update(false, false);
    EXPECT_EQ(bar.GetPartCode(5, 100), 3);
    EXPECT_EQ(Pixel(40 + 7, 20 + 14 + 157 + 2), kFrame);
    EXPECT_NE(Pixel(40 + 7, 20 + 14 + 2), kFrame);
    // The side lines of the track run its length.
    EXPECT_EQ(Pixel(40, 20 + 100), kFrame);
    EXPECT_EQ(Pixel(40 + 13, 20 + 100), kFrame);
}

TEST_F(ScrollBarTest, HeldArrowsAndPagesRepeatAfterHalfASecondAndStopAtTheEnds) {
    CHfcCtrlScrollBar bar;
    tagHfcCtrlScrollBarParam p = Vertical(200, 0, 100, 10);
    ASSERT_TRUE(bar.Create(&p, 0, 0));
    bar.SetIntValue(98, false);
    Place(&bar);
    m_mOwner.m_bSetsValues = true;
    Press(45, 20 + 195);  // the bottom arrow
    EXPECT_TRUE(HoldsCapture(&bar));
    EXPECT_EQ(bar.GetPressedPart(), kHfcScrollPartLineDown);
    bar.Idle(300);
    EXPECT_EQ(m_mOwner.m_aValues, (std::vector<int>{99}));
    bar.Idle(201);  // past 500 ms: once more
    EXPECT_EQ(m_mOwner.m_aValues, (std::vector<int>{99, 100}));
    for (int i = 0; i < 10; ++i) bar.Idle(30);
    EXPECT_EQ(m_mOwner.m_aValues, (std::vector<int>{99, 100})) << "nothing past the maximum";
    Release();
    EXPECT_EQ(bar.GetPressedPart(), kHfcScrollPartNone);

    // Pages: the track before the thumb, 9 a page, held down to the minimum.
    m_mOwner.Clear();
    bar.SetIntValue(20, false);
    Press(45, 20 + 14 + 2);
    for (int i = 0; i < 7; ++i) bar.Idle(100);
    Release();
    bar.Idle(100);
    EXPECT_EQ(m_mOwner.m_aValues, (std::vector<int>{11, 2, 0}));
}

TEST_F(ScrollBarTest, TheDraggedThumbFollowsThePointerAndHoldsTheEndsOutsideTheWindow) {
    CHfcCtrlScrollBar bar;
    tagHfcCtrlScrollBarParam p = Vertical(200, 0, 162, 10);
    ASSERT_TRUE(bar.Create(&p, 0, 0));
    ASSERT_EQ(bar.GetThumbTravel(), 162);  // one value a pixel
    Place(&bar);
    Press(45, 20 + 14 + 5);
    MoveTo(45, 20 + 14 + 5 + 40);
    MoveTo(45, kSize + 300);
    MoveTo(45, kSize + 400);
    MoveTo(45, -200);
    Release();
    EXPECT_EQ(m_mOwner.Values(), (std::vector<int>{40, 162, 0}));
    EXPECT_EQ(bar.GetIntValue(), 0) << "only the owner sets the value";
}

TEST_F(ScrollBarTest, AnInactiveBarShowsNoThumbAndTakesNoPress) {
    CHfcCtrlScrollBar bar;
    tagHfcCtrlScrollBarParam p = Vertical(200, 5, 5, 10);
    ASSERT_TRUE(bar.Create(&p, 0, 0));
    EXPECT_FALSE(bar.IsActive());
    Place(&bar);
    EXPECT_NE(Pixel(40 + 7, 20 + 14 + 2), kFrame);
    // The arrows show their inactive frames, 2 and 6.
    CHfcOffscreenContext expected(14, 14);
    expected.CopyBmp(0, 0, 14, 14, &m_mArrowsV, 0, 2 * 14);
    EXPECT_EQ(Pixel(40 + 7, 20 + 7), expected.GetBitmap()->GetPixel(7, 7));
    for (int y : {5, 100, 195})
        EXPECT_FALSE(bar.OnHfcMouseLButtonDown(CHfcMouse::GetInstance(), 5, y, 0)) << y;
    Press(45, 25);
    Release();
    EXPECT_EQ(m_mOwner.Reports(), Log{});
}

TEST_F(ScrollBarTest, AHorizontalBarRunsAlongXWithItsLeftAndRightArrows) {
    CHfcCtrlScrollBar bar;
    tagHfcCtrlScrollBarParam p = Vertical(14, 0, 100, 10);
    p.iVertical = 0, p.iWidth = 200, p.iHeight = 14, p.pArrowStrip = &m_mArrowsH;
    ASSERT_TRUE(bar.Create(&p, 0, 0));
    Place(&bar);
    EXPECT_EQ(bar.GetPartCode(3, 5), kHfcScrollPartLineUp);
    EXPECT_EQ(bar.GetPartCode(196, 5), kHfcScrollPartLineDown);
    EXPECT_EQ(bar.GetPartCode(20, 5), kHfcScrollPartThumb);
    EXPECT_EQ(bar.GetPartCode(100, 5), kHfcScrollPartPageDown);
    EXPECT_EQ(Pixel(40 + 14 + 2, 20 + 7), kFrame);
    CHfcOffscreenContext right(14, 14);
    right.CopyBmp(0, 0, 14, 14, &m_mArrowsH, 0, 4 * 14);
    EXPECT_EQ(Pixel(40 + 186 + 7, 20 + 7), right.GetBitmap()->GetPixel(7, 7));
    Press(40 + 190, 25);
    Release();
    EXPECT_EQ(m_mOwner.Reports(), Log{"value 1"});
}

TEST_F(ScrollBarTest, ARecordWithoutArrowsIsRefused) {
    CHfcCtrlScrollBar bar;
    EXPECT_FALSE(bar.Create(nullptr, 0, 0));
    tagHfcCtrlScrollBarParam p = CHfcCtrlScrollBar::sm_mInitParam;
    EXPECT_FALSE(bar.Create(&p, 0, 0));
}

}  // namespace
