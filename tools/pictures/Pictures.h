#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/pictures/Painter.h"
#include "tools/pictures/PictureTable.h"

// One frame of a strip: its state (frame / 2) and whether it is the pressed frame.
using FramePainter = std::function<void(cairo_t*, double w, double h, int state, bool pressed)>;
// Paints each frame of a strip, clipped to it, with the frame's origin at its top left.
void PaintFrames(CPicture& picture, const tagPictureEntry& entry, const FramePainter& paint);

// Draws the picture of a table row into picture (entry.iWidth x entry.iFrameHeight * entry.iFrames);
// false for a name it has no drawing for.
bool DrawPicture(const tagPictureEntry& entry, const tagFonts& fonts, CPicture& picture);
// Draws the glyph strip of a font's bitmap; false for a name that is no strip.
bool DrawGlyphStrip(const tagPictureEntry& entry, const tagFonts& fonts, CPicture& picture);
bool IsGlyphStrip(const tagPictureEntry& entry);
// Draws a table row of either kind: its glyph strip or its picture.
bool DrawEntry(const tagPictureEntry& entry, const tagFonts& fonts, CPicture& picture);

struct tagDrawnPicture {
    const tagPictureEntry* pEntry;
    std::vector<uint32_t> aPixels;
};

// One sheet of every picture at 100 % and 200 % under its name; the glyph strips shown as 16 x 8
// cells with a line of text set in the font's widths.
bool WriteContactSheet(const std::string& path, const std::vector<tagDrawnPicture>& pictures,
                       const tagFonts& fonts);
