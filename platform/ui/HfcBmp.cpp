#include "platform/ui/HfcBmp.h"

#include <png.h>
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/HfcFile.h"
#include "platform/core/HfcResourceFile.h"
#include "platform/ui/HfcBlit.h"

namespace {

// Rows start on a cache line, so the pitch usually exceeds four times the width.
constexpr int kRowAlign = 64;
// Stores this large (a layer's picture, a page's background) are drawn into whole as soon as they
// are made: they are mapped with their pages in place, which the system hands out cleared, at
// about half the cost of a fault for each page at its first touch.
constexpr int64_t kMappedStoreBytes = 128 * 1024;
// Mapped stores let go of lately, kept for the next store of the same size: a zoom step back, or a
// layer made again at a scale it had, finds its pages in place rather than having the system map
// and clear them anew, which costs several times more than clearing them here. Once cleared, the
// system may take their pages back whenever it needs them (MADV_FREE: they come back cleared), and
// the bytes kept are bounded, the oldest store let go first. Only while asked to (a window that changes its
// scale): otherwise a store let go is given back at once, as it always was.
class CParkedStores {
public:
    static CParkedStores& Get() {
        // Never destroyed: bitmaps of static objects are let go after every destructor ran.
        static CParkedStores* s_pParked = new CParkedStores;
        return *s_pParked;
    }
    // A kept store of exactly bytes, or null; cleared tells whether it was cleared since it was
    // let go. One as the taker wants it first: cleared for a taker that needs it so, else one not
    // cleared, which leaves those cleared while idle to the takers that need them.
    void* Take(int64_t bytes, bool wantCleared, bool* cleared) {
        std::lock_guard<std::mutex> hold(m_mLock);
        for (int pass = 0; pass < 2; ++pass)
            for (size_t i = m_aStores.size(); i-- > 0;) {
                if (m_aStores[i].bytes != bytes || (pass == 0 && m_aStores[i].cleared != wantCleared))
                    continue;
                void* block = m_aStores[i].block;
                *cleared = m_aStores[i].cleared;
                m_aStores.erase(m_aStores.begin() + std::ptrdiff_t(i));
                m_iBytes -= bytes;
                return block;
            }
        return nullptr;
    }
    // Clears one kept store not cleared yet, outside the lock; false when there was none.
    bool ClearOne() {
        tagStore store{};
        {
            std::lock_guard<std::mutex> hold(m_mLock);
            auto it = std::find_if(m_aStores.begin(), m_aStores.end(),
                                   [](const tagStore& s) { return !s.cleared; });
            if (it == m_aStores.end()) return false;
            store = *it;
            m_iBytes -= store.bytes;
            m_aStores.erase(it);
        }
        std::memset(store.block, 0, size_t(store.bytes));
        // Pages the system takes back from here come back cleared, as these are.
        Park(store.block, store.bytes, true);
        return true;
    }
    // Keeps the store, or unmaps it when it alone is over the bound. One not cleared yet keeps its
    // pages as they are: whoever takes it clears them, as does the idle time, and handing them to
    // the system first would only cost the step that lets it go a walk over every page.
    void Park(void* block, int64_t bytes, bool cleared = false) {
        if (bytes > kMaxBytes || !m_bKeep.load(std::memory_order_relaxed)) {
            munmap(block, size_t(bytes));
            return;
        }
#ifdef MADV_FREE
        if (cleared) madvise(block, size_t(bytes), MADV_FREE);
#endif
        std::lock_guard<std::mutex> hold(m_mLock);
        while (!m_aStores.empty() && m_iBytes + bytes > kMaxBytes) {
            munmap(m_aStores.front().block, size_t(m_aStores.front().bytes));
            m_iBytes -= m_aStores.front().bytes;
            m_aStores.erase(m_aStores.begin());
        }
        try {
            m_aStores.push_back({block, bytes, cleared});
            m_iBytes += bytes;
        } catch (...) {
            munmap(block, size_t(bytes));
        }
    }

    bool IsKeeping() const {
        return m_bKeep.load(std::memory_order_relaxed);
    }
    // Whether stores let go are kept from now on; off, those kept are unmapped.
    void SetKeeping(bool keep) {
        m_bKeep.store(keep, std::memory_order_relaxed);
        if (keep) return;
        std::lock_guard<std::mutex> hold(m_mLock);
        for (const tagStore& store : m_aStores) munmap(store.block, size_t(store.bytes));
        m_aStores.clear();
        m_iBytes = 0;
    }

private:
    // About the stores of every layer of the main window at one zoom step.
    static constexpr int64_t kMaxBytes = int64_t{32} * 1024 * 1024;
    struct tagStore {
        void* block;
        int64_t bytes;
        bool cleared;
    };
    std::mutex m_mLock;
    std::atomic<bool> m_bKeep{false};
    std::vector<tagStore> m_aStores;
    int64_t m_iBytes = 0;
};

// A side this long still gives a pitch that fits an int32.
constexpr int kMaxSide = 1 << 20;
// Ancillary chunks (profiles, compressed text) are never needed; this bounds what they may cost.
constexpr png_alloc_size_t kMaxChunkBytes = 1u << 20;

// The data libpng reads from, and where a decode that failed jumps back to.
struct PngSource {
    const unsigned char* data;
    size_t size;
    size_t cursor;
};

void PngRead(png_structp png, png_bytep out, size_t count) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > source->size - source->cursor) png_error(png, "read past the end of the data");
    std::memcpy(out, source->data + source->cursor, count);
    source->cursor += count;
}

