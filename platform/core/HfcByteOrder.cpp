#include "platform/core/HfcByteOrder.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void HfcSwapBytes16(uint8_t* dst, const uint8_t* src, size_t count) {
    if (!dst || !src) return;
    size_t i = 0;
#if defined(__SSE2__)
    // Eight values at a time; each block is read whole before it is written, so in place works.
    for (; i + 8 <= count; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 2 * i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 2 * i),
                         _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8)));
    }
#endif
    for (; i < count; ++i) {
        const uint8_t first = src[2 * i];
        dst[2 * i] = src[2 * i + 1];
        dst[2 * i + 1] = first;
    }
}
