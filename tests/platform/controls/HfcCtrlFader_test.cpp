// The faders: the thumb's place for each value, drawn at both ends of the range; presses that drag
// the thumb or jump it to the pointer, Shift's fine steps, a drag past the end and out of the
// window, the Command-click default, and the records they refuse.
#include <gtest/gtest.h>

#include <climits>

#include "platform/controls/HfcCtrlHorizontalFader.h"
#include "platform/controls/HfcCtrlVerticalFader.h"
#include "platform/core/HfcUtil.h"
#include "tests/support/ControlRecorder.h"
#include "tests/support/TestPictures.h"

namespace {

using Log = std::vector<std::string>;

class FaderTest : public OwnedControlTest {
protected:
    void SetUp() override {
        OwnedControlTest::SetUp();
        ASSERT_TRUE(LoadTestPicture(&m_mThumbH, "TestFaderThumbH"));
        ASSERT_TRUE(LoadTestPicture(&m_mTrackH, "TestFaderTrackH"));
        ASSERT_TRUE(LoadTestPicture(&m_mThumbV, "TestFaderThumbV"));
        ASSERT_TRUE(LoadTestPicture(&m_mTrackV, "TestFaderTrackV"));
    }
    // At (20, 20): a 160-pixel track of the 15 x 24 thumb, 2 pixels down in its 28-pixel band.
    tagHfcCtrlHorizontalFaderParam Horizontal(int minimum, int maximum, int value) {
        tagHfcCtrlHorizontalFaderParam p = CHfcCtrlHorizontalFader::sm_mInitParam;
        p.iX = 20, p.iY = 20, p.iWidth = 160, p.iHeight = 28;
        p.pThumb = &m_mThumbH, p.pBackground = &m_mTrackH;
        p.iBackX = p.iBackY = 0;
        p.iThumbOffsetX = 0, p.iThumbOffsetY = 2, p.iThumbWidth = 0, p.iThumbHeight = 0;
        p.iTrackLength = 160;
        p.iMinValue = minimum, p.iMaxValue = maximum, p.iValue = value;
        p.iStep = 4, p.iFineStep = 1;
        return p;
    }
    // At (20, 60): a 150-pixel track of the 24 x 15 thumb.
    tagHfcCtrlVerticalFaderParam Vertical(int minimum, int maximum, int value) {
        tagHfcCtrlVerticalFaderParam p = CHfcCtrlVerticalFader::sm_mInitParam;
        p.iX = 20, p.iY = 60, p.iWidth = 28, p.iHeight = 150;
        p.pThumb = &m_mThumbV, p.pBackground = &m_mTrackV;
        p.iThumbOffsetX = 2, p.iThumbOffsetY = 0;
        p.iTrackLength = 150;
        p.iMinValue = minimum, p.iMaxValue = maximum, p.iValue = value;
        p.iStep = 4, p.iFineStep = 1;
        return p;
    }
    // The amber line down the middle of the horizontal thumb, or across the vertical one.
    static bool IsThumbLine(uint32_t pixel) { return (pixel & 0xFFFFFF) == 0xFFB547; }

