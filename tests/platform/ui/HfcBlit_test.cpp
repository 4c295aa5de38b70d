#include "platform/ui/HfcBlit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

std::vector<const tagHfcBlitKernels*> AllKernels() {
    std::vector<const tagHfcBlitKernels*> kernels;
    for (int level = 0; level < kHfcBlitLevels; ++level)
        if (const tagHfcBlitKernels* k = HfcGetBlitKernels(level)) kernels.push_back(k);
    return kernels;
}

const tagHfcBlitKernels& Plain() {
    return *HfcGetBlitKernels(kHfcBlitPlain);
}

// Destination, source, the weight's scale (1 for the plain alpha-over) and the result, worked by
// hand from c = ((256 s + 255)(256 A + 255) + (256 d + 255)(65535 - 256 A - 255)) >> 24 and
// alpha = min(d + A + 1, 255).
struct BlendCase {
    uint32_t dst, src;
    float alpha;
    uint32_t expected;
};

const BlendCase kBlendTable[] = {
    // An opaque source replaces the colour and makes the pixel opaque.
    {0x80ABCDEF, 0xFF123456, 1.0f, 0xFF123456},
    {0xFFFFFFFF, 0xFF000000, 1.0f, 0xFF000000},
    // A transparent source still moves the pixel: one step of colour, one of alpha.
    {0xFFFFFFFF, 0x00000000, 1.0f, 0xFFFEFEFE},
    {0x00000000, 0x00FFFFFF, 1.0f, 0x01010101},
    {0x00000000, 0x00000000, 1.0f, 0x01000000},
    // Half-opaque red over opaque blue: red (255*33023 + 255*32512) >> 24 = 129, blue 127.
    {0xFF0000FF, 0x80FF0000, 1.0f, 0xFF81007F},
    {0x80C08040, 0x40204060, 1.0f, 0xC1987049},
    {0x00000000, 0x80FF8040, 1.0f, 0x81814121},
    // Scaled: the weight is trunc(float(alpha8) * alpha): 127 for 255 * 0.5, 64 for 128 * 0.5.
    {0xFF000000, 0xFFFFFFFF, 0.5f, 0xFF808080},
    {0xFF0000FF, 0x80FF0000, 0.5f, 0xFF4100BF},
    {0x20406080, 0xC0C0C0C0, 0.25f, 0x5159738D},
    {0xFF102030, 0xFFFFFFFF, 0.0f, 0xFF112131},
};

TEST(HfcBlitTest, EveryKernelBlendsTheHandWorkedTable) {
    // Three copies in a row, so every vector width meets the cases in its vector part and its tail.
    for (const tagHfcBlitKernels* k : AllKernels()) {
        for (bool scaled : {false, true}) {
            std::vector<uint32_t> dst, src, expected;
            for (int copy = 0; copy < 3; ++copy)
                for (const BlendCase& c : kBlendTable) {
                    if (!scaled && c.alpha != 1.0f) continue;
                    dst.push_back(c.dst);
                    src.push_back(c.src);
                    expected.push_back(c.expected);
                }
            // The scaled rows take one alpha per call; run each case's alpha over the whole row.
            if (!scaled) {
                k->pAlphaOver(dst.data(), src.data(), int(dst.size()));
                EXPECT_EQ(dst, expected) << k->pName;
                continue;
            }
            for (const BlendCase& c : kBlendTable) {
                std::vector<uint32_t> d(20, c.dst), s(20, c.src);
                k->pAlphaOverScaled(d.data(), s.data(), int(d.size()), c.alpha);
                EXPECT_EQ(d, std::vector<uint32_t>(20, c.expected)) << k->pName << " alpha " << c.alpha;
            }
        }
    }
}

