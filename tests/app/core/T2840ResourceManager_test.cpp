#include "app/core/T2840ResourceManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/core/T2840FontManager.h"
#include "app/core/T2840FontRecords.h"
#include "platform/core/HfcResourceFile.h"
#include "platform/ui/HfcBmp.h"
#include "platform/ui/HfcOffscreenContext.h"
#include "tests/support/PngTestUtil.h"
#include "tests/support/TempDir.h"
#include "tools/pictures/PictureTable.h"

namespace {

// The managers as the host makes them, over the resources the build drew.
class T2840ResourceManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(CT2840ResourceManager::CreateInstance(), nullptr);
        ASSERT_NE(CT2840FontManager::CreateInstance(), nullptr);
    }
    void TearDown() override {
        CT2840FontManager::DestroyInstance();
        CT2840ResourceManager::DestroyInstance();
    }
};

TEST_F(T2840ResourceManagerTest, EveryNameLoadsFromTheBuiltResourcesWithItsSize) {
    long count = 0, stride = 0;
    const char* names = GetResourceManager()->GetBmpNames(&count, &stride);
    ASSERT_EQ(count, 62);
    ASSERT_EQ(stride, 64);
    std::set<std::string> seen;
    for (long i = 0; i < count; ++i) {
        const char* name = names + i * stride;
        seen.insert(name);
        const tagPictureEntry* entry = FindPictureEntry(name);
        ASSERT_NE(entry, nullptr) << name << " has no row in the picture table";
        const CHfcBmp* bmp = GetBitmap(name);
        ASSERT_NE(bmp, nullptr) << name;
        EXPECT_EQ(bmp->GetWidth(), entry->iWidth) << name;
        EXPECT_EQ(bmp->GetHeight(), entry->iFrameHeight * entry->iFrames) << name;
    }
    EXPECT_EQ(seen.size(), size_t(kPictureCount));
    // The first request decodes; the next ones answer the same bitmap.
    EXPECT_EQ(GetBitmap("WaveGraphImage"), GetBitmap("WaveGraphImage"));
    EXPECT_EQ(GetBitmap("BG_Nothing"), nullptr);
}

// Each zoom step at each drawn display scale finds its own set: every picture decodes at the
// device size the rule gives its page size, into the bitmap its users already hold, and 100 %
// brings back the pictures as they were.
TEST_F(T2840ResourceManagerTest, EveryPictureOfEveryDrawnScaleLoadsIntoTheSameBitmapAtItsRulesSize) {
    long count = 0, stride = 0;
    const char* names = GetResourceManager()->GetBmpNames(&count, &stride);
    std::vector<CHfcBmp*> held;
    for (long i = 0; i < count; ++i) held.push_back(GetBitmap(names + i * stride));
    const uint32_t corner = GetBitmap("BG_About")->GetPixel(0, 0);
    for (int32_t quarters = 1; quarters <= 16; ++quarters) {
        if (!HfcIsDrawnDeviceScale(quarters)) continue;
        const tagHfcScale scale{quarters};
        GetResourceManager()->SetScale(scale);
        for (long i = 0; i < count; ++i) {
            const char* name = names + i * stride;
            const tagPictureEntry* entry = FindPictureEntry(name);
            ASSERT_NE(entry, nullptr) << name;
            ASSERT_EQ(GetBitmap(name), held[size_t(i)]) << name;
            const int pageHeight = entry->iFrameHeight * entry->iFrames;
            EXPECT_EQ(held[size_t(i)]->GetScale(), scale) << name;
            EXPECT_EQ(held[size_t(i)]->GetWidth(), entry->iWidth) << name << " at " << scale.Percent();
            EXPECT_EQ(held[size_t(i)]->GetHeight(), pageHeight) << name << " at " << scale.Percent();
            EXPECT_EQ(held[size_t(i)]->GetDeviceWidth(), scale.Edge(entry->iWidth))
                << name << " at " << scale.Percent();
            EXPECT_EQ(held[size_t(i)]->GetDeviceHeight(), scale.Edge(pageHeight))
                << name << " at " << scale.Percent();
        }
    }
    GetResourceManager()->SetScale({});
    EXPECT_EQ(GetBitmap("BG_About")->GetWidth(), FindPictureEntry("BG_About")->iWidth);
    EXPECT_EQ(GetBitmap("BG_About")->GetPixel(0, 0), corner);
}

