/*
 * Provides the shapes, colours, text and picture surfaces that the picture generator draws with,
 * and writes the result as PNG. A CPicture owns the cairo surface and context; the helpers add to
 * that context's path or paint with its current source, so a shape comes first, then a colour,
 * then a fill. CPictureFont::Use has to select a font before text is measured or shown. Once
 * drawing is done, CPicture::Pixels turns cairo's premultiplied pixels into straight alpha, the
 * form WritePng expects. Coordinates are page pixels, which the context scales to device pixels.
 */
#include "tools/pictures/Painter.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include <png.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>

// Each byte is divided by 255, so 0xFFB547 becomes about 1.0, 0.71 and 0.28. The top byte of rgb
// is ignored; opacity comes from alpha alone.
tagColor Hex(uint32_t rgb, double alpha) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

// Alpha is kept, and the result is not limited to 1 here; a factor above 1 relies on cairo
// clamping the colour when it is set.
tagColor Shade(const tagColor& c, double factor) {
    return {c.r * factor, c.g * factor, c.b * factor, c.a};
}

tagColor Mix(const tagColor& a, const tagColor& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

void SetColor(cairo_t* cr, const tagColor& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

namespace pal {
// These are built by calls to Hex while the program starts, so a static object in another source
// file must not read them in its own initialiser: the order between source files is not fixed.
const tagColor kPanelTop = Hex(0x1E2126), kPanelBottom = Hex(0x16181C), kInset = Hex(0x2A2E35),
               kInsetHighlight = Hex(0x3A404A), kInsetShadow = Hex(0x101215), kCaption = Hex(0xB8C0CC),
               kTitle = Hex(0xE6EAF0), kAccent = Hex(0xFFB547), kIdle = Hex(0x4A4F58),
               kReadout = Hex(0x0B0C0E), kLane = Hex(0x121417), kWaveDim = Hex(0x5A4520),
               kMeterGreen = Hex(0x5BD16B), kMeterRed = Hex(0xFF4D4D), kFaceTop = Hex(0x4A505A),
               kFaceBottom = Hex(0x33373E), kBorder = Hex(0x0F1114), kFaceHighlight = Hex(0x6A717D),
               kLabel = Hex(0xE6EAF0), kDarkLabel = Hex(0x221804);
}

void FillPanel(cairo_t* cr, double x, double y, double w, double h, double windowTop, double windowHeight) {
    // The gradient covers the whole window, shifted so that cr's row 0 is the window's row
    // windowTop. With windowTop 100 and a height of 526 it runs from -100 to 426, and a picture of
    // just one strip matches the panel around it without a seam.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, -windowTop, 0, windowHeight - windowTop);
    cairo_pattern_add_color_stop_rgb(p, 0, pal::kPanelTop.r, pal::kPanelTop.g, pal::kPanelTop.b);
    cairo_pattern_add_color_stop_rgb(p, 1, pal::kPanelBottom.r, pal::kPanelBottom.g, pal::kPanelBottom.b);
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Starting a new subpath stops cairo from joining an earlier current point to the first arc.
    // The arcs go clockwise from the top right, and cairo adds the straight sides between them.
    // Nothing is painted; the caller fills or clips the path.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void PixelRect(cairo_t* cr, double x, double y, double w, double h) {
    double x0 = x, y0 = y, x1 = x + w, y1 = y + h;
    cairo_user_to_device(cr, &x0, &y0);
    cairo_user_to_device(cr, &x1, &y1);
    // The edges are rounded, not the width, so rectangles that share an edge still meet exactly.
    // At a scale of 1.25, x = 3 and w = 1 give 3.75 to 5, rounded to 4 and 5; x = 1 gives 1.25 to
    // 2.5, rounded to 1 and 3, a line two device pixels wide.
    x0 = std::floor(x0 + 0.5), y0 = std::floor(y0 + 0.5), x1 = std::floor(x1 + 0.5),
    y1 = std::floor(y1 + 0.5);
    // The path is taken in user space, so the rounded edges are converted back before the
    // rectangle is added.
    cairo_device_to_user(cr, &x0, &y0);
    cairo_device_to_user(cr, &x1, &y1);
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
}

void TopRoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x, y + h);
    // Only two arcs are needed: the path begins at the square bottom left corner and ends at the
    // bottom right one, and closing it draws the base.
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_line_to(cr, x + w, y + h);
    cairo_close_path(cr);
}

