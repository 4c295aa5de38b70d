#include "platform/ui/HfcOffscreenContext.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>

#include "platform/ui/HfcBlit.h"
#include "platform/ui/HfcBmp.h"

namespace {

// A blit's area once cut to both bitmaps.
struct BlitArea {
    int x, y, w, h, sx, sy;
};

// The blits' clipping: the destination's left and top, the source's left and top, then the right
// and bottom edges of the destination and the source. In 64 bits, so no sum overflows.
bool ClipBlit(const CHfcBmp* dst, const CHfcBmp* src, int x0, int y0, int w0, int h0, int sx0, int sy0,
              BlitArea* area) {
    if (!dst || !src || dst->GetWidth() <= 0 || src->GetWidth() <= 0) return false;
    int64_t x = x0, y = y0, w = w0, h = h0, sx = sx0, sy = sy0;
    if (x < 0) w += x, sx -= x, x = 0;
    if (y < 0) h += y, sy -= y, y = 0;
    if (sx < 0) w += sx, x -= sx, sx = 0;
    if (sy < 0) h += sy, y -= sy, sy = 0;
    if (x + w > dst->GetWidth()) w = dst->GetWidth() - x;
    if (sx + w > src->GetWidth()) w = src->GetWidth() - sx;
    if (y + h > dst->GetHeight()) h = dst->GetHeight() - y;
    if (sy + h > src->GetHeight()) h = src->GetHeight() - sy;
    if (w <= 0 || h <= 0) return false;
    *area = {int(x), int(y), int(w), int(h), int(sx), int(sy)};
    return true;
}

int ClampToInt(int64_t v) {
    return int(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

uint32_t Widen(uint32_t c) {
    return c * 256 + 255;
}

// The blend of a premultiplied source: its colours carry the constant weight k.
void AlphaOverPreMultipliedRow(uint32_t* dst, const uint32_t* src, int n, float alpha) {
    const uint64_t k = uint64_t(alpha * 65535.0);
    for (int i = 0; i < n; ++i) {
        const uint32_t s = src[i], d = dst[i];
        const uint32_t a16 = Widen(uint32_t(float(s >> 24) * alpha));
        const uint64_t ia = 65535 - a16;
        uint32_t out = std::min((Widen(d >> 24) + a16) >> 8, 255u) << 24;
        for (int shift = 0; shift < 24; shift += 8) {
            const uint64_t c = (Widen((s >> shift) & 0xFF) * k + Widen((d >> shift) & 0xFF) * ia) >> 24;
            out |= uint32_t(std::min<uint64_t>(c, 255)) << shift;
        }
        dst[i] = out;
    }
}

// A blit of the page area: pixel for pixel when both bitmaps are unscaled, else by the scale's rule.
template <class RowFn>
void Blit(CHfcBmp* dst, int x, int y, int w, int h, CHfcBmp* src, int sx, int sy, RowFn row) {
    if (HfcIsScaledBlit(dst, src)) return HfcForEachScaledBlitRow(dst, x, y, w, h, src, sx, sy, row);
    BlitArea a;
    if (ClipBlit(dst, src, x, y, w, h, sx, sy, &a))
        HfcForEachBlitRow(dst, a.x, a.y, src, a.sx, a.sy, a.w, a.h, row);
}

}  // namespace

CHfcOffscreenContext::CHfcOffscreenContext(int w, int h)
    : CHfcDrawContext(&m_mPort), m_pBmp(new (std::nothrow) CHfcBmp), m_bOwnsBmp(true) {
    if (m_pBmp) m_pBmp->Create(w, h);
    m_mPort.SetPortBitmap(m_pBmp);
}

CHfcOffscreenContext::CHfcOffscreenContext(CHfcBmp* bmp)
    : CHfcDrawContext(&m_mPort), m_mPort(bmp), m_pBmp(bmp), m_bOwnsBmp(false) {}

CHfcOffscreenContext::~CHfcOffscreenContext() {
    if (m_bOwnsBmp && m_pBmp) {
        m_pBmp->Destroy();
        delete m_pBmp;
    }
}

bool CHfcOffscreenContext::Resize(int w, int h) {
    return m_pBmp && m_pBmp->Resize(w, h);
}

void CHfcOffscreenContext::CopyToContext(CHfcDrawContext* dc) {
    if (dc && m_pBmp) dc->CopyBmp(0, 0, m_pBmp->GetWidth(), m_pBmp->GetHeight(), m_pBmp, 0, 0);
}

void CHfcOffscreenContext::CopyToContext(CHfcDrawContext* dc, int x, int y, int w, int h, int sx, int sy) {
    if (dc && m_pBmp) dc->CopyBmp(x, y, w, h, m_pBmp, sx, sy);
}

void CHfcOffscreenContext::BlendRow(uint32_t* dst, const uint32_t* src, int n) {
    HfcGetBestBlitKernels().pAlphaOver(dst, src, n);
}

void CHfcOffscreenContext::CopyBmp(int x, int y, int w, int h, CHfcBmp* src, int sx, int sy) {
    Blit(m_pBmp, x, y, w, h, src, sx, sy, HfcGetBestBlitKernels().pAlphaOver);
}

void CHfcOffscreenContext::CopyBmpAlpha(int x, int y, int w, int h, CHfcBmp* src, float alpha, int sx,
                                        int sy) {
    if (!m_pBmp || !src || m_pBmp->IsPreMultiplied()) return;
    // A weight outside 0 to 1 would carry the arithmetic past 16 bits; NaN counts as 0.
    alpha = alpha > 0.0f ? std::min(alpha, 1.0f) : 0.0f;
    if (src->IsPreMultiplied()) {
        Blit(m_pBmp, x, y, w, h, src, sx, sy,
             [alpha](uint32_t* d, const uint32_t* s, int n) { AlphaOverPreMultipliedRow(d, s, n, alpha); });
        return;
    }
    const auto kernel = HfcGetBestBlitKernels().pAlphaOverScaled;
    Blit(m_pBmp, x, y, w, h, src, sx, sy,
         [kernel, alpha](uint32_t* d, const uint32_t* s, int n) { kernel(d, s, n, alpha); });
}

void CHfcOffscreenContext::CopyBmpColumns(int x, int y, int count, const int32_t* from, const int32_t* to,
                                          CHfcBmp* src, int sx, int sy) {
    // A column may read what an earlier one wrote into this bitmap: one blit a column, in order.
    // Scaled, each column is a blit of its own to the rule's device columns, its rows as given.
    if (src == m_pBmp || HfcIsScaledBlit(m_pBmp, src))
        return CHfcDrawContext::CopyBmpColumns(x, y, count, from, to, src, sx, sy);
    if (!m_pBmp || !src || !from || !to || count <= 0 || sx < 0 || sx >= src->GetWidth()) return;
    // What the column blits' clipping leaves: the columns inside this bitmap, and of their rows
    // those inside this bitmap whose source row (sy + row - y) is inside the source.
    const int64_t first = std::max<int64_t>(x, 0),
                  end = std::min<int64_t>(int64_t(x) + count, m_pBmp->GetWidth());
    if (first >= end) return;
    const int skip = int(first - x), n = int(end - first);
    int64_t top = std::max<int64_t>(0, int64_t(y) - sy);
    int64_t bottom = std::min<int64_t>(m_pBmp->GetHeight(), int64_t(y) - sy + src->GetHeight()) - 1;
    int32_t highest = INT32_MAX, lowest = INT32_MIN;
    for (int i = skip; i < skip + n; ++i)
        if (to[i] >= from[i]) highest = std::min(highest, from[i]), lowest = std::max(lowest, to[i]);
    top = std::max<int64_t>(top, highest);
    bottom = std::min<int64_t>(bottom, lowest);
    if (top > bottom || !m_pBmp->LockPixels()) return;
    if (src->LockPixels()) {
        const auto kernel = HfcGetBestBlitKernels().pAlphaOverColumns;
        for (int64_t row = top; row <= bottom; ++row)
            kernel(m_pBmp->GetRow(int(row)) + first, src->GetRow(int(int64_t(sy) + row - y))[sx], from + skip,
                   to + skip, int(row), n);
        src->UnlockPixels();
    }
    m_pBmp->UnlockPixels();
}

void CHfcOffscreenContext::CopyBmpMax(int x, int y, int w, int h, CHfcBmp* src, int sx, int sy) {
    Blit(m_pBmp, x, y, w, h, src, sx, sy, [](uint32_t* d, const uint32_t* s, int n) {
        for (int i = 0; i < n; ++i) {
            if (!(s[i] >> 24)) continue;
            uint32_t out = 0;
            for (int shift = 0; shift < 32; shift += 8)
                out |= std::max((d[i] >> shift) & 0xFF, (s[i] >> shift) & 0xFF) << shift;
            d[i] = out;
        }
    });
}

void CHfcOffscreenContext::CopyBmpSubUsingAlpha(int x, int y, int w, int h, CHfcBmp* src, int sx, int sy) {
    Blit(m_pBmp, x, y, w, h, src, sx, sy, [](uint32_t* d, const uint32_t* s, int n) {
        for (int i = 0; i < n; ++i) {
            const int sa = int(s[i] >> 24);
            uint32_t out = 0;
            for (int shift = 0; shift < 32; shift += 8)
                out |= uint32_t(std::max(int((d[i] >> shift) & 0xFF) - sa, 0)) << shift;
            d[i] = out;
        }
    });
}

void CHfcOffscreenContext::MoveRect(tagHfcRect* rect, int dx, int dy) {
    if (!rect || !m_pBmp || m_pBmp->GetWidth() <= 0) return;
    if (HfcIsScaledBlit(m_pBmp, nullptr)) {
        // The page rectangle moved by whole page pixels, onto the rule's device pixels of its new place.
        HfcForEachScaledBlitRow(
            m_pBmp, ClampToInt(int64_t(rect->left) + dx), ClampToInt(int64_t(rect->top) + dy),
            ClampToInt(int64_t(rect->right) - rect->left), ClampToInt(int64_t(rect->bottom) - rect->top),
            m_pBmp, rect->left, rect->top,
            [](uint32_t* d, const uint32_t* s, int n) { std::memcpy(d, s, size_t(n) * 4); });
        return;
    }
    const int64_t width = m_pBmp->GetWidth(), height = m_pBmp->GetHeight();
    // The source cut to the bitmap, then the destination cut to it, the source shortened to match.
    int64_t left = std::max<int64_t>(rect->left, 0), top = std::max<int64_t>(rect->top, 0);
    int64_t right = std::min<int64_t>(rect->right, width), bottom = std::min<int64_t>(rect->bottom, height);
    int64_t toLeft = left + dx, toTop = top + dy;
    if (toLeft < 0) left -= toLeft, toLeft = 0;
    if (toTop < 0) top -= toTop, toTop = 0;
    right = std::min(right, width - dx);
    bottom = std::min(bottom, height - dy);
    const int64_t w = right - left, h = bottom - top;
    if (w <= 0 || h <= 0 || !m_pBmp->LockPixels()) return;
    // Rows in the order that never reads a row already overwritten; memmove does the same along a row.
    for (int64_t i = 0; i < h; ++i) {
        const int64_t row = dy < 0 ? i : h - 1 - i;
        std::memmove(m_pBmp->GetRow(int(toTop + row)) + toLeft, m_pBmp->GetRow(int(top + row)) + left,
                     size_t(w) * 4);
    }
    m_pBmp->UnlockPixels();
}

void CHfcOffscreenContext::CharTextOut(const tagHfcCharTextParam* param, int x, int y, const char* text,
                                       int length) {
    CharText(param, x, y, text, length, false, 1.0f);
}

void CHfcOffscreenContext::CharTextOutAlpha(const tagHfcCharTextParam* param, int x, int y, const char* text,
                                            int length, float alpha) {
    CharText(param, x, y, text, length, true, alpha);
}

void CHfcOffscreenContext::CharText(const tagHfcCharTextParam* param, int x, int y, const char* text,
                                    int length, bool faded, float alpha) {
    if (!param || !param->pBmp || !text) return;
    const int64_t count = length > 0 ? length : int64_t(std::strlen(text));
    for (int64_t i = 0; i < count; ++i) {
        const int code = static_cast<signed char>(text[i]);
        const int cellX = ClampToInt(int64_t(x) + i * param->iWidth);
        const int cellY = ClampToInt(int64_t(code) * param->iHeight);
        if (faded)
            CopyBmpAlpha(cellX, y, param->iWidth, param->iHeight, param->pBmp, alpha, 0, cellY);
        else
            CopyBmp(cellX, y, param->iWidth, param->iHeight, param->pBmp, 0, cellY);
    }
}
