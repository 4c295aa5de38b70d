/*
 * Reads the screen through a pipe from xwd and decodes the dump into one 0xRRGGBB value per pixel,
 * row by row without gaps. Parse makes all its checks before it changes a member, so a refused
 * dump leaves the earlier picture in place. Rgb and SavePng work from the decoded pixels alone.
 */
#include "tests/support/XwdImage.h"

#include <cstdio>
#include <fstream>
#include <memory>

#include "tests/support/PngTestUtil.h"

namespace {

uint32_t Be32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// The number of zero bits below the mask's lowest set bit, 8 for 0xFF00; a zero mask gives 0
// instead of looping for ever.
int ShiftOf(uint32_t mask) {
    int shift = 0;
    while (mask && !(mask & 1)) mask >>= 1, ++shift;
    return shift;
}

}  // namespace

bool XwdImage::CaptureRoot() {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen("xwd -root -silent", "r"), pclose);
    if (!pipe) return false;
    std::vector<unsigned char> file;
    unsigned char buffer[65536];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe.get())) > 0)
        file.insert(file.end(), buffer, buffer + got);
    // A command that wrote nothing ends here as an empty file, which Parse refuses as too short.
    return Parse(file);
}

bool XwdImage::Parse(const std::vector<unsigned char>& file) {
    if (file.size() < 100) return false;
    const unsigned char* h = file.data();
    const uint32_t headerSize = Be32(h), format = Be32(h + 8), width = Be32(h + 16), height = Be32(h + 20);
    const uint32_t byteOrder = Be32(h + 28), bitsPerPixel = Be32(h + 44), bytesPerLine = Be32(h + 48);
    const uint32_t red = Be32(h + 56), green = Be32(h + 60), blue = Be32(h + 64), colours = Be32(h + 76);
    if (format != 2 || (bitsPerPixel != 32 && bitsPerPixel != 24) || width > 16384 || height > 16384)
        return false;
    // The pixels follow the header and the colour table, whose entries take 12 bytes each.
    const size_t start = size_t(headerSize) + size_t(colours) * 12;
    if (start + size_t(bytesPerLine) * height > file.size()) return false;
    m_iWidth = int(width);
    m_iHeight = int(height);
    m_aPixels.assign(size_t(width) * height, 0);
    const int bytes = int(bitsPerPixel / 8);
    for (uint32_t y = 0; y < height; ++y) {
        const unsigned char* row = file.data() + start + size_t(y) * bytesPerLine;
        for (uint32_t x = 0; x < width; ++x) {
            const unsigned char* p = row + size_t(x) * bytes;
            uint32_t v = 0;
            // The header is always read big-endian, but the pixels follow its byte order field:
            // with 0, the bytes 33 22 11 00 give 0x00112233.
            for (int i = 0; i < bytes; ++i)
                v |= uint32_t(p[i]) << (byteOrder == 0 ? 8 * i : 8 * (bytes - 1 - i));
            // Channels are shifted down but not scaled, so this relies on masks 8 bits wide:
            // 0xFF0000 takes 0x11 from 0x112233.
            const uint32_t r = (v & red) >> ShiftOf(red), g = (v & green) >> ShiftOf(green),
                           b = (v & blue) >> ShiftOf(blue);
            m_aPixels[size_t(y) * width + x] = (r << 16) | (g << 8) | b;
        }
    }
    return true;
}

uint32_t XwdImage::Rgb(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_iWidth || y >= m_iHeight) return 0;
    return m_aPixels[size_t(y) * size_t(m_iWidth) + size_t(x)];
}

bool XwdImage::SavePng(const std::string& path, int x, int y, int width, int height) const {
    std::vector<uint32_t> pixels;
    pixels.reserve(size_t(width) * size_t(height));
    // Parts of the rectangle outside the picture come out black, as Rgb answers 0 there; the alpha
    // is set to make each pixel opaque.
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) pixels.push_back(0xFF000000u | Rgb(x + col, y + row));
    const std::vector<uint8_t> png = EncodeTestPngArgb(width, height, pixels);
    if (png.empty()) return false;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    return bool(out);
}