void VerticalGradient(cairo_t* cr, double y0, double y1, const tagColor& top, const tagColor& bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    // The context holds its own reference to the source, so the pattern lives on until another
    // source is set. Beyond y0 and y1 cairo carries on with the end colours.
    cairo_pattern_destroy(p);
}

void ButtonFace(cairo_t* cr, double x, double y, double w, double h, bool pressed, bool accent,
                double radius) {
    // Pressing darkens the face but not the border, so the outline of the button stays the same in
    // both states.
    const double shade = pressed ? 0.85 : 1.0;
    const tagColor top = Shade(accent ? Hex(0xFFC76E) : pal::kFaceTop, shade);
    const tagColor bottom = Shade(accent ? Hex(0xE99A2C) : pal::kFaceBottom, shade);
    const tagColor border = accent ? Hex(0x5C3A08) : pal::kBorder;
    const tagColor highlight = accent ? Hex(0xFFE2A8, 0.9) : Shade(pal::kFaceHighlight, shade);
    // The border, then the face inside it, then a one-pixel light along the face's top.
    RoundedRect(cr, x, y, w, h, radius);
    SetColor(cr, border);
    cairo_fill(cr);
    // The inner radius is one less, to follow the curve of the border evenly, and is kept at 0.5
    // or more so that a small radius cannot turn zero or negative.
    RoundedRect(cr, x + 1, y + 1, w - 2, h - 2, std::max(radius - 1, 0.5));
    VerticalGradient(cr, y + 1, y + h - 1, top, bottom);
    cairo_fill(cr);
    if (!pressed) {
        // The light row is a plain rectangle, so it is clipped to the face to keep its ends out of
        // the rounded corners. A clip can only be narrowed, which is why the save and restore are
        // needed to lift it again.
        cairo_save(cr);
        RoundedRect(cr, x + 1, y + 1, w - 2, h - 2, std::max(radius - 1, 0.5));
        cairo_clip(cr);
        PixelRect(cr, x + 1, y + 1, w - 2, 1);
        SetColor(cr, highlight);
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

void Inset(cairo_t* cr, double x, double y, double w, double h, double radius, const tagColor& fill) {
    // Each fill leaves one row of the last one visible. For y = 0 and h = 10 the shadow covers 0
    // to 10, the highlight 1 to 10 and the fill 1 to 9, so row 0 is dark and row 9 is light.
    RoundedRect(cr, x, y, w, h, radius);
    SetColor(cr, pal::kInsetShadow);
    cairo_fill(cr);
    RoundedRect(cr, x, y + 1, w, h - 1, radius);
    SetColor(cr, Hex(0x3A404A, 0.55));
    cairo_fill(cr);
    RoundedRect(cr, x, y + 1, w, h - 2, radius);
    SetColor(cr, fill);
    cairo_fill(cr);
}

void Led(cairo_t* cr, double x, double y, double w, double h, bool lit) {
    // Half the shorter side as radius gives the bar fully round ends, whether it lies or stands.
    const double r = std::min(w, h) / 2;
    if (!lit) {
        Inset(cr, x, y, w, h, r, Hex(0x3A3F47));
        return;
    }
    // A glow around the lit bar, then the bar with a brighter core.
    for (int i = 3; i >= 1; --i) {
        // Drawn from the widest ring inwards with opacities of 0.07, 0.14 and 0.21. The rings lie
        // over each other, so the glow builds up to about 0.37 next to the bar. It reaches three
        // pixels beyond the given rectangle, and the caller has to leave that room.
        RoundedRect(cr, x - i, y - i, w + 2 * i, h + 2 * i, r + i);
        SetColor(cr, Hex(0xFFB547, 0.07 * (4 - i)));
        cairo_fill(cr);
    }
    RoundedRect(cr, x, y, w, h, r);
    SetColor(cr, pal::kAccent);
    cairo_fill(cr);
    RoundedRect(cr, x + w * 0.25, y + h * 0.25, w * 0.5, h * 0.5, r * 0.5);
    SetColor(cr, Hex(0xFFE7B8, 0.8));
    cairo_fill(cr);
}

namespace {

// The FreeType face and library behind a cairo face, ended with the cairo face: cairo's caches may
// keep it after our last reference goes, and a face freed under it could meet a new face that
// takes its address, and that face's metrics would then be the old one's.
struct tagFreeTypeOwned {
    FT_Library library;
    FT_Face face;
};
// Cairo tells user data apart by the address of the key, so this object has to be a single static
// one; its contents do not matter.
const cairo_user_data_key_t kFreeTypeOwnedKey{};

// Cairo calls this when the font face itself is destroyed. The face goes before the library,
// because ending the library also frees the faces still open in it.
void EndFreeType(void* data) {
    auto* owned = static_cast<tagFreeTypeOwned*>(data);
    FT_Done_Face(owned->face);
    FT_Done_FreeType(owned->library);
    delete owned;
}

}  // namespace

CPictureFont::~CPictureFont() {
    // After a successful Open this only drops our reference, and the two handles below are null.
    // They are set only if Open failed before handing them over, and then they are freed here.
    if (m_pCairoFace) cairo_font_face_destroy(m_pCairoFace);
    if (m_pFace) FT_Done_Face(static_cast<FT_Face>(m_pFace));
    if (m_pLibrary) FT_Done_FreeType(static_cast<FT_Library>(m_pLibrary));
}

bool tagFonts::Open(const std::string& dir) {
    // Stops at the first file that fails, leaving the later fonts unopened, so none of the set
    // should be used after false.
    return mRegular.Open(dir + "/DejaVuSans.ttf") && mBold.Open(dir + "/DejaVuSans-Bold.ttf") &&
           mMono.Open(dir + "/DejaVuSansMono.ttf");
}

bool CPictureFont::Open(const std::string& path) {
    FT_Library library = nullptr;
    // FreeType returns zero for success. Each handle is stored in its member as soon as it exists,
    // so an early return leaves it for the destructor to free.
    if (FT_Init_FreeType(&library)) return false;
    m_pLibrary = library;
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face)) return false;
    m_pFace = face;
    m_pCairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
    if (cairo_font_face_status(m_pCairoFace) != CAIRO_STATUS_SUCCESS) return false;
    auto* owned = new tagFreeTypeOwned{library, face};
    if (cairo_font_face_set_user_data(m_pCairoFace, &kFreeTypeOwnedKey, owned, EndFreeType) !=
        CAIRO_STATUS_SUCCESS) {
        // The attachment failed, so cairo will not call EndFreeType. Only the small record is
        // deleted; the members still own the face and the library.
        delete owned;
        return false;
    }
    // From here on the cairo face ends them.
    m_pFace = nullptr;
    m_pLibrary = nullptr;
    return true;
}