TEST_F(T2840ResourceManagerTest, TheThreeFontsHaveTheirTellingWidthsAndWholeStrips) {
    EXPECT_EQ(GetFontManager()->GetCount(), 3);
    EXPECT_EQ(GetBmpFontInfo("TrebuchetMS12with7Seg"), nullptr);  // the strip's name, not the font's
    const tagHfcBmpFontInfo* p12 = GetBmpFontInfo("TrebuchetMS12P");
    const tagHfcBmpFontInfo* p13 = GetBmpFontInfo("TrebuchetMS13P");
    const tagHfcBmpFontInfo* seg = GetBmpFontInfo("TrebuchetMS12w7");
    ASSERT_TRUE(p12 && p13 && seg);
    EXPECT_EQ(seg->pBmp, GetBitmap("TrebuchetMS12with7Seg"));

    struct Width {
        const tagHfcBmpFontInfo* font;
        int first, last, width;
    } widths[] = {
        {p12, 0, 31, 11},   {p12, ' ', ' ', 4}, {p12, '0', '0', 7}, {p12, '2', '2', 7},  {p12, '4', '9', 7},
        {p12, '1', '1', 5}, {p12, '3', '3', 6}, {p12, 'M', 'M', 9}, {p12, 'W', 'W', 10}, {p12, 'i', 'j', 4},
        {p12, 'l', 'l', 4}, {seg, '0', '9', 8}, {seg, 0, 31, 11},   {seg, 'M', 'M', 9},  {seg, 'W', 'W', 10},
        {seg, 'i', 'j', 4}, {p13, 0, 15, 12},   {p13, 23, 31, 12},  {p13, 16, 16, 8},    {p13, 17, 17, 9},
        {p13, 18, 18, 8},   {p13, 19, 19, 9},   {p13, 20, 20, 7},   {p13, 21, 21, 9},    {p13, 22, 22, 5},
        {p13, '0', '0', 7}, {p13, '2', '3', 7}, {p13, '5', '6', 7}, {p13, '8', '9', 7},  {p13, '1', '1', 5},
        {p13, '4', '4', 8}, {p13, '7', '7', 8},
    };
    for (const Width& w : widths)
        for (int c = w.first; c <= w.last; ++c) {
            EXPECT_EQ(w.font->aiWidth[c], w.width) << "code " << c;
            EXPECT_EQ(w.font->aiAdvance[c], w.width) << "code " << c;
        }
    // The seven-segment font is the 12-pixel one but for its digits.
    for (int c = 0; c < 128; ++c) {
        if (c >= '0' && c <= '9') continue;
        EXPECT_EQ(seg->aiWidth[c], p12->aiWidth[c]) << "code " << c;
    }
    for (const tagHfcBmpFontInfo* font : {p12, p13, seg}) {
        EXPECT_EQ(font->iTextHeight, font->iCellHeight);
        ASSERT_NE(font->pBmp, nullptr);
        EXPECT_EQ(font->pBmp->GetHeight(), 128 * font->iCellHeight);
    }
    EXPECT_EQ(p12->iCellHeight, 12);
    EXPECT_EQ(p13->iCellHeight, 13);
}

// The columns of a bitmap that hold any ink.
std::set<int> InkedColumns(const CHfcBmp& bmp) {
    std::set<int> columns;
    for (int y = 0; y < bmp.GetHeight(); ++y)
        for (int x = 0; x < bmp.GetWidth(); ++x)
            if (bmp.GetPixel(x, y) >> 24 > 40) columns.insert(x);
    return columns;
}

