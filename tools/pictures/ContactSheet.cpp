// The contact sheet: every picture at 100 % and 200 % under its name, on a checkerboard so that
// transparency shows.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/core/T2840FontRecords.h"
#include "tools/pictures/Pictures.h"

namespace {

// The sheet is this wide, or wider where a tile needs it.
constexpr int kSheetWidth = 1500, kMargin = 16, kLabel = 18;

// A picture's pixels as a cairo surface; long strips (the glyph strips, 16 x 8) reflowed into
// rows of 16 cells.
cairo_surface_t* SurfaceOf(const tagDrawnPicture& p, int* width, int* height) {
    const tagPictureEntry& s = *p.pEntry;
    const bool strip = s.iFrames >= 16;
    const int cols = strip ? 16 : 1, rows = strip ? (s.iFrames + 15) / 16 : 1;
    const int cellW = strip ? s.iWidth + 2 : s.iWidth,
              cellH = strip ? s.iFrameHeight + 2 : s.iFrameHeight * s.iFrames;
    *width = cols * cellW;
    *height = rows * cellH;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, *width, *height);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int total = s.iFrameHeight * s.iFrames;
    for (int y = 0; y < total; ++y)
        for (int x = 0; x < s.iWidth; ++x) {
            const uint32_t px = p.aPixels[size_t(y) * s.iWidth + x], a = px >> 24;
            int ox = x, oy = y;
            if (strip) {
                const int cell = y / s.iFrameHeight;
                ox = (cell % cols) * cellW + 1 + x;
                oy = (cell / cols) * cellH + 1 + y % s.iFrameHeight;
            }
            uint32_t pre = a << 24;
            for (int shift = 0; shift < 24; shift += 8)
                pre |= ((((px >> shift) & 0xFF) * a + 127) / 255) << shift;
            reinterpret_cast<uint32_t*>(data + size_t(oy) * stride)[ox] = pre;
        }
    cairo_surface_mark_dirty(surface);
    return surface;
}

// "name  width x frame height", with " x frames" for a strip of frames.
std::string Label(const tagPictureEntry& s) {
    char label[160];
    std::snprintf(label, sizeof label, "%s  %d x %d", s.pName, s.iWidth, s.iFrameHeight);
    return s.iFrames > 1 ? label + (" x " + std::to_string(s.iFrames)) : label;
}

void Checkerboard(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    SetColor(cr, Hex(0x2C3036));
    cairo_paint(cr);
    SetColor(cr, Hex(0x3A3E45));
    for (int j = 0; j * 8 < h; ++j)
        for (int i = (j & 1); i * 8 < w; i += 2) cairo_rectangle(cr, x + i * 8, y + j * 8, 8, 8);
    cairo_fill(cr);
    cairo_restore(cr);
}

const char* const kSampleText = "Sample Bank A  120.0  C#4  #064  [Filter-5]  Low Pass  Qg|jy";

const tagT2840FontRecord* FontRecordOf(const tagDrawnPicture& p) {
    for (const tagT2840FontRecord& r : g_amT2840FontRecords)
        if (!std::strcmp(r.pBitmapName, p.pEntry->pName)) return &r;
    return nullptr;
}

// The width of the sample line at 100 %; 0 for a picture that is no font's strip.
int SampleLineWidth(const tagDrawnPicture& p) {
    const tagT2840FontRecord* record = FontRecordOf(p);
    int width = 0;
    for (const char* c = kSampleText; record && *c; ++c) width += record->aiWidth[int(*c)];
    return width;
}