void CPictureFont::Use(cairo_t* cr, double size, bool hinted) const {
    // Needs a successful Open: with a null face cairo would quietly fall back to its default font.
    cairo_set_font_face(cr, m_pCairoFace);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, hinted ? CAIRO_HINT_STYLE_SLIGHT : CAIRO_HINT_STYLE_NONE);
    // With metrics hinting on, glyph advances are rounded to whole device pixels, so the same text
    // can measure differently hinted and unhinted. Measure with the setting it will be drawn with.
    cairo_font_options_set_hint_metrics(options, hinted ? CAIRO_HINT_METRICS_ON : CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

double TextInkWidth(cairo_t* cr, const char* text) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    // This is the ink alone, not the advance: side bearings and trailing spaces are not counted.
    return e.width;
}

void CenteredText(cairo_t* cr, const char* text, double cx, double cy, const tagColor& color) {
    cairo_text_extents_t e, cap;
    cairo_text_extents(cr, text, &e);
    cairo_text_extents(cr, "H", &cap);
    const double x = std::round(cx - e.x_bearing - e.width / 2);
    // The bearing of H is negative, so subtracting half of it moves the baseline down. With
    // capitals 8 high and cy = 20 the baseline is 24 and the capitals fill 16 to 24. Letters that
    // hang below the line do not shift it.
    const double baseline = std::round(cy - cap.y_bearing / 2);
    cairo_move_to(cr, x, baseline);
    SetColor(cr, color);
    cairo_show_text(cr, text);
    cairo_new_path(cr);
}

// The context is created from the surface, which works because the surface is declared before it
// in the class and members are initialised in that order.
CPicture::CPicture(int width, int height, tagHfcScale scale)
    : m_iWidth(width),
      m_iHeight(height),
      m_mScale(scale),
      m_pSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, scale.Edge(width), scale.Edge(height))),
      m_pCr(cairo_create(m_pSurface)) {
    if (!scale.IsUnit()) cairo_scale(m_pCr, scale.Factor(), scale.Factor());
}

