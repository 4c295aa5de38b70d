// The small bitmap controls: the static text, the button, the bitmap list and the level meter.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/controls/HfcCtrlBitmapList.h"
#include "platform/controls/HfcCtrlButton.h"
#include "platform/controls/HfcCtrlCharStaticText.h"
#include "platform/controls/HfcCtrlHorizontalVuMeter.h"
#include "tests/platform/controls/ControlTestSupport.h"

namespace {

using Log = std::vector<std::string>;

// A strip of frames of w x h whose frame i is filled with 0xFF100000 + i.
void MakeFrames(CHfcBmp& bmp, int w, int h, int frames) {
    // The frames are stacked downwards, so frame f starts at row f * h and any pixel read back
    // tells which frame was drawn.
    std::vector<uint32_t> pixels;
    for (int f = 0; f < frames; ++f)
        for (int i = 0; i < w * h; ++i) pixels.push_back(0xFF100000u + uint32_t(f));
    MakeTestBmp(bmp, w, h * frames, pixels);
}
constexpr uint32_t Frame(int i) {
    return 0xFF100000u + uint32_t(i);
}

class StaticTextTest : public ControlWindowTest {
protected:
    // Cells of 4 x 6 make a label of eight characters 32 x 6 pixels.
    TestGlyphs m_mGlyphs{4, 6};
};

TEST_F(StaticTextTest, ShortTextsLeaveGlyphZeroInTheirCells) {
    CHfcCtrlCharStaticText label;
    // The label's size follows from the strip and the cell counts: 8 cells of 4 pixels from x = 10
    // end at 42, and one glyph height of 6 from y = 20 ends at 26.
    tagHfcCtrlCharStaticTextParam p{10, 20, 0, 0, &m_mGlyphs.mStrip, nullptr, 0, 0, 0, 0, 1, 8};
    ASSERT_TRUE(label.Create(&p, 0, 5));
    EXPECT_EQ(label.GetRect(), (tagHfcRect{10, 20, 42, 26}));
    ASSERT_TRUE(m_mLayer.AddControl(&label, false));
    label.Show(false);
    // The literal is split because a hex escape takes every hex digit that follows; unsplit, the C
    // would become part of the escape instead of the third character.
    label.SetPtrValue(const_cast<char*>("A\xC1"
                                        "C"),
                      false);
    label.Update(true, false);
    EXPECT_EQ(Pixel(10, 20), TestGlyphs::Colour('A'));
    // The strip has 128 glyphs and 0xC1 is 193. The cell is left at zero, which differs from glyph
    // 0, whose colour is opaque.
    EXPECT_EQ(Pixel(14, 20), 0u);  // byte 0xC1 has no glyph: the cleared cell
    EXPECT_EQ(Pixel(18, 20), TestGlyphs::Colour('C'));
    // Cells 3 to 7 lie behind the three characters given. Row 25 is the last row of the label, so
    // this also shows that the glyphs reach its bottom.
    for (int cell = 3; cell < 8; ++cell) EXPECT_EQ(Pixel(10 + 4 * cell, 25), TestGlyphs::Colour(0)) << cell;
    // Column 42 is the first one right of the label and keeps the layer's black.
    EXPECT_EQ(Pixel(42, 20), 0xFF000000u);

    // A longer text keeps its first eight characters; a null one changes nothing.
    label.SetPtrValue(const_cast<char*>("ABCDEFGHIJ"), false);
    EXPECT_STREQ(static_cast<char*>(label.GetPtrValue()), "ABCDEFGH");
    label.SetPtrValue(nullptr, false);
    EXPECT_STREQ(static_cast<char*>(label.GetPtrValue()), "ABCDEFGH");
    label.Destroy();
}

TEST_F(StaticTextTest, CreationNeedsAStripAndCells) {
    // Each entry spoils one thing: the strip, then one and the other of the two cell counts.
    const tagHfcCtrlCharStaticTextParam bad[] = {
        {0, 0, 0, 0, nullptr, nullptr, 0, 0, 0, 0, 1, 8},
        {0, 0, 0, 0, &m_mGlyphs.mStrip, nullptr, 0, 0, 0, 0, 1, 0},
        {0, 0, 0, 0, &m_mGlyphs.mStrip, nullptr, 0, 0, 0, 0, 0, 8},
    };
    for (const auto& p : bad) {
        CHfcCtrlCharStaticText label;
        EXPECT_FALSE(label.Create(&p, 0, 5));
        EXPECT_EQ(label.GetPtrValue(), nullptr);
    }
    CHfcCtrlCharStaticText label;
    EXPECT_FALSE(label.Create(nullptr, 0, 5));
}

class ButtonTest : public ControlWindowTest {
protected:
    void SetUp() override {
        ControlWindowTest::SetUp();
        // Each state owns two frames, released and pressed, so three states need six frames of 20
        // rows.
        MakeFrames(m_mStrip, 10, 20, 6);  // three states
        tagHfcCtrlButtonParam p{30, 30, 0, 0, &m_mStrip, nullptr, 0, 0, 3, 0};
        ASSERT_TRUE(m_mButton.Create(&p, 0, 1));
        m_mButton.SetListener(&m_mListener);
        ASSERT_TRUE(m_mLayer.AddControl(&m_mButton, false));
        m_mButton.Show(false);
    }
    void TearDown() override {
        // The button leaves its layer before the base fixture destroys that layer and the window.
        m_mButton.Destroy();
        ControlWindowTest::TearDown();
    }
    CHfcBmp m_mStrip;
    CHfcCtrlButton m_mButton;
    RecordingControlListener m_mListener;
};

TEST_F(ButtonTest, StatesAreKeptInRange) {
    EXPECT_EQ(m_mButton.GetRect(), (tagHfcRect{30, 30, 40, 50}));  // 120 rows / (2 x 3 states)
    // Values are clipped to the states 0 to 2 rather than refused: 7 becomes 2 and -1 becomes 0.
    m_mButton.SetIntValue(7, false);
    EXPECT_EQ(m_mButton.GetIntValue(), 2);
    m_mButton.SetIntValue(-1, false);
    EXPECT_EQ(m_mButton.GetIntValue(), 0);
}

TEST_F(ButtonTest, AClickReportsTheStateOnlyWhenReleasedInside) {
    m_mButton.SetIntValue(1, false);
    // The button stays in charge of the press while the pointer is away: it looks released
    // outside, pressed again on return, and only the place of the release decides. The right and
    // bottom edges are exclusive, so (39, 49) is its last pixel.
    Press(35, 35);
    EXPECT_TRUE(m_mButton.IsPressed());
    MoveTo(60, 35);
    EXPECT_FALSE(m_mButton.IsPressed());
    MoveTo(39, 49);
    EXPECT_TRUE(m_mButton.IsPressed());
    Release();
    EXPECT_FALSE(m_mButton.IsPressed());
    EXPECT_EQ(m_mListener.Values(), Log{"int 1"});

    m_mListener.m_aLog.clear();
    // Sets the two presses at the same point a second apart, so that the second stands as a press
    // of its own.
    Advance(1000);
    Press(35, 35);
    // Row 50 is the first one below the button, so this release reports nothing.
    MoveTo(35, 50);
    Release();
    EXPECT_TRUE(m_mListener.Values().empty());
    EXPECT_EQ(m_mButton.GetIntValue(), 1);  // the owner decides
}

TEST_F(ButtonTest, TheListenerMayTakeThePress) {
    // A listener that answers the down report with true keeps the press for itself: the button
    // neither goes down nor reports a value.
    m_mListener.m_bTakeInput = true;
    Click(35, 35);
    EXPECT_FALSE(m_mButton.IsPressed());
    EXPECT_TRUE(m_mListener.Values().empty());
}

TEST_F(ButtonTest, TheFrameShowsStateAndPress) {
    m_mButton.SetIntValue(2, false);
    m_mButton.Update(true, false);
    // The frame is 2 * state + pressed: state 2 shows frame 4 when released and frame 5 when
    // pressed.
    EXPECT_EQ(Pixel(30, 30), Frame(4));
    Press(35, 35);
    // Not forced, so this draws only because the press itself made the button dirty.
    m_mButton.Update(false, false);
    EXPECT_EQ(Pixel(30, 30), Frame(5));
    Release();
    m_mButton.Disable(false);
    m_mButton.Update(true, false);
    // The frames are opaque; a disabled button is drawn with about half of that alpha.
    EXPECT_EQ(Pixel(30, 30) >> 24, 0x80u);
}

TEST(HfcCtrlButtonCreate, NeedsItsStrip) {
    CHfcCtrlButton button;
    const tagHfcCtrlButtonParam p{0, 0, 0, 0, nullptr, nullptr, 0, 0, 1, 0};
    EXPECT_FALSE(button.Create(&p, 0, 1));
    EXPECT_FALSE(button.Create(nullptr, 0, 1));
}

TEST_F(ControlWindowTest, BitmapListShowsTheFrameOfItsValue) {
    CHfcBmp strip, back;
    MakeFrames(strip, 8, 5, 7);
    MakeTestBmp(back, 200, 100, {0xFF00FF00});
    CHfcCtrlBitmapList list;
    const tagHfcCtrlBitmapListParam p{10, 10, 0, 0, &strip, &back, 10, 10, 0, 7};
    ASSERT_TRUE(list.Create(&p, 0, 9));
    EXPECT_EQ(list.GetRect(), (tagHfcRect{10, 10, 18, 15}));
    ASSERT_TRUE(m_mLayer.AddControl(&list, false));
    list.Show(false);
    // Pairs of the value given and the value kept: with seven frames 9 ends at 6, and -2 ends at
    // 0.
    for (auto [given, shown] : {std::pair{3, 3}, {9, 6}, {-2, 0}}) {
        list.SetIntValue(given, false);
        EXPECT_EQ(list.GetIntValue(), shown);
        list.Update(true, false);
        EXPECT_EQ(Pixel(12, 12), Frame(shown));
    }
    list.Destroy();
}

class MeterTest : public ControlWindowTest {
protected:
    // A meter of 100 x 4 over a bar whose column c is 0xFF200000 + c.
    void Make(float min, float max, float inputDb, float fall, int hold) {
        // Colours the bar by column, so a pixel tells which part of the bar was copied there.
        std::vector<uint32_t> bar;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 100; ++x) bar.push_back(0xFF200000u + uint32_t(x));
        MakeTestBmp(m_mBar, 100, 4, bar);
        const tagHfcCtrlHorizontalVuMeterParam p{10, 60, 0,   0,   &m_mBar, nullptr, 0,
                                                 0,  0,  min, max, inputDb, fall,    hold};
        ASSERT_TRUE(m_mMeter.Create(&p, 0, 14));
        ASSERT_TRUE(m_mLayer.AddControl(&m_mMeter, false));
        m_mMeter.Show(false);
    }
    void TearDown() override {
        m_mMeter.Destroy();
        ControlWindowTest::TearDown();
    }
    CHfcBmp m_mBar;
    CHfcCtrlHorizontalVuMeter m_mMeter;
};

