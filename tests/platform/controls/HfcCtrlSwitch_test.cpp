// The switch and the text switch: the pressed mark on the press and its release proposal, the
// frames of each position, pressed and disabled, Space, and the caption's alignment.
#include "platform/controls/HfcCtrlSwitch.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>

#include "platform/controls/HfcCtrlTextSwitch.h"
#include "platform/core/HfcUtil.h"
#include "platform/ui/HfcKeyFocus.h"
#include "tests/support/ControlRecorder.h"
#include "tests/support/TestPictures.h"

namespace {

using Log = std::vector<std::string>;

constexpr int kPressed = int(kHfcSwitchPressed);

class SwitchTest : public OwnedControlTest {
protected:
    void SetUp() override {
        OwnedControlTest::SetUp();
        ASSERT_TRUE(LoadTestPicture(&m_mStrip, "TestSwitch3"));
        ASSERT_TRUE(LoadTestPicture(&m_mFace, "TestTextSwitch"));
        ASSERT_TRUE(LoadTestPicture(&m_mGlyphs, "TestListFont"));
        // The fixed-pitch strip as a proportional font: every glyph 7 wide.
        m_mFont.pBmp = &m_mGlyphs;
        for (int c = 0; c < 128; ++c) m_mFont.aiWidth[c] = m_mFont.aiAdvance[c] = 7;
        m_mFont.iCellHeight = 12;
        m_mFont.iTextHeight = 12;
    }
    // The three-position strip at (50, 50), with its disabled pair when asked.
    tagHfcCtrlSwitchParamEx Record(bool disabledFrame) {
        tagHfcCtrlSwitchParamEx p{};
        p.iX = 50, p.iY = 50;
        p.pStrip = &m_mStrip;
        p.iPositions = 3;
        p.bDisabledFrame = disabledFrame;
        return p;
    }
    // The switch's area of the layer is frame f of its strip copied at alpha.
    bool ShowsFrame(const CHfcControl& control, CHfcBmp* strip, int f, float alpha = 1.0f) {
        const tagHfcRect& r = control.GetRect();
        return ShowsPicture(r, strip, f * (r.bottom - r.top), alpha);
    }

    // A two-position text switch at (50, 150) with its caption in magenta, centred down it.
    tagHfcCtrlTextSwitchParam Caption(const char* caption, int align, int offset) {
        tagHfcCtrlTextSwitchParam p{};
        p.iX = 50, p.iY = 150;
        p.pStrip = &m_mFace;
        p.iPositions = 2;
        p.pFont = &m_mFont;
        p.pszCaption = caption;
        p.uTextColor = 0xFFFF00FF;
        p.iHorizontalAlign = align;
        p.iHorizontalOffset = offset;
        p.iVerticalAlign = 1;
        return p;
    }

