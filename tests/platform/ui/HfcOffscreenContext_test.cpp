#include "platform/ui/HfcOffscreenContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/ui/HfcBmp.h"
#include "tests/support/BmpTestUtil.h"

namespace {

constexpr uint32_t kBlack = 0xFF000000;

// An opaque source whose every pixel differs, so a copy shows exactly where each pixel went.
uint32_t SourcePixel(int x, int y) {
    return 0xFF100000u + uint32_t(y) * 0x100 + uint32_t(x);
}

class HfcOffscreenContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        MakeTestBmp(m_mDst, 4, 3, {kBlack});
        std::vector<uint32_t> src;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) src.push_back(SourcePixel(x, y));
        MakeTestBmp(m_mSrc, 3, 2, src);
    }

    CHfcBmp m_mDst, m_mSrc;
};

// Where a copy lands once cut to the 4 x 3 destination and the 3 x 2 source: the rectangle
// (x, y, w, h) of the destination receives the source from (sx, sy); w 0 means nothing is drawn.
struct ClipCase {
    int x, y, w, h, sx, sy;
    int ex, ey, ew, eh, esx, esy;
};

TEST_F(HfcOffscreenContextTest, CopiesAreCutToBothBitmaps) {
    const ClipCase cases[] = {
        {0, 0, 3, 2, 0, 0, 0, 0, 3, 2, 0, 0},
        {-1, 0, 3, 2, 0, 0, 0, 0, 2, 2, 1, 0},   // left of the destination: the source moves on
        {0, 0, 3, 2, -2, 0, 2, 0, 1, 2, 0, 0},   // left of the source: the destination moves on
        {-1, 0, 3, 2, -1, 0, 0, 0, 2, 2, 0, 0},  // both: the source's column 0 reaches column 0
        {0, -1, 3, 2, 0, -1, 0, 0, 3, 1, 0, 0},
        {2, 0, 3, 2, 0, 0, 2, 0, 2, 2, 0, 0},  // the destination's right edge
        {0, 0, 3, 2, 2, 0, 0, 0, 1, 2, 2, 0},  // the source's right edge
        {0, 2, 3, 2, 0, 0, 0, 2, 3, 1, 0, 0},  // the destination's bottom
        {1, 1, 1000, 1000, 1, 0, 1, 1, 2, 2, 1, 0},
        {4, 0, 3, 2, 0, 0, 0, 0, 0, 0, 0, 0},  // wholly outside the destination
        {-3, 0, 3, 2, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 3, 2, 3, 0, 0, 0, 0, 0, 0, 0},  // wholly outside the source
        {0, 0, 3, 2, 0, 2, 0, 0, 0, 0, 0, 0},
        {0, 0, 3, 2, 0, -2, 0, 0, 0, 0, 0, 0},
        {0, 0, -1, 2, 0, 0, 0, 0, 0, 0, 0, 0},  // negative and empty sizes
        {0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {INT_MIN, 0, INT_MAX, 2, 0, 0, 0, 0, 0, 0, 0, 0},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, INT_MAX, INT_MAX, INT_MIN, INT_MIN, 0, 0, 0, 0, 0, 0},
        {1, 1, 2, 2, INT_MAX, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const ClipCase& c : cases) {
        for (int form = 0; form < 2; ++form) {
            SetUp();
            CHfcOffscreenContext dc(&m_mDst);
            if (form == 0)
                dc.CopyBmp(c.x, c.y, c.w, c.h, &m_mSrc, c.sx, c.sy);
            else
                dc.CopyBmpAlpha(c.x, c.y, c.w, c.h, &m_mSrc, 1.0f, c.sx, c.sy);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 4; ++x) {
                    const bool inside = x >= c.ex && x < c.ex + c.ew && y >= c.ey && y < c.ey + c.eh;
                    const uint32_t expected =
                        inside ? SourcePixel(c.esx + x - c.ex, c.esy + y - c.ey) : kBlack;
                    EXPECT_EQ(m_mDst.GetPixel(x, y), expected)
                        << "copy (" << c.x << ", " << c.y << ", " << c.w << ", " << c.h << ") from (" << c.sx
                        << ", " << c.sy << "), pixel " << x << ", " << y << (form ? ", faded form" : "");
                }
        }
    }
}

