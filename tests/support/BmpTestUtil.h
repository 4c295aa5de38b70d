#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/ui/HfcBmp.h"

// Makes bmp a w x h bitmap holding pixels, row by row (all one value when a single pixel is given).
inline void MakeTestBmp(CHfcBmp& bmp, int w, int h, const std::vector<uint32_t>& pixels) {
    ASSERT_TRUE(bmp.Create(w, h));
    bmp.LockPixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bmp.GetRow(y)[x] = pixels.size() == 1 ? pixels[0] : pixels.at(size_t(y) * w + x);
    bmp.UnlockPixels();
}

// Makes bmp the page area w x h drawn at scale, each device pixel (x, y) pixel(x, y).
template <class Pixel>
void MakeScaledTestBmp(CHfcBmp& bmp, int w, int h, const tagHfcScale& scale, Pixel pixel) {
    ASSERT_TRUE(bmp.CreateScaled(w, h, scale));
    bmp.LockPixels();
    for (int y = 0; y < bmp.GetDeviceHeight(); ++y)
        for (int x = 0; x < bmp.GetDeviceWidth(); ++x) bmp.GetRow(y)[x] = pixel(x, y);
    bmp.UnlockPixels();
}

// Every pixel of bmp's store, row by row.
inline std::vector<uint32_t> TestBmpPixels(const CHfcBmp& bmp) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < bmp.GetDeviceHeight(); ++y)
        for (int x = 0; x < bmp.GetDeviceWidth(); ++x) pixels.push_back(bmp.GetPixel(x, y));
    return pixels;
}