// Every source alpha and channel against every destination channel: the red channel meets every
// (s, d, A) triple and the alpha channel every (d, A) pair.
TEST(HfcBlitTest, EveryKernelMatchesThePlainLoopOnEveryChannelValue) {
    std::vector<uint32_t> src(65536);
    for (uint32_t i = 0; i < 65536; ++i) {
        const uint32_t a = i >> 8, c = i & 0xFF;
        src[i] = (a << 24) | (c << 16) | ((255 - c) << 8) | (c ^ 0x5A);
    }
    for (const tagHfcBlitKernels* k : AllKernels()) {
        if (k == &Plain()) continue;
        for (uint32_t d = 0; d < 256; ++d) {
            const uint32_t pixel = (d << 24) | (d << 16) | ((d * 7) & 0xFF) << 8 | (255 - d);
            std::vector<uint32_t> expected(65536, pixel), got(65536, pixel);
            Plain().pAlphaOver(expected.data(), src.data(), 65536);
            k->pAlphaOver(got.data(), src.data(), 65536);
            ASSERT_EQ(got, expected) << k->pName << " over " << std::hex << pixel;
            if (d % 15 != 0) continue;
            for (float alpha : {0.0f, 0.3f, 1.0f / 3.0f, 0.5f, 0.999f, 1.0f}) {
                std::fill(expected.begin(), expected.end(), pixel);
                std::fill(got.begin(), got.end(), pixel);
                Plain().pAlphaOverScaled(expected.data(), src.data(), 65536, alpha);
                k->pAlphaOverScaled(got.data(), src.data(), 65536, alpha);
                ASSERT_EQ(got, expected) << k->pName << " scaled " << alpha << " over " << std::hex << pixel;
            }
        }
    }
}

// The faded weight is the truncated single-precision product: fades just either side of k / a,
// where the product rounds onto or off a whole number, and random ones, over every source alpha.
// Most fades give their weights as a 16-bit fixed-point product too; those just below 17 / 20,
// 36 / 47 and 33 / 83 have no such factor, and 1 weighs every pixel by its own alpha.
TEST(HfcBlitTest, EveryKernelWeighsEveryFadeAsThePlainLoop) {
    std::vector<float> fades = {1.0f, 0.0f};
    for (int a : {3, 7, 20, 47, 51, 83, 127, 200, 255})
        for (int k : {1, a / 3, a / 2, a - 1, a * 17 / 20, a * 36 / 47, a * 33 / 83}) {
            const float exact = float(k) / float(a);
            fades.push_back(std::nextafter(exact, 0.0f));
            fades.push_back(exact);
            fades.push_back(std::nextafter(exact, 1.0f));
        }
    std::mt19937 random(31);
    std::uniform_real_distribution<float> any(0.0f, 1.0f);
    for (int i = 0; i < 64; ++i) fades.push_back(any(random));
    std::vector<uint32_t> src(256 * 8), dst(src.size());
    for (size_t i = 0; i < src.size(); ++i) {
        src[i] = uint32_t(i % 256) << 24 | (random() & 0xFFFFFF);
        dst[i] = random();
    }
    for (const tagHfcBlitKernels* k : AllKernels())
        for (float alpha : fades) {
            std::vector<uint32_t> expected = dst, got = dst;
            Plain().pAlphaOverScaled(expected.data(), src.data(), int(src.size()), alpha);
            k->pAlphaOverScaled(got.data(), src.data(), int(src.size()), alpha);
            ASSERT_EQ(got, expected) << k->pName << " alpha " << alpha;
        }
}

