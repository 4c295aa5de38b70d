#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/ui/HfcBmp.h"

// The row kernels under the blits. Every kernel of a kind gives the same pixels as the plain
// per-pixel loop, bit for bit; the widest one the processor runs is chosen once at first use.
enum {
    kHfcBlitPlain = 0,
    kHfcBlitSse2 = 1,
    kHfcBlitAvx2 = 2,
    kHfcBlitAvx512 = 3,
    kHfcBlitLevels = 4,
};

struct tagHfcBlitKernels {
    const char* pName;
    // The fixed-point alpha-over of the offscreen blits, n pixels of src over dst. With the source
    // weight A = the source alpha (scaled: trunc(float(alpha8) * alpha), alpha in 0 to 1), each
    // colour channel becomes ((256 s + 255)(256 A + 255) + (256 d + 255)(65535 - 256 A - 255)) >> 24
    // and the alpha min(d + A + 1, 255).
    void (*pAlphaOver)(uint32_t* dst, const uint32_t* src, int n);
    void (*pAlphaOverScaled)(uint32_t* dst, const uint32_t* src, int n, float alpha);
    // The ordinary straight-alpha "over" of a picture shown in a window, its opacity times alpha
    // (0 to 1), each channel rounded to the nearest step.
    void (*pOver)(uint32_t* dst, const uint32_t* src, int n, float alpha);
    // Two pictures "over" at full weight in one pass: below over dst, then src over that.
    void (*pOverPair)(uint32_t* dst, const uint32_t* below, const uint32_t* src, int n);
    // The tint of the glyph strips: each channel of src times the colour's channel, >> 8, into dst.
    void (*pTint)(uint32_t* dst, const uint32_t* src, int n, uint32_t color);
    // One row of a run of columns, each drawn from its own top to its own bottom row (inclusive):
    // the alpha-over of pixel on every dst[i] whose column holds row (from[i] <= row <= to[i]).
    void (*pAlphaOverColumns)(uint32_t* dst, uint32_t pixel, const int32_t* from, const int32_t* to, int row,
                              int n);
};

bool HfcIsBlitLevelSupported(int level);
// The kernels of one level; null when the processor does not run them.
const tagHfcBlitKernels* HfcGetBlitKernels(int level);
// The widest kernels the processor runs.
const tagHfcBlitKernels& HfcGetBestBlitKernels();

// Vector drawing's blend: color "over" n pixels, each with its coverage (0 to 255) times alpha.
void HfcBlendCoverageRow(uint32_t* dst, const uint8_t* coverage, int n, uint32_t color, float alpha);
// Clearing: each pixel's alpha falls by its coverage times alpha; a pixel cleared to alpha 0
// becomes transparent black.
void HfcClearCoverageRow(uint32_t* dst, const uint8_t* coverage, int n, float alpha);

// Runs row(dstRow, srcRow, w) for the h rows of a blit from src at (sx, sy) to dst at (dx, dy),
// both areas inside their bitmaps, with both bitmaps locked. When src is dst and the areas
// overlap, the source is read from a copy taken first, so no pixel is read after it was written.
template <class RowFn>
void HfcForEachBlitRow(CHfcBmp* dst, int dx, int dy, CHfcBmp* src, int sx, int sy, int w, int h, RowFn row) {
    if (!dst->LockPixels()) return;
    if (!src->LockPixels()) {
        dst->UnlockPixels();
        return;
    }
    const bool overlap = src == dst && sx < dx + w && dx < sx + w && sy < dy + h && dy < sy + h;
    uint32_t* copy = nullptr;
    if (overlap) {
        copy = static_cast<uint32_t*>(std::malloc(size_t(w) * size_t(h) * 4));
        if (copy)
            for (int y = 0; y < h; ++y)
                std::memcpy(copy + size_t(y) * w, src->GetRow(sy + y) + sx, size_t(w) * 4);
    }
    if (!overlap || copy) {
        for (int y = 0; y < h; ++y)
            row(dst->GetRow(dy + y) + dx, copy ? copy + size_t(y) * w : src->GetRow(sy + y) + sx, w);
    }
    std::free(copy);
    src->UnlockPixels();
    dst->UnlockPixels();
}