// A run of columns drawn at once ends as the blit of each column on its own does, wherever the
// columns and their rows lie against both bitmaps, and when the source is the destination.
TEST_F(HfcOffscreenContextTest, ColumnsEndAsTheBlitsOfEachColumn) {
    std::mt19937 random(41);
    std::vector<uint32_t> back(20 * 12), picture(3 * 7);
    for (uint32_t& p : back) p = random();
    for (uint32_t& p : picture) p = random();
    std::vector<int32_t> from(24), to(24);
    for (size_t i = 0; i < from.size(); ++i) {
        from[i] = int32_t(random() % 18) - 3;
        to[i] = i % 5 == 0 ? from[i] - 1 : from[i] + int32_t(random() % 9);
    }
    const struct {
        int x, y, sx, sy;
    } cases[] = {{0, 0, 0, 0}, {-5, 2, 1, 0}, {3, -2, 2, 3}, {-30, 0, 0, 0}, {19, 5, 0, -4},
                 {2, 4, 3, 0}, {2, 4, -1, 0}, {0, 9, 0, 2},  {1, 1, 0, 6},   {0, 0, 0, INT_MIN}};
    for (const auto& c : cases)
        for (bool ontoItself : {false, true}) {
            CHfcBmp expected, got, source;
            MakeTestBmp(expected, 20, 12, back);
            MakeTestBmp(got, 20, 12, back);
            MakeTestBmp(source, 3, 7, picture);
            CHfcOffscreenContext reference(&expected), dc(&got);
            for (int i = 0; i < int(from.size()); ++i)
                if (to[i] >= from[i])
                    reference.CopyBmp(
                        c.x + i, from[i], 1, to[i] - from[i] + 1, ontoItself ? &expected : &source, c.sx,
                        int(std::clamp<int64_t>(int64_t(c.sy) + from[i] - c.y, INT_MIN, INT_MAX)));
            dc.CopyBmpColumns(c.x, c.y, int(from.size()), from.data(), to.data(), ontoItself ? &got : &source,
                              c.sx, c.sy);
            EXPECT_EQ(TestBmpPixels(got), TestBmpPixels(expected))
                << "columns from " << c.x << ", " << c.y << ", source " << c.sx << ", " << c.sy
                << (ontoItself ? " onto itself" : "");
        }
}

TEST_F(HfcOffscreenContextTest, TheOtherBlitsShareTheClipping) {
    CHfcOffscreenContext dc(&m_mDst);
    MakeTestBmp(m_mDst, 4, 3, {0x80204060});
    MakeTestBmp(m_mSrc, 3, 2, {0x40FF1080, 0x00FFFFFF, 0x40FF1080, 0x40FF1080, 0x00FFFFFF, 0x40FF1080});
    dc.CopyBmpMax(-1, 1, 3, 5, &m_mSrc, 0, 0);
    // Source columns 1 and 2 reach columns 0 and 1 of rows 1 and 2.
    EXPECT_EQ(m_mDst.GetPixel(0, 1), 0x80204060u);  // its source pixel is transparent
    EXPECT_EQ(m_mDst.GetPixel(1, 1), 0x80FF4080u);  // channel-wise maximum
    EXPECT_EQ(m_mDst.GetPixel(1, 0), 0x80204060u);
    EXPECT_EQ(m_mDst.GetPixel(2, 1), 0x80204060u);

    MakeTestBmp(m_mDst, 4, 3, {0xFF804020});
    MakeTestBmp(m_mSrc, 3, 2, {0x30000000});
    dc.CopyBmpSubUsingAlpha(3, 2, 5, 5, &m_mSrc, 0, 0);
    EXPECT_EQ(m_mDst.GetPixel(3, 2), 0xCF501000u);  // each channel less 0x30, not below 0
    EXPECT_EQ(m_mDst.GetPixel(2, 2), 0xFF804020u);
}