    CHfcBmp m_mThumbH, m_mTrackH, m_mThumbV, m_mTrackV;
};

TEST_F(FaderTest, TheThumbStandsForTheValueAndIsDrawnThereAtBothEnds) {
    // The horizontal defaults: 0 to 48 on a 78-pixel track with a 23-pixel thumb (travel 55).
    CHfcCtrlHorizontalFader fader;
    tagHfcCtrlHorizontalFaderParam p = Horizontal(0, 48, 24);
    p.iThumbWidth = 23, p.iTrackLength = 78;
    ASSERT_TRUE(fader.Create(&p, 3, 9));
    EXPECT_EQ(fader.GetId(), 3);
    EXPECT_EQ(fader.GetUserValue(), 9);
    EXPECT_EQ(fader.GetThumbPosition(), 56 * 24 / 49);  // 27
    struct Case {
        int set, value, position;
    } cases[] = {{0, 0, 0}, {48, 48, 54}, {100, 48, 54}, {-7, 0, 0}, {INT_MIN, 0, 0}};
    for (const Case& c : cases) {
        fader.SetIntValue(c.set, false);
        EXPECT_EQ(fader.GetIntValue(), c.value) << c.set;
        EXPECT_EQ(fader.GetThumbPosition(), c.position) << c.set;
    }

    // Drawn: the thumb's line at its place along the 160-pixel track, at the minimum and the maximum.
    CHfcCtrlHorizontalFader shown;
    tagHfcCtrlHorizontalFaderParam q = Horizontal(0, 127, 0);
    ASSERT_TRUE(shown.Create(&q, 0, 0));
    EXPECT_EQ(shown.GetRect(), (tagHfcRect{20, 20, 180, 48}));
    Place(&shown);
    EXPECT_TRUE(IsThumbLine(Pixel(20 + 7, 20 + 12)));
    EXPECT_FALSE(IsThumbLine(Pixel(20 + 145 + 7, 20 + 12)));
    shown.SetIntValue(127, true);
    shown.Update(false, false);
    EXPECT_EQ(shown.GetThumbPosition(), 146 * 127 / 128);  // 144: the top value stops short of the end
    EXPECT_TRUE(IsThumbLine(Pixel(20 + 144 + 7, 20 + 12)));
    EXPECT_FALSE(IsThumbLine(Pixel(20 + 7, 20 + 12)));

    // The vertical fader has its maximum at the top.
    CHfcCtrlVerticalFader vertical;
    tagHfcCtrlVerticalFaderParam v = Vertical(0, 127, 127);
    ASSERT_TRUE(vertical.Create(&v, 0, 0));
    EXPECT_EQ(vertical.GetRect(), (tagHfcRect{20, 60, 48, 210}));
    EXPECT_EQ(vertical.GetThumbPosition(), 135 - 136 * 127 / 128);  // 1, next to the top
    Place(&vertical);
    EXPECT_TRUE(IsThumbLine(Pixel(20 + 12, 60 + 1 + 7)));
    vertical.SetIntValue(0, true);
    vertical.Update(false, false);
    EXPECT_EQ(vertical.GetThumbPosition(), 135);
    EXPECT_TRUE(IsThumbLine(Pixel(20 + 12, 60 + 135 + 7)));
    EXPECT_FALSE(IsThumbLine(Pixel(20 + 12, 60 + 1 + 7)));
}

TEST_F(FaderTest, DraggingTheThumbStepsPerPixelFinerWithShiftAndUpRaisesTheVerticalOne) {
    CHfcCtrlHorizontalFader fader;
    tagHfcCtrlHorizontalFaderParam p = Horizontal(0, 500, 100);
    ASSERT_TRUE(fader.Create(&p, 0, 0));
    Place(&fader);
    m_mOwner.m_bSetsValues = true;
    const int thumb = 20 + fader.GetThumbPosition() + 7;
    Press(thumb, 30);
    EXPECT_TRUE(HoldsCapture(&fader));
    MoveTo(thumb + 10, 30);     // 4 a pixel
    MoveTo(thumb + 12, 30, 1);  // 1 a pixel with Shift
    MoveTo(thumb + 2, 30);
    Release();
    EXPECT_EQ(m_mOwner.Reports(), (Log{"begin", "value 100", "value 140", "value 142", "value 102", "end"}));
    EXPECT_FALSE(HoldsCapture(&fader));
    EXPECT_EQ(fader.GetIntValue(), 102);

    CHfcCtrlVerticalFader vertical;
    tagHfcCtrlVerticalFaderParam v = Vertical(0, 500, 100);
    ASSERT_TRUE(vertical.Create(&v, 0, 0));
    vertical.SetCursorId(10);
    Place(&vertical);
    m_mOwner.Clear();
    const int vthumb = 60 + vertical.GetThumbPosition() + 7;
    Press(30, vthumb);
    EXPECT_EQ(m_pScreen->GetCursor(), 10) << "the vertical fader shows its press cursor";
    MoveTo(30, vthumb - 5);
    Release();
    EXPECT_EQ(m_mOwner.Reports(), (Log{"begin", "value 100", "value 120", "end"}));
}

TEST_F(FaderTest, TheDragValueRunsOnPastTheEndsAndOutOfTheWindowWhileTheProposalsStayInRange) {
    CHfcCtrlHorizontalFader fader;
    tagHfcCtrlHorizontalFaderParam p = Horizontal(0, 48, 44);
    ASSERT_TRUE(fader.Create(&p, 0, 0));
    Place(&fader);
    const int thumb = 20 + fader.GetThumbPosition() + 7;
    // 10 pixels on (to 84 unclamped), then back 5 (64): still past the end.
    Drag({{thumb, 30}, {thumb + 10, 30}, {thumb + 5, 30}, {thumb - 1, 30}});
    EXPECT_EQ(m_mOwner.Values(), (std::vector<int>{44, 48, 40}));
    EXPECT_EQ(m_mOwner.m_aValues[3], 48) << "back 5 pixels of 10: still at the limit";

    // Far out of the window on both sides and back: every proposal inside the range.
    m_mOwner.Clear();
    Drag({{thumb, 30}, {-3000, 30}, {kSize + 5000, 900}, {thumb, -40}});
    for (int v : m_mOwner.m_aValues) {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 48);
    }
    EXPECT_EQ(m_mOwner.Values(), (std::vector<int>{44, 0, 48, 44}));
    EXPECT_EQ(m_mOwner.Reports().back(), "end");
    EXPECT_EQ(fader.GetIntValue(), 44) << "only the owner sets the value";
}

