#include "app/core/T2840FontRecords.h"

#include <cstring>

namespace {

// Codes 0 to 31 are drawn as an empty box; the 13-pixel font keeps seven symbols at 16 to 22.
constexpr tagT2840FontRecord k12Pixel = {
    "TrebuchetMS12P",
    "TrebuchetMS12P",
    12,
    12,
    {
        11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11,  // 0 to 15
        11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11,  // 16 to 31
        4,  4,  5,  9,  7,  10, 9,  3,  4,  4,  6,  9,  3,  4,  3,  4,   // 32 to 47
        7,  5,  7,  6,  7,  7,  7,  7,  7,  7,  4,  4,  9,  9,  9,  6,   // 48 to 63
        11, 8,  8,  8,  8,  7,  6,  9,  8,  3,  3,  7,  6,  9,  8,  9,   // 64 to 79
        7,  9,  8,  7,  7,  8,  8,  10, 8,  7,  8,  4,  4,  4,  9,  6,   // 80 to 95
        6,  7,  7,  6,  7,  7,  4,  7,  7,  4,  4,  6,  4,  11, 7,  7,   // 96 to 111
        7,  7,  5,  6,  4,  7,  7,  9,  7,  7,  6,  7,  4,  7,  9,  11,  // 112 to 127
    }};
constexpr tagT2840FontRecord k13Pixel = {
    "TrebuchetMS13P",
    "TrebuchetMS13P",
    13,
    13,
    {
        12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12,  // 0 to 15
        8,  9,  8,  9,  7,  9,  5,  12, 12, 12, 12, 12, 12, 12, 12, 12,  // 16 to 31
        4,  5,  6,  10, 8,  11, 9,  3,  5,  5,  6,  10, 4,  4,  4,  4,   // 32 to 47
        7,  5,  7,  7,  8,  7,  7,  8,  7,  7,  4,  4,  10, 10, 10, 6,   // 48 to 63
        12, 8,  8,  8,  9,  8,  7,  9,  9,  4,  4,  8,  7,  10, 9,  9,   // 64 to 79
        7,  9,  8,  8,  7,  9,  8,  12, 8,  7,  8,  5,  4,  5,  10, 6,   // 80 to 95
        6,  7,  8,  7,  8,  7,  4,  8,  8,  3,  3,  7,  3,  12, 8,  7,   // 96 to 111
        8,  8,  5,  6,  5,  8,  7,  10, 7,  7,  6,  8,  4,  8,  10, 12,  // 112 to 127
    }};

// The seven-segment font is the 12-pixel font with its ten digits drawn as segments, 8 wide.
constexpr tagT2840FontRecord SevenSegment(tagT2840FontRecord record) {
    record.pFontName = "TrebuchetMS12w7";
    record.pBitmapName = "TrebuchetMS12with7Seg";
    for (int c = '0'; c <= '9'; ++c) record.aiWidth[c] = 8;
    return record;
}

}  // namespace

constinit const tagT2840FontRecord g_amT2840FontRecords[kT2840FontCount] = {k12Pixel, k13Pixel,
                                                                            SevenSegment(k12Pixel)};

const tagT2840FontRecord* T2840FindFontRecord(const char* fontName) {
    if (!fontName) return nullptr;
    for (const tagT2840FontRecord& record : g_amT2840FontRecords)
        if (!std::strcmp(record.pFontName, fontName)) return &record;
    return nullptr;
}