TEST_F(HfcOffscreenContextTest, FadedCopiesClampTheirAlphaAndSkipPremultipliedTargets) {
    CHfcOffscreenContext dc(&m_mDst);
    MakeTestBmp(m_mSrc, 1, 1, {0xFFFFFFFF});
    const struct {
        float alpha;
        uint32_t expected;
    } cases[] = {{0.5f, 0xFF808080}, {2.0f, 0xFFFFFFFF}, {-1.0f, 0xFF010101}, {NAN, 0xFF010101}};
    for (auto c : cases) {
        MakeTestBmp(m_mDst, 1, 1, {kBlack});
        dc.CopyBmpAlpha(0, 0, 1, 1, &m_mSrc, c.alpha, 0, 0);
        EXPECT_EQ(m_mDst.GetPixel(0, 0), c.expected) << c.alpha;
    }
    MakeTestBmp(m_mDst, 1, 1, {kBlack});
    m_mDst.MakeAlphaPreMultiplied();
    dc.CopyBmpAlpha(0, 0, 1, 1, &m_mSrc, 0.5f, 0, 0);
    EXPECT_EQ(m_mDst.GetPixel(0, 0), kBlack);
    // A premultiplied source weighs its colours by trunc(alpha * 65535) instead.
    MakeTestBmp(m_mDst, 1, 1, {kBlack});
    MakeTestBmp(m_mSrc, 1, 1, {0x80808080});
    m_mSrc.MakeAlphaPreMultiplied();
    dc.CopyBmpAlpha(0, 0, 1, 1, &m_mSrc, 1.0f, 0, 0);
    // s16 = 0x40FF, K = 65535, ia = 65535 - 0x80FF: (0x40FF * 65535 + 255 * 32512) >> 24 = 65.
    EXPECT_EQ(m_mDst.GetPixel(0, 0), 0xFF414141u);
}

TEST_F(HfcOffscreenContextTest, ContextsWithoutPixelsDrawNothing) {
    CHfcBmp empty;
    CHfcOffscreenContext dc(&m_mDst);
    dc.CopyBmp(0, 0, 3, 3, nullptr, 0, 0);
    dc.CopyBmp(0, 0, 3, 3, &empty, 0, 0);
    dc.CopyBmpAlpha(0, 0, 3, 3, &empty, 0.5f, 0, 0);
    dc.CopyBmpMax(0, 0, 3, 3, nullptr, 0, 0);
    dc.CopyBmpSubUsingAlpha(0, 0, 3, 3, &empty, 0, 0);
    for (uint32_t p : TestBmpPixels(m_mDst)) EXPECT_EQ(p, kBlack);

    for (CHfcOffscreenContext* none : {new CHfcOffscreenContext(0, 0), new CHfcOffscreenContext(&empty),
                                       new CHfcOffscreenContext(nullptr)}) {
        none->CopyBmp(0, 0, 3, 3, &m_mSrc, 0, 0);
        none->CopyBmpAlpha(0, 0, 3, 3, &m_mSrc, 0.5f, 0, 0);
        none->CopyBmpMax(0, 0, 3, 3, &m_mSrc, 0, 0);
        none->CopyBmpSubUsingAlpha(0, 0, 3, 3, &m_mSrc, 0, 0);
        tagHfcRect rect{0, 0, 2, 2};
        none->MoveRect(&rect, 1, 1);
        none->FillRect(0, 0, 5, 5);
        none->LineTo(5, 5);
        none->CopyToContext(&dc);
        delete none;
    }
    for (uint32_t p : TestBmpPixels(m_mDst)) EXPECT_EQ(p, kBlack);
}

