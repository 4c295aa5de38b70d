#pragma once

#include <cstdint>

#include "platform/core/HfcTypes.h"
#include "platform/ui/HfcBmp.h"

class CHfcDrawPort;
struct _cairo;
struct _cairo_surface;

// A proportional bitmap font: glyph c (0 to 127) lies in rows c * cell height to
// (c + 1) * cell height - 1 of the strip, from its left edge. Bytes above 127 are no character of
// the font: they measure 0 and draw nothing.
struct tagHfcBmpFontInfo {
    CHfcBmp* pBmp;
    int32_t aiWidth[128];    // the columns of a glyph that are drawn
    int32_t aiAdvance[128];  // the step to the next character
    int32_t iCellHeight;     // the rows drawn per glyph
    int32_t iTextHeight;     // the height callers place a line of text by
};

// A fixed-pitch character strip: the glyphs of codes 0 to 127 stacked in cells of one size.
struct tagHfcCharTextParam {
    CHfcBmp* pBmp;
    int32_t iWidth;
    int32_t iHeight;
};

// The one drawing interface: every Draw and every composition gets one. Origin top left, y down.
// A context over a window's port draws pictures the way the screen composes them (straight-alpha
// "over"); CHfcOffscreenContext replaces the picture copies by the program's fixed-point blits.
//
// Lines, rectangles and arcs are rasterised by cairo into a coverage mask of the port's size,
// which is then blended in straight alpha into the port's pixels. The bitmaps keep straight alpha
// while cairo's colour surfaces are premultiplied: blending the coverage ourselves leaves every
// pixel outside a shape untouched and gives a translucent colour on a transparent pixel that
// colour, not its premultiplied darkening. Strokes sit on pixel centres (x + 0.5, y + 0.5), fills
// and clears on pixel edges; a 1-pixel FrameRect covers exactly the outer pixels of its area.
//
// A port drawn at a device scale (CHfcBmp::GetScale) is still drawn in page pixels: pictures and
// glyphs are copied, and rectangles filled, framed and cleared, on the device pixels the scale's
// rule gives their page areas (pictures must be of the port's scale; one of another scale is not
// drawn), and lines, arcs and system-font text are rasterised at the device's size.
class CHfcDrawContext {
public:
    // A context that draws into port, which must outlive it; null draws nothing.
    explicit CHfcDrawContext(CHfcDrawPort* port);
    virtual ~CHfcDrawContext();
    CHfcDrawContext(const CHfcDrawContext&) = delete;
    CHfcDrawContext& operator=(const CHfcDrawContext&) = delete;

    // Each LineTo strokes one segment from the current point in the pen colour and width, and the
    // next segment starts where it ended.
    virtual void MoveTo(float x, float y);
    virtual void MoveTo(int x, int y);
    virtual void LineTo(float x, float y);
    virtual void LineTo(int x, int y);
    // Makes the area transparent black.
    virtual void ClearRect(float x, float y, float w, float h);
    virtual void ClearRect(int x, int y, int w, int h);
    virtual void ClearRect(tagHfcRect* rect);
    virtual void FillRect(float x, float y, float w, float h);
    virtual void FillRect(int x, int y, int w, int h);
    virtual void FillRect(tagHfcRect* rect);
    virtual void FrameRect(float x, float y, float w, float h);
    virtual void FrameRect(int x, int y, int w, int h);
    virtual void FrameRect(tagHfcRect* rect);
    virtual void FillCircle(float x, float y, float r);
    virtual void FrameCircle(float x, float y, float r);
    // Angles in radians, counter-clockwise as seen on the screen from the +x axis; clockwise says
    // which way the arc runs from start to end. The five-argument forms run from start through
    // -sweep (clockwise for a positive sweep).
    virtual void FillArc(float x, float y, float r, float start, float end, bool clockwise);
    virtual void FillArc(float x, float y, float r, float start, float sweep);
    virtual void FrameArc(float x, float y, float r, float start, float end, bool clockwise);
    virtual void FrameArc(float x, float y, float r, float start, float sweep);
    virtual void ClearArc(float x, float y, float r, float start, float end, bool clockwise);
    virtual void ClearArc(float x, float y, float r, float start, float sweep);
    // The w x h area of src at (sx, sy) composed over (x, y). Cut to the source and the port.
    virtual void CopyBmp(int x, int y, int w, int h, CHfcBmp* src, int sx, int sy);
    virtual void CopyBmp(tagHfcRect* dst, CHfcBmp* src, int sx, int sy);
    // The same with the source's opacity multiplied by alpha (0 to 1).
    virtual void CopyBmpAlpha(int x, int y, int w, int h, CHfcBmp* src, float alpha, int sx, int sy);
    virtual void CopyBmpAlpha(tagHfcRect* dst, CHfcBmp* src, float alpha, int sx, int sy);
    // A run of count one-pixel columns from x, column i the CopyBmp of src's column sx from row
    // from[i] to row to[i] (both included; none where to[i] is above from[i]), the area's row y
    // taken from the source's row sy.
    virtual void CopyBmpColumns(int x, int y, int count, const int32_t* from, const int32_t* to, CHfcBmp* src,
                                int sx, int sy);
    // Two CopyBmp of w x h areas over (x, y), below's from (bx, by) first, then src's from
    // (sx, sy), with the same pixels, in one pass over the port where both areas lie inside their
    // pictures and the port, and neither picture is the port.
    void CopyBmpPair(int x, int y, int w, int h, CHfcBmp* below, int bx, int by, CHfcBmp* src, int sx,
                     int sy);
    // The w x h area of src at (sx, sy) in place of the port's at (x, y), each pixel made fully
    // opaque: for a picture nothing shows through, whose edge a scale's rule may leave partly drawn.
    void CopyBmpOpaque(int x, int y, int w, int h, CHfcBmp* src, int sx, int sy);
    // Nothing here; the offscreen context implements it.
    virtual void CopyBmpMax(int x, int y, int w, int h, CHfcBmp* src, int sx, int sy);
    // Nothing in any context.
    virtual void Scroll(tagHfcRect* rect, int dx, int dy);
    // The opacity every later vector operation and window picture copy is drawn with (0 to 1).
    virtual void SetAlpha(float alpha);