TEST_F(T2840ResourceManagerTest, TextDrawnIntoABitmapLandsGlyphByGlyph) {
    // "M" is 9 wide, "1" 5, "W" 10, "l" 4: each glyph inks only its own columns, and every glyph
    // of a text inks some.
    const tagHfcBmpFontInfo* font = GetBmpFontInfo("TrebuchetMS12P");
    ASSERT_NE(font, nullptr);
    CHfcOffscreenContext dc(40, 12);
    dc.DrawBmpTextProportional(2, 0, "M1Wl", 100, font, 0xFFFFFFFF);
    const std::set<int> columns = InkedColumns(*dc.GetBitmap());
    ASSERT_FALSE(columns.empty());
    EXPECT_GE(*columns.begin(), 2);
    EXPECT_LT(*columns.rbegin(), 2 + 9 + 5 + 10 + 4);
    const int starts[] = {2, 11, 16, 26, 30};
    for (int g = 0; g < 4; ++g) {
        bool inked = false;
        for (int x = starts[g]; x < starts[g + 1]; ++x) inked |= columns.count(x) > 0;
        EXPECT_TRUE(inked) << "glyph " << g;
    }
    // Each glyph alone stays inside its own width.
    for (const char* one : {"M", "1", "W", "l", "g", "@"}) {
        CHfcOffscreenContext single(20, 12);
        single.DrawBmpTextProportional(0, 0, one, 100, font, 0xFFFFFFFF);
        const std::set<int> inked = InkedColumns(*single.GetBitmap());
        ASSERT_FALSE(inked.empty()) << one;
        EXPECT_LT(*inked.rbegin(), font->aiWidth[int(*one)]) << one;
    }
    // The seven-segment digits are drawn in the segment font and not in the other.
    CHfcOffscreenContext a(8, 12), b(8, 12);
    a.DrawBmpTextProportional(0, 0, "8", 8, GetBmpFontInfo("TrebuchetMS12w7"), 0xFFFFFFFF);
    b.DrawBmpTextProportional(0, 0, "8", 8, font, 0xFFFFFFFF);
    EXPECT_EQ(InkedColumns(*a.GetBitmap()).size(), 7u);
    EXPECT_NE(InkedColumns(*a.GetBitmap()), InkedColumns(*b.GetBitmap()));
}

// The pixels a text inks when drawn at the top left of a bitmap of its cell height.
std::set<std::pair<int, int>> InkedPixels(const tagHfcBmpFontInfo* font, const char* text) {
    CHfcOffscreenContext dc(HfcGetBmpTextWidth(font, text), font->iCellHeight);
    dc.DrawBmpTextProportional(0, 0, text, 100, font, 0xFFFFFFFF);
    std::set<std::pair<int, int>> pixels;
    const CHfcBmp& bmp = *dc.GetBitmap();
    for (int y = 0; y < bmp.GetHeight(); ++y)
        for (int x = 0; x < bmp.GetWidth(); ++x)
            if (bmp.GetPixel(x, y) >> 24 > 40) pixels.insert({x, y});
    return pixels;
}

// The tempo field's "1" is lit as a seven-segment display lights it: the two right-hand segments
// and nothing else, exactly where the "8" has them, so that it reads as a one beside the others.
TEST_F(T2840ResourceManagerTest, TheSevenSegmentOneIsTheEightsTwoRightHandSegments) {
    const tagHfcBmpFontInfo* seg = GetBmpFontInfo("TrebuchetMS12w7");
    ASSERT_NE(seg, nullptr);
    ASSERT_NE(seg->pBmp, nullptr);
    const std::set<std::pair<int, int>> one = InkedPixels(seg, "1"), eight = InkedPixels(seg, "8");
    // The 8's right-hand segments: the right one of the two runs of ink in the rows that cross
    // only its upright segments.
    std::set<int> right;
    for (int y = 0; y < seg->iCellHeight; ++y) {
        std::vector<int> row;
        for (int x = 0; x < seg->aiWidth[int('8')]; ++x)
            if (eight.count({x, y})) row.push_back(x);
        if (row.empty() || row.back() - row.front() + 1 == int(row.size())) continue;
        for (size_t i = row.size(); i-- > 0 && (i + 1 == row.size() || row[i] + 1 == row[i + 1]);)
            right.insert(row[i]);
    }
    ASSERT_FALSE(right.empty());
    std::set<std::pair<int, int>> segments;
    for (const auto& p : eight)
        if (right.count(p.first)) segments.insert(p);
    EXPECT_EQ(one, segments);
    // Both segments: the upper and the lower, as tall as the 8's.
    int top = seg->iCellHeight, bottom = -1;
    for (const auto& p : segments) top = std::min(top, p.second), bottom = std::max(bottom, p.second);
    EXPECT_GE(bottom - top + 1, 8);
}