// A line of text set from the strip with the font record's widths, as the program sets it.
void SampleLine(cairo_t* cr, const tagDrawnPicture& p, double x, double y, double scale) {
    const tagT2840FontRecord* record = FontRecordOf(p);
    if (!record) return;
    const char* text = kSampleText;
    const tagPictureEntry& s = *p.pEntry;
    cairo_surface_t* strip = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, s.iWidth, s.iFrameHeight * 128);
    cairo_surface_flush(strip);
    unsigned char* data = cairo_image_surface_get_data(strip);
    const int stride = cairo_image_surface_get_stride(strip);
    for (int yy = 0; yy < s.iFrameHeight * 128; ++yy)
        for (int xx = 0; xx < s.iWidth; ++xx) {
            const uint32_t a = p.aPixels[size_t(yy) * s.iWidth + xx] >> 24;
            reinterpret_cast<uint32_t*>(data + size_t(yy) * stride)[xx] = a * 0x01010101u;
        }
    cairo_surface_mark_dirty(strip);
    double pen = 0;
    for (const char* c = text; *c; ++c) {
        const int code = *c;
        cairo_save(cr);
        cairo_translate(cr, x + pen * scale, y);
        cairo_scale(cr, scale, scale);
        cairo_rectangle(cr, 0, 0, record->aiWidth[code], s.iFrameHeight);
        cairo_clip(cr);
        cairo_set_source_surface(cr, strip, 0, -double(code) * s.iFrameHeight);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_restore(cr);
        pen += record->aiWidth[code];
    }
    cairo_surface_destroy(strip);
}

}  // namespace

bool WriteContactSheet(const std::string& path, const std::vector<tagDrawnPicture>& pictures,
                       const tagFonts& fonts) {
    // Lay the tiles out in rows first, then draw them on a sheet of the size that takes. A tile is
    // as wide as the picture at 100 % and 200 % side by side, its label, and a font strip's sample
    // lines below it (the second at 200 %), so that nothing of one tile runs into the next.
    struct Tile {
        const tagDrawnPicture* picture;
        int x, y, w, h;
    };
    std::vector<Tile> tiles;
    CPicture measure(1, 1);
    fonts.mRegular.Use(measure.Cr(), 11);
    int x = kMargin, y = kMargin, rowHeight = 0, sheetWidth = kSheetWidth;
    for (const tagDrawnPicture& p : pictures) {
        int w, h;
        cairo_surface_destroy(SurfaceOf(p, &w, &h));
        const int extra = IsGlyphStrip(*p.pEntry) ? 2 * (p.pEntry->iFrameHeight * 2 + 8) : 0;
        const int label = int(TextInkWidth(measure.Cr(), Label(*p.pEntry).c_str())) + 8;
        const int tileW = std::max({3 * w + kMargin, label, 2 * SampleLineWidth(p)});
        const int tileH = kLabel + 2 * h + extra;
        sheetWidth = std::max(sheetWidth, tileW + 2 * kMargin);
        if (x + tileW > kSheetWidth - kMargin && x > kMargin) {
            x = kMargin;
            y += rowHeight + kMargin;
            rowHeight = 0;
        }
        tiles.push_back({&p, x, y, tileW, tileH});
        x += tileW + kMargin;
        rowHeight = std::max(rowHeight, tileH);
    }
    const int height = y + rowHeight + kMargin;
    CPicture sheet(sheetWidth, height);
    cairo_t* cr = sheet.Cr();
    SetColor(cr, Hex(0x101215));
    cairo_paint(cr);
    for (const Tile& t : tiles) {
        int w, h;
        cairo_surface_t* surface = SurfaceOf(*t.picture, &w, &h);
        const tagPictureEntry& s = *t.picture->pEntry;
        fonts.mRegular.Use(cr, 11);
        cairo_move_to(cr, t.x, t.y + 12);
        SetColor(cr, pal::kCaption);
        cairo_show_text(cr, Label(s).c_str());
        const int top = t.y + kLabel;
        Checkerboard(cr, t.x, top, w, h);
        Checkerboard(cr, t.x + w + kMargin, top, 2 * w, 2 * h);
        cairo_set_source_surface(cr, surface, t.x, top);
        cairo_paint(cr);
        cairo_save(cr);
        cairo_translate(cr, t.x + w + kMargin, top);
        cairo_scale(cr, 2, 2);
        cairo_set_source_surface(cr, surface, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(surface);
        if (IsGlyphStrip(s)) {
            const double lineTop = top + 2 * h + 4;
            SampleLine(cr, *t.picture, t.x, lineTop, 1);
            SampleLine(cr, *t.picture, t.x, lineTop + s.iFrameHeight + 6, 2);
        }
    }
    return WritePng(path, sheetWidth, height, sheet.Pixels());
}
