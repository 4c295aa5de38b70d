#pragma once

#include "platform/ui/HfcDrawContext.h"
#include "platform/ui/HfcDrawPort.h"

class CHfcBmp;

// The draw context over a bitmap: the vector operations of CHfcDrawContext, and the picture copies
// as the program's own fixed-point blits. Every blit is cut to both bitmaps: to the destination on
// the left and top, then to the source, then to the destination's and the source's right and
// bottom; a rectangle wholly outside either draws nothing.
class CHfcOffscreenContext : public CHfcDrawContext {
public:
    // Makes and owns a new w x h bitmap, transparent black; without one every blit does nothing.
    CHfcOffscreenContext(int w, int h);
    // Draws into bmp, which it does not own.
    explicit CHfcOffscreenContext(CHfcBmp* bmp);
    ~CHfcOffscreenContext() override;

    // Moves the pixels of rect (cut to the bitmap) by (dx, dy); the part moved out of the bitmap is
    // lost and pixels the moved rectangle does not cover keep their values.
    virtual void MoveRect(tagHfcRect* rect, int dx, int dy);
    // The whole bitmap to dc's origin, through dc's CopyBmp.
    virtual void CopyToContext(CHfcDrawContext* dc);
    virtual void CopyToContext(CHfcDrawContext* dc, int x, int y, int w, int h, int sx, int sy);

    using CHfcDrawContext::CopyBmp;
    using CHfcDrawContext::CopyBmpAlpha;
    // Alpha-over: with the source weight A = its alpha, each colour channel becomes
    // ((256 s + 255)(256 A + 255) + (256 d + 255)(65535 - 256 A - 255)) >> 24 and the alpha
    // min(d + A + 1, 255).
    void CopyBmp(int x, int y, int w, int h, CHfcBmp* src, int sx, int sy) override;
    // The same with A = trunc(float(alpha8) * alpha); alpha is held to 0 to 1. Nothing is drawn
    // into a premultiplied bitmap.
    void CopyBmpAlpha(int x, int y, int w, int h, CHfcBmp* src, float alpha, int sx, int sy) override;
    // The same blend, a row of every column at a time.
    void CopyBmpColumns(int x, int y, int count, const int32_t* from, const int32_t* to, CHfcBmp* src, int sx,
                        int sy) override;
    // Where the source alpha is not 0, each channel becomes the larger of the two.
    void CopyBmpMax(int x, int y, int w, int h, CHfcBmp* src, int sx, int sy) override;

    // The bitmap's Resize (pixels cleared); false when the bitmap cannot be made.
    bool Resize(int w, int h);
    // Fixed-pitch text from a strip, one cell per byte; length 0 means up to the zero byte. A byte
    // of 128 to 255 draws nothing and still takes its cell.
    void CharTextOut(const tagHfcCharTextParam* param, int x, int y, const char* text, int length);
    void CharTextOutAlpha(const tagHfcCharTextParam* param, int x, int y, const char* text, int length,
                          float alpha);
    // Each channel of the destination falls by the source's alpha, not below 0.
    void CopyBmpSubUsingAlpha(int x, int y, int w, int h, CHfcBmp* src, int sx, int sy);

    CHfcBmp* GetBitmap() const { return m_pBmp; }

protected:
    void BlendRow(uint32_t* dst, const uint32_t* src, int n) override;

private:
    void CharText(const tagHfcCharTextParam* param, int x, int y, const char* text, int length, bool faded,
                  float alpha);

    CHfcBmpPort m_mPort;
    CHfcBmp* m_pBmp;
    bool m_bOwnsBmp;
};
