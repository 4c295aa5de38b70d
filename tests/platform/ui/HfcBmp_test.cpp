/*
 * Checks bitmap pixel storage, its locks, tinting and premultiplying, and PNG loading, by making
 * small bitmaps and comparing exact pixel values. PNG inputs are encoded in memory, decoded by the
 * bitmap and compared as ARGB words; damaged or oversized ones are made by altering an encoded
 * file. Two kinds of state outlive a single bitmap: the kept stores and the resource bundle
 * directory. The tests that use them switch them on first and put them back at the end. Failed
 * loads are expected to leave an empty bitmap, which one shared helper checks.
 */
#include "platform/ui/HfcBmp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/HfcResourceFile.h"
#include "tests/support/BmpTestUtil.h"
#include "tests/support/PngTestUtil.h"
#include "tests/support/TempDir.h"

namespace {

// Reading pixel (0, 0) is part of the check: with no store behind it, the read must still return
// 0.
void ExpectEmpty(const CHfcBmp& bmp) {
    EXPECT_EQ(bmp.GetWidth(), 0);
    EXPECT_EQ(bmp.GetHeight(), 0);
    EXPECT_EQ(bmp.GetPixel(0, 0), 0u);
}

// Bitwise CRC-32 in the reflected form PNG chunks use. The term 0u - (crc & 1) is all ones when
// the low bit is set and 0 otherwise, so it applies the polynomial without a branch.
uint32_t Crc32(const uint8_t* data, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// A valid picture whose header claims another size, with the header's checksum made to match.
std::vector<uint8_t> WithClaimedSize(std::vector<uint8_t> png, uint32_t width, uint32_t height) {
    // Signature (8), IHDR length (4), "IHDR" (4), then width and height.
    for (int i = 0; i < 4; ++i) {
        // PNG stores integers with the high byte first, so i = 0 takes bits 24 to 31. A width of
        // 8193 (0x2001) becomes 00 00 20 01 at offsets 16 to 19.
        png[16 + i] = uint8_t(width >> (24 - 8 * i));
        png[20 + i] = uint8_t(height >> (24 - 8 * i));
    }
    // The checksum covers the chunk type and its data but not the length: 4 + 13 = 17 bytes from
    // offset 12, which puts the checksum itself at 29. Left stale, it would make the header fail
    // for its checksum and not for its size.
    const uint32_t crc = Crc32(png.data() + 12, 17);
    for (int i = 0; i < 4; ++i) png[29 + i] = uint8_t(crc >> (24 - 8 * i));
    return png;
}

TEST(HfcBmpTest, CreateClearsAndAddressesRowsThroughThePitch) {
    CHfcBmp bmp;
    ExpectEmpty(bmp);
    EXPECT_EQ(bmp.LockPixels(), nullptr);
    EXPECT_EQ(bmp.GetLockCount(), 0);

    ASSERT_TRUE(bmp.Create(13, 3));
    // A row may be longer than its pixels, so 52 bytes is a lower bound and rows must be stepped
    // by GetRowBytes.
    EXPECT_GE(bmp.GetRowBytes(), 13 * 4);
    for (uint32_t p : TestBmpPixels(bmp)) EXPECT_EQ(p, 0u);
    // The write goes to the last pixel of the last row, (12, 2): two whole rows down, then 48
    // bytes along. GetPixel finds it only if it steps rows by the same pitch.
    auto* base = static_cast<uint8_t*>(bmp.LockPixels());
    *reinterpret_cast<uint32_t*>(base + 2 * bmp.GetRowBytes() + 4 * 12) = 0x11223344;
    bmp.UnlockPixels();
    EXPECT_EQ(bmp.GetPixel(12, 2), 0x11223344u);
    // One past the right edge reads as 0 even if the row has padding there, and a negative column
    // does too.
    EXPECT_EQ(bmp.GetPixel(13, 2), 0u);
    EXPECT_EQ(bmp.GetPixel(-1, 0), 0u);

    EXPECT_TRUE(bmp.Resize(2, 2));
    EXPECT_EQ(bmp.GetPixel(1, 1), 0u);
    // A page's size, whose store comes from the system in one piece: cleared too, also when it
    // is made again over pixels written before.
    ASSERT_TRUE(bmp.Create(700, 439));
    EXPECT_GE(bmp.GetRowBytes(), 700 * 4);
    // The first pass sees what Create cleared, and the second what Resize cleared after every byte
    // of each row, padding included, was set to 0xA5. Resizing to the same size therefore may not
    // keep the old pixels.
    for (int pass = 0; pass < 2; ++pass) {
        for (uint32_t p : TestBmpPixels(bmp)) ASSERT_EQ(p, 0u);
        for (int y = 0; y < bmp.GetHeight(); ++y) std::memset(bmp.GetRow(y), 0xA5, size_t(bmp.GetRowBytes()));
        EXPECT_EQ(bmp.GetPixel(699, 438), 0xA5A5A5A5u);
        ASSERT_TRUE(bmp.Resize(700, 439));
    }
    // The first refused size meets a bitmap that still holds 700 x 439 pixels, so failure must
    // also drop the old picture. The last size is refused for its width of 2097152, although its
    // single row would need just 8 MiB.
    for (auto [w, h] : {std::pair{0, 5}, {5, 0}, {-1, 4}, {1 << 21, 1}}) {
        EXPECT_FALSE(bmp.Create(w, h)) << w << " x " << h;
        ExpectEmpty(bmp);
    }
}

// A page-sized store let go is kept for the next bitmap of its size: that bitmap finds it cleared,
// and two bitmaps alive at once never share one.
TEST(HfcBmpTest, AStoreLetGoComesBackClearedAndIsNeverHeldTwice) {
    // The setting is static and so shared by all bitmaps. It is on before the first Destroy,
    // because that is when a store is either kept or given back.
    CHfcBmp::KeepLetGoStores(true);
    CHfcBmp first, second, third;
    ASSERT_TRUE(first.Create(700, 439));
    for (int y = 0; y < first.GetHeight(); ++y)
        std::memset(first.GetRow(y), 0x5A, size_t(first.GetRowBytes()));
    // This address is kept for comparison alone; nothing is read through it once the bitmap is
    // destroyed.
    const void* letGo = first.LockPixels();
    first.UnlockPixels();
    first.Destroy();
    ASSERT_TRUE(second.Create(700, 439));
    ASSERT_TRUE(third.Create(700, 439));
    EXPECT_NE(second.LockPixels(), third.LockPixels());
    // Either of the two may have received the old store, so the test does not depend on which one
    // asks first. The locks taken here are not released one by one, since Destroy resets the
    // count.
    EXPECT_TRUE(second.LockPixels() == letGo || third.LockPixels() == letGo) << "the store was not kept";
    for (const CHfcBmp* bmp : {&second, &third})
        for (uint32_t p : TestBmpPixels(*bmp)) ASSERT_EQ(p, 0u);
    std::memset(second.GetRow(0), 0xFF, 4);
    EXPECT_EQ(third.GetPixel(0, 0), 0u);
    // Cleared while idle, a store let go is taken as it is, and still reads cleared.
    for (CHfcBmp* bmp : {&second, &third}) {
        for (int y = 0; y < bmp->GetHeight(); ++y)
            std::memset(bmp->GetRow(y), 0x77, size_t(bmp->GetRowBytes()));
        bmp->Destroy();
    }
    // Each successful call clears one idle store, and false means none is left to clear. At least
    // two are expected, because second and third have both just let go of a store filled with
    // 0x77.
    int cleared = 0;
    while (CHfcBmp::ClearOneLetGoStore()) ++cleared;
    EXPECT_GE(cleared, 2);
    ASSERT_TRUE(first.Create(700, 439));
    for (uint32_t p : TestBmpPixels(first)) ASSERT_EQ(p, 0u);
    // Not kept, a store let go is given back: none is left to clear.
    first.Destroy();
    // The final call must find nothing, neither the store first let go while keeping was on nor
    // the one second lets go after it was turned off.
    CHfcBmp::KeepLetGoStores(false);
    ASSERT_TRUE(second.Create(700, 439));
    second.Destroy();
    EXPECT_FALSE(CHfcBmp::ClearOneLetGoStore());
}

// A bitmap whose maker paints it whole takes a store let go as it was, one not cleared first: the
// stores cleared while idle stay for the bitmaps that must start cleared.
TEST(HfcBmpTest, ABitmapPaintedWholeTakesAStoreLetGoAsItWas) {
    CHfcBmp::KeepLetGoStores(true);
    // Rows are counted in device pixels, so the loop uses GetDeviceHeight; stopping at the
    // unscaled 351 would leave the bottom rows unpainted.
    const auto fill = [](CHfcBmp& bmp, int byte) {
        for (int y = 0; y < bmp.GetDeviceHeight(); ++y)
            std::memset(bmp.GetRow(y), byte, size_t(bmp.GetRowBytes()));
    };
    // The scale works in quarters here: 560 * 5 / 4 gives the 700 device pixels checked below, and
    // 351 * 5 / 4 = 438.75 is rounded up, so row 438 exists.
    const tagHfcScale scale{5};
    CHfcBmp cleared, dirty;
    ASSERT_TRUE(cleared.CreateScaled(560, 351, scale));
    fill(cleared, 0x5A);
    cleared.Destroy();
    ASSERT_TRUE(CHfcBmp::ClearOneLetGoStore());
    ASSERT_TRUE(dirty.CreateScaled(560, 351, scale));
    fill(dirty, 0x33);
    dirty.Destroy();
    CHfcBmp painted, plain;
    // The last argument asks for a store that is not cleared first. Reading dirty's 0x33 bytes
    // proves that; plain leaves the argument out and must still start at zero.
    ASSERT_TRUE(painted.CreateScaled(560, 351, scale, 0, 0, false));
    EXPECT_EQ(painted.GetDeviceWidth(), 700);
    EXPECT_EQ(painted.GetPixel(699, 438), 0x33333333u) << "not the store left uncleared";
    ASSERT_TRUE(plain.CreateScaled(560, 351, scale));
    for (uint32_t p : TestBmpPixels(plain)) ASSERT_EQ(p, 0u);
    plain.Destroy();
    painted.Destroy();
    CHfcBmp::KeepLetGoStores(false);
}

// Two bitmaps exchange their pictures whole (pixels, sizes, scale), each keeping its own locks.
TEST(HfcBmpTest, SwapPictureExchangesEverythingButTheLocks) {
    CHfcBmp plain, scaled;
    ASSERT_TRUE(plain.Create(3, 2));
    plain.GetRow(1)[2] = 0xFF010203;
    // Two units at scale 6 make 2 * 6 / 4 = 3 device pixels, the same device width as plain. After
    // the swap it is GetWidth, 2 against 3, that tells the pictures apart.
    ASSERT_TRUE(scaled.CreateScaled(2, 2, tagHfcScale{6}, 1, 1));
    scaled.GetRow(0)[0] = 0xFF040506;
    // The lock is taken before the swap, so a count that travelled with the picture would show up
    // on scaled.
    plain.LockPixels();
    plain.SwapPicture(scaled);
    EXPECT_EQ(plain.GetLockCount(), 1);
    EXPECT_EQ(scaled.GetLockCount(), 0);
    EXPECT_EQ(plain.GetScale(), tagHfcScale{6});
    EXPECT_EQ(plain.GetWidth(), 2);
    EXPECT_EQ(plain.GetDeviceWidth(), 3);
    EXPECT_EQ(plain.GetOriginX(), 1);
    EXPECT_EQ(plain.GetPixel(0, 0), 0xFF040506u);
    EXPECT_EQ(scaled.GetScale(), tagHfcScale{});
    EXPECT_EQ(scaled.GetDeviceWidth(), 3);
    EXPECT_EQ(scaled.GetPixel(2, 1), 0xFF010203u);
    plain.UnlockPixels();
}

TEST(HfcBmpTest, LocksCountAndDestroyForgetsThem) {
    CHfcBmp bmp;
    ASSERT_TRUE(bmp.Create(2, 2));
    // An unlock without a lock is ignored; a count of -1 would make the next lock look like none.
    bmp.UnlockPixels();
    EXPECT_EQ(bmp.GetLockCount(), 0);
    EXPECT_NE(bmp.LockPixels(), nullptr);
    EXPECT_NE(bmp.LockPixels(), nullptr);
    bmp.UnlockPixels();
    EXPECT_EQ(bmp.GetLockCount(), 1);
    // One lock is still open here, and Destroy must reset the count along with the picture.
    bmp.Destroy();
    EXPECT_EQ(bmp.GetLockCount(), 0);
    ExpectEmpty(bmp);
}

TEST(HfcBmpTest, FilterColorTintsEachChannelAndZeroesWhatHasNoSource) {
    CHfcBmp src, out;
    // Column 0 white, column 1 a mixed pixel; two rows.
    MakeTestBmp(src, 2, 2, {0xFFFFFFFF, 0x80402010, 0xFFFFFFFF, 0x80402010});
    MakeTestBmp(out, 2, 1, {0x12345678});
    out.FilterColor(0xFFFFFFFF, &src, 0, 0);
    EXPECT_EQ(out.GetPixel(0, 0), 0xFEFEFEFEu);  // 255 * 255 >> 8 is 254
    // Each channel is source * tint >> 8, taken from source row 1. For the mixed pixel, alpha is
    // 0x80 * 0x80 >> 8 = 0x40, red 0x40 * 0xFF >> 8 = 0x3F, green 0x20 * 0x80 >> 8 = 0x10 and blue
    // 0x10 * 0x40 >> 8 = 4.
    out.FilterColor(0x80FF8040, &src, 0, 1);
    EXPECT_EQ(out.GetPixel(0, 0), 0x7FFE7F3Fu);
    EXPECT_EQ(out.GetPixel(1, 0), 0x403F1004u);

    // A source rectangle that leaves src is cut: the pixels without a source become 0.
    out.FilterColor(0xFFFFFFFF, &src, 1, 0);
    // Output column 0 reads source column 1, where 0x80 * 255 >> 8 is 0x7F. Output column 1 would
    // need source column 2, which does not exist.
    EXPECT_EQ(out.GetPixel(0, 0), 0x7F3F1F0Fu);
    EXPECT_EQ(out.GetPixel(1, 0), 0u);
    // These offsets miss the source completely: just below it, just left of it, far above and far
    // right. At four bytes a pixel, 1 << 30 is 2^32 bytes, which would wrap to column 0 in 32-bit
    // arithmetic.
    for (auto [sx, sy] : {std::pair{0, 2}, {-2, 0}, {0, -128 * 12}, {1 << 30, 0}}) {
        out.FilterColor(0xFFFFFFFF, &src, sx, sy);
        EXPECT_EQ(out.GetPixel(0, 0), 0u) << sx << ", " << sy;
        EXPECT_EQ(out.GetPixel(1, 0), 0u) << sx << ", " << sy;
    }
    CHfcBmp empty;
    // An empty source, a null source and an empty destination must all be accepted without a
    // crash, and the empty destination must not gain a store.
    out.FilterColor(0xFFFFFFFF, &empty, 0, 0);
    out.FilterColor(0xFFFFFFFF, nullptr, 0, 0);
    empty.FilterColor(0xFFFFFFFF, &src, 0, 0);
    ExpectEmpty(empty);
}

TEST(HfcBmpTest, MakeAlphaPreMultipliedOnce) {
    CHfcBmp bmp;
    MakeTestBmp(bmp, 3, 1, {0x80FF8040, 0x00FFFFFF, 0xFF102030});
    // Colours are scaled by alpha / 255: with alpha 0x80, 0xFF becomes 0x80, 0x80 becomes 0x40 and
    // 0x40 becomes 0x20. Alpha 0 clears the whole pixel and alpha 255 leaves it unchanged, which a
    // plain >> 8 would not.
    bmp.MakeAlphaPreMultiplied();
    EXPECT_TRUE(bmp.IsPreMultiplied());
    EXPECT_EQ(TestBmpPixels(bmp), (std::vector<uint32_t>{0x80804020, 0, 0xFF102030}));
    // The flag makes the second call do nothing; multiplying again would darken red from 0x80 to
    // 0x40.
    bmp.MakeAlphaPreMultiplied();
    EXPECT_EQ(bmp.GetPixel(0, 0), 0x80804020u);
    // A new store holds straight colours again.
    ASSERT_TRUE(bmp.Create(1, 1));
    EXPECT_FALSE(bmp.IsPreMultiplied());
}

struct PngCase {
    const char* name;
    tagTestPng png;
    std::vector<uint32_t> expected;
};

// Describes a one-row picture. Samples are listed one per channel, unpacked even at depths below
// 8, so their count is the width times the channels of the colour type.
tagTestPng Png(int colorType, int depth, int width, std::vector<uint16_t> samples) {
    tagTestPng png;
    png.iColorType = colorType;
    png.iDepth = depth;
    png.iWidth = width;
    png.iHeight = 1;
    png.aSamples = std::move(samples);
    return png;
}

// The palette holds three bytes per entry in RGB order, and the alpha list one byte per entry. The
// picture is taken by value, so these helpers can wrap a call to Png directly.
tagTestPng WithPalette(tagTestPng png, std::vector<uint8_t> palette, std::vector<uint8_t> alpha = {}) {
    png.aPalette = std::move(palette);
    png.aPaletteAlpha = std::move(alpha);
    return png;
}

// The values are given at the picture's own depth, before widening: 2 at depth 2 matches the pixel
// that decodes to 0xAA. Gray pictures use just the first value.
tagTestPng WithTransparent(tagTestPng png, uint16_t a, uint16_t b = 0, uint16_t c = 0) {
    png.bTransparentColor = true;
    png.auTransparent[0] = a;
    png.auTransparent[1] = b;
    png.auTransparent[2] = c;
    return png;
}

TEST(HfcBmpTest, EveryColourTypeAndDepthDecodesToStraightArgb) {
    const std::vector<uint8_t> rgb4 = {255, 0, 0, 0, 0, 255, 16, 32, 48, 200, 100, 50};
    // Shallow gray is stretched to the full range, so 1 of 3 and 5 of 15 both give 85 (0x55). From
    // 16 bits the high byte is kept without rounding: 0x12FF gives 0x12. A transparent match
    // clears alpha but keeps the colour, as in 0x004D4D4D.
    const PngCase cases[] = {
        {"gray 1", Png(0, 1, 4, {0, 1, 1, 0}), {0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000}},
        {"gray 2", Png(0, 2, 4, {0, 1, 2, 3}), {0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF}},
        {"gray 4", Png(0, 4, 3, {0, 5, 15}), {0xFF000000, 0xFF555555, 0xFFFFFFFF}},
        {"gray 8", Png(0, 8, 3, {0, 77, 255}), {0xFF000000, 0xFF4D4D4D, 0xFFFFFFFF}},
        {"gray 16", Png(0, 16, 3, {0x0000, 0x12FF, 0xFFFF}), {0xFF000000, 0xFF121212, 0xFFFFFFFF}},
        {"gray 8 with a transparent value",
         WithTransparent(Png(0, 8, 3, {0, 77, 255}), 77),
         {0xFF000000, 0x004D4D4D, 0xFFFFFFFF}},
        {"gray 2 with a transparent value",
         WithTransparent(Png(0, 2, 2, {1, 2}), 2),
         {0xFF555555, 0x00AAAAAA}},
        {"gray and alpha 8", Png(4, 8, 3, {10, 0, 20, 128, 30, 255}), {0x000A0A0A, 0x80141414, 0xFF1E1E1E}},
        {"gray and alpha 16", Png(4, 16, 1, {0x1234, 0x80FF}), {0x80121212}},
        {"RGB 8", Png(2, 8, 2, {1, 2, 3, 250, 128, 0}), {0xFF010203, 0xFFFA8000}},
        {"RGB 16", Png(2, 16, 1, {0x0102, 0x0304, 0x0506}), {0xFF010305}},
        {"RGB 8 with a transparent colour",
         WithTransparent(Png(2, 8, 2, {1, 2, 3, 4, 5, 6}), 1, 2, 3),
         {0x00010203, 0xFF040506}},
        {"RGBA 8", Png(6, 8, 2, {1, 2, 3, 4, 255, 254, 253, 252}), {0x04010203, 0xFCFFFEFD}},
        {"RGBA 16", Png(6, 16, 1, {0xAA01, 0xBB02, 0xCC03, 0xDD04}), {0xDDAABBCC}},
        {"palette 1",
         WithPalette(Png(3, 1, 3, {0, 1, 1}), {255, 0, 0, 0, 0, 255}),
         {0xFFFF0000, 0xFF0000FF, 0xFF0000FF}},
        {"palette 2",
         WithPalette(Png(3, 2, 4, {3, 2, 1, 0}), rgb4),
         {0xFFC86432, 0xFF102030, 0xFF0000FF, 0xFFFF0000}},
        {"palette 4", WithPalette(Png(3, 4, 2, {2, 3}), rgb4), {0xFF102030, 0xFFC86432}},
        {"palette 8", WithPalette(Png(3, 8, 2, {3, 0}), rgb4), {0xFFC86432, 0xFFFF0000}},
        // Entries past the end of the transparency list are opaque.
        {"palette 8 with transparency",
         WithPalette(Png(3, 8, 4, {0, 1, 2, 3}), rgb4, {0, 128}),
         {0x00FF0000, 0x800000FF, 0xFF102030, 0xFFC86432}},
        {"palette 4 with transparency",
         WithPalette(Png(3, 4, 2, {1, 3}), rgb4, {255, 7}),
         {0x070000FF, 0xFFC86432}},
    };
    for (const PngCase& c : cases) {
        const std::vector<uint8_t> file = EncodeTestPng(c.png);
        // An empty result means the encoder could not build the case, which is reported apart from
        // a decoding failure.
        ASSERT_FALSE(file.empty()) << c.name;
        CHfcBmp bmp;
        ASSERT_TRUE(bmp.LoadPNGFromMemory(file.data(), file.size())) << c.name;
        EXPECT_EQ(bmp.GetWidth(), c.png.iWidth) << c.name;
        EXPECT_EQ(bmp.GetHeight(), 1) << c.name;
        EXPECT_EQ(TestBmpPixels(bmp), c.expected) << c.name;
        // Whatever locks the loader takes while writing rows must be released before it returns.
        EXPECT_EQ(bmp.GetLockCount(), 0) << c.name;
        EXPECT_FALSE(bmp.IsPreMultiplied()) << c.name;
    }
}

TEST(HfcBmpTest, InterlacedPicturesDecodeEveryPass) {
    // 9 x 9 covers all seven passes; every pixel differs.
    std::vector<uint32_t> pixels;
    // With i at most 80, the largest channel value is 240, so nothing carries into the next
    // channel; the last pixel is 0xF050A0F0. A pixel put in the wrong place by any pass therefore
    // shows.
    for (int i = 0; i < 81; ++i) pixels.push_back(0x01000000u * uint32_t(i * 3) | uint32_t(i * 0x010203));
    tagTestPng png;
    png.iWidth = png.iHeight = 9;
    png.iColorType = 6;
    png.bInterlaced = true;
    for (uint32_t p : pixels)
        for (int shift : {16, 8, 0, 24}) png.aSamples.push_back(uint16_t((p >> shift) & 0xFF));
    std::vector<uint8_t> file = EncodeTestPng(png);
    CHfcBmp bmp;
    ASSERT_TRUE(bmp.LoadPNGFromMemory(file.data(), file.size()));
    EXPECT_EQ(TestBmpPixels(bmp), pixels);

    // At one bit a pixel, each pass packs up to eight pixels into a byte that must be spread out
    // again. The chequered pattern makes neighbours differ, so a shift by one column or row is
    // caught.
    tagTestPng gray = Png(0, 1, 9, {});
    gray.iHeight = 9;
    gray.bInterlaced = true;
    for (int i = 0; i < 81; ++i) gray.aSamples.push_back(uint16_t((i / 9 + i % 9) & 1));
    file = EncodeTestPng(gray);
    ASSERT_TRUE(bmp.LoadPNGFromMemory(file.data(), file.size()));
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) EXPECT_EQ(bmp.GetPixel(x, y), (x + y) & 1 ? 0xFFFFFFFFu : 0xFF000000u);
}

TEST(HfcBmpTest, DamagedDataFailsAndLeavesTheBitmapEmpty) {
    const std::vector<uint8_t> good = EncodeTestPngArgb(3, 2, {1, 2, 3, 4, 5, 6});
    CHfcBmp bmp;
    ASSERT_TRUE(bmp.LoadPNGFromMemory(good.data(), good.size()));

    // Every cut of a whole file, down to nothing.
    for (size_t size = 0; size < good.size(); ++size) {
        // Each cut gets a buffer of exactly its own length, so the decoder has no spare bytes of
        // the good file to read on into.
        std::vector<uint8_t> cut(good.begin(), good.begin() + long(size));
        // Starting from a white pixel shows that the failed load itself emptied the bitmap, rather
        // than the round before.
        MakeTestBmp(bmp, 1, 1, {0xFFFFFFFF});
        EXPECT_FALSE(bmp.LoadPNGFromMemory(cut.data(), cut.size())) << size << " bytes";
        ExpectEmpty(bmp);
    }
    EXPECT_FALSE(bmp.LoadPNGFromMemory(nullptr, 100));

    std::vector<uint8_t> badCrc = good;
    // Offset 30 lies within the header's checksum, at 29 to 32, so the size fields stay valid and
    // the checksum alone disagrees.
    badCrc[30] ^= 0xFF;
    EXPECT_FALSE(bmp.LoadPNGFromMemory(badCrc.data(), badCrc.size()));
    std::vector<uint8_t> badData = good;
    badData[good.size() - 20] ^= 0x55;  // inside the compressed rows
    EXPECT_FALSE(bmp.LoadPNGFromMemory(badData.data(), badData.size()));
    ExpectEmpty(bmp);
    const std::vector<uint8_t> text(200, 'x');
    EXPECT_FALSE(bmp.LoadPNGFromMemory(text.data(), text.size()));
}

TEST(HfcBmpTest, OversizedPicturesAreRefusedBeforeTheyAreAllocated) {
    const std::vector<uint8_t> good = EncodeTestPngArgb(2, 2, {1, 2, 3, 4});
    // Sides just over 8192 come first. Then 8192 x 2049 has 16785408 pixels, 8192 more than the
    // 4096 x 4096 treated as allowed below, so area counts as well as side length. A zero width
    // follows, and last a product too large for 32 bits.
    struct {
        uint32_t w, h;
    } sizes[] = {{8193, 1}, {1, 8193}, {8192, 8192}, {8192, 2049}, {0, 5}, {0x7FFFFFFF, 0x7FFFFFFF}};
    for (auto s : sizes) {
        const std::vector<uint8_t> claimed = WithClaimedSize(good, s.w, s.h);
        CHfcBmp bmp;
        EXPECT_FALSE(bmp.LoadPNGFromMemory(claimed.data(), claimed.size())) << s.w << " x " << s.h;
        ExpectEmpty(bmp);
    }
    // A header that claims an allowed size whose rows are missing still fails cleanly.
    const std::vector<uint8_t> claimed = WithClaimedSize(good, 4096, 4096);
    CHfcBmp bmp;
    EXPECT_FALSE(bmp.LoadPNGFromMemory(claimed.data(), claimed.size()));
    ExpectEmpty(bmp);
}

TEST(HfcBmpTest, LoadsFilesAndResourcesByName) {
    CTestTempDir dir;
    const std::vector<uint8_t> file = EncodeTestPngArgb(2, 1, {0xFF112233, 0x80445566});
    const std::string path = dir.PathOf("Picture.png");
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);

