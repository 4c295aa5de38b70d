#include "platform/ui/HfcDrawContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/ui/HfcBmp.h"
#include "platform/ui/HfcDrawPort.h"
#include "platform/ui/HfcOffscreenContext.h"
#include "tests/support/BmpTestUtil.h"

namespace {

constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kRed = 0xFFFF0000;

int CountPixels(const CHfcBmp& bmp, uint32_t value) {
    int n = 0;
    for (uint32_t p : TestBmpPixels(bmp)) n += p == value;
    return n;
}

TEST(HfcDrawContextTest, RectanglesFillAndFrameExactlyTheirPixels) {
    CHfcBmp bmp;
    MakeTestBmp(bmp, 12, 8, {kBlack});
    CHfcOffscreenContext dc(&bmp);
    dc.SetBrushColor(kRed);
    dc.FillRect(0, 0, 10, 5);
    EXPECT_EQ(CountPixels(bmp, kRed), 50);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(bmp.GetPixel(x, y), x < 10 && y < 5 ? kRed : kBlack) << x << ", " << y;

    MakeTestBmp(bmp, 12, 8, {kBlack});
    dc.SetPenColor(kRed);
    dc.SetPenWidth(1.0f);
    tagHfcRect rect{1, 2, 11, 7};
    dc.FrameRect(&rect);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool inside = x >= 1 && x < 11 && y >= 2 && y < 7;
            const bool border = inside && (x == 1 || x == 10 || y == 2 || y == 6);
            EXPECT_EQ(bmp.GetPixel(x, y), border ? kRed : kBlack) << x << ", " << y;
        }

    dc.ClearRect(0, 0, 3, 8);
    for (int y = 0; y < 8; ++y) EXPECT_EQ(bmp.GetPixel(2, y), 0u);
    EXPECT_EQ(bmp.GetPixel(3, 2), kRed);
}

TEST(HfcDrawContextTest, EachLineToStrokesOneSegmentFromWhereTheLastEnded) {
    CHfcBmp bmp;
    MakeTestBmp(bmp, 10, 8, {kBlack});
    CHfcOffscreenContext dc(&bmp);
    dc.SetPenColor(kRed);
    dc.MoveTo(1, 1);
    dc.LineTo(6, 1);
    // Centred on row 1: the inner pixels are covered, the rows around it untouched.
    for (int x = 2; x <= 5; ++x) EXPECT_EQ(bmp.GetPixel(x, 1), kRed) << x;
    for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(bmp.GetPixel(x, 0), kBlack) << x;
        EXPECT_EQ(bmp.GetPixel(x, 2), kBlack) << x;
    }
    dc.LineTo(6, 5);
    for (int y = 2; y <= 4; ++y) EXPECT_EQ(bmp.GetPixel(6, y), kRed) << y;
    // No segment from the first point to the last.
    EXPECT_EQ(bmp.GetPixel(3, 3), kBlack);
    EXPECT_EQ(bmp.GetPixel(5, 3), kBlack);
    EXPECT_EQ(bmp.GetPixel(7, 3), kBlack);
}

TEST(HfcDrawContextTest, TranslucentDrawingKeepsStraightAlpha) {
    CHfcBmp bmp;
    // Straight colours that a premultiplied round trip would not keep: 0x10FF8040 is 0x10100804
    // premultiplied, and 0x08 * 255 / 0x10 is no whole step.
    MakeTestBmp(bmp, 6, 2, {0x10FF8040});
    CHfcOffscreenContext dc(&bmp);
    dc.SetBrushColor(0x80FF0000);
    dc.FillRect(0, 0, 1, 2);
    dc.SetBrushColor(0xFF0000FF);
    dc.FillRect(5, 0, 1, 2);
    EXPECT_EQ(bmp.GetPixel(3, 0), 0x10FF8040u);
    EXPECT_EQ(bmp.GetPixel(5, 1), 0xFF0000FFu);

    // Half-transparent red on transparent pixels is that red, not its darker premultiplied form.
    MakeTestBmp(bmp, 3, 1, {0, 0xFF0000FF, 0x80FFFFFF});
    dc.SetBrushColor(0x80FF0000);
    dc.FillRect(0, 0, 3, 1);
    EXPECT_EQ(bmp.GetPixel(0, 0), 0x80FF0000u);
    EXPECT_EQ(bmp.GetPixel(1, 0), 0xFF80007Fu);  // 128/255 of red over blue
    EXPECT_EQ(bmp.GetPixel(2, 0), 0xC0FF5555u);  // over half white: alpha 3/4, green and blue 1/3

    // The context's opacity fades vector drawing too.
    MakeTestBmp(bmp, 1, 1, {kBlack});
    dc.SetAlpha(0.5f);
    dc.SetBrushColor(0xFFFFFFFF);
    dc.FillRect(0, 0, 1, 1);
    EXPECT_EQ(bmp.GetPixel(0, 0), 0xFF808080u);
}