TEST(HfcBlitTest, EveryKernelMatchesThePlainLoopOnRowsOfAnyLength) {
    std::mt19937 random(17);
    const uint32_t edges[] = {0, 0xFFFFFFFF, 0xFF000000, 0x00FFFFFF, 0x01000000, 0xFE808080};
    std::vector<uint32_t> src(300), dst(300);
    std::vector<int32_t> from(300), to(300);
    for (size_t i = 0; i < src.size(); ++i) {
        src[i] = i % 5 == 0 ? edges[i / 5 % 6] : random();
        dst[i] = i % 7 == 0 ? edges[i / 7 % 6] : random();
        from[i] = int32_t(random() % 12) - 1;
        to[i] = int32_t(random() % 12) - 1;
    }
    for (const tagHfcBlitKernels* k : AllKernels()) {
        // Odd starts and lengths: the vector part and the tail both meet every pixel kind.
        for (int start : {0, 1, 3}) {
            for (int n = 0; n <= 70; ++n) {
                for (float alpha : {1.0f, 0.5f, 0.123f}) {
                    std::vector<uint32_t> expected = dst, got = dst;
                    Plain().pAlphaOverScaled(expected.data() + start, src.data() + 7, n, alpha);
                    k->pAlphaOverScaled(got.data() + start, src.data() + 7, n, alpha);
                    ASSERT_EQ(got, expected) << k->pName << " n " << n;
                    expected = got = dst;
                    Plain().pOver(expected.data() + start, src.data() + 11, n, alpha);
                    k->pOver(got.data() + start, src.data() + 11, n, alpha);
                    ASSERT_EQ(got, expected) << k->pName << " over, n " << n << " alpha " << alpha;
                }
                std::vector<uint32_t> expected = dst, got = dst;
                Plain().pAlphaOver(expected.data() + start, src.data() + 5, n);
                k->pAlphaOver(got.data() + start, src.data() + 5, n);
                ASSERT_EQ(got, expected) << k->pName << " n " << n;
                for (uint32_t color : {0xFFFFFFFFu, 0x80FF8040u, 0u}) {
                    // g++ 12 at -O3 takes the copy for one into no room (a known false positive of
                    // -Wstringop-overflow); both vectors hold dst's size.
#pragma GCC diagnostic push
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
                    expected = got = dst;
#pragma GCC diagnostic pop
                    Plain().pTint(expected.data() + start, src.data() + 3, n, color);
                    k->pTint(got.data() + start, src.data() + 3, n, color);
                    ASSERT_EQ(got, expected) << k->pName << " tint, n " << n;
                }
                // Spans that hold the row, end on it, start on it, miss it, or are empty.
                for (int row : {0, 5, 9})
                    for (uint32_t pixel : {src[9], 0xFF336699u, 0x00FFFFFFu}) {
                        expected = got = dst;
                        Plain().pAlphaOverColumns(expected.data() + start, pixel, from.data() + 2,
                                                  to.data() + 2, row, n);
                        k->pAlphaOverColumns(got.data() + start, pixel, from.data() + 2, to.data() + 2, row,
                                             n);
                        ASSERT_EQ(got, expected) << k->pName << " columns, n " << n << " row " << row;
                    }
            }
        }
    }
}

// Whole vectors of opaque or of transparent source pixels take the vector kernels' short ways;
// they must end as the blend does, over every destination alpha.
TEST(HfcBlitTest, TheWindowsShortWaysAgreeWithItsBlend) {
    std::mt19937 random(5);
    for (uint32_t sourceAlpha : {0u, 255u}) {
        std::vector<uint32_t> src(256), dst(256);
        for (uint32_t i = 0; i < 256; ++i) {
            src[i] = (sourceAlpha << 24) | (random() & 0xFFFFFF);
            dst[i] = (i << 24) | (random() & 0xFFFFFF);
        }
        for (const tagHfcBlitKernels* k : AllKernels())
            for (float alpha : {1.0f, 0.5f}) {
                std::vector<uint32_t> expected = dst, got = dst;
                Plain().pOver(expected.data(), src.data(), 256, alpha);
                k->pOver(got.data(), src.data(), 256, alpha);
                ASSERT_EQ(got, expected) << k->pName << " source alpha " << sourceAlpha << " faded " << alpha;
            }
    }
    EXPECT_NE(HfcGetBestBlitKernels().pOver, nullptr);
}