    CHfcBmp bmp;
    ASSERT_TRUE(bmp.LoadPNGFromFile(path.c_str(), nullptr, 0));
    EXPECT_EQ(TestBmpPixels(bmp), (std::vector<uint32_t>{0xFF112233, 0x80445566}));
    // The caller's buffer serves when it is large enough, and is not needed when it is not.
    std::vector<unsigned char> buffer(file.size());
    EXPECT_TRUE(bmp.LoadPNGFromFile(path.c_str(), buffer.data(), buffer.size()));
    EXPECT_EQ(buffer, file);
    EXPECT_TRUE(bmp.LoadPNGFromFile(path.c_str(), buffer.data(), 4));
    EXPECT_FALSE(bmp.LoadPNGFromFile(dir.PathOf("missing.png").c_str(), nullptr, 0));
    // On POSIX systems fopen can open a directory for reading, so a successful open is not enough
    // for the load to go on.
    EXPECT_FALSE(bmp.LoadPNGFromFile(dir.Path().c_str(), nullptr, 0));
    ExpectEmpty(bmp);

    // Names are now looked up in the temporary directory, where "Picture" finds Picture.png. The
    // setting is global, so it is reset at the end, before the directory object goes out of scope.
    HfcMacSetBundle(dir.Path().c_str());
    EXPECT_TRUE(bmp.Load("Picture"));
    EXPECT_EQ(bmp.GetWidth(), 2);
    EXPECT_TRUE(bmp.LoadPNG("Picture", nullptr, 0));
    EXPECT_FALSE(bmp.LoadPNG("Missing", nullptr, 0));
    ExpectEmpty(bmp);
    // A name that climbs out of the bundle directory is refused, as are a null name and the
    // numeric identifier. The cast selects the string overload.
    EXPECT_FALSE(bmp.Load("../Picture"));
    EXPECT_FALSE(bmp.Load(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(bmp.Load(128));
    EXPECT_FALSE(bmp.LoadPNG(128));
    HfcMacSetBundle(nullptr);
}

}  // namespace
