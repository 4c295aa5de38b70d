#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/HfcScale.h"

// Drawing helpers of the picture generator: colours, the panel, button faces, LEDs and text in the
// fixed font files, all on cairo image surfaces.

struct tagColor {
    double r, g, b, a;
};

// #RRGGBB, with an alpha of 0 to 1.
tagColor Hex(uint32_t rgb, double alpha = 1.0);
// Each channel times factor (0.85 is 15 % darker).
tagColor Shade(const tagColor& c, double factor);
// a + (b - a) * t, channel by channel.
tagColor Mix(const tagColor& a, const tagColor& b, double t);
void SetColor(cairo_t* cr, const tagColor& c);

// The palette.
namespace pal {
extern const tagColor kPanelTop, kPanelBottom, kInset, kInsetHighlight, kInsetShadow, kCaption, kTitle,
    kAccent, kIdle, kReadout, kLane, kWaveDim, kMeterGreen, kMeterRed, kFaceTop, kFaceBottom, kBorder,
    kFaceHighlight, kLabel, kDarkLabel;
}

// The main window's panel: a vertical gradient over its 526 rows. Fills (x, y, w, h) of cr with the
// part of the window from windowTop down.
void FillPanel(cairo_t* cr, double x, double y, double w, double h, double windowTop,
               double windowHeight = 526);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// The rectangle with its edges moved to the nearest device pixel edges (halves up, as the
// program places pictures), so that a line or a band stays sharp at every scale; the rectangle
// itself where its edges are whole device pixels already.
void PixelRect(cairo_t* cr, double x, double y, double w, double h);
// The source: a vertical gradient from top at y0 to bottom at y1.
void VerticalGradient(cairo_t* cr, double y0, double y1, const tagColor& top, const tagColor& bottom);
// A rounded rectangle with only its top corners rounded.
void TopRoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);

// The face of a button: rounded, top-lit, a 1-pixel darker border; 15 % darker when pressed. An
// accent face is amber instead of grey.
void ButtonFace(cairo_t* cr, double x, double y, double w, double h, bool pressed, bool accent = false,
                double radius = 3.0);
// An inset well (the LED bars, the check box, pads): dark, a shadow at the top, a highlight below.
void Inset(cairo_t* cr, double x, double y, double w, double h, double radius, const tagColor& fill);
// An LED of the rectangle: amber with a soft glow when lit, the idle grey when not.
void Led(cairo_t* cr, double x, double y, double w, double h, bool lit);

// A font file drawn through FreeType, with the interface's rendering options.
class CPictureFont {
public:
    CPictureFont() = default;
    ~CPictureFont();
    CPictureFont(const CPictureFont&) = delete;
    CPictureFont& operator=(const CPictureFont&) = delete;

    bool Open(const std::string& path);
    // Selects the font at size pixels on cr.
    void Use(cairo_t* cr, double size, bool hinted = true) const;

private:
    void* m_pLibrary = nullptr;
    void* m_pFace = nullptr;
    cairo_font_face_t* m_pCairoFace = nullptr;
};

struct tagFonts {
    CPictureFont mRegular;
    CPictureFont mBold;
    CPictureFont mMono;  // the test pictures' fixed-pitch strips

    // The DejaVu Sans faces of the folder; false when one of them cannot be opened.
    bool Open(const std::string& dir);
};

// The width of text's ink in the current font.
double TextInkWidth(cairo_t* cr, const char* text);
// Text centred on (cx, cy): its ink box centred horizontally, its capital height vertically, the
// baseline on a whole pixel.
void CenteredText(cairo_t* cr, const char* text, double cx, double cy, const tagColor& color);

// A picture being drawn: a premultiplied cairo surface that ends as straight-alpha 0xAARRGGBB.
// Its drawing is in page pixels; at a scale other than 100 % the surface holds the device pixels
// the scale's rule gives the page's width x height, and cairo draws into it scaled.
class CPicture {
public:
    CPicture(int width, int height, tagHfcScale scale = {});
    ~CPicture();
    CPicture(const CPicture&) = delete;
    CPicture& operator=(const CPicture&) = delete;

    cairo_t* Cr() const { return m_pCr; }
    cairo_surface_t* Surface() const { return m_pSurface; }
    // The size in page pixels.
    int Width() const { return m_iWidth; }
    int Height() const { return m_iHeight; }
    const tagHfcScale& Scale() const { return m_mScale; }
    int DeviceWidth() const { return m_mScale.Edge(m_iWidth); }
    int DeviceHeight() const { return m_mScale.Edge(m_iHeight); }
    // The device pixels, straight alpha, row by row.
    std::vector<uint32_t> Pixels() const;
    // Makes the cell of the page's rows top to top + height, from its left edge width pixels wide,
    // the cairo context's drawing area: its origin on the cell's first device row, clipped to the
    // cell's device pixels by the scale's rule, drawing in page pixels. Inside a save and restore.
    void EnterCell(int top, int width, int height, bool clip = true) const;

private:
    int m_iWidth, m_iHeight;
    tagHfcScale m_mScale;
    cairo_surface_t* m_pSurface;
    cairo_t* m_pCr;
};

// Writes straight-alpha pixels as an RGBA PNG of unfiltered rows; the same pixels always give the
// same bytes. Narrow pictures are stored uncompressed unless every picture is to be compressed
// (the sets of the zoom steps, decoded ahead while the program idles).
bool WritePng(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels,
              bool compressEvery = false);