    CHfcBmp m_mStrip, m_mFace, m_mGlyphs;
    tagHfcBmpFontInfo m_mFont{};
};

TEST_F(SwitchTest, APressProposesThePositionMarkedPressedAndTheReleaseProposesItPlain) {
    CHfcCtrlSwitch sw;
    tagHfcCtrlSwitchParamEx p = Record(true);
    ASSERT_TRUE(sw.CreateEx(&p, 4, 5));
    EXPECT_EQ(sw.GetFrameCount(), 8);
    EXPECT_EQ(sw.GetRect(), (tagHfcRect{50, 50, 104, 70})) << "one frame of the strip";
    sw.SetIntValue(1, false);
    Place(&sw);
    EXPECT_TRUE(ShowsFrame(sw, &m_mStrip, 2));
    Press(60, 60);
    EXPECT_TRUE(HoldsCapture(&sw));
    sw.Update(false, false);
    EXPECT_TRUE(ShowsFrame(sw, &m_mStrip, 3)) << "the pressed frame while held";
    Release();
    sw.Update(false, false);
    EXPECT_TRUE(ShowsFrame(sw, &m_mStrip, 2));
    EXPECT_EQ(m_mOwner.Reports(), (Log{"begin", "value " + std::to_string(1 | kPressed), "value 1", "end"}));
    EXPECT_EQ(sw.GetIntValue(), 1) << "the owner decides the position";

    // A capture taken away ends the press the same way.
    m_mOwner.Clear();
    Press(60, 60);
    m_pScreen->BreakGrab();
    Release();
    EXPECT_EQ(m_mOwner.Reports(), (Log{"begin", "value " + std::to_string(1 | kPressed), "value 1", "end"}));
}

TEST_F(SwitchTest, SetValuesAreHeldToThePositionsAndTheSignMarksThemPressed) {
    CHfcCtrlSwitch sw;
    tagHfcCtrlSwitchParamEx p = Record(false);
    ASSERT_TRUE(sw.CreateEx(&p, 0, 0));
    EXPECT_EQ(sw.GetFrameCount(), 6);
    struct Case {
        int set, value;
        bool pressed;
        int frame;
    } cases[] = {{0, 0, false, 0}, {2, 2, false, 4},           {5, 2, false, 4},
                 {-1, 0, true, 1}, {1 | kPressed, 0, true, 1}, {INT_MAX, 2, false, 4}};
    for (const Case& c : cases) {
        sw.SetIntValue(c.set, true);
        EXPECT_EQ(sw.GetIntValue(), c.value) << c.set;
        EXPECT_EQ(sw.IsPressed(), c.pressed) << c.set;
        EXPECT_EQ(sw.GetShownFrame(), c.frame) << c.set;
    }
}

TEST_F(SwitchTest, ADisabledSwitchShowsItsOwnFrameOrItsFrameFadedAndTakesNoPress) {
    CHfcCtrlSwitch own, faded;
    tagHfcCtrlSwitchParamEx p = Record(true);
    ASSERT_TRUE(own.CreateEx(&p, 0, 0));
    tagHfcCtrlSwitchParamEx q = Record(false);
    q.iY = 100;
    q.iHeight = 20;  // the strip's own frame height, not its height over six frames
    ASSERT_TRUE(faded.CreateEx(&q, 0, 0));
    own.SetIntValue(2, false);
    faded.SetIntValue(2, false);
    own.Disable(true);
    faded.Disable(true);
    Place(&own);
    Place(&faded);
    EXPECT_EQ(own.GetShownFrame(), 6) << "the frame after the positions' pairs";
    EXPECT_TRUE(ShowsFrame(own, &m_mStrip, 6));
    EXPECT_TRUE(ShowsFrame(faded, &m_mStrip, 4, 0.5f));
    // Four positions with the disabled pair: frame 8.
    tagHfcCtrlSwitchParamEx four = Record(true);
    four.iPositions = 4;
    CHfcCtrlSwitch wide;
    ASSERT_TRUE(wide.CreateEx(&four, 0, 0));
    wide.Disable(false);
    EXPECT_EQ(wide.GetShownFrame(), 8);

    Press(60, 60);
    Release();
    EXPECT_EQ(m_mOwner.Reports(), Log{});
}

TEST_F(SwitchTest, SpaceProposesThePressedPositionWhileTheSwitchHasTheFocus) {
    CHfcCtrlSwitch sw;
    tagHfcCtrlSwitchParamEx p = Record(false);
    ASSERT_TRUE(sw.CreateEx(&p, 0, 0));
    sw.SetFocusOnPress(true);
    sw.SetIntValue(2, false);
    Place(&sw);
    Press(60, 60);
    Release();
    EXPECT_TRUE(sw.IsFocused()) << "the press gave it the keyboard focus";
    m_mOwner.Clear();
    m_pScreen->TypeKey(' ', ' ');
    EXPECT_EQ(m_mOwner.Reports(), (Log{"value " + std::to_string(2 | kPressed)}));
    EXPECT_FALSE(sw.OnKeyChar('x'));
    EXPECT_FALSE(sw.OnKeyChar(' ')) << "answered false even when proposed";
    // Destroyed, it lets the focus go.
    sw.Destroy();
    EXPECT_NE(m_pWindow->GetKeyFocus()->GetFocusListener(), static_cast<CHfcKeyFocusListener*>(&sw));
}

TEST_F(SwitchTest, RecordsWithoutAStripOrAPositionAreRefused) {
    CHfcCtrlSwitch sw;
    EXPECT_FALSE(sw.Create(nullptr, 0, 0));
    EXPECT_FALSE(sw.CreateEx(nullptr, 0, 0));
    tagHfcCtrlSwitchParamEx p = Record(false);
    p.iPositions = 0;
    EXPECT_FALSE(sw.CreateEx(&p, 0, 0));
    p.iPositions = 3;
    p.pStrip = nullptr;
    EXPECT_FALSE(sw.CreateEx(&p, 0, 0));
    // The plain record: two frames a position, the height from the strip's six.
    tagHfcCtrlSwitchParam plain = Record(false);
    ASSERT_TRUE(sw.Create(&plain, 0, 0));
    EXPECT_EQ(sw.GetFrameCount(), 6);
    EXPECT_EQ(HfcGetRectHeight(&sw.GetRect()), 160 / 6);
}

// The first column of the text colour's ink inside the switch, or -1.
int FirstInk(const std::function<uint32_t(int, int)>& pixel, const tagHfcRect& r) {
    for (int x = r.left; x < r.right + 40; ++x)
        for (int y = r.top; y < r.bottom; ++y) {
            const uint32_t p = pixel(x, y);
            const int red = (p >> 16) & 0xFF, green = (p >> 8) & 0xFF;
            if (red > green + 80) return x - r.left;
        }
    return -1;
}

// The last column of the text colour's ink, or -1.
int LastInk(const std::function<uint32_t(int, int)>& pixel, const tagHfcRect& r) {
    for (int x = r.right + 40; x >= r.left; --x)
        for (int y = r.top; y < r.bottom; ++y) {
            const uint32_t p = pixel(x, y);
            if (int((p >> 16) & 0xFF) > int((p >> 8) & 0xFF) + 80) return x - r.left;
        }
    return -1;
}

TEST_F(SwitchTest, TheCaptionIsAlignedInsideTheSwitchAndNeverRunsPastIt) {
    const auto pixel = [this](int x, int y) { return Pixel(x, y); };
    struct Case {
        int align, offset;
        const char* caption;
        int left;  // where the caption's cells start, from the switch's left
    } cases[] = {
        {0, 5, "ABC", 5},           {1, 0, "ABC", (84 - 21) / 2},  {1, 4, "ABC", (84 - 21) / 2 + 4},
        {2, 3, "ABC", 84 - 3 - 21}, {1, 0, "ABCDEFGHIJKLMNOP", 0},  // wider than the switch: from its left
                                                                    // edge
    };
    int ink = -1;  // the first inked column of "A" in its cell
    for (const Case& c : cases) {
        CHfcCtrlTextSwitch sw;
        tagHfcCtrlTextSwitchParam p = Caption(c.caption, c.align, c.offset);
        ASSERT_TRUE(sw.Create(&p, 0, 0));
        EXPECT_EQ(sw.GetRect(), (tagHfcRect{50, 150, 134, 172}));
        Place(&sw);
        const int first = FirstInk(pixel, sw.GetRect());
        if (ink < 0) ink = first - 5;
        EXPECT_EQ(first, c.left + ink) << c.caption << " " << c.align;
        EXPECT_LT(LastInk(pixel, sw.GetRect()), 84) << "nothing drawn past the switch";
        m_mLayer.GetOffscreen()->ClearRect(0, 0, kSize, kSize);
        m_mLayer.RemoveControl(&sw, false);
    }
}

TEST_F(SwitchTest, TheCaptionChangesByPointerAndFadesWithTheSwitch) {
    CHfcCtrlTextSwitch sw;
    tagHfcCtrlTextSwitchParam p = Caption("On", 1, 0);
    ASSERT_TRUE(sw.Create(&p, 0, 0));
    char text[] = "Loop";
    sw.SetPtrValue(text, true);
    text[0] = 'X';
    EXPECT_STREQ(sw.GetCaption(), "Loop") << "a copy";
    sw.SetPtrValue(nullptr, true);
    EXPECT_STREQ(sw.GetCaption(), "Loop");
    EXPECT_FALSE(CHfcCtrlTextSwitch().Create(nullptr, 0, 0));

    // Disabled: the text at half its alpha over the faded face.
    Place(&sw);
    const auto pixel = [this](int x, int y) { return Pixel(x, y); };
    const int column = FirstInk(pixel, sw.GetRect());
    ASSERT_GE(column, 0);
    // The red the column shows, weighed by its opacity.
    const auto red = [&] {
        uint32_t most = 0;
        for (int y = 150; y < 172; ++y) {
            const uint32_t p = Pixel(50 + column, y);
            most = std::max(most, ((p >> 16) & 0xFF) * (p >> 24) / 255);
        }
        return most;
    };
    const uint32_t lit = red();
    sw.Disable(true);
    sw.Update(false, false);
    EXPECT_LT(red(), lit * 3 / 4);
}

}  // namespace