TEST(HfcDrawContextTest, ArcsTurnTheWayTheScreenMeasuresAngles) {
    CHfcBmp bmp;
    CHfcOffscreenContext dc(&bmp);
    dc.SetBrushColor(kRed);
    MakeTestBmp(bmp, 11, 11, {kBlack});
    dc.FillCircle(5.5f, 5.5f, 4.0f);
    EXPECT_EQ(bmp.GetPixel(5, 5), kRed);
    EXPECT_EQ(bmp.GetPixel(5, 2), kRed);
    EXPECT_EQ(bmp.GetPixel(0, 0), kBlack);
    EXPECT_EQ(bmp.GetPixel(10, 10), kBlack);

    // From 0 to pi counter-clockwise: the upper half.
    MakeTestBmp(bmp, 11, 11, {kBlack});
    dc.FillArc(5.5f, 5.5f, 4.0f, 0.0f, float(M_PI), false);
    EXPECT_EQ(bmp.GetPixel(5, 3), kRed);
    EXPECT_EQ(bmp.GetPixel(5, 8), kBlack);
    // A positive sweep runs clockwise: the lower half.
    MakeTestBmp(bmp, 11, 11, {kBlack});
    dc.FillArc(5.5f, 5.5f, 4.0f, 0.0f, float(M_PI));
    EXPECT_EQ(bmp.GetPixel(5, 8), kRed);
    EXPECT_EQ(bmp.GetPixel(5, 3), kBlack);

    MakeTestBmp(bmp, 11, 11, {kBlack});
    dc.ClearArc(5.5f, 5.5f, 4.0f, 0.0f, float(2 * M_PI), false);
    EXPECT_EQ(bmp.GetPixel(5, 5), 0u);
    EXPECT_EQ(bmp.GetPixel(0, 0), kBlack);
    MakeTestBmp(bmp, 11, 11, {kBlack});
    dc.SetPenColor(kRed);
    dc.FrameCircle(5.0f, 5.0f, 4.0f);
    EXPECT_EQ(bmp.GetPixel(5, 5), kBlack);
    EXPECT_NE(bmp.GetPixel(9, 5), kBlack);
}

// A window's port: the frame the window composes and presents.
class RecordingPort : public CHfcDrawPort {
public:
    CHfcBmp* GetPortBitmap() override { return &m_mFrame; }
    void FlushPort() override { ++m_iFlushes; }

    CHfcBmp m_mFrame;
    int m_iFlushes = 0;
};