// Whether a copy between the two bitmaps goes by a device scale's rule rather than pixel for pixel:
// either of them is drawn at a scale other than 100 %.
inline bool HfcIsScaledBlit(const CHfcBmp* dst, const CHfcBmp* src) {
    return (dst && !dst->GetScale().IsUnit()) || (src && !src->GetScale().IsUnit());
}

// Runs row(dstRow, srcRow, n) for a copy of the w x h page area of src at (sx, sy) to (x, y) of
// dst, both drawn at one device scale: the destination's device pixels are the rule's
// [round(x s), round((x + w) s)) by the same of y, so that areas meeting on the page meet on the
// device without a gap or an overlap, and each reads the source from round(sx s), round(sy s). The
// source's run may be a device pixel shorter than the destination's (their edges round apart):
// its last column and row then stand in for the one missing, so the copy covers its area whole.
// The page area is first cut to both bitmaps' page sizes. Bitmaps of different scales copy
// nothing: a picture is never shown stretched from another scale.
template <class RowFn>
void HfcForEachScaledBlitRow(CHfcBmp* dst, int x, int y, int w, int h, CHfcBmp* src, int sx, int sy,
                             RowFn row) {
    if (!dst || !src || !(dst->GetScale() == src->GetScale()) || dst->GetWidth() <= 0 || src->GetWidth() <= 0)
        return;
    int64_t px = x, py = y, pw = w, ph = h, psx = sx, psy = sy;
    if (px < 0) pw += px, psx -= px, px = 0;
    if (py < 0) ph += py, psy -= py, py = 0;
    if (psx < 0) pw += psx, px -= psx, psx = 0;
    if (psy < 0) ph += psy, py -= psy, psy = 0;
    pw = std::min({pw, dst->GetWidth() - px, src->GetWidth() - psx});
    ph = std::min({ph, dst->GetHeight() - py, src->GetHeight() - psy});
    if (pw <= 0 || ph <= 0) return;
    const int dx0 = dst->DeviceX(int32_t(px)), dy0 = dst->DeviceY(int32_t(py));
    const int dw = std::min(dst->DeviceX(int32_t(px + pw)) - dx0, dst->GetDeviceWidth() - dx0);
    const int dh = std::min(dst->DeviceY(int32_t(py + ph)) - dy0, dst->GetDeviceHeight() - dy0);
    const int sx0 = src->DeviceX(int32_t(psx)), sy0 = src->DeviceY(int32_t(psy));
    const int sw = std::min(src->DeviceX(int32_t(psx + pw)) - sx0, src->GetDeviceWidth() - sx0);
    const int sh = std::min(src->DeviceY(int32_t(psy + ph)) - sy0, src->GetDeviceHeight() - sy0);
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0 || !dst->LockPixels()) return;
    if (!src->LockPixels()) {
        dst->UnlockPixels();
        return;
    }
    // A copy within one bitmap reads from a copy of its source taken first.
    uint32_t* copy = nullptr;
    if (src == dst) {
        copy = static_cast<uint32_t*>(std::malloc(size_t(sw) * size_t(sh) * 4));
        if (copy)
            for (int r = 0; r < sh; ++r)
                std::memcpy(copy + size_t(r) * sw, src->GetRow(sy0 + r) + sx0, size_t(sw) * 4);
    }
    if (src != dst || copy) {
        const int n = std::min(dw, sw);
        for (int r = 0; r < dh; ++r) {
            const int from = std::min(r, sh - 1);
            const uint32_t* in = copy ? copy + size_t(from) * sw : src->GetRow(sy0 + from) + sx0;
            uint32_t* out = dst->GetRow(dy0 + r) + dx0;
            row(out, in, n);
            for (int c = n; c < dw; ++c) row(out + c, in + (sw - 1), 1);
        }
    }
    std::free(copy);
    src->UnlockPixels();
    dst->UnlockPixels();
}