// Over an opaque screen at full weight the window's blend is worked in integers: every source
// alpha and channel over every destination channel (the red channel meets every triple) ends as the
// plain loop's float steps leave it, and so does the faded blend's own short way there.
TEST(HfcBlitTest, TheWindowsBlendOverAnOpaqueScreenMatchesThePlainLoopOnEveryValue) {
    std::vector<uint32_t> src(65536);
    for (uint32_t i = 0; i < 65536; ++i) {
        const uint32_t a = i >> 8, c = i & 0xFF;
        src[i] = (a << 24) | (c << 16) | ((255 - c) << 8) | (c ^ 0x5A);
    }
    for (uint32_t d = 0; d < 256; ++d) {
        const uint32_t pixel = 0xFF000000u | (d << 16) | ((d * 7) & 0xFF) << 8 | (255 - d);
        for (float alpha : {1.0f, 0.5f, 0.123f}) {
            if (alpha != 1.0f && d % 15 != 0) continue;
            std::vector<uint32_t> expected(65536, pixel);
            Plain().pOver(expected.data(), src.data(), 65536, alpha);
            for (const tagHfcBlitKernels* k : AllKernels()) {
                std::vector<uint32_t> got(65536, pixel);
                k->pOver(got.data(), src.data(), 65536, alpha);
                ASSERT_EQ(got, expected) << k->pName << " alpha " << alpha << " over " << std::hex << pixel;
            }
        }
    }
}

// The short ways are taken a whole vector at a time: rows made of runs of one kind of pixel
// (opaque, transparent with a colour, translucent, all three mixed) over runs of each kind of
// destination, so that vectors fall wholly inside runs and across their edges, at odd starts and
// lengths, end as the plain loop leaves them.
// Rows made of runs (1 to 40 pixels) of opaque, transparent-with-colour, translucent and random
// pixels.
class PixelRuns {
public:
    explicit PixelRuns(uint32_t seed) : m_mRandom(seed) {}
    std::vector<uint32_t> Row(size_t n) {
        std::vector<uint32_t> row;
        while (row.size() < n) {
            const int kind = int(m_mRandom() % 4);
            for (size_t run = 1 + m_mRandom() % 40; run > 0 && row.size() < n; --run)
                row.push_back(PixelOf(kind));
        }
        return row;
    }

private:
    uint32_t PixelOf(int kind) {
        const uint32_t colour = m_mRandom() & 0xFFFFFF;
        switch (kind) {
            case 0:
                return 0xFF000000u | colour;
            case 1:
                return colour;
            case 2:
                return uint32_t(1 + m_mRandom() % 254) << 24 | colour;
            default:
                return uint32_t(m_mRandom());
        }
    }
    std::mt19937 m_mRandom;
};

TEST(HfcBlitTest, TheWindowsShortWaysAgreeWithItsBlendOverRunsOfEveryKind) {
    PixelRuns runs(23);
    for (int round = 0; round < 20; ++round) {
        const std::vector<uint32_t> src = runs.Row(400), dst = runs.Row(400);
        for (const tagHfcBlitKernels* k : AllKernels())
            for (int start : {0, 1, 3})
                for (int n : {1, 7, 15, 17, 33, 64, 255, 397})
                    for (float alpha : {1.0f, 0.5f}) {
                        std::vector<uint32_t> expected = dst, got = dst;
                        Plain().pOver(expected.data() + start, src.data() + 2, n, alpha);
                        k->pOver(got.data() + start, src.data() + 2, n, alpha);
                        ASSERT_EQ(got, expected)
                            << k->pName << " round " << round << " n " << n << " alpha " << alpha;
                    }
    }
}

// Two layers in one pass leave what two passes of the blend leave, over every kind of destination
// (an opaque lower layer, one with holes, one that is only translucent).
TEST(HfcBlitTest, TwoLayersInOnePassAreTheBlendTwice) {
    PixelRuns runs(29);
    std::vector<uint32_t> opaque(400);
    for (int round = 0; round < 20; ++round) {
        const std::vector<uint32_t> dst = runs.Row(400), above = runs.Row(400), mixed = runs.Row(400);
        for (size_t i = 0; i < opaque.size(); ++i) opaque[i] = mixed[i] | 0xFF000000u;
        for (const std::vector<uint32_t>* below :
             {static_cast<const std::vector<uint32_t>*>(&opaque), &mixed})
            for (const tagHfcBlitKernels* k : AllKernels())
                for (int start : {0, 1, 3})
                    for (int n : {1, 7, 15, 17, 33, 64, 255, 397}) {
                        std::vector<uint32_t> expected = dst, got = dst;
                        Plain().pOver(expected.data() + start, below->data() + 1, n, 1.0f);
                        Plain().pOver(expected.data() + start, above.data() + 2, n, 1.0f);
                        k->pOverPair(got.data() + start, below->data() + 1, above.data() + 2, n);
                        ASSERT_EQ(got, expected) << k->pName << " round " << round << " n " << n
                                                 << (below == &opaque ? " over an opaque layer" : "");
                    }
    }
}