TEST_F(MeterTest, TheScaleIsInDecibels) {
    Make(-48.0f, 0.0f, 1.0f, 75.0f, 500);
    EXPECT_EQ(m_mMeter.GetRect(), (tagHfcRect{10, 60, 110, 64}));
    // The lit width is the level's share of the range times 100 columns: (-24 + 48) / 48 * 100 =
    // 50. Levels below -48 light nothing, and levels above 0 light the whole bar.
    m_mMeter.SetFloatValue(-60.0f, false);
    EXPECT_EQ(m_mMeter.GetLitWidth(), 0);
    m_mMeter.SetFloatValue(-24.0f, false);
    EXPECT_EQ(m_mMeter.GetLitWidth(), 50);
    m_mMeter.SetFloatValue(6.0f, false);
    EXPECT_EQ(m_mMeter.GetLitWidth(), 100);
    m_mMeter.Update(true, false);
    EXPECT_EQ(Pixel(10, 60), 0xFF200000u);
    // The last column is 99, or 0x63, and stands at x = 10 + 99.
    EXPECT_EQ(Pixel(109, 63), 0xFF200063u);
}

TEST_F(MeterTest, LinearInputIsConverted) {
    // With the input setting at 0 the values are amplitudes, converted by 20 * log10(value): 0.5
    // gives about -6.02 dB and 1.0 gives 0 dB.
    Make(-48.0f, 0.0f, 0.0f, 75.0f, 0);
    m_mMeter.SetFloatValue(0.5f, false);
    EXPECT_NEAR(m_mMeter.GetFloatValue(), -6.0206f, 1e-3);
    m_mMeter.SetFloatValue(1.0f, false);
    EXPECT_EQ(m_mMeter.GetFloatValue(), 0.0f);
    // Silence, and values that are no level, change nothing.
    for (float v : {0.0f, -1.0f, std::nanf("")}) {
        m_mMeter.SetFloatValue(v, false);
        EXPECT_EQ(m_mMeter.GetFloatValue(), 0.0f) << v;
    }
}

