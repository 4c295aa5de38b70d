#pragma once

#include <cstdint>

#include "platform/core/HfcScale.h"

// The program's raster image: 32-bit pixels 0xAARRGGBB in the machine's byte order (blue, green,
// red, alpha in memory here), straight alpha, row by row with a pitch of GetRowBytes() bytes, which
// may exceed four times the width. Pixel (x, y) is the word at y * pitch + 4 * x from LockPixels().
// Every interface picture is a PNG decoded into one; every layer draws into one.
//
// A bitmap's pixels may be drawn at a device scale (a zoom step times the display's scale): it
// then stands for a page area of GetWidth() x GetHeight() pixels, and holds the device
// pixels the scale's rule gives that area. At 100 % the page size is the bitmap's size.
class CHfcBmp {
public:
    // Decoded pictures are refused above these: no PNG of ours comes near them, and a hostile file
    // that claims more cannot make the program allocate without bound.
    static constexpr int kMaxPngSide = 8192;
    static constexpr int64_t kMaxPngPixels = int64_t{16} * 1024 * 1024;
    static constexpr unsigned long long kMaxPngFileBytes = 64ull * 1024 * 1024;

    CHfcBmp() = default;
    virtual ~CHfcBmp();
    CHfcBmp(const CHfcBmp&) = delete;
    CHfcBmp& operator=(const CHfcBmp&) = delete;

    // Discards the old store and makes a w x h one, every byte 0 (transparent black); false, and
    // the bitmap empty, when w or h is not positive or the store cannot be made.
    virtual bool Create(int w, int h);
    // Platform picture resources do not exist here: both answer false and leave the bitmap empty.
    virtual bool Load(int id);
    // Discards the store, then LoadPNG(name, null, 0).
    virtual bool Load(const char* name);
    virtual bool LoadPNG(int id);
    // Decodes the resource "<name>.png"; buffer and size are not used.
    virtual bool LoadPNG(const char* name, unsigned char* buffer, unsigned long size);
    // Decodes size bytes of PNG data. Damaged, truncated or oversized data answers false and leaves
    // the bitmap empty; nothing is read outside the data.
    virtual bool LoadPNGFromMemory(const unsigned char* data, unsigned long size);
    // Reads the whole file at path, into buffer when it is given and large enough, and decodes it.
    virtual bool LoadPNGFromFile(const char* path, unsigned char* buffer, unsigned long size);
    // Discards the store; width, height and lock count become 0.
    virtual bool Destroy();

    // The picture resource "<name>@<percent>.png" drawn at scale for the page size of "<name>.png"
    // (plain LoadPNG at 100 %). False, and the bitmap empty, when either is missing or damaged or
    // the scaled picture is not the size the rule gives the page size: a picture of another scale
    // is never taken in its place.
    bool LoadPNG(const char* name, const tagHfcScale& scale);
    // Create for the page area width x height at scale: its store is the rule's device size. A
    // bitmap that lies at (originX, originY) of a larger page (a layer of its window) keeps to that
    // page's device grid: its pixel u lies at round((origin + u) s) - round(origin s), so that it
    // meets the page pixel for pixel wherever it is composed from.
    // cleared false is for a caller that paints every pixel of the store before anything reads it:
    // its pixels are then whatever the memory held.
    bool CreateScaled(int pageWidth, int pageHeight, const tagHfcScale& scale, int originX = 0,
                      int originY = 0, bool cleared = true);
    // The store as it is, pixels and all, taken for the page area pageWidth x pageHeight at scale
    // (at origin 0): for a store made at the device size by someone who knows nothing of pages. False,
    // and nothing changed, when the store is not the device size the rule gives that area.
    bool SetPageScale(int pageWidth, int pageHeight, const tagHfcScale& scale);
    const tagHfcScale& GetScale() const { return m_mScale; }
    // The device column and row of the bitmap's page edges x and y by its scale and origin.
    int32_t DeviceX(int32_t x) const { return m_mScale.Edge(m_iOriginX + x) - m_mScale.Edge(m_iOriginX); }
    int32_t DeviceY(int32_t y) const { return m_mScale.Edge(m_iOriginY + y) - m_mScale.Edge(m_iOriginY); }
    int GetOriginX() const { return m_iOriginX; }
    int GetOriginY() const { return m_iOriginY; }

    // Exchanges the pictures of the two bitmaps (store, sizes, scale, origin), each keeping its
    // own lock count, so that whoever holds either bitmap finds the other's picture there at once.
    void SwapPicture(CHfcBmp& other);
    // Whether page-sized stores let go are kept for the next bitmap of their size (off at first, and
    // turning it off gives back those kept): for a window whose layers are made again at each
    // change of its scale.
    static void KeepLetGoStores(bool keep);
    static bool KeepsLetGoStores();
    // Clears one of the page-sized stores kept from bitmaps let go, so that the bitmap made next in
    // it need not clear it itself (the work of an idle moment); false when none was left to clear.
    static bool ClearOneLetGoStore();
    // Destroy, then Create at the bitmap's scale: the pixels are lost and cleared.
    bool Resize(int w, int h);
    // The size in page pixels, what its users place and divide it by.
    int GetWidth() const { return m_iPageWidth; }
    int GetHeight() const { return m_iPageHeight; }
    // The size of the store in device pixels, what GetRow, GetPixel and every pixel walk go by;
    // the page size at 100 %.
    int GetDeviceWidth() const { return m_iWidth; }
    int GetDeviceHeight() const { return m_iHeight; }
    int GetRowBytes() const { return m_iRowBytes; }
    int GetLockCount() const { return m_iLockCount; }
    bool IsPreMultiplied() const { return m_bPreMultiplied; }
    // The pixel base, counting one lock more; null (and no lock) without a store.
    void* LockPixels();
    // One lock less; nothing when none is held.
    void UnlockPixels();
    // The pixel of the store at (x, y); 0 outside the store or without one.
    uint32_t GetPixel(int x, int y) const;
    // Fills this bitmap's store, over its own size, from src's store at (sx, sy): each channel becomes
    // (source channel * colour channel) >> 8. Pixels whose source lies outside src become 0.
    void FilterColor(uint32_t color, CHfcBmp* src, int sx, int sy);
    // Multiplies the colour channels by alpha, once: c becomes (c * (a + 1)) >> 8, 0 where a is 0.
    void MakeAlphaPreMultiplied();

    // Row y of the store, for code that walks pixels; y must lie inside the bitmap.
    uint32_t* GetRow(int y) const { return reinterpret_cast<uint32_t*>(m_pStore + int64_t(y) * m_iRowBytes); }

private:
    // Create's work; cleared false leaves a store taken from those let go as it was.
    bool MakeStore(int w, int h, bool cleared);

    int32_t m_iWidth = 0;
    int32_t m_iHeight = 0;
    int32_t m_iLockCount = 0;
    int32_t m_iPageWidth = 0;
    int32_t m_iPageHeight = 0;
    tagHfcScale m_mScale;
    int32_t m_iOriginX = 0;
    int32_t m_iOriginY = 0;
    bool m_bPreMultiplied = false;
    uint8_t* m_pStore = nullptr;
    void* m_pBlock = nullptr;  // the allocation the store lies in
    int32_t m_iRowBytes = 0;
    // The size of a store mapped from the system; 0 for one from the heap.
    int64_t m_iMappedBytes = 0;
};