TEST(HfcDrawContextTest, AWindowContextComposesPicturesLikeTheScreen) {
    RecordingPort port;
    MakeTestBmp(port.m_mFrame, 4, 2, {0xFF0000FF});
    CHfcBmp picture;
    MakeTestBmp(picture, 3, 1, {0x00FFFFFF, 0x80FF0000, 0xFF00FF00});
    CHfcDrawContext dc(&port);
    dc.CopyBmp(0, 0, 3, 1, &picture, 0, 0);
    // A transparent pixel leaves the screen alone, unlike the offscreen arithmetic.
    EXPECT_EQ(port.m_mFrame.GetPixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(port.m_mFrame.GetPixel(1, 0), 0xFF80007Fu);
    EXPECT_EQ(port.m_mFrame.GetPixel(2, 0), 0xFF00FF00u);

    // Cut to the source first, then the port: the picture's last pixel lands at column 0.
    dc.CopyBmpAlpha(-2, 1, 3, 1, &picture, 0.5f, 0, 0);
    EXPECT_EQ(port.m_mFrame.GetPixel(0, 1), 0xFF008080u);
    EXPECT_EQ(port.m_mFrame.GetPixel(1, 1), 0xFF0000FFu);
    tagHfcRect whole{0, 0, 4, 2};
    const std::vector<uint32_t> before = TestBmpPixels(port.m_mFrame);
    dc.CopyBmp(&whole, &picture, 3, 0);  // sx at the source's width
    dc.CopyBmp(0, 0, 3, 1, &picture, 5, 0);
    dc.CopyBmp(0, 0, 3, 1, &picture, 0, -1);
    dc.CopyBmp(4, 0, 3, 1, &picture, 0, 0);
    dc.CopyBmpMax(0, 0, 3, 1, &picture, 0, 0);
    dc.CopyBmp(0, 0, 3, 1, nullptr, 0, 0);
    EXPECT_EQ(TestBmpPixels(port.m_mFrame), before);

    dc.Flush();
    EXPECT_EQ(port.m_iFlushes, 1);
    CHfcDrawContext none(nullptr);
    none.FillRect(0, 0, 4, 4);
    none.CopyBmp(0, 0, 3, 1, &picture, 0, 0);
    none.Flush();
}

TEST(HfcDrawContextTest, SystemFontTextIsDrawnInTheBrushColour) {
    CHfcBmp bmp;
    MakeTestBmp(bmp, 60, 20, {kBlack});
    CHfcOffscreenContext dc(&bmp);
    dc.SetBrushColor(0xFFFFFFFF);
    dc.SetFont("DejaVu Sans", 14.0f);
    dc.DrawText(2.0f, 15.0f, "Hi \xA5", 4);  // the last byte is Mac Roman's bullet
    int lit = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x) {
            const uint32_t p = bmp.GetPixel(x, y);
            lit += p != kBlack;
            // Grey levels of white over black only.
            EXPECT_EQ(p & 0xFF, (p >> 8) & 0xFF);
        }
    EXPECT_GT(lit, 10);
    EXPECT_EQ(bmp.GetPixel(59, 0), kBlack);
    dc.DrawText(0, 0, nullptr, 3);
    dc.DrawText(0, 0, "", 0);
}

// A strip of 128 cells of w x h: every pixel of every glyph opaque white, so the columns a glyph
// draws show where it landed.
void MakeStrip(CHfcBmp& strip, int w, int h, int cells = 128) {
    MakeTestBmp(strip, w, cells * h, {0xFFFFFFFF});
}

TEST(HfcDrawContextTest, FixedPitchTextTakesACellPerByteUpToTheZero) {
    CHfcBmp strip, bmp;
    MakeStrip(strip, 2, 3);
    MakeTestBmp(bmp, 12, 3, {0});
    CHfcOffscreenContext dc(&bmp);
    dc.DrawBmpText(1, 0, "ab", 5, &strip, 0, 0);
    for (int x = 0; x < 12; ++x) EXPECT_EQ(bmp.GetPixel(x, 1) >> 24, x >= 1 && x < 5 ? 255u : 0u) << x;
    MakeTestBmp(bmp, 12, 3, {0});
    dc.DrawBmpText(0, 0,
                   "a\xE9"
                   "b",
                   3, &strip, 2, 3);
    for (int x = 0; x < 12; ++x)
        EXPECT_EQ(bmp.GetPixel(x, 0) >> 24, x < 2 || (x >= 4 && x < 6) ? 255u : 0u) << x;
}

class BmpFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        MakeStrip(m_mStrip, 6, 4);
        m_mFont.pBmp = &m_mStrip;
        m_mFont.iCellHeight = m_mFont.iTextHeight = 4;
        for (int c = 0; c < 128; ++c) m_mFont.aiWidth[c] = m_mFont.aiAdvance[c] = 1;
        Set('a', 3, 4);
        Set('b', 5, 5);
        Set('c', 2, 3);
        MakeTestBmp(m_mBmp, 30, 4, {0});
    }
    void Set(char c, int width, int advance) {
        m_mFont.aiWidth[int(c)] = width;
        m_mFont.aiAdvance[int(c)] = advance;
    }
    // The columns of row 0 that a glyph was drawn into.
    std::vector<int> Inked() const {
        std::vector<int> columns;
        for (int x = 0; x < m_mBmp.GetWidth(); ++x)
            if (m_mBmp.GetPixel(x, 0) >> 24 == 255) columns.push_back(x);
        return columns;
    }

    CHfcBmp m_mStrip, m_mBmp;
    tagHfcBmpFontInfo m_mFont{};
};

