#include "platform/core/HfcMemory.h"

#include <malloc.h>

namespace {
// Well below a bank (2.7 MB) or a dump (3 MB), well above the small objects of everything else.
const int kMapThreshold = 256 * 1024;
}  // namespace

void HfcMapLargeBuffersSeparately() {
    mallopt(M_MMAP_THRESHOLD, kMapThreshold);
}
