#pragma once

#include <cstdint>

// The interface's three bitmap fonts: each font's name, the bitmap of its glyph strip, the height
// of a glyph cell and of a line of text, and the width of every character code 0 to 127 (the
// columns drawn and the step to the next character are the same). The picture generator draws each
// strip's glyphs into exactly these widths, so the program and its pictures always agree.
struct tagT2840FontRecord {
    const char* pFontName;
    const char* pBitmapName;
    int32_t iCellHeight;
    int32_t iTextHeight;
    int32_t aiWidth[128];
};

constexpr int kT2840FontCount = 3;
extern const tagT2840FontRecord g_amT2840FontRecords[kT2840FontCount];

// The record of a font name, or null.
const tagT2840FontRecord* T2840FindFontRecord(const char* fontName);
