#include "platform/core/HfcMemory.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>

namespace {
// Well below a bank (2.7 MB) or a dump (3 MB), well above the small objects of everything else.
const int kMapThreshold = 256 * 1024;
const uintptr_t kPage = 4096;
// Fewer pages are not worth the call.
const size_t kPrepareFrom = 16 * kPage;
}  // namespace

void HfcMapLargeBuffersSeparately() {
    mallopt(M_MMAP_THRESHOLD, kMapThreshold);
}

void HfcPrepareToFill(void* p, size_t bytes) {
#if defined(MADV_POPULATE_WRITE)
    if (!p || bytes < kPrepareFrom) return;
    // Only the pages wholly inside the bytes: that much is surely mapped for them.
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(p) + kPage - 1) / kPage * kPage;
    const uintptr_t end = (reinterpret_cast<uintptr_t>(p) + bytes) / kPage * kPage;
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
    (void)p;
    (void)bytes;
#endif
}