TEST_F(BmpFontTest, ProportionalTextLandsGlyphByGlyphAndStopsAtTheWidth) {
    CHfcOffscreenContext dc(&m_mBmp);
    const struct {
        const char* text;
        int width;
        std::vector<int> columns;
    } cases[] = {
        {"abc", 100, {1, 2, 3, 5, 6, 7, 8, 9, 10, 11}},
        {"a\xC8"
         "b",
         100,
         {1, 2, 3, 5, 6, 7, 8, 9}},   // a byte above 127 is no character
        {"abc", 6, {1, 2, 3, 5, 6}},  // "b" cut at the width, "c" not drawn
        {"abc", 2, {1, 2}},           // below the first advance
        {"abc", 0, {}},
        {"", 100, {}},
    };
    for (const auto& c : cases) {
        MakeTestBmp(m_mBmp, 30, 4, {0});
        dc.DrawBmpTextProportional(1, 0, c.text, c.width, &m_mFont, 0xFF00FF00);
        EXPECT_EQ(Inked(), c.columns) << c.text << " in " << c.width;
    }
    // The tint: 255 * 255 >> 8 = 254 for green and alpha, the copy making the pixel opaque.
    MakeTestBmp(m_mBmp, 30, 4, {0});
    dc.DrawBmpTextProportional(0, 0, "a", 10, &m_mFont, 0xFF00FF00);
    EXPECT_EQ(m_mBmp.GetPixel(0, 3), 0xFF00FE00u);
    EXPECT_EQ(m_mBmp.GetPixel(3, 0), 0u);
    // Lower alpha fades the text.
    dc.DrawBmpTextProportional(10, 0, "a", 10, &m_mFont, 0x80FFFFFF);
    EXPECT_EQ(m_mBmp.GetPixel(10, 0) >> 24, 0x80u);
}

TEST_F(BmpFontTest, MeasuringAgreesWithDrawing) {
    EXPECT_EQ(HfcGetBmpTextWidth(&m_mFont, "abc"), 12);
    EXPECT_EQ(HfcGetBmpTextWidth(&m_mFont,
                                 "a\xFF"
                                 "bc"),
              12);
    EXPECT_EQ(HfcGetBmpTextWidth(&m_mFont, ""), 0);
    EXPECT_EQ(HfcGetBmpTextWidth(nullptr, "abc"), 0);
    EXPECT_EQ(HfcGetBmpTextWidth(&m_mFont, nullptr), 0);
    // The second text starts exactly where the first one's advances end.
    CHfcOffscreenContext dc(&m_mBmp);
    dc.DrawBmpTextProportional(0, 0, "cb", 100, &m_mFont, 0xFFFFFFFF);
    dc.DrawBmpTextProportional(HfcGetBmpTextWidth(&m_mFont, "cb"), 0, "cb", 100, &m_mFont, 0xFFFFFFFF);
    EXPECT_EQ(Inked(), (std::vector<int>{0, 1, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15}));
}

TEST_F(BmpFontTest, AShortStripOrAMissingOneDrawsNothingInsteadOfReadingPastIt) {
    CHfcBmp shortStrip;
    MakeStrip(shortStrip, 6, 4, 98);  // holds codes 0 to 97: "a" but not "b"
    m_mFont.pBmp = &shortStrip;
    CHfcOffscreenContext dc(&m_mBmp);
    dc.DrawBmpTextProportional(1, 0, "ab", 100, &m_mFont, 0xFFFFFFFF);
    EXPECT_EQ(Inked(), (std::vector<int>{1, 2, 3}));
    m_mFont.pBmp = nullptr;
    dc.DrawBmpTextProportional(1, 0, "ab", 100, &m_mFont, 0xFFFFFFFF);
    dc.DrawBmpTextProportional(1, 0, "ab", 100, nullptr, 0xFFFFFFFF);
    dc.DrawBmpText(0, 0, "ab", 2, nullptr, 0, 0);
}

}  // namespace