TEST(HfcBlitTest, TheWindowsOverBlendsLikeTheScreen) {
    struct Case {
        uint32_t dst, src;
        float alpha;
        uint32_t expected;
    } cases[] = {
        {0xFF123456, 0xFFABCDEF, 1.0f, 0xFFABCDEF},  // opaque replaces
        {0xFF123456, 0x00FFFFFF, 1.0f, 0xFF123456},  // transparent leaves the screen as it was
        {0xFF0000FF, 0x80FF0000, 1.0f, 0xFF80007F},  // 128/255 of red over blue
        {0x00000000, 0x80FF8040, 1.0f, 0x80FF8040},  // over nothing, the colour stays the colour
        {0xFF000000, 0xFFFFFFFF, 0.5f, 0xFF808080}, {0x00000000, 0x00000000, 1.0f, 0x00000000},
        {0x80FFFFFF, 0x80000000, 1.0f, 0xC0555555},  // two halves: alpha 3/4, colour 1/3 white
    };
    for (const tagHfcBlitKernels* k : AllKernels())
        for (const Case& c : cases) {
            std::vector<uint32_t> d(19, c.dst), s(19, c.src);
            k->pOver(d.data(), s.data(), 19, c.alpha);
            EXPECT_EQ(d, std::vector<uint32_t>(19, c.expected))
                << k->pName << std::hex << " " << c.src << " over " << c.dst;
        }
}

// Full coverage at full weight takes the short way: a fill is the colour and a clear is 0, as the
// arithmetic gives them; partial coverage or weight still blends.
TEST(HfcBlitTest, CoverageAtFullWeightIsTheColourOrNothingAsTheBlendGivesIt) {
    std::mt19937 random(9);
    std::vector<uint32_t> dst(256);
    for (uint32_t i = 0; i < 256; ++i) dst[i] = (i << 24) | (random() & 0xFFFFFF);
    const std::vector<uint8_t> full(256, 255), almost(256, 254);
    for (uint32_t color : {0xFFABCDEFu, 0xFF000000u, 0x80FF8040u}) {
        std::vector<uint32_t> fast = dst, reference = dst;
        HfcBlendCoverageRow(fast.data(), full.data(), 256, color, 1.0f);
        // The same blend one step short of full weight, pixel by pixel, as the general path.
        HfcBlendCoverageRow(reference.data(), full.data(), 256, color, 0.99999994f);
        for (size_t i = 0; i < 256; ++i)
            ASSERT_EQ(fast[i], reference[i]) << std::hex << color << " over " << dst[i];
        if (color >> 24 == 255) {
            EXPECT_EQ(fast, std::vector<uint32_t>(256, color));
        }
        std::vector<uint32_t> partial = dst;
        HfcBlendCoverageRow(partial.data(), almost.data(), 256, color, 1.0f);
        EXPECT_NE(partial, fast);
    }
    std::vector<uint32_t> cleared = dst;
    HfcClearCoverageRow(cleared.data(), full.data(), 256, 1.0f);
    EXPECT_EQ(cleared, std::vector<uint32_t>(256, 0u));
    std::vector<uint32_t> faded = dst;
    HfcClearCoverageRow(faded.data(), full.data(), 256, 0.5f);
    EXPECT_EQ(faded[255] >> 24, 128u) << "half cleared";
}

}  // namespace