    void SetPenColor(uint32_t color) { m_uPenColor = color; }
    void SetBrushColor(uint32_t color) { m_uBrushColor = color; }
    void SetPenWidth(float width) { m_fPenWidth = width; }
    uint32_t GetPenColor() const { return m_uPenColor; }
    uint32_t GetBrushColor() const { return m_uBrushColor; }
    float GetPenWidth() const { return m_fPenWidth; }
    // Asks the port to show what was drawn now.
    void Flush();
    // Nothing: the drawing engine keeps its own smoothing.
    void SetSmoothingMode(int mode);
    // System-font text: a font family by name and size in pixels, the text's bytes in the Mac
    // Roman encoding, drawn in the brush colour with the baseline at y.
    void SetFont(const char* name, float size);
    void SetFontSize(float size);
    void SetFontCharacterSpacing(float spacing);
    void DrawText(float x, float y, const char* text, unsigned long length);
    // Fixed-pitch text: at most count bytes up to a zero byte, one cell each, the strip's own
    // pixels. A cell width of 0 is the strip's width, a cell height of 0 its height / 128.
    void DrawBmpText(int x, int y, const char* text, int count, CHfcBmp* strip, int cellWidth,
                     int cellHeight);
    // Proportional text in color (each glyph channel * colour channel >> 8, so the colour's alpha
    // fades the text), y the top of the glyph cells, cut at width columns from x.
    void DrawBmpTextProportional(int x, int y, const char* text, int width, const tagHfcBmpFontInfo* font,
                                 uint32_t color);

    CHfcDrawPort* GetPort() const { return m_pPort; }
    // The port's pixels, or null.
    CHfcBmp* GetPortBitmap() const;

protected:
    float GetAlpha() const { return m_fAlpha; }
    // The blend of this context's picture copies, n source pixels over n of the port.
    virtual void BlendRow(uint32_t* dst, const uint32_t* src, int n);

private:
    // kRing fills, even-odd, the frame a scaled FrameRect builds, in the pen colour.
    enum class EPaint { kFill, kStroke, kClear, kRing };
    // How the port's page coordinates reach its device pixels: x goes to (origin + x) * factor
    // minus the device edge of the origin; an unscaled port keeps them as they are.
    struct tagDeviceMap {
        double factor = 1.0, offsetX = 0.0, offsetY = 0.0;
        double X(double x) const { return x * factor + offsetX; }
        double Y(double y) const { return y * factor + offsetY; }
        bool IsUnit() const { return factor == 1.0 && offsetX == 0.0 && offsetY == 0.0; }
    };
    tagDeviceMap DeviceMap() const;
    // Makes sure the mask matches the port; false when there is nothing to draw into.
    bool PrepareMask();
    // Rasterises the path built in the cairo context and blends it into the port.
    void PaintPath(EPaint paint);
    void PaintRect(double x, double y, double w, double h, EPaint paint);
    // A picture composed the way the screen does it.
    void ComposeBmp(int x, int y, int w, int h, CHfcBmp* src, float alpha, int sx, int sy);
    // Runs row(portRow, srcRow, n) over the w x h area of src at (sx, sy) copied to (x, y) of the
    // port, cut as ComposeBmp cuts it, by the scale's rule where either is scaled.
    template <class RowFn>
    void ForEachPortRow(int x, int y, int w, int h, CHfcBmp* src, int sx, int sy, RowFn row);
    void ArcPath(float cx, float cy, float r, float start, float end, bool clockwise, bool pie);
    void DrawScaledBmpText(int x, int y, const char* text, int width, const tagHfcBmpFontInfo* font,
                           uint32_t color);

    CHfcDrawPort* m_pPort;
    // The port's coverage, drawn by cairo into the bytes of m_mMaskStore.
    CHfcBmp m_mMaskStore;
    _cairo_surface* m_pMask = nullptr;
    _cairo* m_pCairo = nullptr;
    uint32_t m_uBrushColor = 0;
    uint32_t m_uPenColor = 0;
    float m_fPenWidth = 1.0f;
    float m_fAlpha = 1.0f;
    float m_fCurrentX = 0.0f;
    float m_fCurrentY = 0.0f;
    char m_szFontName[64] = "Sans";
    float m_fFontSize = 12.0f;
    float m_fFontSpacing = 0.0f;
};

// The width DrawBmpTextProportional moves x by for text: the advances of its characters up to the
// zero byte; 0 for a null font or text.
int HfcGetBmpTextWidth(const tagHfcBmpFontInfo* font, const char* text);
