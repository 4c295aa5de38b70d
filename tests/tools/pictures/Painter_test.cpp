// The generator's PNG files: what is written reads back as the same pixels, and the rows are
// stored as they are, so that the program decodes them without undoing a filter row by row; every
// picture of the interface, compressed or, narrow, stored, reads back as it was drawn.
#include "tools/pictures/Painter.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/core/T2840FontRecords.h"
#include "tools/pictures/PictureTable.h"
#include "tools/pictures/Pictures.h"

namespace {

// A picture the library's filters would like: gradients, a translucent band and a hard edge.
std::vector<uint32_t> Gradients(int width, int height) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t alpha = y < height / 3 ? 0x80u : 0xFFu;
            const uint32_t edge = x < width / 2 ? 0x20u : 0xE0u;
            pixels.push_back(alpha << 24 | uint32_t(x * 255 / width) << 16 | uint32_t(y * 255 / height) << 8 |
                             edge);
        }
    return pixels;
}

std::vector<unsigned char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t BigEndian(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The filter byte that starts each row of the image data.
std::vector<int> RowFilters(const std::vector<unsigned char>& file, int width, int height) {
    std::vector<unsigned char> compressed;
    for (size_t at = 8; at + 12 <= file.size();) {
        const uint32_t length = BigEndian(&file[at]);
        if (std::string(file.begin() + long(at) + 4, file.begin() + long(at) + 8) == "IDAT")
            compressed.insert(compressed.end(), file.begin() + long(at) + 8,
                              file.begin() + long(at + 8 + length));
        at += 12 + length;
    }
    const size_t stride = size_t(width) * 4 + 1;
    std::vector<unsigned char> rows(stride * size_t(height));
    uLongf size = uLongf(rows.size());
    if (uncompress(rows.data(), &size, compressed.data(), uLong(compressed.size())) != Z_OK ||
        size != rows.size())
        return {};
    std::vector<int> filters;
    for (int y = 0; y < height; ++y) filters.push_back(rows[size_t(y) * stride]);
    return filters;
}

// The pixels of a PNG file as straight-alpha 0xAARRGGBB.
std::vector<uint32_t> Decode(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint32_t> pixels(size_t(image.width) * image.height);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    return pixels;
}

TEST(WritePng, ThePixelsReadBackAsTheyWereWithEveryRowStoredUnfiltered) {
    const int width = 97, height = 41;
    const std::vector<uint32_t> pixels = Gradients(width, height);
    const std::string path = testing::TempDir() + "painter-" + std::to_string(getpid()) + ".png";
    ASSERT_TRUE(WritePng(path, width, height, pixels));
    EXPECT_EQ(Decode(path), pixels);
    EXPECT_EQ(RowFilters(ReadFile(path), width, height), std::vector<int>(height, PNG_FILTER_VALUE_NONE));
    std::remove(path.c_str());
}

TEST(WritePng, EveryPictureOfTheInterfaceReadsBackAsItWasDrawn) {
    tagFonts fonts;
    ASSERT_TRUE(fonts.Open(ZQ7_DEJAVU_DIR));
    const std::string path = testing::TempDir() + "painter-all-" + std::to_string(getpid()) + ".png";
    for (int i = 0; i < kPictureCount; ++i) {
        const tagPictureEntry& entry = g_amPictures[i];
        const int height = entry.iFrameHeight * entry.iFrames;
        CPicture picture(entry.iWidth, height);
        ASSERT_TRUE(DrawEntry(entry, fonts, picture)) << entry.pName;
        const std::vector<uint32_t> drawn = picture.Pixels();
        ASSERT_TRUE(WritePng(path, entry.iWidth, height, drawn)) << entry.pName;
        EXPECT_TRUE(Decode(path) == drawn) << entry.pName;
    }
    std::remove(path.c_str());
}

// Each zoom step's pictures are drawn at the device size the rule gives their page size, and every
// cell of a strip (a frame, a glyph) keeps to the device pixels the rule gives it: nothing drawn
// near a cell's edge spills into its neighbour, which a blit of the neighbour would show.
TEST(PictureScales, EveryPictureIsDrawnAtItsPageSizeByTheRuleAndEachGlyphStaysInItsCell) {
    tagFonts fonts;
    ASSERT_TRUE(fonts.Open(ZQ7_DEJAVU_DIR));
    for (int32_t quarters = 1; quarters <= 16; ++quarters) {
        if (!HfcIsDrawnDeviceScale(quarters) || quarters == tagHfcScale::kUnit) continue;
        const tagHfcScale scale{quarters};
        for (int i = 0; i < kPictureCount; ++i) {
            const tagPictureEntry& entry = g_amPictures[i];
            const int height = entry.iFrameHeight * entry.iFrames;
            CPicture picture(entry.iWidth, height, scale);
            ASSERT_TRUE(DrawEntry(entry, fonts, picture)) << entry.pName;
            const std::vector<uint32_t> pixels = picture.Pixels();
            ASSERT_EQ(pixels.size(), size_t(scale.Edge(entry.iWidth)) * size_t(scale.Edge(height)))
                << entry.pName;
            const tagT2840FontRecord* record = nullptr;
            for (const tagT2840FontRecord& font : g_amT2840FontRecords)
                if (!std::strcmp(font.pBitmapName, entry.pName)) record = &font;
            if (!record) continue;
            const int width = scale.Edge(entry.iWidth);
            int stray = 0;
            for (int c = 0; c < 128; ++c)
                for (int y = scale.Edge(c * entry.iFrameHeight); y < scale.Edge((c + 1) * entry.iFrameHeight);
                     ++y)
                    for (int x = scale.Edge(record->aiWidth[c]); x < width; ++x)
                        if (pixels[size_t(y) * width + x] >> 24) ++stray;
            EXPECT_EQ(stray, 0) << entry.pName << " at " << scale.Percent() << " %";
            // The control codes all show the same box: wherever the strip puts a cell of its
            // height, the box is the same pixels from the cell's first row.
            const auto cell = [&](int c) {
                std::vector<uint32_t> rows;
                const int top = scale.Edge(c * entry.iFrameHeight);
                for (int y = top; y < scale.Edge((c + 1) * entry.iFrameHeight); ++y)
                    rows.insert(rows.end(), pixels.begin() + long(y) * width,
                                pixels.begin() + long(y + 1) * width);
                return rows;
            };
            for (int c = 2; c < 32; ++c) {
                if (record->aiWidth[c] == record->aiWidth[1] &&
                    scale.Span(c * entry.iFrameHeight, entry.iFrameHeight) ==
                        scale.Span(entry.iFrameHeight, entry.iFrameHeight)) {
                    EXPECT_TRUE(cell(c) == cell(1))
                        << entry.pName << " at " << scale.Percent() << " %, cell " << c;
                }
            }
        }
    }
}

// A band drawn as a pixel rectangle is sharp at every scale: each device pixel is wholly inside it
// or wholly outside, its edges where the program's rule puts the page's edges.
TEST(PictureScales, APixelRectangleCoversWholeDevicePixelsOnTheRulesEdges) {
    for (int32_t quarters : {3, 5, 6, 7, 10, 14}) {
        const tagHfcScale scale{quarters};
        CPicture picture(12, 9, scale);
        cairo_save(picture.Cr());
        picture.EnterCell(3, 12, 6);
        PixelRect(picture.Cr(), 1, 2, 7, 1);  // rows 5 of the picture, columns 1 to 7
        SetColor(picture.Cr(), Hex(0xFFFFFF));
        cairo_fill(picture.Cr());
        cairo_restore(picture.Cr());
        const std::vector<uint32_t> pixels = picture.Pixels();
        int wrong = 0;
        for (int y = 0; y < picture.DeviceHeight(); ++y)
            for (int x = 0; x < picture.DeviceWidth(); ++x) {
                const bool inside = x >= scale.Edge(1) && x < scale.Edge(8) &&
                                    y >= scale.Edge(3) + scale.Edge(2) && y < scale.Edge(3) + scale.Edge(3);
                if (pixels[size_t(y) * picture.DeviceWidth() + x] != (inside ? 0xFFFFFFFFu : 0u)) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << scale.Percent() << " %";
    }
}

}  // namespace
