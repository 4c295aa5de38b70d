// The glyph strips of the three bitmap fonts: white glyphs with their coverage in alpha, each
// fitted into the width its font record gives, on one baseline in every cell.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/core/T2840FontRecords.h"
#include "tools/pictures/Pictures.h"

namespace {

struct StripStyle {
    const char* pBitmap;
    double dSize;      // pixels per em of the face
    double dBaseline;  // rows above the baseline
    bool bSegments;    // digits drawn as seven segments
};

const StripStyle kStyles[] = {
    {"TrebuchetMS12P", 11.0, 9.0, false},
    {"TrebuchetMS13P", 12.0, 10.0, false},
    {"TrebuchetMS12with7Seg", 11.0, 9.0, true},
};

const tagT2840FontRecord* RecordOf(const char* bitmap) {
    for (const tagT2840FontRecord& r : g_amT2840FontRecords)
        if (!std::strcmp(r.pBitmapName, bitmap)) return &r;
    return nullptr;
}

const StripStyle* StyleOf(const char* bitmap) {
    for (const StripStyle& s : kStyles)
        if (!std::strcmp(s.pBitmap, bitmap)) return &s;
    return nullptr;
}

const tagColor kInk = Hex(0xFFFFFF);

// The box that stands for a character the font does not draw.
void MissingBox(cairo_t* cr, double width, double baseline) {
    cairo_rectangle(cr, 1.5, baseline - 7.5, width - 4, 7);
    SetColor(cr, Hex(0xFFFFFF, 0.55));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// A glyph of the face placed in [0, width): centred on its advance, moved inside the width, and
// narrowed when its ink is wider; the last column stays free as the space to the next glyph.
// The hinted extents are whole pixels give or take a rounding error, which must not count as a
// pixel: floored, a box a hair past the room would move the glyph a whole column too far and
// clip its stem.
void FittedGlyph(cairo_t* cr, const char* utf8, double width, double baseline) {
    constexpr double kSlack = 0.01;
    cairo_text_extents_t e;
    cairo_text_extents(cr, utf8, &e);
    const double room = width >= 3 ? width - 1 : width;
    SetColor(cr, kInk);
    if (e.width <= room + kSlack) {
        double x = std::round((width - e.x_advance) / 2);
        if (x + e.x_bearing < -kSlack) x = std::ceil(-e.x_bearing - kSlack);
        if (x + e.x_bearing + e.width > room + kSlack) x = std::floor(room - e.x_bearing - e.width + kSlack);
        cairo_move_to(cr, x, baseline);
        cairo_show_text(cr, utf8);
    } else {
        cairo_save(cr);
        cairo_scale(cr, room / e.width, 1.0);
        cairo_move_to(cr, -e.x_bearing, baseline);
        cairo_show_text(cr, utf8);
        cairo_restore(cr);
    }
    cairo_new_path(cr);
}

// Seven-segment digits: segments a to g in the usual order (top, upper right, lower right,
// bottom, lower left, upper left, middle).
void SegmentDigit(cairo_t* cr, int digit, double baseline) {
    static const char* const kSegments[10] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                              "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};
    // On whole pixels, two pixels thick, 7 x 10 with the corners left open.
    const double x0 = 0, w = 7, t = 2, y0 = baseline + 1 - 10;
    for (const char* s = kSegments[digit]; *s; ++s) {
        switch (*s) {
            case 'a':
                cairo_rectangle(cr, x0 + t, y0, w - 2 * t, t);
                break;
            case 'g':
                cairo_rectangle(cr, x0 + t, y0 + 4, w - 2 * t, t);
                break;
            case 'd':
                cairo_rectangle(cr, x0 + t, y0 + 8, w - 2 * t, t);
                break;
            case 'f':
                cairo_rectangle(cr, x0, y0 + 1, t, 4);
                break;
            case 'b':
                cairo_rectangle(cr, x0 + w - t, y0 + 1, t, 4);
                break;
            case 'e':
                cairo_rectangle(cr, x0, y0 + 5, t, 4);
                break;
            case 'c':
                cairo_rectangle(cr, x0 + w - t, y0 + 5, t, 4);
                break;
        }
    }
    SetColor(cr, kInk);
    cairo_fill(cr);
}

// The seven symbols of the 13-pixel font at codes 16 to 22: arrows left, right, up and down, a
// bullet, a note and a bar.
void Symbol(cairo_t* cr, const tagFonts& fonts, int code, double width, double baseline, double size) {
    const double top = baseline - 8, cy = baseline - 4;
    SetColor(cr, kInk);
    switch (code) {
        case 16:
            cairo_move_to(cr, 1, cy);
            cairo_line_to(cr, width - 2, top);
            cairo_line_to(cr, width - 2, baseline);
            break;
        case 17:
            cairo_move_to(cr, width - 2, cy);
            cairo_line_to(cr, 1, top);
            cairo_line_to(cr, 1, baseline);
            break;
        case 18:
            cairo_move_to(cr, (width - 1) / 2, top + 1);
            cairo_line_to(cr, width - 1, baseline - 1);
            cairo_line_to(cr, 0, baseline - 1);
            break;
        case 19:
            cairo_move_to(cr, (width - 1) / 2, baseline - 1);
            cairo_line_to(cr, width - 1, top + 1);
            cairo_line_to(cr, 0, top + 1);
            break;
        case 20:
            cairo_arc(cr, (width - 1) / 2, cy, 2.2, 0, 2 * M_PI);
            break;
        case 21:
            fonts.mRegular.Use(cr, size);
            FittedGlyph(cr, "\u266A", width, baseline);
            return;
        default:
            cairo_rectangle(cr, (width - 1) / 2 - 0.75, top - 1, 1.5, 10);
            break;
    }
    cairo_close_path(cr);
    cairo_fill(cr);
}

}  // namespace

bool IsGlyphStrip(const tagPictureEntry& entry) {
    return StyleOf(entry.pName) != nullptr;
}

bool DrawEntry(const tagPictureEntry& entry, const tagFonts& fonts, CPicture& picture) {
    return IsGlyphStrip(entry) ? DrawGlyphStrip(entry, fonts, picture) : DrawPicture(entry, fonts, picture);
}

bool DrawGlyphStrip(const tagPictureEntry& entry, const tagFonts& fonts, CPicture& picture) {
    const StripStyle* style = StyleOf(entry.pName);
    const tagT2840FontRecord* record = RecordOf(entry.pName);
    if (!style || !record || entry.iFrames != 128 || entry.iFrameHeight != record->iCellHeight) return false;
    // The strip is as wide as the font's widest character.
    if (entry.iWidth != *std::max_element(record->aiWidth, record->aiWidth + 128)) return false;
    const bool symbols = record->iCellHeight == 13;
    cairo_t* cr = picture.Cr();
    for (int c = 0; c < 128; ++c) {
        const double width = record->aiWidth[c];
        cairo_save(cr);
        picture.EnterCell(c * entry.iFrameHeight, record->aiWidth[c], entry.iFrameHeight);
        fonts.mRegular.Use(cr, style->dSize);
        if (symbols && c >= 16 && c <= 22) {
            Symbol(cr, fonts, c, width, style->dBaseline, style->dSize);
        } else if (c < 32 || c == 127) {
            MissingBox(cr, width, style->dBaseline);
        } else if (style->bSegments && c >= '0' && c <= '9') {
            SegmentDigit(cr, c - '0', style->dBaseline);
        } else if (style->bSegments && c == '.') {
            cairo_rectangle(cr, 0, style->dBaseline - 1, 2, 2);
            SetColor(cr, kInk);
            cairo_fill(cr);
        } else if (c != ' ') {
            const char text[2] = {char(c), 0};
            FittedGlyph(cr, text, width, style->dBaseline);
        }
        cairo_restore(cr);
    }
    return true;
}