TEST_F(HfcOffscreenContextTest, CopyingToAnotherContextIsCutToThatContext) {
    CHfcOffscreenContext big(10, 10), small(5, 5);
    big.SetBrushColor(0xFF336699);
    big.FillRect(0, 0, 10, 10);
    big.CopyToContext(&small, 2, 2, 10, 10, 0, 0);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(small.GetBitmap()->GetPixel(x, y), x >= 2 && y >= 2 ? 0xFF336699u : 0u)
                << x << ", " << y;
    // Copied on, the transparent pixels gain their one step of alpha.
    CHfcOffscreenContext other(5, 5);
    small.CopyToContext(&other);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(other.GetBitmap()->GetPixel(x, y), x >= 2 && y >= 2 ? 0xFF336699u : 0x01000000u);
    // The bitmap starts transparent black; Resize clears it again.
    EXPECT_TRUE(small.Resize(3, 3));
    EXPECT_EQ(small.GetBitmap()->GetPixel(2, 2), 0u);
}

TEST_F(HfcOffscreenContextTest, ABitmapCopiedOntoItselfReadsTheOldPixels) {
    MakeTestBmp(m_mDst, 4, 1, {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004});
    CHfcOffscreenContext dc(&m_mDst);
    dc.CopyBmp(1, 0, 3, 1, &m_mDst, 0, 0);
    EXPECT_EQ(TestBmpPixels(m_mDst), (std::vector<uint32_t>{0xFF000001, 0xFF000001, 0xFF000002, 0xFF000003}));
}

TEST_F(HfcOffscreenContextTest, MoveRectCopiesOverlappingAreasAndCutsAtTheEdges) {
    std::vector<uint32_t> start;
    for (int i = 1; i <= 12; ++i) start.push_back(uint32_t(i));
    auto p = [](int x, int y) { return uint32_t(y * 4 + x + 1); };
    struct {
        tagHfcRect rect;
        int dx, dy;
        std::vector<std::pair<int, int>> moved;  // destination pixel, from the pixel dx, dy back
    } cases[] = {
        {{0, 0, 2, 2}, 1, 1, {{1, 1}, {2, 1}, {1, 2}, {2, 2}}},
        {{0, 0, 3, 2}, 1, 0, {{1, 0}, {2, 0}, {3, 0}, {1, 1}, {2, 1}, {3, 1}}},
        {{1, 0, 4, 1}, -1, 0, {{0, 0}, {1, 0}, {2, 0}}},
        {{0, 1, 4, 3}, 0, -1, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}}},
        {{2, 0, 4, 3}, 1, 1, {{3, 1}, {3, 2}}},                    // the part moved out of the bitmap is lost
        {{-1, -1, 2, 2}, 1, 1, {{1, 1}, {2, 1}, {1, 2}, {2, 2}}},  // the source is cut first
        {{0, 0, 4, 3}, 5, 0, {}},
        {{0, 0, 4, 3}, INT_MIN, INT_MAX, {}},
    };
    for (const auto& c : cases) {
        MakeTestBmp(m_mDst, 4, 3, start);
        CHfcOffscreenContext dc(&m_mDst);
        tagHfcRect rect = c.rect;
        dc.MoveRect(&rect, c.dx, c.dy);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) {
                bool moved = false;
                for (auto [mx, my] : c.moved) moved |= mx == x && my == y;
                EXPECT_EQ(m_mDst.GetPixel(x, y), moved ? p(x - c.dx, y - c.dy) : p(x, y))
                    << "move by " << c.dx << ", " << c.dy << ", pixel " << x << ", " << y;
            }
    }
}