TEST_F(MeterTest, ItFallsWithTheIdleCallsAndOnlyRisesWhenSet) {
    Make(-48.0f, 0.0f, 1.0f, 75.0f, 0);
    m_mMeter.SetFloatValue(-10.0f, false);
    m_mMeter.Idle(30);
    // The fall is 75 dB per second, so 30 ms take 75 * 0.03 = 2.25 dB off -10.
    EXPECT_FLOAT_EQ(m_mMeter.GetFloatValue(), -12.25f);
    m_mMeter.SetFloatValue(-20.0f, false);
    EXPECT_FLOAT_EQ(m_mMeter.GetFloatValue(), -12.25f);
    // A hundred calls would take off 225 dB; the level stops at the bottom of the range.
    for (int i = 0; i < 100; ++i) m_mMeter.Idle(30);
    EXPECT_EQ(m_mMeter.GetFloatValue(), -48.0f);
}

TEST_F(MeterTest, ThePeakIsHeldForItsTime) {
    Make(-48.0f, 0.0f, 1.0f, 75.0f, 500);
    m_mMeter.SetFloatValue(-12.0f, false);           // peak at 75 of 100
    // In 480 ms the level falls 36 dB, from -12 to -48, so no lit column is left and only the held
    // peak can colour column 74.
    for (int i = 0; i < 16; ++i) m_mMeter.Idle(30);  // 480 ms
    EXPECT_EQ(m_mMeter.GetPeakPosition(), 75);
    m_mMeter.Update(true, false);
    EXPECT_EQ(Pixel(10 + 74, 61), 0xFF200000u + 74);  // the peak's column over the fallen bar
    EXPECT_EQ(Pixel(10 + 73, 61), 0u);
    m_mMeter.Idle(30);  // 510 ms
    EXPECT_EQ(m_mMeter.GetPeakPosition(), 0);
    // The expired peak must make the meter dirty by itself, since this update is not forced.
    m_mMeter.Update(false, false);
    EXPECT_EQ(Pixel(10 + 74, 61), 0u);

    // A rise to the peak renews its time; one below it does not.
    m_mMeter.SetFloatValue(-6.0f, false);
    for (int i = 0; i < 10; ++i) m_mMeter.Idle(30);
    // After 300 ms the level has fallen to -28.5, so -30 changes nothing. Seven more calls bring
    // the total to 510 ms and the peak expires; had its time been renewed here, only 210 ms would
    // have passed and it would still stand.
    m_mMeter.SetFloatValue(-30.0f, false);
    for (int i = 0; i < 7; ++i) m_mMeter.Idle(30);
    EXPECT_EQ(m_mMeter.GetPeakPosition(), 0);
}

TEST_F(MeterTest, APressIsAnEditGestureWithoutValues) {
    Make(-48.0f, 0.0f, 1.0f, 75.0f, 0);
    RecordingControlListener listener;
    m_mMeter.SetListener(&listener);
    // Window point (20, 61) is (10, 1) inside the meter. The exact comparison also shows that
    // neither a value nor an up report is made.
    Click(20, 61);
    EXPECT_EQ(listener.m_aLog, (Log{"down 10,1", "begin", "end"}));
}

}  // namespace