TEST_F(FaderTest, APressOffTheThumbJumpsItsCentreUnderThePointer) {
    struct Case {
        int minimum, maximum, x, value;
    } cases[] = {
        {0, 145, 20 + 7 + 100, 100},   // travel 145: one value a pixel
        {0, 145, 20 + 7 - 5, 0},       // before the start: the minimum
        {100, 245, 20 + 7 + 50, 150},  // the minimum counts
        {-50, 95, 20 + 7 + 145, 95},
    };
    for (const Case& c : cases) {
        CHfcCtrlHorizontalFader fader;
        tagHfcCtrlHorizontalFaderParam p = Horizontal(c.minimum, c.maximum, c.maximum);
        ASSERT_TRUE(fader.Create(&p, 0, 0));
        Place(&fader);
        m_mOwner.Clear();
        Press(c.x, 30);
        Release();
        EXPECT_EQ(m_mOwner.Reports(), (Log{"begin", "value " + std::to_string(c.value), "end"})) << c.x;
        m_mLayer.RemoveControl(&fader, false);
    }
    // Vertical: the thumb's centre under the pointer, counted up from the bottom.
    CHfcCtrlVerticalFader vertical;
    tagHfcCtrlVerticalFaderParam v = Vertical(0, 135, 135);
    ASSERT_TRUE(vertical.Create(&v, 0, 0));
    Place(&vertical);
    m_mOwner.Clear();
    Press(30, 60 + 135 + 7 - 20);
    EXPECT_EQ(m_mOwner.m_aValues, (std::vector<int>{20}));
    Release();
}

TEST_F(FaderTest, APressBesideTheThumbsBandBeginsNothingAndTheListenerMayTakeThePress) {
    CHfcCtrlHorizontalFader fader;
    tagHfcCtrlHorizontalFaderParam p = Horizontal(0, 48, 10);
    ASSERT_TRUE(fader.Create(&p, 0, 0));
    Place(&fader);
    Press(40, 21);  // above the band, which starts 2 pixels down
    EXPECT_TRUE(HoldsCapture(&fader));
    MoveTo(90, 21);
    Release();
    EXPECT_EQ(m_mOwner.Reports(), (Log{"end"}));

    m_mOwner.Clear();
    m_mOwner.m_bTakesInput = true;
    Press(40, 30);
    MoveTo(50, 30);
    Release();
    EXPECT_EQ(m_mOwner.Reports(), Log{});
    EXPECT_FALSE(HoldsCapture(&fader));
}

