// The knob: the frame it shows at each end of its range, the three drag modes (linear with its
// step grid and Shift, the absolute arc with its gap, the relative turn), the Command-click default
// and the records it refuses.
#include "platform/controls/HfcCtrlKnob.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/ControlRecorder.h"
#include "tests/support/TestPictures.h"

namespace {

using Log = std::vector<std::string>;

class KnobTest : public OwnedControlTest {
protected:
    void SetUp() override {
        OwnedControlTest::SetUp();
        ASSERT_TRUE(LoadTestPicture(&m_mStrip, "TestKnob"));
        m_iSavedMode = CHfcCtrlKnob::sm_iGlobalKnobMode;
    }
    void TearDown() override {
        CHfcCtrlKnob::sm_iGlobalKnobMode = m_iSavedMode;
        OwnedControlTest::TearDown();
    }
    // A 40 x 40 knob of 64 frames at (100, 100): its centre is (120, 120).
    void Make(CHfcCtrlKnob* knob, int minimum, int maximum, int value, int step = 2) {
        tagHfcCtrlKnobParam p{};
        p.iX = 100, p.iY = 100;
        p.pStrip = &m_mStrip;
        p.iFrames = 64;
        p.iMinValue = minimum, p.iMaxValue = maximum;
        p.iLinearStep = step;
        ASSERT_TRUE(knob->Create(&p, 1, 2));
        knob->SetIntValue(value, false);
        Place(knob);
    }
    // The point at angle degrees (counter-clockwise from 3 o'clock) and radius r around the centre.
    static tagHfcPoint At(double degrees, double r = 15) {
        const double a = degrees * 3.14159265358979323846 / 180;
        return {int(std::lround(120 + r * std::cos(a))), int(std::lround(120 - r * std::sin(a)))};
    }
    // The knob's area of the layer is frame f of the strip.
    bool ShowsFrame(int f) { return ShowsPicture({100, 100, 140, 140}, &m_mStrip, f * 40); }

    CHfcBmp m_mStrip;
    int m_iSavedMode = 2;
};

TEST_F(KnobTest, TheFrameGoesFromTheFirstAtTheMinimumToTheLastAtTheMaximum) {
    CHfcCtrlKnob knob;
    Make(&knob, 0, 127, 0);
    EXPECT_EQ(knob.GetRect(), (tagHfcRect{100, 100, 140, 140})) << "the size from the strip";
    EXPECT_TRUE(ShowsFrame(0));
    knob.SetIntValue(127, true);
    knob.Update(false, false);
    EXPECT_TRUE(ShowsFrame(63));
    EXPECT_FALSE(ShowsFrame(0));
    struct Case {
        int value, frame;
    } cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {64, 32}, {125, 62}, {126, 63}, {127, 63}};
    for (const Case& c : cases) EXPECT_EQ(knob.FrameOf(c.value, 127), c.frame) << c.value;
    // Out of range: held to the ends.
    knob.SetIntValue(5000, false);
    EXPECT_EQ(knob.GetIntValue(), 127);
    knob.SetIntValue(-5, false);
    EXPECT_EQ(knob.GetIntValue(), 0);
    // A maximum of 0 or a single frame: frame 0, no division by zero.
    EXPECT_EQ(knob.FrameOf(10, 0), 0);
}

TEST_F(KnobTest, TheLinearDragStepsOnItsGridUpAndDownAndByOneWithShift) {
    CHfcCtrlKnob knob;
    Make(&knob, 0, 127, 63);
    knob.SetCursorId(10);
    Press(120, 120);
    EXPECT_TRUE(HoldsCapture(&knob));
    EXPECT_EQ(m_pScreen->GetCursor(), 10);
    MoveTo(120, 117);     // up 3: 63 goes to the grid (62), then 68
    MoveTo(120, 116, 1);  // Shift: one a pixel
    MoveTo(120, 126);     // down 10 from 69: the grid above it (70), then 50
    MoveTo(120, -500);    // far up out of the window: held to the maximum
    MoveTo(120, 300);     // and down past the minimum
    Release();
    EXPECT_EQ(m_mOwner.Reports(),
              (Log{"begin", "value 63", "value 68", "value 69", "value 50", "value 127", "value 0", "end"}));
    EXPECT_EQ(m_pScreen->GetCursor(), 0) << "the arrow again once the capture is gone";
    EXPECT_EQ(knob.GetIntValue(), 63) << "only the owner sets the value";
}

