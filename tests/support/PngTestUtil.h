#pragma once

#include <cstdint>
#include <vector>

// A PNG made in code for the decoding tests: samples in the file's own channel order, one value per
// channel per pixel at the image's bit depth; palette entries as RGB triples.
struct tagTestPng {
    int iWidth = 1;
    int iHeight = 1;
    int iColorType = 0;  // the PNG colour type: 0 gray, 2 RGB, 3 palette, 4 gray + alpha, 6 RGBA
    int iDepth = 8;
    bool bInterlaced = false;
    std::vector<uint16_t> aSamples;
    std::vector<uint8_t> aPalette;
    std::vector<uint8_t> aPaletteAlpha;  // tRNS of a palette image; none when empty
    bool bTransparentColor = false;      // tRNS of a gray or RGB image
    uint16_t auTransparent[3] = {};      // gray, or red, green, blue
};

// The PNG file of the description; empty when the samples do not fill the picture or libpng
// refuses it.
std::vector<uint8_t> EncodeTestPng(const tagTestPng& png);
// An RGBA picture of 0xAARRGGBB pixels, row by row, one for every pixel.
std::vector<uint8_t> EncodeTestPngArgb(int width, int height, const std::vector<uint32_t>& pixels);