TEST_F(FaderTest, ACommandClickSetsTheDefaultTheListenerGives) {
    CHfcCtrlHorizontalFader fader;
    tagHfcCtrlHorizontalFaderParam p = Horizontal(0, 48, 10);
    ASSERT_TRUE(fader.Create(&p, 0, 0));
    Place(&fader);
    m_mOwner.m_bHasDefault = true;
    m_mOwner.m_iDefault = 300;  // held to the range
    Press(100, 30, 2);
    EXPECT_FALSE(HoldsCapture(&fader));
    EXPECT_FALSE(fader.OnHfcMouseLButtonUp(CHfcMouse::GetInstance(), 80, 10, 2)) << "no capture to end";
    Release(2);
    EXPECT_EQ(m_mOwner.Reports(), (Log{"begin", "end"}));
    EXPECT_EQ(fader.GetIntValue(), 48);

    // Without a default the press drags as any other.
    m_mOwner.Clear();
    m_mOwner.m_bHasDefault = false;
    Press(100, 30, 2);
    Release(2);
    EXPECT_EQ(m_mOwner.Reports().size(), 3u);
}

TEST_F(FaderTest, ACaptureTakenAwayInTheMiddleOfADragEndsTheEdit) {
    CHfcCtrlVerticalFader fader;
    tagHfcCtrlVerticalFaderParam v = Vertical(0, 135, 60);
    ASSERT_TRUE(fader.Create(&v, 0, 0));
    Place(&fader);
    const int thumb = 60 + fader.GetThumbPosition() + 7;
    Press(30, thumb);
    m_pScreen->BreakGrab();
    MoveTo(30, thumb - 30);
    Release();
    EXPECT_EQ(m_mOwner.Reports(), (Log{"begin", "value 60", "end"}));
}

TEST_F(FaderTest, RecordsWithoutAThumbOrWithOddSizesAndRangesStayInRange) {
    CHfcCtrlHorizontalFader fader;
    EXPECT_FALSE(fader.Create(nullptr, 0, 0));
    tagHfcCtrlHorizontalFaderParam none = CHfcCtrlHorizontalFader::sm_mInitParam;
    EXPECT_FALSE(fader.Create(&none, 0, 0)) << "a fader without a thumb cannot be drawn";

    // A track no longer than the thumb: no travel, and a press anywhere keeps the value.
    tagHfcCtrlHorizontalFaderParam shortTrack = Horizontal(0, 10, 5);
    shortTrack.iTrackLength = 15;
    ASSERT_TRUE(fader.Create(&shortTrack, 0, 0));
    Place(&fader);
    Press(100, 30);
    Release();
    EXPECT_EQ(m_mOwner.m_aValues, (std::vector<int>{5}));
    EXPECT_EQ(fader.GetThumbPosition(), 0);
    fader.Destroy();
    EXPECT_FALSE(fader.IsCreated());

    // Negative sizes give an empty rectangle; a maximum below the minimum keeps the thumb on the
    // track; a huge range does not overflow the thumb's arithmetic.
    CHfcCtrlVerticalFader vertical;
    tagHfcCtrlVerticalFaderParam v = Vertical(0, 10, 5);
    v.iWidth = -40, v.iHeight = -3;
    ASSERT_TRUE(vertical.Create(&v, 0, 0));
    EXPECT_EQ(HfcGetRectWidth(&vertical.GetRect()), 0);
    vertical.SetMinIntValue(20, false);
    EXPECT_GE(vertical.GetThumbPosition(), 0);
    EXPECT_LE(vertical.GetThumbPosition(), 135);
    tagHfcCtrlVerticalFaderParam wide = Vertical(INT_MIN, INT_MAX, INT_MAX);
    ASSERT_TRUE(vertical.Create(&wide, 0, 0));
    EXPECT_EQ(vertical.GetThumbPosition(), 0);
    vertical.SetIntValue(INT_MIN, false);
    EXPECT_EQ(vertical.GetThumbPosition(), 135);
}

}  // namespace