TEST_F(HfcOffscreenContextTest, FixedPitchTextDrawsACellPerByte) {
    // A 2 x 3 cell per code; code c is the opaque colour c.
    CHfcBmp strip;
    std::vector<uint32_t> cells;
    for (int c = 0; c < 128; ++c)
        for (int i = 0; i < 6; ++i) cells.push_back(0xFF000000u | uint32_t(c));
    MakeTestBmp(strip, 2, 128 * 3, cells);
    tagHfcCharTextParam param{&strip, 2, 3};
    MakeTestBmp(m_mDst, 10, 3, {0});
    CHfcOffscreenContext dc(&m_mDst);
    dc.CharTextOut(&param, 1, 0,
                   "AB\xC8"
                   "C",
                   0);
    for (int x = 0; x < 10; ++x) {
        // A, B, a skipped cell for the byte 200, C.
        const uint32_t expected[] = {0, 'A', 'A', 'B', 'B', 0, 0, 'C', 'C', 0};
        EXPECT_EQ(m_mDst.GetPixel(x, 1), expected[x] ? 0xFF000000u | expected[x] : 0u) << x;
    }
    MakeTestBmp(m_mDst, 10, 3, {0});
    dc.CharTextOut(&param, 0, 0, "ABC", 2);
    EXPECT_EQ(m_mDst.GetPixel(3, 0), 0xFF000000u | 'B');
    EXPECT_EQ(m_mDst.GetPixel(4, 0), 0u);
    MakeTestBmp(m_mDst, 10, 3, {kBlack});
    dc.CharTextOutAlpha(&param, 0, 0, "\x7F", 1, 0.5f);
    // Code 127 at a weight of 127: blue (0x7F * 127 + 0 + 0x7F + 254) >> 8 = 64.
    EXPECT_EQ(m_mDst.GetPixel(0, 0), 0xFF000040u);
    dc.CharTextOut(nullptr, 0, 0, "A", 1);
    dc.CharTextOut(&param, 0, 0, nullptr, 1);
}

// ---- drawing at a device scale ----

// The scales of the zoom steps on displays of scale 1 and 2, the fractional ones first.
const int32_t kScaledQuarters[] = {3, 5, 6, 7, 10, 14, 8};

// A picture copied onto a scaled page covers exactly the rule's device pixels of its page area:
// a neighbour copied beside it meets it without a gap or an overlap, the background around both
// is untouched, and inside, each device pixel is the picture's own (its last column and row
// standing in where its run is the shorter one).
TEST(HfcScaledDrawing, PicturesSideBySideMeetOnTheRulesPixelsOverAnUntouchedBackground) {
    constexpr uint32_t kBackground = 0xFF202020;
    const auto pictureOf = [](uint32_t base) {
        return [base](int x, int y) { return base + uint32_t(y) * 0x100 + uint32_t(x); };
    };
    for (int32_t quarters : kScaledQuarters) {
        const tagHfcScale scale{quarters};
        CHfcBmp left, right;
        MakeScaledTestBmp(left, 3, 2, scale, pictureOf(0xFF100000));
        MakeScaledTestBmp(right, 3, 2, scale, pictureOf(0xFF800000));
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 3; ++y) {
                CHfcBmp page;
                MakeScaledTestBmp(page, 20, 8, scale, [](int, int) { return kBackground; });
                // The offscreen blits and a window's composition alike.
                const bool window = (x + y) % 2 == 1;
                CHfcBmpPort port(&page);
                CHfcOffscreenContext offscreen(&page);
                CHfcDrawContext composer(&port);
                CHfcDrawContext& dc = window ? composer : offscreen;
                dc.CopyBmp(x, y, 3, 2, &left, 0, 0);
                dc.CopyBmp(x + 3, y, 3, 2, &right, 0, 0);
                int wrong = 0;
                for (int dy = 0; dy < page.GetDeviceHeight(); ++dy)
                    for (int dx = 0; dx < page.GetDeviceWidth(); ++dx) {
                        uint32_t want = kBackground;
                        if (dy >= scale.Edge(y) && dy < scale.Edge(y + 2) && dx >= scale.Edge(x) &&
                            dx < scale.Edge(x + 6)) {
                            const bool inLeft = dx < scale.Edge(x + 3);
                            const CHfcBmp& picture = inLeft ? left : right;
                            const int px = dx - scale.Edge(inLeft ? x : x + 3), py = dy - scale.Edge(y);
                            want = picture.GetPixel(std::min(px, picture.GetDeviceWidth() - 1),
                                                    std::min(py, picture.GetDeviceHeight() - 1));
                        }
                        if (page.GetPixel(dx, dy) != want) ++wrong;
                    }
                EXPECT_EQ(wrong, 0) << scale.Percent() << " % at (" << x << ", " << y << ")";
            }
    }
}