// The capitals that stand on a stem at their left edge show it whole: the first column with ink
// is strong down the glyph's height, not a faint fringe of a stem the cell's edge cut off.
TEST_F(T2840ResourceManagerTest, EveryCapitalsLeftStemIsDrawnWhole) {
    for (const char* name : {"TrebuchetMS12P", "TrebuchetMS13P", "TrebuchetMS12w7"}) {
        const tagHfcBmpFontInfo* font = GetBmpFontInfo(name);
        ASSERT_NE(font, nullptr) << name;
        ASSERT_NE(font->pBmp, nullptr) << name;
        for (const char* c = "BDEFHKLMNPR"; *c; ++c) {
            const int top = int(*c) * font->iCellHeight;
            int first = -1, strong = 0;
            for (int x = 0; x < font->aiWidth[int(*c)] && first < 0; ++x)
                for (int y = top; y < top + font->iCellHeight; ++y)
                    if (font->pBmp->GetPixel(x, y) >> 24 > 40) first = x;
            ASSERT_GE(first, 0) << name << " " << *c;
            for (int y = top; y < top + font->iCellHeight; ++y)
                if (font->pBmp->GetPixel(first, y) >> 24 >= 160) ++strong;
            EXPECT_GE(strong, 7) << name << " " << *c << ": column " << first;
        }
    }
}

// A strip too short for 128 cells, or none at all, leaves its font without glyphs: its text still
// measures, and draws nothing.
TEST(T2840FontManagerTest, AStripShorterThan128CellsIsNotUsed) {
    CTestTempDir dir;
    const std::vector<uint8_t> shortStrip =
        EncodeTestPngArgb(11, 12 * 127, std::vector<uint32_t>(11 * 12 * 127, 0xFFFFFFFF));
    FILE* f = std::fopen(dir.PathOf("TrebuchetMS12P.png").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(shortStrip.data(), 1, shortStrip.size(), f);
    std::fclose(f);
    HfcMacSetBundle(dir.Path().c_str());
    ASSERT_NE(CT2840ResourceManager::CreateInstance(), nullptr);
    ASSERT_NE(CT2840FontManager::CreateInstance(), nullptr);
    EXPECT_EQ(GetFontManager()->GetCount(), 3);
    for (const char* name : {"TrebuchetMS12P", "TrebuchetMS13P", "TrebuchetMS12w7"}) {
        const tagHfcBmpFontInfo* font = GetBmpFontInfo(name);
        ASSERT_NE(font, nullptr) << name;
        EXPECT_EQ(font->pBmp, nullptr) << name;
        EXPECT_GT(HfcGetBmpTextWidth(font, "Gate"), 0) << name;
        CHfcOffscreenContext dc(40, 13);
        dc.DrawBmpTextProportional(0, 0, "Gate", 40, font, 0xFFFFFFFF);
        EXPECT_TRUE(InkedColumns(*dc.GetBitmap()).empty()) << name;
    }
    EXPECT_EQ(GetBitmap("TrebuchetMS12P")->GetHeight(), 12 * 127);
    CT2840FontManager::DestroyInstance();
    CT2840ResourceManager::DestroyInstance();
    HfcMacSetBundle(nullptr);
}

TEST(T2840FontRecordsTest, EveryGlyphStripOfTheTableIsAsWideAsItsWidestCharacter) {
    for (const tagT2840FontRecord& record : g_amT2840FontRecords) {
        const tagPictureEntry* entry = FindPictureEntry(record.pBitmapName);
        ASSERT_NE(entry, nullptr) << record.pBitmapName;
        int widest = 0;
        for (int w : record.aiWidth) widest = std::max(widest, w);
        EXPECT_EQ(entry->iWidth, widest) << record.pBitmapName;
        EXPECT_EQ(entry->iFrameHeight, record.iCellHeight) << record.pBitmapName;
        EXPECT_EQ(entry->iFrames, 128) << record.pBitmapName;
        EXPECT_EQ(T2840FindFontRecord(record.pFontName), &record);
    }
    EXPECT_EQ(T2840FindFontRecord("TrebuchetMS12with7Seg"), nullptr);
}

}  // namespace
