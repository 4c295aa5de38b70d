/*
 * Encodes a described picture to PNG bytes in memory through libpng. EncodeTestPngArgb splits
 * packed pixels into samples and passes them to EncodeTestPng, which checks their number before
 * Encode lays out the rows. libpng hands its output piece by piece to Append, and an error inside
 * it ends in an empty result.
 */
#include "tests/support/PngTestUtil.h"

#include <png.h>

#include <csetjmp>

namespace {

// libpng calls this for each piece of output; the io pointer is the vector given to
// png_set_write_fn.
void Append(png_structp png, png_bytep data, size_t size) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

void Flush(png_structp) {}

int Channels(int colorType) {
    switch (colorType) {
        case 2:
            return 3;
        case 4:
            return 2;
        case 6:
            return 4;
        default:
            return 1;
    }
}

// One row in the file's layout: bytes per sample for 8 and 16 bits (big-endian), and one byte per
// sample below 8 bits, which png_set_packing packs.
std::vector<uint8_t> Row(const tagTestPng& png, int y) {
    const int channels = Channels(png.iColorType);
    std::vector<uint8_t> row;
    for (int i = 0; i < png.iWidth * channels; ++i) {
        const uint16_t v = png.aSamples[size_t(y) * png.iWidth * channels + i];
        // High byte first: 0x1234 gives 0x12, 0x34. At 8 bits or fewer only the low byte is kept.
        if (png.iDepth == 16) row.push_back(uint8_t(v >> 8));
        row.push_back(uint8_t(v));
    }
    return row;
}

bool Encode(const tagTestPng& desc, std::vector<uint8_t>* out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<std::vector<uint8_t>> rows;
    for (int y = 0; y < desc.iHeight; ++y) rows.push_back(Row(desc, y));
    std::vector<png_bytep> pointers;
    for (auto& row : rows) pointers.push_back(row.data());
    // libpng reports an error by jumping back here, where setjmp then returns nonzero. It must be
    // set before the calls below that can fail.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, Append, Flush);
    png_set_IHDR(png, info, desc.iWidth, desc.iHeight, desc.iDepth, desc.iColorType,
                 desc.bInterlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    // Only whole triples count: 7 bytes make 2 entries, and the last byte is left out.
    for (size_t i = 0; i + 2 < desc.aPalette.size(); i += 3)
        palette.push_back({desc.aPalette[i], desc.aPalette[i + 1], desc.aPalette[i + 2]});
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
    png_color_16 transparent{};
    if (!desc.aPaletteAlpha.empty()) {
        png_set_tRNS(png, info, desc.aPaletteAlpha.data(), int(desc.aPaletteAlpha.size()), nullptr);
    } else if (desc.bTransparentColor) {
        // The first value serves as both gray and red, since libpng reads the field that suits the
        // colour type.
        transparent.gray = desc.auTransparent[0];
        transparent.red = desc.auTransparent[0];
        transparent.green = desc.auTransparent[1];
        transparent.blue = desc.auTransparent[2];
        png_set_tRNS(png, info, nullptr, 0, &transparent);
    }
    png_write_info(png, info);
    // Rows hold one byte per sample here, so at depth 1 a gray row of 10 pixels goes from 10 bytes
    // to 2.
    if (desc.iDepth < 8) png_set_packing(png);
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::vector<uint8_t> EncodeTestPng(const tagTestPng& png) {
    const size_t samples = size_t(png.iWidth) * size_t(png.iHeight) * size_t(Channels(png.iColorType));
    // Row indexes the samples without a check of its own, so the count must match exactly: a 2 by
    // 3 RGB picture needs 18.
    if (png.iWidth <= 0 || png.iHeight <= 0 || png.aSamples.size() != samples) return {};
    std::vector<uint8_t> out;
    // Drops what Append had already collected before the failure.
    if (!Encode(png, &out)) out.clear();
    return out;
}

std::vector<uint8_t> EncodeTestPngArgb(int width, int height, const std::vector<uint32_t>& pixels) {
    tagTestPng png;
    png.iWidth = width;
    png.iHeight = height;
    png.iColorType = 6;
    // Alpha moves from the top byte to the end: 0x80FF4020 becomes 255, 64, 32, 128.
    for (uint32_t p : pixels) {
        png.aSamples.push_back(uint16_t((p >> 16) & 0xFF));
        png.aSamples.push_back(uint16_t((p >> 8) & 0xFF));
        png.aSamples.push_back(uint16_t(p & 0xFF));
        png.aSamples.push_back(uint16_t(p >> 24));
    }
    return EncodeTestPng(png);
}