// A picture of another scale is never stretched onto the page: it is not drawn at all.
TEST(HfcScaledDrawing, APictureOfAnotherScaleIsNotDrawn) {
    CHfcBmp page, plain, other;
    MakeScaledTestBmp(page, 10, 4, {6}, [](int, int) { return kBlack; });
    MakeTestBmp(plain, 2, 2, {0xFFFFFFFF});
    MakeScaledTestBmp(other, 2, 2, {5}, [](int, int) { return 0xFFFFFFFFu; });
    CHfcOffscreenContext dc(&page);
    const std::vector<uint32_t> before = TestBmpPixels(page);
    dc.CopyBmp(0, 0, 2, 2, &plain, 0, 0);
    dc.CopyBmp(4, 0, 2, 2, &other, 0, 0);
    dc.CopyBmpAlpha(0, 0, 2, 2, &other, 0.5f, 0, 0);
    EXPECT_EQ(TestBmpPixels(page), before);
    // Nor a scaled picture onto an unscaled page.
    CHfcBmp flat;
    MakeTestBmp(flat, 10, 4, {kBlack});
    CHfcOffscreenContext flatDc(&flat);
    flatDc.CopyBmp(0, 0, 2, 2, &other, 0, 0);
    EXPECT_EQ(TestBmpPixels(flat), std::vector<uint32_t>(40, kBlack));
}

// The device columns of row dy of bmp whose pixel is opaque and not black.
std::vector<int> InkedColumns(const CHfcBmp& bmp, int dy) {
    std::vector<int> columns;
    for (int x = 0; x < bmp.GetDeviceWidth(); ++x)
        if (bmp.GetPixel(x, dy) != kBlack && bmp.GetPixel(x, dy) >> 24 == 255) columns.push_back(x);
    return columns;
}

// The device columns of the page's run [x, x + w).
std::vector<int> DeviceRun(const tagHfcScale& scale, int x, int w) {
    std::vector<int> columns;
    for (int d = scale.Edge(x); d < scale.Edge(x + w); ++d) columns.push_back(d);
    return columns;
}