void CPicture::EnterCell(int top, int width, int height, bool clip) const {
    // The old matrix is dropped and the move made before scaling, so the origin falls on the
    // device row Edge gives. Scaling first would put it at top times the factor, which may lie
    // between two rows.
    cairo_identity_matrix(m_pCr);
    cairo_translate(m_pCr, 0, m_mScale.Edge(top));
    if (clip) {
        // The clip is set while units are still device pixels, so its edges are whole and a cell
        // cannot bleed into its neighbour. It adds to any clip already in force, hence the save
        // and restore asked of the caller.
        cairo_rectangle(m_pCr, 0, 0, m_mScale.Edge(width), m_mScale.Span(top, height));
        cairo_clip(m_pCr);
    }
    if (!m_mScale.IsUnit()) cairo_scale(m_pCr, m_mScale.Factor(), m_mScale.Factor());
}

CPicture::~CPicture() {
    cairo_destroy(m_pCr);
    cairo_surface_destroy(m_pSurface);
}

std::vector<uint32_t> CPicture::Pixels() const {
    // Cairo may still hold drawing back; the flush is required before the pixel memory is read
    // directly.
    cairo_surface_flush(m_pSurface);
    const unsigned char* data = cairo_image_surface_get_data(m_pSurface);
    const int stride = cairo_image_surface_get_stride(m_pSurface);
    const int width = DeviceWidth(), height = DeviceHeight();
    std::vector<uint32_t> pixels;
    pixels.reserve(size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        // Rows are stepped by the stride, which may be longer than the width times four.
        const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < width; ++x) {
            const uint32_t p = row[x], a = p >> 24;
            // A fully transparent pixel has no colour to recover, and dividing by its alpha would
            // be a division by zero.
            if (a == 0) {
                pixels.push_back(0);
                continue;
            }
            uint32_t out = a << 24;
            // Undoes the premultiplication with rounding to nearest: alpha 128 and a stored
            // channel of 64 give (64 * 255 + 64) / 128 = 128. The limit of 255 keeps a channel
            // slightly above its alpha from spilling into the next one.
            for (int shift = 0; shift < 24; shift += 8)
                out |= std::min<uint32_t>(255, (((p >> shift) & 0xFF) * 255 + a / 2) / a) << shift;
            pixels.push_back(out);
        }
    }
    return pixels;
}

// Expects width * height pixels. The size rule below turns at 64 pixels: a row of 64 takes 257
// bytes and is stored, one of 65 takes 261 and is compressed at level 3. A failure part way leaves
// an incomplete file on disk.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels,
              bool compressEvery) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Allocated before the jump point, so an error jump out of libpng passes over no destructor
    // and the buffer is still freed on return.
    std::vector<png_byte> row(size_t(width) * 4);
    bool ok = info != nullptr;
    // On an error libpng jumps back here with a value other than zero; ok turns false, the writing
    // is skipped and control falls through to the clean-up.
    if (ok && setjmp(png_jmpbuf(png))) ok = false;
    if (ok) {
        png_init_io(png, file);
        // The pictures are flat colours, gradients and hard edges: their rows as they are compress
        // at least as well as filtered ones, and the program decodes them at start-up without
        // undoing a filter byte by byte.
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        // The program decodes each picture the first time a page shows it: a light level inflates
        // a fifth faster than the thorough ones, for files a third larger. A row is inflated on its
        // own, and one shorter than zlib's longest match (258 bytes, with the row's filter byte) a
        // code at a time: narrow pictures are stored uncompressed, which reads in half the time.
        // The zoom steps' sets hold the tall glyph strips many times over, mostly transparent:
        // stored, they would be most of the installation, and they are decoded ahead, in idle time.
        png_set_compression_level(png, size_t(width) * 4 + 1 < 258 && !compressEvery ? 0 : 3);
        png_set_IHDR(png, info, uint32_t(width), uint32_t(height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // The bytes are taken out by shifts, so the file has red, green, blue, alpha in
                // that order whatever the machine's byte order.
                const uint32_t p = pixels[size_t(y) * width + x];
                row[size_t(x) * 4 + 0] = png_byte(p >> 16);
                row[size_t(x) * 4 + 1] = png_byte(p >> 8);
                row[size_t(x) * 4 + 2] = png_byte(p);
                row[size_t(x) * 4 + 3] = png_byte(p >> 24);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, info ? &info : nullptr);
    // The close comes first in the condition so that it happens even after an error. Its result
    // counts too, because buffered data may fail to reach the disk only at this point.
    return std::fclose(file) == 0 && ok;
}
