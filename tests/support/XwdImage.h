#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A picture of the X screen as the xwd command writes it (ZPixmap, 24 or 32 bits a pixel): the
// window tests read back what the window system shows with it.
class XwdImage {
public:
    // Runs `xwd -root -silent` and reads its output; false when the command or the file fails.
    bool CaptureRoot();
    bool Parse(const std::vector<unsigned char>& file);

    int Width() const { return m_iWidth; }
    int Height() const { return m_iHeight; }
    // The pixel at (x, y) as 0xRRGGBB; 0 outside.
    uint32_t Rgb(int x, int y) const;
    // A rectangle of the picture as a PNG file, written to path; false when it can't be written.
    bool SavePng(const std::string& path, int x, int y, int width, int height) const;

private:
    int m_iWidth = 0;
    int m_iHeight = 0;
    std::vector<uint32_t> m_aPixels;
};