// Scaled text keeps the page's advances: each glyph starts on the device edge of its page pen
// position and covers its width's run, the cut at the width as unscaled.
TEST(HfcScaledDrawing, TextAdvancesAreThePagesAdvancesOnTheRulesEdges) {
    tagHfcBmpFontInfo font{};
    font.iCellHeight = font.iTextHeight = 4;
    for (int c = 0; c < 128; ++c) font.aiWidth[c] = font.aiAdvance[c] = 1;
    font.aiWidth[int('a')] = 3, font.aiAdvance[int('a')] = 4;
    font.aiWidth[int('b')] = 5, font.aiAdvance[int('b')] = 5;
    for (int32_t quarters : kScaledQuarters) {
        const tagHfcScale scale{quarters};
        CHfcBmp strip, page;
        // Every glyph white across its whole cell width.
        MakeScaledTestBmp(strip, 6, 4 * 128, scale, [](int, int) { return 0xFFFFFFFFu; });
        font.pBmp = &strip;
        for (int x = 0; x < 4; ++x) {
            MakeScaledTestBmp(page, 30, 4, scale, [](int, int) { return kBlack; });
            CHfcOffscreenContext dc(&page);
            dc.DrawBmpTextProportional(x, 0, "ab", 100, &font, 0xFF00FF00);
            std::vector<int> want = DeviceRun(scale, x, 3);
            const std::vector<int> b = DeviceRun(scale, x + 4, 5);
            want.insert(want.end(), b.begin(), b.end());
            EXPECT_EQ(InkedColumns(page, 0), want) << scale.Percent() << " % from " << x;
            EXPECT_EQ(InkedColumns(page, page.GetDeviceHeight() - 1), want)
                << scale.Percent() << " % from " << x;
            // Cut at 6 page pixels: "b" keeps 2 of its columns.
            MakeScaledTestBmp(page, 30, 4, scale, [](int, int) { return kBlack; });
            dc.DrawBmpTextProportional(x, 0, "ab", 6, &font, 0xFF00FF00);
            want = DeviceRun(scale, x, 3);
            const std::vector<int> cut = DeviceRun(scale, x + 4, 2);
            want.insert(want.end(), cut.begin(), cut.end());
            EXPECT_EQ(InkedColumns(page, 0), want) << scale.Percent() << " % from " << x << ", cut";
        }
    }
}

// The wave graph's columns keep their page rows and take the rule's device columns; rectangles
// fill and frame the rule's device pixels, so they meet the pictures beside them.
TEST(HfcScaledDrawing, ColumnsAndRectanglesCoverTheRulesDevicePixels) {
    for (int32_t quarters : kScaledQuarters) {
        const tagHfcScale scale{quarters};
        CHfcBmp page, wave;
        MakeScaledTestBmp(wave, 1, 10, scale, [](int, int) { return 0xFFFFB547u; });
        MakeScaledTestBmp(page, 12, 10, scale, [](int, int) { return kBlack; });
        CHfcOffscreenContext dc(&page);
        const int32_t from[] = {2, 0, 5, 4}, to[] = {6, 9, 5, 3};  // the last column is empty
        dc.CopyBmpColumns(3, 0, 4, from, to, &wave, 0, 0);
        for (int i = 0; i < 4; ++i)
            for (int dx = scale.Edge(3 + i); dx < scale.Edge(4 + i); ++dx)
                for (int dy = 0; dy < page.GetDeviceHeight(); ++dy) {
                    const bool lit = dy >= scale.Edge(from[i]) && dy < scale.Edge(to[i] + 1);
                    EXPECT_EQ(page.GetPixel(dx, dy), lit ? 0xFFFFB547u : kBlack)
                        << scale.Percent() << " % column " << i << " device (" << dx << ", " << dy << ")";
                }

        MakeScaledTestBmp(page, 12, 10, scale, [](int, int) { return kBlack; });
        dc.SetBrushColor(0xFF00FF00);
        dc.FillRect(1, 1, 3, 2);
        dc.SetPenColor(0xFFFF0000);
        dc.FrameRect(5, 2, 5, 6);
        for (int dy = 0; dy < page.GetDeviceHeight(); ++dy)
            for (int dx = 0; dx < page.GetDeviceWidth(); ++dx) {
                uint32_t want = kBlack;
                const auto inside = [&](int x, int y, int w, int h) {
                    return dx >= scale.Edge(x) && dx < scale.Edge(x + w) && dy >= scale.Edge(y) &&
                           dy < scale.Edge(y + h);
                };
                if (inside(1, 1, 3, 2)) want = 0xFF00FF00;
                if (inside(5, 2, 5, 6) && !inside(6, 3, 3, 4)) want = 0xFFFF0000;
                EXPECT_EQ(page.GetPixel(dx, dy), want)
                    << scale.Percent() << " % device (" << dx << ", " << dy << ")";
            }
    }
}

}  // namespace
