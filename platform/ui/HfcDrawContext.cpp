/*
 * Draws shapes, text and pictures into the bitmap of a port. A shape or text becomes a cairo path
 * in device pixels, is rendered into a one-byte coverage mask as large as the bitmap, and is then
 * blended from there row by row. PrepareMask has to succeed before a path is built, because it may
 * replace the cairo context that holds the path; PaintPath then uses the path up. Picture copies
 * leave the mask alone: they are clipped and go straight to the row kernels. The context's alpha
 * weighs on both routes, except for the opaque copy.
 */
#include "platform/ui/HfcDrawContext.h"

#include <cairo.h>
#include <glib.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/ui/HfcBlit.h"
#include "platform/ui/HfcBmp.h"
#include "platform/ui/HfcDrawPort.h"

namespace {

constexpr float kFullCircle = 6.2831855f;

// Callers compute positions in 64 bits and cut them here, so a far-off coordinate stays far off
// instead of wrapping round into the picture.
int ClampToInt(int64_t v) {
    return int(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

float ClampAlpha(float alpha) {
    // NaN compares false everywhere and ends as 0.
    return alpha > 0.0f ? std::min(alpha, 1.0f) : 0.0f;
}

// The bytes of a Mac Roman text as UTF-8 for cairo; bytes that do not convert are left out.
char* MacRomanToUtf8(const char* text, unsigned long length) {
    gsize written = 0;
    char* utf8 =
        g_convert_with_fallback(text, gssize(length), "UTF-8", "MACINTOSH", "", nullptr, &written, nullptr);
    // The conversion gives null on failure; the bytes are then taken as UTF-8 with the invalid
    // ones replaced, so plain ASCII still comes through. Either way the caller owns the string and
    // releases it with g_free.
    if (!utf8) utf8 = g_utf8_make_valid(text, gssize(length));
    return utf8;
}

// The w x h area at (x, y) lies inside the picture.
bool AreaInside(const CHfcBmp* bmp, int x, int y, int w, int h) {
    // The size is subtracted from the picture's side rather than added to x, which could overflow
    // for a large x. The caller makes sure that w and h are positive.
    return x >= 0 && y >= 0 && x <= bmp->GetDeviceWidth() - w && y <= bmp->GetDeviceHeight() - h;
}

}  // namespace

CHfcDrawContext::CHfcDrawContext(CHfcDrawPort* port) : m_pPort(port) {}

CHfcDrawContext::~CHfcDrawContext() {
    // The mask's bytes may lie in m_mMaskStore, a member and so destroyed after this body: the
    // surface is gone before the memory it points to.
    if (m_pCairo) cairo_destroy(m_pCairo);
    if (m_pMask) cairo_surface_destroy(m_pMask);
}

// The bitmap is asked for at each use and not kept. One without width counts as none, so callers
// need to test only for null.
CHfcBmp* CHfcDrawContext::GetPortBitmap() const {
    CHfcBmp* bmp = m_pPort ? m_pPort->GetPortBitmap() : nullptr;
    return bmp && bmp->GetWidth() > 0 ? bmp : nullptr;
}

bool CHfcDrawContext::PrepareMask() {
    CHfcBmp* bmp = GetPortBitmap();
    if (!bmp) return false;
    const int width = bmp->GetDeviceWidth(), height = bmp->GetDeviceHeight();
    // A mask of the right size is used again with the last shape still in it, and the cairo
    // context keeps its settings too. Each drawing therefore sets the line width, fill rule or
    // font it depends on.
    if (m_pMask && cairo_image_surface_get_width(m_pMask) == width &&
        cairo_image_surface_get_height(m_pMask) == height)
        return true;
    // The old surface has to go before the store under it is destroyed or made anew. The null
    // pointers keep the destructor from releasing it twice if the steps below fail.
    if (m_pCairo) cairo_destroy(m_pCairo);
    if (m_pMask) cairo_surface_destroy(m_pMask);
    m_pCairo = nullptr;
    m_pMask = nullptr;
    // While stores let go are kept (a window that changes its scale), the mask's bytes lie in a
    // bitmap's store a quarter of the port's width in words: a page's is kept for the next mask of
    // its size once let go, where a mask of its own would be faulted in page by page at each new
    // scale. PaintPath clears the box it draws in before it reads it, so the store need not start
    // cleared. Otherwise a mask of cairo's own, whose pages come only as they are touched.
    if (!CHfcBmp::KeepsLetGoStores()) {
        m_mMaskStore.Destroy();
        m_pMask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    } else {
        // A word of the store holds four coverage bytes, so the width is rounded up: 101 pixels
        // need 26 words, which are 104 bytes.
        if (!m_mMaskStore.CreateScaled((width + 3) / 4, height, tagHfcScale{}, 0, 0, false)) return false;
        m_pMask =
            cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(m_mMaskStore.GetRow(0)),
                                                CAIRO_FORMAT_A8, width, height, m_mMaskStore.GetRowBytes());
    }
    // Cairo reports failure through a status and not a null pointer, so both objects are checked
    // before use, and on failure the surface is released ahead of its store.
    if (cairo_surface_status(m_pMask) == CAIRO_STATUS_SUCCESS) {
        m_pCairo = cairo_create(m_pMask);
        if (cairo_status(m_pCairo) == CAIRO_STATUS_SUCCESS) return true;
        cairo_destroy(m_pCairo);
        m_pCairo = nullptr;
    }
    cairo_surface_destroy(m_pMask);
    m_pMask = nullptr;
    m_mMaskStore.Destroy();
    return false;
}

// Renders the current path into the mask and blends the covered box into the port. It needs a
// PrepareMask that has just succeeded, which is why the bitmap is used without a test.
void CHfcDrawContext::PaintPath(EPaint paint) {
    CHfcBmp* bmp = GetPortBitmap();
    double x0, y0, x1, y1;
    // A ring is two rectangles running the same way round. Even-odd leaves the inner one open,
    // where the winding rule would fill it; for the other shapes winding keeps overlapping parts,
    // such as touching letters, filled.
    cairo_set_fill_rule(m_pCairo,
                        paint == EPaint::kRing ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    if (paint == EPaint::kStroke) {
        // The path is already in device pixels, so the pen has to be scaled as well: a width of 1
        // at a factor of 2 is stroked 2 wide.
        cairo_set_line_width(m_pCairo, m_fPenWidth * DeviceMap().factor);
        cairo_stroke_extents(m_pCairo, &x0, &y0, &x1, &y1);
    } else {
        cairo_fill_extents(m_pCairo, &x0, &y0, &x1, &y1);
    }
    // The box is rounded outwards so that partly covered edge pixels are included, then cut to the
    // bitmap: an extent of 2.5 to 5.5 gives left 2 and right 6, with the right side exclusive.
    const int left = int(std::max(0.0, std::floor(x0))), top = int(std::max(0.0, std::floor(y0)));
    const int right = int(std::min<double>(bmp->GetDeviceWidth(), std::ceil(x1)));
    const int bottom = int(std::min<double>(bmp->GetDeviceHeight(), std::ceil(y1)));
    if (left >= right || top >= bottom) {
        // Stroke and fill would have used the path up; here it is dropped by hand.
        cairo_new_path(m_pCairo);
        return;
    }
    // Only the shape's box of the mask is cleared, drawn and read.
    cairo_surface_flush(m_pMask);
    unsigned char* mask = cairo_image_surface_get_data(m_pMask);
    const int stride = cairo_image_surface_get_stride(m_pMask);
    for (int y = top; y < bottom; ++y) std::memset(mask + size_t(y) * stride + left, 0, size_t(right - left));
    // Cairo has to be told that bytes were changed behind its back, just as the flush before had
    // to finish its own writing.
    cairo_surface_mark_dirty_rectangle(m_pMask, left, top, right - left, bottom - top);
    // The mask stores only alpha, so full opacity makes each byte the plain coverage. Colour and
    // the context's alpha come in with the rows below.
    cairo_set_source_rgba(m_pCairo, 0, 0, 0, 1);
    if (paint == EPaint::kStroke)
        cairo_stroke(m_pCairo);
    else
        cairo_fill(m_pCairo);
    cairo_surface_flush(m_pMask);

    if (!bmp->LockPixels()) return;
    for (int y = top; y < bottom; ++y) {
        const uint8_t* coverage = mask + size_t(y) * stride + left;
        uint32_t* row = bmp->GetRow(y) + left;
        // Filling takes the brush colour, strokes and rings the pen colour, and clearing needs
        // none.
        if (paint == EPaint::kClear)
            HfcClearCoverageRow(row, coverage, right - left, m_fAlpha);
        else
            HfcBlendCoverageRow(row, coverage, right - left,
                                paint == EPaint::kFill ? m_uBrushColor : m_uPenColor, m_fAlpha);
    }
    bmp->UnlockPixels();
}

void CHfcDrawContext::MoveTo(float x, float y) {
    // The current point is kept at the pixel's centre. A line of width 1 along y = 10 then runs at
    // 10.5 and covers row 10 alone, instead of half of rows 9 and 10.
    m_fCurrentX = x + 0.5f;
    m_fCurrentY = y + 0.5f;
}

void CHfcDrawContext::MoveTo(int x, int y) {
    MoveTo(float(x), float(y));
}

CHfcDrawContext::tagDeviceMap CHfcDrawContext::DeviceMap() const {
    const CHfcBmp* bmp = GetPortBitmap();
    if (!bmp || bmp->GetScale().IsUnit()) return {};
    const tagHfcScale& scale = bmp->GetScale();
    // A port coordinate x stands for origin + x on the page, and the port's pixels start at the
    // origin's whole edge. With factor 1.25, origin 3 and its edge at 4, the offset is 3.75 - 4 =
    // -0.25; x = 1 then maps to 1.0, which is page position 4 at 5.0 less the edge.
    const double f = scale.Factor();
    return {f, bmp->GetOriginX() * f - scale.Edge(bmp->GetOriginX()),
            bmp->GetOriginY() * f - scale.Edge(bmp->GetOriginY())};
}

void CHfcDrawContext::LineTo(float x, float y) {
    if (PrepareMask()) {
        const tagDeviceMap map = DeviceMap();
        cairo_new_path(m_pCairo);
        cairo_move_to(m_pCairo, map.X(m_fCurrentX), map.Y(m_fCurrentY));
        cairo_line_to(m_pCairo, map.X(x + 0.5), map.Y(y + 0.5));
        // Closing leads the line back over itself, so its ends are drawn as joins and not as caps.
        cairo_close_path(m_pCairo);
        PaintPath(EPaint::kStroke);
    }
    // The current point moves even when nothing could be drawn, so a chain of lines goes on from
    // the right place. MoveTo adds the half pixel itself.
    MoveTo(x, y);
}

void CHfcDrawContext::LineTo(int x, int y) {
    LineTo(float(x), float(y));
}

namespace {

// A rectangle of the page as its device pixels by the rule, for coordinates that need not be
// whole. The map's offset holds the origin's whole device edge apart, so rounding the mapped
// coordinate is rounding on the grid of the page the port lies in.
template <class Map>
void DeviceRectangle(cairo_t* cr, double x, double y, double w, double h, const Map& map) {
    // Edges are rounded, not widths, so neighbours meet without gap or overlap. At factor 1.25 and
    // offset 0, the spans 0 to 1 and 1 to 2 get the edges 0, 1 and 3, and so widths of 1 and 2.
    const auto edge = [](double device) { return std::floor(device + 0.5); };
    const double left = edge(map.X(x)), top = edge(map.Y(y));
    cairo_rectangle(cr, left, top, edge(map.X(x + w)) - left, edge(map.Y(y + h)) - top);
}

}  // namespace

void CHfcDrawContext::PaintRect(double x, double y, double w, double h, EPaint paint) {
    if (!PrepareMask()) return;
    cairo_new_path(m_pCairo);
    const tagDeviceMap map = DeviceMap();
    // Unscaled, fractional sides stay as they are and are smoothed by coverage; at a scale they
    // are moved to whole device pixels.
    if (map.IsUnit())
        cairo_rectangle(m_pCairo, x, y, w, h);
    else
        DeviceRectangle(m_pCairo, x, y, w, h, map);
    PaintPath(paint);
}

void CHfcDrawContext::ClearRect(float x, float y, float w, float h) {
    PaintRect(x, y, w, h, EPaint::kClear);
}

void CHfcDrawContext::ClearRect(int x, int y, int w, int h) {
    ClearRect(float(x), float(y), float(w), float(h));
}

void CHfcDrawContext::ClearRect(tagHfcRect* rect) {
    // The right and bottom sides are exclusive: left 10 and right 30 clear 20 columns. A null
    // rectangle does nothing.
    if (rect) ClearRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
}

void CHfcDrawContext::FillRect(float x, float y, float w, float h) {
    PaintRect(x, y, w, h, EPaint::kFill);
}

void CHfcDrawContext::FillRect(int x, int y, int w, int h) {
    FillRect(float(x), float(y), float(w), float(h));
}

void CHfcDrawContext::FillRect(tagHfcRect* rect) {
    if (rect) FillRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
}

void CHfcDrawContext::FrameRect(float x, float y, float w, float h) {
    const tagDeviceMap map = DeviceMap();
    if (map.IsUnit()) {
        // With a pen of 1, an area 10 wide at 0 is stroked along 0.5 and 9.5, which covers its
        // outermost pixels 0 and 9 exactly.
        PaintRect(x + 0.5, y + 0.5, w - 1.0, h - 1.0, EPaint::kStroke);
        return;
    }
    // The pen's band inside the area's edge, its sides on the rule's device pixels as the
    // rectangles beside it are.
    if (!PrepareMask() || w <= 0 || h <= 0) return;
    // The band can be at most half the area: 10 x 4 with a pen of 3 gets 2. No inner rectangle is
    // then added, and the ring paints the whole area.
    const double pen = std::min<double>({m_fPenWidth, w / 2.0, h / 2.0});
    cairo_new_path(m_pCairo);
    DeviceRectangle(m_pCairo, x, y, w, h, map);
    if (pen < w / 2.0 && pen < h / 2.0)
        DeviceRectangle(m_pCairo, x + pen, y + pen, w - 2 * pen, h - 2 * pen, map);
    PaintPath(EPaint::kRing);
}

void CHfcDrawContext::FrameRect(int x, int y, int w, int h) {
    FrameRect(float(x), float(y), float(w), float(h));
}

void CHfcDrawContext::FrameRect(tagHfcRect* rect) {
    if (rect) FrameRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
}

void CHfcDrawContext::FillCircle(float x, float y, float r) {
    // Counter-clockwise from 0 to a full turn reaches cairo as 0 down to minus a full turn, hence
    // a whole circle. The two lines to the centre coincide and leave no trace.
    FillArc(x, y, r, 0.0f, kFullCircle, false);
}

void CHfcDrawContext::FrameCircle(float x, float y, float r) {
    FrameArc(x, y, r, 0.0f, kFullCircle, false);
}

// The angles turn the other way on a y-down surface: an angle a of the screen's counter-clockwise
// measure is -a for cairo, and a clockwise run is cairo's increasing direction.
void CHfcDrawContext::ArcPath(float cx, float cy, float r, float start, float end, bool clockwise, bool pie) {
    const tagDeviceMap map = DeviceMap();
    cairo_new_path(m_pCairo);
    cairo_save(m_pCairo);
    // Translating before scaling makes cairo scale a point first and then shift it, the same order
    // as the device map that the other shapes use.
    cairo_translate(m_pCairo, map.offsetX, map.offsetY);
    cairo_scale(m_pCairo, map.factor, map.factor);
    // Starting at the centre makes cairo join it to the arc's beginning, and closing returns to
    // it, which gives a wedge. Without this the arc stays open for stroking.
    if (pie) cairo_move_to(m_pCairo, cx, cy);
    if (clockwise)
        cairo_arc(m_pCairo, cx, cy, r, -start, -end);
    else
        cairo_arc_negative(m_pCairo, cx, cy, r, -start, -end);
    if (pie) cairo_close_path(m_pCairo);
    // The path keeps its device coordinates; the strokes and extents are measured unscaled.
    cairo_restore(m_pCairo);
}

void CHfcDrawContext::FillArc(float x, float y, float r, float start, float end, bool clockwise) {
    if (!PrepareMask()) return;
    ArcPath(x, y, r, start, end, clockwise, true);
    PaintPath(EPaint::kFill);
}

void CHfcDrawContext::FillArc(float x, float y, float r, float start, float sweep) {
    // A positive sweep runs clockwise on the screen. From start 0, a quarter turn gives an end of
    // minus a quarter, and ArcPath negates it to draw from the right down to the bottom.
    FillArc(x, y, r, start, start - sweep, sweep >= 0.0f);
}

void CHfcDrawContext::FrameArc(float x, float y, float r, float start, float end, bool clockwise) {
    if (!PrepareMask()) return;
    // The centre moves to the middle of its pixel as for lines, while filled and cleared arcs keep
    // the bare coordinate.
    ArcPath(x + 0.5f, y + 0.5f, r, start, end, clockwise, false);
    PaintPath(EPaint::kStroke);
}

void CHfcDrawContext::FrameArc(float x, float y, float r, float start, float sweep) {
    FrameArc(x, y, r, start, start - sweep, sweep >= 0.0f);
}

void CHfcDrawContext::ClearArc(float x, float y, float r, float start, float end, bool clockwise) {
    if (!PrepareMask()) return;
    ArcPath(x, y, r, start, end, clockwise, true);
    PaintPath(EPaint::kClear);
}

void CHfcDrawContext::ClearArc(float x, float y, float r, float start, float sweep) {
    ClearArc(x, y, r, start, start - sweep, sweep >= 0.0f);
}

void CHfcDrawContext::CopyBmp(int x, int y, int w, int h, CHfcBmp* src, int sx, int sy) {
    // Even a plain copy blends by the source's own alpha and the context's; CopyBmpOpaque is the
    // one that overwrites.
    ComposeBmp(x, y, w, h, src, 1.0f, sx, sy);
}

void CHfcDrawContext::CopyBmp(tagHfcRect* dst, CHfcBmp* src, int sx, int sy) {
    if (dst) CopyBmp(dst->left, dst->top, dst->right - dst->left, dst->bottom - dst->top, src, sx, sy);
}

void CHfcDrawContext::CopyBmpAlpha(int x, int y, int w, int h, CHfcBmp* src, float alpha, int sx, int sy) {
    ComposeBmp(x, y, w, h, src, alpha, sx, sy);
}

void CHfcDrawContext::BlendRow(uint32_t* dst, const uint32_t* src, int n) {
    HfcGetBestBlitKernels().pOver(dst, src, n, m_fAlpha);
}

// Clips a copy to both pictures and calls row with destination, source and pixel count for each
// remaining row. Pictures that need scaling take the scaled blit's own path.
template <class RowFn>
void CHfcDrawContext::ForEachPortRow(int x, int y, int w, int h, CHfcBmp* src, int sx, int sy, RowFn row) {
    CHfcBmp* port = GetPortBitmap();
    if (!port || !src || src->GetWidth() <= 0) return;
    if (HfcIsScaledBlit(port, src)) return HfcForEachScaledBlitRow(port, x, y, w, h, src, sx, sy, row);
    // Cut to the source first, then to the port, as the screen's image drawing does.
    int64_t dx = x, dy = y, cx = sx, cy = sy, cw = w, ch = h;
    // Each cut on one side shifts the other, so pixels keep their partners. With a source 50 wide,
    // a port 100 wide, x = -10, w = 60 and sx = -5, the width goes from 60 to 55, 50 and 45, and
    // port columns 0 to 44 take source columns 5 to 49.
    if (cx + cw > src->GetWidth()) cw = src->GetWidth() - cx;
    if (cx < 0) cw += cx, dx -= cx, cx = 0;
    if (cy + ch > src->GetHeight()) ch = src->GetHeight() - cy;
    if (cy < 0) ch += cy, dy -= cy, cy = 0;
    if (dx < 0) cw += dx, cx -= dx, dx = 0;
    if (dy < 0) ch += dy, cy -= dy, dy = 0;
    // An area wholly outside the port ends with a width or height of zero or less and is dropped
    // below.
    cw = std::min(cw, port->GetWidth() - dx);
    ch = std::min(ch, port->GetHeight() - dy);
    if (cw <= 0 || ch <= 0) return;
    HfcForEachBlitRow(port, int(dx), int(dy), src, int(cx), int(cy), int(cw), int(ch), row);
}

void CHfcDrawContext::ComposeBmp(int x, int y, int w, int h, CHfcBmp* src, float alpha, int sx, int sy) {
    // The two alphas multiply: 0.5 given under a context alpha of 0.5 blends at 0.25.
    const float opacity = ClampAlpha(alpha) * m_fAlpha;
    const auto over = HfcGetBestBlitKernels().pOver;
    ForEachPortRow(x, y, w, h, src, sx, sy,
                   [over, opacity](uint32_t* d, const uint32_t* s, int n) { over(d, s, n, opacity); });
}

void CHfcDrawContext::CopyBmpOpaque(int x, int y, int w, int h, CHfcBmp* src, int sx, int sy) {
    ForEachPortRow(x, y, w, h, src, sx, sy, [](uint32_t* d, const uint32_t* s, int n) {
        // Four pixels at a time: a whole page goes through here at each zoomed redraw.
        using Quad = uint32_t __attribute__((vector_size(16)));
        int i = 0;
        for (; i + 4 <= n; i += 4) {
            Quad quad;
            // Going through memcpy allows rows that do not start on a 16-byte boundary. With 10
            // pixels two rounds cover 8, and the loop after them does the last 2.
            std::memcpy(&quad, s + i, sizeof quad);
            quad |= 0xFF000000u;
            std::memcpy(d + i, &quad, sizeof quad);
        }
        for (; i < n; ++i) d[i] = s[i] | 0xFF000000u;
    });
}

void CHfcDrawContext::CopyBmpColumns(int x, int y, int count, const int32_t* from, const int32_t* to,
                                     CHfcBmp* src, int sx, int sy) {
    if (!from || !to) return;
    // The bounds are inclusive port rows, and a column whose end lies above its start is skipped.
    // With y = 10 and sy = 0, a column from 12 to 15 is 4 high and starts at source row 2.
    for (int i = 0; i < count; ++i)
        if (to[i] >= from[i])
            CopyBmp(ClampToInt(int64_t(x) + i), from[i], 1, ClampToInt(int64_t(to[i]) - from[i] + 1), src, sx,
                    ClampToInt(int64_t(sy) + from[i] - y));
}

void CHfcDrawContext::CopyBmpPair(int x, int y, int w, int h, CHfcBmp* below, int bx, int by, CHfcBmp* src,
                                  int sx, int sy) {
    CHfcBmp* port = GetPortBitmap();
    // The joint pass does no clipping, scaling or context alpha, so each area must lie fully
    // inside its picture. Neither source may be the port, whose rows are being written meanwhile.
    const bool whole = port && below && src && below != port && src != port && w > 0 && h > 0 &&
                       !HfcIsScaledBlit(port, below) && !HfcIsScaledBlit(port, src) && m_fAlpha == 1.0f &&
                       AreaInside(port, x, y, w, h) && AreaInside(below, bx, by, w, h) &&
                       AreaInside(src, sx, sy, w, h);
    // The port is locked only once the other conditions hold, so the fallback has nothing to
    // unlock. It draws the lower picture first, and each copy clips for itself.
    if (!whole || !port->LockPixels()) {
        CopyBmp(x, y, w, h, below, bx, by);
        CopyBmp(x, y, w, h, src, sx, sy);
        return;
    }
    below->LockPixels();
    src->LockPixels();
    const auto pair = HfcGetBestBlitKernels().pOverPair;
    for (int row = 0; row < h; ++row)
        pair(port->GetRow(y + row) + x, below->GetRow(by + row) + bx, src->GetRow(sy + row) + sx, w);
    src->UnlockPixels();
    below->UnlockPixels();
    port->UnlockPixels();
}

void CHfcDrawContext::CopyBmpAlpha(tagHfcRect* dst, CHfcBmp* src, float alpha, int sx, int sy) {
    if (dst)
        CopyBmpAlpha(dst->left, dst->top, dst->right - dst->left, dst->bottom - dst->top, src, alpha, sx, sy);
}

void CHfcDrawContext::CopyBmpMax(int, int, int, int, CHfcBmp*, int, int) {}

void CHfcDrawContext::Scroll(tagHfcRect*, int, int) {}

void CHfcDrawContext::SetAlpha(float alpha) {
    // The range of 0 to 1 keeps the product in ComposeBmp within bounds, and exactly 1 lets
    // CopyBmpPair use its joint pass.
    m_fAlpha = ClampAlpha(alpha);
}

void CHfcDrawContext::Flush() {
    if (m_pPort) m_pPort->FlushPort();
}

void CHfcDrawContext::SetSmoothingMode(int) {}

void CHfcDrawContext::SetFont(const char* name, float size) {
    // A null name keeps the current font and changes only the size. A name too long for the field
    // is cut and still terminated.
    if (name) g_strlcpy(m_szFontName, name, sizeof m_szFontName);
    SetFontSize(size);
}

void CHfcDrawContext::SetFontSize(float size) {
    m_fFontSize = size;
}

void CHfcDrawContext::SetFontCharacterSpacing(float spacing) {
    m_fFontSpacing = spacing;
}

void CHfcDrawContext::DrawText(float x, float y, const char* text, unsigned long length) {
    if (!text || !length || !PrepareMask()) return;
    char* utf8 = MacRomanToUtf8(text, length);
    if (!utf8) return;
    cairo_new_path(m_pCairo);
    cairo_select_font_face(m_pCairo, m_szFontName, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    const tagDeviceMap map = DeviceMap();
    // Scaling the size gives outlines made for the device pixels, not enlarged ones. The y given
    // is the baseline, where cairo starts a glyph.
    cairo_set_font_size(m_pCairo, m_fFontSize * map.factor);
    double penX = map.X(x);
    // One character at a time, so the spacing falls between them.
    for (const char* p = utf8; *p; p = g_utf8_next_char(p)) {
        // The zeroed array leaves room for a terminator after the longest step g_utf8_next_char
        // takes, 6 bytes.
        char one[8] = {};
        std::memcpy(one, p, size_t(g_utf8_next_char(p) - p));
        cairo_text_extents_t extents;
        cairo_text_extents(m_pCairo, one, &extents);
        cairo_move_to(m_pCairo, penX, map.Y(y));
        cairo_text_path(m_pCairo, one);
        // The measured advance is in device pixels already; only the spacing has to be scaled.
        penX += extents.x_advance + m_fFontSpacing * map.factor;
    }
    g_free(utf8);
    // The outlines are all in one path by now, so the string is no longer needed and overlapping
    // letters are blended once, in the brush colour.
    PaintPath(EPaint::kFill);
}

void CHfcDrawContext::DrawBmpText(int x, int y, const char* text, int count, CHfcBmp* strip, int cellWidth,
                                  int cellHeight) {
    if (!text || !strip) return;
    if (cellWidth == 0) cellWidth = strip->GetWidth();
    // The strip stacks 128 cells from code 0 down: a strip 1024 high has cells of 8, and code 65
    // starts at row 520.
    if (cellHeight == 0) cellHeight = strip->GetHeight() / 128;
    for (int i = 0; i < count && text[i]; ++i) {
        // A byte of 128 to 255 is a negative code: its source row lies above the strip and the
        // copy's clipping draws nothing, but the cell is still taken.
        const int code = static_cast<signed char>(text[i]);
        CopyBmp(ClampToInt(int64_t(x) + int64_t(i) * cellWidth), y, cellWidth, cellHeight, strip, 0,
                ClampToInt(int64_t(code) * cellHeight));
    }
}

void CHfcDrawContext::DrawBmpTextProportional(int x, int y, const char* text, int width,
                                              const tagHfcBmpFontInfo* font, uint32_t color) {
    if (!text || !font || !font->pBmp || font->iCellHeight <= 0 || font->pBmp->GetWidth() <= 0) return;
    CHfcBmp* strip = font->pBmp;
    const int cell = font->iCellHeight;
    if (HfcIsScaledBlit(GetPortBitmap(), strip)) {
        DrawScaledBmpText(x, y, text, width, font, color);
        return;
    }
    // One cell-sized bitmap serves for each glyph in turn, so the strip itself keeps its colours.
    CHfcBmp glyph;
    if (!glyph.Create(strip->GetWidth(), cell)) return;
    int64_t remaining = width, penX = x;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        const unsigned c = *p;
        // Such a byte takes no room, unlike in DrawBmpText. The scaled drawing and
        // HfcGetBmpTextWidth skip it too, and the three have to agree for measured text to fit.
        if (c > 127) continue;
        // A strip too short for this glyph draws nothing in its place.
        if (int64_t(c + 1) * cell <= strip->GetHeight()) {
            glyph.FilterColor(color, strip, 0, int(c) * cell);
            CopyBmp(ClampToInt(penX), y,
                    int(std::clamp<int64_t>(std::min<int64_t>(remaining, font->aiWidth[c]), 0, INT_MAX)),
                    cell, &glyph, 0, 0);
        }
        // The room left also cuts the glyph: with a width of 20 and advances of 8, the third glyph
        // has 4 columns left, and the text then ends.
        remaining -= font->aiAdvance[c];
        if (remaining < 1) break;
        penX += font->aiAdvance[c];
    }
}

void CHfcDrawContext::DrawScaledBmpText(int x, int y, const char* text, int width,
                                        const tagHfcBmpFontInfo* font, uint32_t color) {
    // The same glyphs, advances and cut as unscaled, each glyph tinted row by row on its way from
    // the strip's cell to the rule's device pixels of its place.
    CHfcBmp* port = GetPortBitmap();
    CHfcBmp* strip = font->pBmp;
    const int cell = font->iCellHeight;
    std::vector<uint32_t> tinted(size_t(strip->GetDeviceWidth()));
    const auto tint = HfcGetBestBlitKernels().pTint;
    int64_t remaining = width, penX = x;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        const unsigned c = *p;
        if (c > 127) continue;
        if (int64_t(c + 1) * cell <= strip->GetHeight())
            HfcForEachScaledBlitRow(
                port, ClampToInt(penX), y,
                int(std::clamp<int64_t>(std::min<int64_t>(remaining, font->aiWidth[c]), 0, INT_MAX)), cell,
                strip, 0, int(c) * cell, [&](uint32_t* d, const uint32_t* s, int n) {
                    // The tint goes into a side row because the source belongs to the strip.
                    // BlendRow then applies the context's alpha, as CopyBmp does for unscaled
                    // glyphs.
                    tint(tinted.data(), s, n, color);
                    BlendRow(d, tinted.data(), n);
                });
        remaining -= font->aiAdvance[c];
        if (remaining < 1) break;
        penX += font->aiAdvance[c];
    }
}

int HfcGetBmpTextWidth(const tagHfcBmpFontInfo* font, const char* text) {
    if (!font || !text) return 0;
    int64_t width = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        if (*p <= 127) width += font->aiAdvance[*p];
    return ClampToInt(width);
}