TEST_F(KnobTest, OptionDragsOnTheArcAndTheValueSticksAtTheEndItWasDraggedPast) {
    CHfcCtrlKnob knob;
    Make(&knob, 0, 127, 0);
    // Straight above the centre is the middle of the arc.
    Press(At(90).x, At(90).y, 4);
    EXPECT_EQ(knob.GetGestureMode(), kHfcKnobAbsoluteCircular);
    Release(4);
    EXPECT_EQ(m_mOwner.Reports(), (Log{"begin", "value 63", "end"}));

    // From near the arc's end (lower right) into the gap and on round to the left part of the
    // arc: the value stays at the maximum until the pointer is back on the arc's upper half.
    m_mOwner.Clear();
    Press(At(-60).x, At(-60).y, 4);
    for (double degrees : {-80.0, -100.0, 200.0, 150.0, 120.0, 80.0}) MoveTo(At(degrees).x, At(degrees).y, 4);
    Release(4);
    const std::vector<int> values = m_mOwner.Values();
    ASSERT_EQ(values.size(), 3u);
    EXPECT_GE(values[0], 122);
    EXPECT_EQ(values[1], 127);
    EXPECT_GE(values[2], 63);
    EXPECT_LE(values[2], 72);

    // The arc's places: 0 at its start (246 degrees), 1 at its end, the gap split at 270.
    struct Case {
        double degrees, position;
    } cases[] = {{246.5, 0.0}, {90, 0.5}, {293.5, 1.0}, {260, 0.0}, {280, 1.0}, {0, 1 - 66.0 / 312}};
    for (const Case& c : cases)
        EXPECT_NEAR(knob.ArcPosition(At(c.degrees, 18).x - 100, At(c.degrees, 18).y - 100), c.position, 0.02)
            << c.degrees;
}

TEST_F(KnobTest, CirclingThePointerTurnsTheValueByOnePointTwoRangesATurn) {
    CHfcCtrlKnob::sm_iGlobalKnobMode = kHfcKnobRelativeCircular;
    CHfcCtrlKnob knob;
    Make(&knob, 0, 1000, 0);
    // Pressed above the centre, then round a circle much wider than the knob.
    Press(120, 110);
    EXPECT_EQ(m_mOwner.Reports(), Log{"begin"}) << "the relative mode proposes nothing on the press";
    // Clockwise in 10-degree steps: a quarter turn is about 300.
    for (int step = 1; step <= 9; ++step) MoveTo(At(90 - 10 * step, 100).x, At(90 - 10 * step, 100).y);
    ASSERT_FALSE(m_mOwner.m_aValues.empty());
    EXPECT_NEAR(m_mOwner.m_aValues.back(), 300, 15);
    // On round the whole turn: the proposals stop at the maximum.
    for (int step = 10; step <= 40; ++step) MoveTo(At(90 - 10 * step, 100).x, At(90 - 10 * step, 100).y);
    EXPECT_EQ(m_mOwner.m_aValues.back(), 1000);
    for (int v : m_mOwner.m_aValues) EXPECT_LE(v, 1000);
    // Back the other way, across 12 o'clock, the short way round: down again.
    const int top = m_mOwner.m_aValues.back();
    for (int step = 39; step >= 0; --step) MoveTo(At(90 - 10 * step, 100).x, At(90 - 10 * step, 100).y);
    Release();
    EXPECT_LT(m_mOwner.m_aValues.back(), top);
    EXPECT_NEAR(m_mOwner.m_aValues.back(), 0, 15);

    // The rotation between two points is the short way: a small step over the top is small.
    EXPECT_GT(knob.Rotation({18, 0}, {22, 0}), 0);
    EXPECT_LT(knob.Rotation({18, 40}, {22, 40}), 0);
    EXPECT_LT(std::abs(knob.Rotation({18, 0}, {22, 0})), 100);
}

TEST_F(KnobTest, ACommandClickTakesTheOwnersDefaultAndTheListenerMayTakeThePress) {
    CHfcCtrlKnob knob;
    Make(&knob, 0, 127, 10);
    m_mOwner.m_bHasDefault = true;
    m_mOwner.m_iDefault = 64;
    Press(120, 120, 2);
    Release(2);
    EXPECT_EQ(knob.GetIntValue(), 64) << "the one value a knob sets itself";
    EXPECT_EQ(m_mOwner.Reports(), (Log{"begin", "value 64", "end"}));

    m_mOwner.Clear();
    m_mOwner.m_bTakesInput = true;
    Press(120, 120);
    MoveTo(120, 100);
    Release();
    EXPECT_EQ(m_mOwner.Reports(), Log{});
    EXPECT_FALSE(HoldsCapture(&knob));
}

TEST_F(KnobTest, RecordsWithoutAStripOrAFrameAreRefused) {
    CHfcCtrlKnob knob;
    EXPECT_FALSE(knob.Create(nullptr, 0, 0));
    tagHfcCtrlKnobParam p{};
    p.iFrames = 64;
    EXPECT_FALSE(knob.Create(&p, 0, 0)) << "no strip";
    p.pStrip = &m_mStrip;
    p.iFrames = 0;
    EXPECT_FALSE(knob.Create(&p, 0, 0)) << "no frame";
    p.iFrames = 1, p.iMinValue = 10, p.iMaxValue = 20;
    ASSERT_TRUE(knob.Create(&p, 0, 0));
    EXPECT_EQ(knob.GetIntValue(), 10) << "a new knob's value lies in its range";
    EXPECT_EQ(knob.FrameOf(15, 20), 0);
    // A step of 0 counts as 1.
    CHfcCtrlKnob flat;
    Make(&flat, 0, 100, 50, 0);
    Press(120, 120);
    MoveTo(120, 110);
    Release();
    EXPECT_EQ(m_mOwner.Values(), (std::vector<int>{50, 60}));
}

}  // namespace
