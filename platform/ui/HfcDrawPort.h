#pragma once

class CHfcBmp;

// What a draw context draws into: the pixels of a window's frame or of an offscreen bitmap. A
// window implements it over the bitmap it composes its layers into and presents to the screen.
class CHfcDrawPort {
public:
    virtual ~CHfcDrawPort() = default;
    // The port's pixels; null while it has none, and then nothing is drawn.
    virtual CHfcBmp* GetPortBitmap() = 0;
    // Sends what has been drawn to the screen now; nothing for a bitmap.
    virtual void FlushPort() {}
};

// A port over a bitmap that someone else owns.
class CHfcBmpPort : public CHfcDrawPort {
public:
    explicit CHfcBmpPort(CHfcBmp* bmp = nullptr) : m_pBmp(bmp) {}
    CHfcBmp* GetPortBitmap() override { return m_pBmp; }
    void SetPortBitmap(CHfcBmp* bmp) { m_pBmp = bmp; }

private:
    CHfcBmp* m_pBmp;
};