// The library's messages would only reach a terminal; a damaged picture is reported by the answer.
void PngError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

// libpng reports errors by jumping back to the setjmp below: nothing in this frame may need a
// destructor, and everything the jump must find lives in memory the callers own.
struct PngDecode {
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_bytep* rows = nullptr;
};

bool DecodePng(PngDecode* job, PngSource* source, CHfcBmp* bmp) {
    if (setjmp(png_jmpbuf(job->png))) return false;
    png_set_read_fn(job->png, source, PngRead);
    png_set_user_limits(job->png, CHfcBmp::kMaxPngSide, CHfcBmp::kMaxPngSide);
    png_set_chunk_malloc_max(job->png, kMaxChunkBytes);
    // Every chunk's own CRC is checked, the image data's too; the stream's second checksum over
    // the inflated bytes would cost a pass over every pixel for nothing more.
    png_set_option(job->png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_read_info(job->png, job->info);

    png_uint_32 width = 0, height = 0;
    int depth = 0, colorType = 0;
    png_get_IHDR(job->png, job->info, &width, &height, &depth, &colorType, nullptr, nullptr, nullptr);
    if (width == 0 || height == 0 || width > unsigned(CHfcBmp::kMaxPngSide) ||
        height > unsigned(CHfcBmp::kMaxPngSide) || int64_t(width) * height > CHfcBmp::kMaxPngPixels)
        return false;

    if (png_get_valid(job->png, job->info, PNG_INFO_tRNS)) png_set_expand(job->png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_expand(job->png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand(job->png);
    if (depth > 8) png_set_strip_16(job->png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(job->png);
    if (!(colorType & PNG_COLOR_MASK_ALPHA)) png_set_filler(job->png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(job->png);
    png_set_interlace_handling(job->png);
    png_read_update_info(job->png, job->info);
    // Every transform above ends in four bytes per pixel; anything else is not a picture we read.
    if (png_get_rowbytes(job->png, job->info) != size_t(width) * 4) return false;

    if (!bmp->Create(int(width), int(height))) return false;
    job->rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
    if (!job->rows) return false;
    auto* base = static_cast<png_bytep>(bmp->LockPixels());
    for (png_uint_32 y = 0; y < height; ++y) job->rows[y] = base + size_t(y) * bmp->GetRowBytes();
    png_read_image(job->png, job->rows);
    bmp->UnlockPixels();
    png_read_end(job->png, nullptr);
    return true;
}

}  // namespace

CHfcBmp::~CHfcBmp() {
    CHfcBmp::Destroy();
}

bool CHfcBmp::Create(int w, int h) {
    return MakeStore(w, h, true);
}

bool CHfcBmp::MakeStore(int w, int h, bool clear) {
    Destroy();
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return false;
    const int64_t rowBytes = (int64_t(w) * 4 + kRowAlign - 1) / kRowAlign * kRowAlign;
    const int64_t bytes = rowBytes * h;
    if (bytes >= kMappedStoreBytes) {
        bool cleared = false;
        void* block = CParkedStores::Get().Take(bytes, clear, &cleared);
        if (block) {
            if (clear && !cleared) std::memset(block, 0, size_t(bytes));
        } else {
            block = mmap(nullptr, size_t(bytes), PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
            if (block == MAP_FAILED) return false;
        }
        m_pBlock = block;
        m_iMappedBytes = bytes;
        m_pStore = static_cast<uint8_t*>(block);
    } else {
        // A block from calloc comes cleared; the store starts at its first row boundary.
        void* block = std::calloc(size_t(bytes) + kRowAlign, 1);
        if (!block) return false;
        m_pBlock = block;
        m_pStore = static_cast<uint8_t*>(block) +
                   (kRowAlign - reinterpret_cast<uintptr_t>(block) % kRowAlign) % kRowAlign;
    }
    m_iRowBytes = int32_t(rowBytes);
    m_iWidth = m_iPageWidth = w;
    m_iHeight = m_iPageHeight = h;
    return true;
}

bool CHfcBmp::CreateScaled(int pageWidth, int pageHeight, const tagHfcScale& scale, int originX, int originY,
                           bool cleared) {
    if (pageWidth <= 0 || pageHeight <= 0 || pageWidth > kMaxSide || pageHeight > kMaxSide ||
        std::abs(originX) > kMaxSide || std::abs(originY) > kMaxSide ||
        !MakeStore(scale.Edge(originX + pageWidth) - scale.Edge(originX),
                   scale.Edge(originY + pageHeight) - scale.Edge(originY), cleared))
        return false;
    m_iPageWidth = pageWidth;
    m_iPageHeight = pageHeight;
    m_mScale = scale;
    m_iOriginX = originX;
    m_iOriginY = originY;
    return true;
}

bool CHfcBmp::SetPageScale(int pageWidth, int pageHeight, const tagHfcScale& scale) {
    if (!m_pStore || pageWidth <= 0 || pageHeight <= 0 || pageWidth > kMaxSide || pageHeight > kMaxSide ||
        scale.iQuarters <= 0 || scale.Edge(pageWidth) != m_iWidth || scale.Edge(pageHeight) != m_iHeight)
        return false;
    m_iPageWidth = pageWidth;
    m_iPageHeight = pageHeight;
    m_mScale = scale;
    m_iOriginX = m_iOriginY = 0;
    return true;
}

bool CHfcBmp::Destroy() {
    if (m_iMappedBytes > 0)
        CParkedStores::Get().Park(m_pBlock, m_iMappedBytes);
    else
        std::free(m_pBlock);
    m_pBlock = nullptr;
    m_iMappedBytes = 0;
    m_pStore = nullptr;
    m_iRowBytes = 0;
    m_iWidth = m_iHeight = m_iLockCount = m_iPageWidth = m_iPageHeight = 0;
    m_mScale = tagHfcScale{};
    m_iOriginX = m_iOriginY = 0;
    // A new store never holds premultiplied colours.
    m_bPreMultiplied = false;
    return true;
}

void CHfcBmp::KeepLetGoStores(bool keep) {
    CParkedStores::Get().SetKeeping(keep);
}

bool CHfcBmp::KeepsLetGoStores() {
    return CParkedStores::Get().IsKeeping();
}

bool CHfcBmp::ClearOneLetGoStore() {
    return CParkedStores::Get().ClearOne();
}

void CHfcBmp::SwapPicture(CHfcBmp& other) {
    if (&other == this) return;
    std::swap(m_iWidth, other.m_iWidth);
    std::swap(m_iHeight, other.m_iHeight);
    std::swap(m_iPageWidth, other.m_iPageWidth);
    std::swap(m_iPageHeight, other.m_iPageHeight);
    std::swap(m_mScale, other.m_mScale);
    std::swap(m_iOriginX, other.m_iOriginX);
    std::swap(m_iOriginY, other.m_iOriginY);
    std::swap(m_bPreMultiplied, other.m_bPreMultiplied);
    std::swap(m_pStore, other.m_pStore);
    std::swap(m_pBlock, other.m_pBlock);
    std::swap(m_iRowBytes, other.m_iRowBytes);
    std::swap(m_iMappedBytes, other.m_iMappedBytes);
}

bool CHfcBmp::Resize(int w, int h) {
    const tagHfcScale scale = m_mScale;
    const int originX = m_iOriginX, originY = m_iOriginY;
    Destroy();
    return CreateScaled(w, h, scale, originX, originY);
}

bool CHfcBmp::Load(int) {
    Destroy();
    return false;
}

bool CHfcBmp::LoadPNG(int id) {
    return Load(id);
}

bool CHfcBmp::Load(const char* name) {
    Destroy();
    return LoadPNG(name, nullptr, 0);
}

namespace {

// The path of the resource "<name>.png"; false for a name that makes no resource's name.
bool PngResourcePath(const std::string& name, std::string* path) {
    return name.size() + 4 < 256 && HfcGetResourcePath((name + ".png").c_str(), path);
}

// The width and height a PNG file's header gives, read without decoding the file.
bool ReadPngSize(const std::string& path, int* width, int* height) {
    unsigned char head[24];
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    const bool read = std::fread(head, 1, sizeof head, file) == sizeof head;
    std::fclose(file);
    if (!read || png_sig_cmp(head, 0, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) return false;
    const auto be = [](const unsigned char* p) {
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    };
    const uint32_t w = be(head + 16), h = be(head + 20);
    if (w == 0 || h == 0 || w > unsigned(CHfcBmp::kMaxPngSide) || h > unsigned(CHfcBmp::kMaxPngSide))
        return false;
    *width = int(w);
    *height = int(h);
    return true;
}

}  // namespace

bool CHfcBmp::LoadPNG(const char* name, unsigned char*, unsigned long) {
    Destroy();
    if (!name) return false;
    std::string path;
    if (!PngResourcePath(name, &path)) return false;
    return LoadPNGFromFile(path.c_str(), nullptr, 0);
}

bool CHfcBmp::LoadPNG(const char* name, const tagHfcScale& scale) {
    if (scale.IsUnit()) return LoadPNG(name, nullptr, 0);
    Destroy();
    if (!name || scale.iQuarters <= 0) return false;
    std::string plain, scaled;
    int pageWidth = 0, pageHeight = 0;
    if (!PngResourcePath(name, &plain) || !PngResourcePath(scale.ResourceName(name), &scaled) ||
        !ReadPngSize(plain, &pageWidth, &pageHeight) || !LoadPNGFromFile(scaled.c_str(), nullptr, 0))
        return false;
    if (m_iWidth != scale.Edge(pageWidth) || m_iHeight != scale.Edge(pageHeight)) {
        Destroy();
        return false;
    }
    m_iPageWidth = pageWidth;
    m_iPageHeight = pageHeight;
    m_mScale = scale;
    return true;
}

bool CHfcBmp::LoadPNGFromFile(const char* path, unsigned char* buffer, unsigned long size) {
    Destroy();
    unsigned long long fileSize = 0;
    if (!path || !CHfcFile::GetFileSize(path, &fileSize) || fileSize == 0 || fileSize > kMaxPngFileBytes)
        return false;
    unsigned char* data = buffer;
    unsigned char* owned = nullptr;
    if (!data || size < fileSize) {
        owned = static_cast<unsigned char*>(std::malloc(size_t(fileSize)));
        if (!owned) return false;
        data = owned;
    }
    bool read = false;
    {
        CHfcFile file;
        if (file.MacOpen(path, 1)) {
            read = file.Read(data, long(fileSize)) == long(fileSize);
            file.Close();
        }
    }
    const bool decoded = read && LoadPNGFromMemory(data, static_cast<unsigned long>(fileSize));
    std::free(owned);
    return decoded;
}

bool CHfcBmp::LoadPNGFromMemory(const unsigned char* data, unsigned long size) {
    Destroy();
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) return false;
    PngSource source{data, size, 0};
    PngDecode job;
    job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (!job.png) return false;
    job.info = png_create_info_struct(job.png);
    bool ok = job.info && DecodePng(&job, &source, this);
    if (job.rows) std::free(job.rows);
    png_destroy_read_struct(&job.png, job.info ? &job.info : nullptr, nullptr);
    if (!ok) Destroy();
    return ok;
}

void* CHfcBmp::LockPixels() {
    if (!m_pStore) return nullptr;
    ++m_iLockCount;
    return m_pStore;
}

void CHfcBmp::UnlockPixels() {
    if (m_iLockCount < 1) return;
    --m_iLockCount;
}

uint32_t CHfcBmp::GetPixel(int x, int y) const {
    if (!m_pStore || x < 0 || y < 0 || x >= m_iWidth || y >= m_iHeight) return 0;
    return GetRow(y)[x];
}

void CHfcBmp::FilterColor(uint32_t color, CHfcBmp* src, int sx, int sy) {
    if (!m_pStore || !src || !src->m_pStore) return;
    const auto tint = HfcGetBestBlitKernels().pTint;
    // The columns and rows of this bitmap whose source pixel lies inside src; the rest become 0.
    const int64_t x0 = std::max<int64_t>(0, -int64_t(sx));
    const int64_t x1 = std::min<int64_t>(m_iWidth, int64_t(src->m_iWidth) - sx);
    for (int y = 0; y < m_iHeight; ++y) {
        uint32_t* out = GetRow(y);
        const int64_t srcY = int64_t(sy) + y;
        if (srcY < 0 || srcY >= src->m_iHeight || x0 >= x1) {
            std::memset(out, 0, size_t(m_iWidth) * 4);
            continue;
        }
        std::memset(out, 0, size_t(x0) * 4);
        tint(out + x0, src->GetRow(int(srcY)) + (sx + x0), int(x1 - x0), color);
        std::memset(out + x1, 0, size_t(m_iWidth - x1) * 4);
    }
}

void CHfcBmp::MakeAlphaPreMultiplied() {
    if (m_bPreMultiplied || !m_pStore) return;
    for (int y = 0; y < m_iHeight; ++y) {
        uint32_t* row = GetRow(y);
        for (int x = 0; x < m_iWidth; ++x) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            if (a == 0) {
                row[x] = 0;
                continue;
            }
            const uint32_t r = (((p >> 16) & 0xFF) * (a + 1)) >> 8;
            const uint32_t g = (((p >> 8) & 0xFF) * (a + 1)) >> 8;
            const uint32_t b = ((p & 0xFF) * (a + 1)) >> 8;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    m_bPreMultiplied = true;
}
