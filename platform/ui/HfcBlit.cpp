/*
 * Blends rows of 32-bit pixels, alpha in the top byte, with plain loops that run on any CPU and,
 * on x86, with SSE2, AVX2 and AVX-512 kernels. Each vector namespace first defines HFC_TARGET, W,
 * V, F and the operations that differ between the sets, then includes the same kernel body, which
 * is compiled anew against those names, so they must stand before the include. HfcGetBlitKernels
 * hands out a set's table only after asking the CPU, and HfcGetBestBlitKernels makes its choice
 * once and keeps it. The two coverage functions at the end use the plain pixel arithmetic whatever
 * the CPU.
 */
#include "platform/ui/HfcBlit.h"

#include <algorithm>
#include <cfloat>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
// Defined on x86 alone; elsewhere the name counts as 0 in #if, so the vector namespaces and their
// levels drop out and the plain table remains.
#define HFC_HAVE_X86 1
// GCC 12 warns about the undefined vectors inside its own AVX-512 intrinsics.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
#else
#include <immintrin.h>
#endif
#endif

// The window's blend is kept in one loop, its constants out of it.
#define HFC_INLINE inline __attribute__((always_inline))

namespace {

// The smallest divisor of the "over" blend: where both pixels are fully transparent its numerator
// is 0 too, so the result is 0 instead of a division by zero.
constexpr float kLeastAlpha = FLT_MIN;

// How far ahead the window's blend asks for the pixels it will read.
constexpr uintptr_t kPrefetchBytes = 4096;

namespace plain {

// Maps 0 to 255 and 255 to 65535, so shifting right by 8 gives c back. It is not the usual c *
// 257, and the blend's results depend on that.
inline uint32_t Widen(uint32_t c) {
    return c * 256 + 255;
}

// The offscreen blend of one pixel with the source weight a (0 to 255), as the blits specify it:
// unsigned 32-bit arithmetic on channels widened to 16 bits.
inline uint32_t AlphaOverPixel(uint32_t d, uint32_t s, uint32_t a) {
    // A weight of 0 still gives a16 = 255, not 0, so such a pixel is not a no-op: a loop that
    // skipped it would give other results.
    const uint32_t a16 = Widen(a);
    const uint32_t ia = 65535 - a16;
    // Alphas are added, not composited: the sum comes to d's alpha + a + 1, held at 255. So 100
    // with a weight of 50 gives 151.
    uint32_t out = std::min((Widen(d >> 24) + a16) >> 8, 255u) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        // The two weights add up to 65535, so the sum is at most 65535 * 65535 and still fits 32
        // unsigned bits; signed arithmetic would overflow. At a = 255 the result is exactly the
        // source channel, as ia is 0.
        const uint32_t c = (Widen((s >> shift) & 0xFF) * a16 + Widen((d >> shift) & 0xFF) * ia) >> 24;
        out |= c << shift;
    }
    return out;
}

// Truncates, so an alpha of 255 faded by 0.5 weighs 127, not 128. The fade must lie in 0 to 1: a
// weight above 255 would make ia wrap around in AlphaOverPixel.
inline uint32_t ScaledWeight(uint32_t s, float alpha) {
    return uint32_t(float(s >> 24) * alpha);
}

// The weight is each source pixel's own alpha.
void AlphaOverRow(uint32_t* dst, const uint32_t* src, int n) {
    for (int i = 0; i < n; ++i) dst[i] = AlphaOverPixel(dst[i], src[i], src[i] >> 24);
}

// As AlphaOverRow, with each source alpha first faded by one factor for the whole row.
void AlphaOverScaledRow(uint32_t* dst, const uint32_t* src, int n, float alpha) {
    for (int i = 0; i < n; ++i) dst[i] = AlphaOverPixel(dst[i], src[i], ScaledWeight(src[i], alpha));
}

// Rounds to nearest by truncating after adding a half, which holds only for values that are not
// negative.
inline uint32_t Quantize(float v) {
    return uint32_t(v + 0.5f);
}

// Straight-alpha "over" in single precision; the vector kernels take the same steps in the same
// order, so their results agree bit for bit.
inline uint32_t OverPixel(uint32_t d, uint32_t s, float alpha) {
    // The source's share of the result. Over an opaque pixel, a source alpha of 128 gives fa =
    // 0.502 and k = 0.498, so channels 200 over 100 come out as 150.
    const float fa = (float(s >> 24) / 255.0f) * alpha;
    const float fd = float(d >> 24) / 255.0f;
    // What shows through of the destination. Where it is fully transparent k is 0, and dividing by
    // outA gives the source's colour back undimmed.
    const float k = fd * (1.0f - fa);
    const float outA = fa + k;
    // The reciprocal of kLeastAlpha is still finite, so a zero sum times it stays 0 and does not
    // become NaN.
    const float inverse = 1.0f / std::max(outA, kLeastAlpha);
    uint32_t out = Quantize(outA * 255.0f) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        // Multiplies by the reciprocal where a division by outA could round differently; changing
        // this step here alone would break the match with the vector kernels.
        const float c = (float((s >> shift) & 0xFF) * fa + float((d >> shift) & 0xFF) * k) * inverse;
        out |= Quantize(c) << shift;
    }
    return out;
}

void OverRow(uint32_t* dst, const uint32_t* src, int n, float alpha) {
    for (int i = 0; i < n; ++i) dst[i] = OverPixel(dst[i], src[i], alpha);
}

// Lays below and then src over dst in one pass. The result of the first blend is rounded to 8 bits
// before the second, so the row equals two OverRow calls at alpha 1.
void OverPairRow(uint32_t* dst, const uint32_t* below, const uint32_t* src, int n) {
    for (int i = 0; i < n; ++i) dst[i] = OverPixel(OverPixel(dst[i], below[i], 1.0f), src[i], 1.0f);
}

// Replaces dst, without blending, by the source multiplied channel by channel with the colour,
// alpha included.
void TintRow(uint32_t* dst, const uint32_t* src, int n, uint32_t color) {
    for (int i = 0; i < n; ++i) {
        uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8)
            out |= ((((src[i] >> shift) & 0xFF) * ((color >> shift) & 0xFF)) >> 8) << shift;
        dst[i] = out;
    }
}

// Blends one colour into the columns whose span holds this row. Both ends of a span count, and a
// column with from above to is left untouched.
void AlphaOverColumnsRow(uint32_t* dst, uint32_t pixel, const int32_t* from, const int32_t* to, int row,
                         int n) {
    for (int i = 0; i < n; ++i)
        if (from[i] <= row && row <= to[i]) dst[i] = AlphaOverPixel(dst[i], pixel, pixel >> 24);
}

// Filled by position, so the order must follow the struct's members. AlphaOverScaledRow and
// OverRow take the same parameters, so swapping them would still compile.
const tagHfcBlitKernels kKernels = {"plain",     AlphaOverRow, AlphaOverScaledRow, OverRow,
                                    OverPairRow, TintRow,      AlphaOverColumnsRow};

}  // namespace plain

// The faded weight trunc(float(a) * alpha) as a 16-bit fixed-point product (a * m) >> 16, which the
// vector kernels work out in 16-bit channels: m (0 to 65535) where it gives every weight of a = 0
// to 255 exactly, kWholeWeight for an alpha of 1 (the weight is a), kNoMultiplier where no m does.
// The last alpha's answer is kept, since the screens fade by one alpha.
constexpr int32_t kWholeWeight = 65536, kNoMultiplier = -1;

// Tries up to five multipliers around alpha * 65536 and keeps the first that agrees with
// ScaledWeight for all 256 alphas. An alpha below 0, above 1 or NaN gets kNoMultiplier.
int32_t FadeMultiplier(float alpha) {
    // One cache for each thread, so no lock is needed. The starting pair is already right: the
    // bits of 0.0f are all zero and its multiplier is 0.
    thread_local uint32_t s_uAlphaBits = 0;
    thread_local int32_t s_iMultiplier = 0;  // alpha 0: every weight 0
    uint32_t bits = 0;
    std::memcpy(&bits, &alpha, sizeof bits);
    // Compares bits, not values, so that even a NaN, which never equals itself, is found again.
    if (bits == s_uAlphaBits) return s_iMultiplier;
    int32_t found = kNoMultiplier;
    if (alpha == 1.0f) {
        found = kWholeWeight;
    } else if (alpha >= 0.0f && alpha < 1.0f) {
        // For alpha 0.5 this is 32768 and the search starts at 32766. Both 32766 and 32767 fail at
        // a = 2, giving 0 where the weight is 1; 32768 passes for every a.
        const int32_t nearest = int32_t(double(alpha) * 65536.0);
        for (int32_t m = std::max(nearest - 2, 0); m <= std::min(nearest + 2, 65535) && found < 0; ++m) {
            bool exact = true;
            for (uint32_t a = 0; a < 256 && exact; ++a)
                exact = ((a * uint32_t(m)) >> 16) == plain::ScaledWeight(a << 24, alpha);
            if (exact) found = m;
        }
    }
    // A failed search is remembered too, so a fade without a multiplier is not searched for again
    // on every row.
    s_uAlphaBits = bits;
    s_iMultiplier = found;
    return found;
}

#if HFC_HAVE_X86

// The vector operations of one instruction set: <prefix>_..._epi16 and the like over the integer
// vector V of W pixels and the float vector F. Not every set's kernels use each of them.
#define HFC_VECTOR_OPS(prefix, si)                                     \
    [[maybe_unused]] HFC_TARGET inline V LoadU(const uint32_t* p) {    \
        return prefix##_loadu_##si(reinterpret_cast<const V*>(p));     \
    }                                                                  \
    [[maybe_unused]] HFC_TARGET inline void StoreU(uint32_t* p, V v) { \
        prefix##_storeu_##si(reinterpret_cast<V*>(p), v);              \
    }                                                                  \
    [[maybe_unused]] HFC_TARGET inline V Zero() {                      \
        return prefix##_setzero_##si();                                \
    }                                                                  \
    [[maybe_unused]] HFC_TARGET inline V And(V a, V b) {               \
        return prefix##_and_##si(a, b);                                \
    }                                                                  \
    [[maybe_unused]] HFC_TARGET inline V Or(V a, V b) {                \
        return prefix##_or_##si(a, b);                                 \
    }                                                                  \
    [[maybe_unused]] HFC_TARGET inline V AndNot(V mask, V v) {         \
        return prefix##_andnot_##si(mask, v);                          \
    }                                                                  \
    [[maybe_unused]] HFC_TARGET inline V Set16(int16_t v) {            \
        return prefix##_set1_epi16(v);                                 \
    }                                                                  \
    [[maybe_unused]] HFC_TARGET inline V Set32(int32_t v) {            \
        return prefix##_set1_epi32(v);                                 \
    }                                                                  \
    [[maybe_unused]] HFC_TARGET inline V Add32(V a, V b) {             \
        return prefix##_add_epi32(a, b);                               \
    }                                                                  \
    [[maybe_unused]] HFC_TARGET inline V Sub32(V a, V b) {             \
        return prefix##_sub_epi32(a, b);                               \
    }                                                                  \
    [[maybe_unused]] HFC_TARGET inline V Unpacklo8(V a, V b) {         \
        return prefix##_unpacklo_epi8(a, b);                           \
    }                                                                  \
    [[maybe_unused]] HFC_TARGET inline V Unpackhi8(V a, V b) {         \
        return prefix##_unpackhi_epi8(a, b);                           \
    }                                                                  \
    [[maybe_unused]] HFC_TARGET inline V Unpacklo32(V a, V b) {        \
        return prefix##_unpacklo_epi32(a, b);                          \
    }                                                                  \
    [[maybe_unused]] HFC_TARGET inline V Unpackhi32(V a, V b) {        \
        return prefix##_unpackhi_epi32(a, b);                          \
    }                                                                  \
    [[maybe_unused]] HFC_TARGET inline V Mullo16(V a, V b) {           \
        return prefix##_mullo_epi16(a, b);                             \
    }                                                                  \
    [[maybe_unused]] HFC_TARGET inline V Add16(V a, V b) {             \
        return prefix##_add_epi16(a, b);                               \
    }                                                                  \
    [[maybe_unused]] HFC_TARGET inline V Sub16(V a, V b) {             \
        return prefix##_sub_epi16(a, b);                               \
    }                                                                  \
    [[maybe_unused]] HFC_TARGET inline V Srli16_8(V v) {               \
        return prefix##_srli_epi16(v, 8);                              \
    }                                                                  \
    [[maybe_unused]] HFC_TARGET inline V MulhiU16(V a, V b) {          \
        return prefix##_mulhi_epu16(a, b);                             \
    }                                                                  \
    [[maybe_unused]] HFC_TARGET inline V Packus16(V a, V b) {          \
        return prefix##_packus_epi16(a, b);                            \
    }                                                                  \
    [[maybe_unused]] HFC_TARGET inline V AddsU8(V a, V b) {            \
        return prefix##_adds_epu8(a, b);                               \
    }                                                                  \
    template <int kBits>                                               \
    [[maybe_unused]] HFC_TARGET inline V Srli16(V v) {                 \
        return prefix##_srli_epi16(v, kBits);                          \
    }                                                                  \
    template <int kBits>                                               \
    [[maybe_unused]] HFC_TARGET inline V Srli32(V v) {                 \
        return prefix##_srli_epi32(v, kBits);                          \
    }                                                                  \
    template <int kBits>                                               \
    [[maybe_unused]] HFC_TARGET inline V Slli32(V v) {                 \
        return prefix##_slli_epi32(v, kBits);                          \
    }                                                                  \
    [[maybe_unused]] HFC_TARGET inline F CvtPs(V v) {                  \
        return prefix##_cvtepi32_ps(v);                                \
    }                                                                  \
    [[maybe_unused]] HFC_TARGET inline V CvttPs(F v) {                 \
        return prefix##_cvttps_epi32(v);                               \
    }                                                                  \
    [[maybe_unused]] HFC_TARGET inline F Set1Ps(float v) {             \
        return prefix##_set1_ps(v);                                    \
    }                                                                  \
    [[maybe_unused]] HFC_TARGET inline F MulPs(F a, F b) {             \
        return prefix##_mul_ps(a, b);                                  \
    }                                                                  \
    [[maybe_unused]] HFC_TARGET inline F AddPs(F a, F b) {             \
        return prefix##_add_ps(a, b);                                  \
    }                                                                  \
    [[maybe_unused]] HFC_TARGET inline F SubPs(F a, F b) {             \
        return prefix##_sub_ps(a, b);                                  \
    }                                                                  \
    [[maybe_unused]] HFC_TARGET inline F DivPs(F a, F b) {             \
        return prefix##_div_ps(a, b);                                  \
    }                                                                  \
    [[maybe_unused]] HFC_TARGET inline F MaxPs(F a, F b) {             \
        return prefix##_max_ps(a, b);                                  \
    }

namespace sse2 {
// Enables the instruction set function by function, so the rest of the file still runs on a CPU
// without it. It must be defined before HFC_VECTOR_OPS is expanded and undefined before the next
// namespace sets its own.
#define HFC_TARGET __attribute__((target("sse2")))
constexpr const char* kName = "sse2";
// Pixels of 32 bits in one vector.
constexpr int W = 4;
using V = __m128i;
using F = __m128;
// Expands to functions that name V, F and HFC_TARGET, so it has to follow all three.
HFC_VECTOR_OPS(_mm, si128)
HFC_TARGET inline bool AllSame(V a, V b) {
    // The mask has one bit for each of the 16 bytes, so 0xFFFF means that all of them matched.
    return _mm_movemask_epi8(_mm_cmpeq_epi8(a, b)) == 0xFFFF;
}
// Every pixel's alpha 255; every pixel's alpha 0.
HFC_TARGET inline bool AllOpaque(V v) {
    // Filling the colour bytes with ones leaves only the alphas to decide whether the whole vector
    // is ones.
    return AllSame(Or(v, Set32(0x00FFFFFF)), Set32(-1));
}
HFC_TARGET inline bool AllTransparent(V v) {
    return AllSame(And(v, Set32(int32_t(0xFF000000u))), Zero());
}
// Each 16-bit channel of two unpacked pixels made the pixel's alpha (channel 3 of each group of 4).
HFC_TARGET inline V BroadcastAlpha16(V v) {
    // 0xFF picks word 3 four times, first within the low pixel, then within the high one.
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xFF), 0xFF);
}
// Of two pixels unpacked to 16 bits a channel: the colour channels of c with the alpha of a.
HFC_TARGET inline V WithAlpha16(V c, V a) {
    // The mask covers the top word of each 64-bit pixel, which is where the alpha lands once a
    // pixel is unpacked to 16 bits a channel.
    const V alpha = _mm_set1_epi64x(int64_t(0xFFFF000000000000u));
    return Or(AndNot(alpha, c), And(alpha, a));
}
// Per 32-bit lane: inside where from <= row <= to, else outside.
HFC_TARGET inline V SelectInSpan(V from, V to, V row, V inside, V outside) {
    // Tests for outside, because SSE2 has a signed greater-than but no less-or-equal; equal ends
    // thus count as inside.
    const V out = Or(_mm_cmpgt_epi32(from, row), _mm_cmpgt_epi32(row, to));
    return Or(AndNot(out, inside), And(out, outside));
}
// The low word of each 32-bit lane of v, for its pixel's four 16-bit channels: pixels 0 and 1
// (Lo) or 2 and 3 (Hi) of every 128 bits.
HFC_TARGET inline V SpreadWordsLo(V v) {
    // The high word of each lane must be 0 on entry, or the OR would mix it into the copy:
    // 0x00000080 becomes 0x00800080. Pairing each lane with itself then fills the pixel's four
    // channels.
    const V twice = Or(v, Slli32<16>(v));
    return Unpacklo32(twice, twice);
}
HFC_TARGET inline V SpreadWordsHi(V v) {
    const V twice = Or(v, Slli32<16>(v));
    return Unpackhi32(twice, twice);
}
// The first n pixels (n below W); the others read as 0 and are not written.
HFC_TARGET inline V LoadPart(const uint32_t* p, int n) {
    // The zeros stand in for the pixels that are not there, and copying just n of them keeps the
    // read from running past the row's end.
    uint32_t part[W] = {};
    std::memcpy(part, p, size_t(n) * 4);
    return LoadU(part);
}
HFC_TARGET inline void StorePart(uint32_t* p, V v, int n) {
    // The whole vector goes to a local array first, so memory beyond the n pixels is not written.
    uint32_t part[W];
    StoreU(part, v);
    std::memcpy(p, part, size_t(n) * 4);
}
#include "platform/ui/HfcBlitKernel.inc"
#undef HFC_TARGET
}  // namespace sse2

namespace avx2 {
#define HFC_TARGET __attribute__((target("avx2")))
constexpr const char* kName = "avx2";
constexpr int W = 8;
using V = __m256i;
using F = __m256;
HFC_VECTOR_OPS(_mm256, si256)
HFC_TARGET inline bool AllSame(V a, V b) {
    // All 32 byte bits set read as -1 in a signed int.
    return _mm256_movemask_epi8(_mm256_cmpeq_epi8(a, b)) == -1;
}
HFC_TARGET inline bool AllOpaque(V v) {
    // testc is true when v has every bit of the mask set, so here when each alpha is 255.
    return _mm256_testc_si256(v, Set32(int32_t(0xFF000000u)));
}
HFC_TARGET inline bool AllTransparent(V v) {
    return _mm256_testz_si256(v, Set32(int32_t(0xFF000000u)));
}
HFC_TARGET inline V BroadcastAlpha16(V v) {
    // Bytes 6 and 7 hold the alpha of a 128-bit lane's first pixel, 14 and 15 that of its second.
    // The shuffle cannot cross lanes, so the pattern is given once for each.
    const V alphaWords = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15, 6, 7, 6, 7,
                                          6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
    return _mm256_shuffle_epi8(v, alphaWords);
}
HFC_TARGET inline V WithAlpha16(V c, V a) {
    // Bits 3 and 7 of 0x88 take the alpha words from a; the same eight bits serve both 128-bit
    // lanes.
    return _mm256_blend_epi16(c, a, 0x88);
}
HFC_TARGET inline V SelectInSpan(V from, V to, V row, V inside, V outside) {
    const V out = Or(_mm256_cmpgt_epi32(from, row), _mm256_cmpgt_epi32(row, to));
    // blendv takes its second operand where the mask is set, and the mask marks the outside.
    return _mm256_blendv_epi8(inside, outside, out);
}
HFC_TARGET inline V SpreadWordsLo(V v) {
    // Repeats the low two bytes of a lane four times, and reads nothing from its high word.
    return _mm256_shuffle_epi8(
        v, _mm256_broadcastsi128_si256(_mm_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5)));
}
HFC_TARGET inline V SpreadWordsHi(V v) {
    return _mm256_shuffle_epi8(v, _mm256_broadcastsi128_si256(
                                      _mm_setr_epi8(8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13)));
}
// Sets lane i to all ones where i is below n: n = 3 turns on lanes 0, 1 and 2.
HFC_TARGET inline V PartMask(int n) {
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}
HFC_TARGET inline V LoadPart(const uint32_t* p, int n) {
    // Lanes that are masked off read as 0 and their memory is not touched, so a part row may end
    // right at the edge of a mapped page.
    return _mm256_maskload_epi32(reinterpret_cast<const int*>(p), PartMask(n));
}
HFC_TARGET inline void StorePart(uint32_t* p, V v, int n) {
    _mm256_maskstore_epi32(reinterpret_cast<int*>(p), PartMask(n), v);
}
#include "platform/ui/HfcBlitKernel.inc"
#undef HFC_TARGET
}  // namespace avx2

namespace avx512 {
// Both features are needed, since the byte and word operations on 512 bits belong to avx512bw.
// HfcIsBlitLevelSupported has to ask for the same pair.
#define HFC_TARGET __attribute__((target("avx512f,avx512bw")))
constexpr const char* kName = "avx512";
constexpr int W = 16;
using V = __m512i;
using F = __m512;
HFC_VECTOR_OPS(_mm512, si512)
HFC_TARGET inline bool AllSame(V a, V b) {
    // The comparison gives a mask with one bit for each of the 64 bytes instead of a vector.
    return _mm512_cmpeq_epi8_mask(a, b) == ~__mmask64{0};
}
HFC_TARGET inline bool AllOpaque(V v) {
    const V alpha = Set32(int32_t(0xFF000000u));
    // Masks off the colours first, then needs all 16 pixel bits set.
    return _mm512_cmpeq_epi32_mask(And(v, alpha), alpha) == __mmask16(0xFFFF);
}
HFC_TARGET inline bool AllTransparent(V v) {
    return _mm512_test_epi32_mask(v, Set32(int32_t(0xFF000000u))) == 0;
}
HFC_TARGET inline V BroadcastAlpha16(V v) {
    const V alphaWords =
        _mm512_broadcast_i32x4(_mm_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15));
    return _mm512_shuffle_epi8(v, alphaWords);
}
HFC_TARGET inline V WithAlpha16(V c, V a) {
    // Every fourth bit is set, so words 3, 7, 11 and so on, the alphas, come from a.
    return _mm512_mask_blend_epi16(__mmask32(0x88888888u), c, a);
}
HFC_TARGET inline V SelectInSpan(V from, V to, V row, V inside, V outside) {
    const __mmask16 in = _mm512_cmple_epi32_mask(from, row) & _mm512_cmple_epi32_mask(row, to);
    // The mask here marks the inside, the reverse of the other two sets, so the operands are
    // swapped: a set bit picks the second one.
    return _mm512_mask_blend_epi32(in, outside, inside);
}
HFC_TARGET inline V SpreadWordsLo(V v) {
    return _mm512_shuffle_epi8(
        v, _mm512_broadcast_i32x4(_mm_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5)));
}
HFC_TARGET inline V SpreadWordsHi(V v) {
    return _mm512_shuffle_epi8(
        v, _mm512_broadcast_i32x4(_mm_setr_epi8(8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13)));
}
HFC_TARGET inline V LoadPart(const uint32_t* p, int n) {
    // n = 3 gives the mask 0b111. The remaining lanes are zeroed and their memory is not read.
    return _mm512_maskz_loadu_epi32(__mmask16((1u << n) - 1), p);
}
HFC_TARGET inline void StorePart(uint32_t* p, V v, int n) {
    _mm512_mask_storeu_epi32(p, __mmask16((1u << n) - 1), v);
}
// The same warning, where the intrinsics are inlined into the kernels.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include "platform/ui/HfcBlitKernel.inc"
#pragma GCC diagnostic pop
#else
#include "platform/ui/HfcBlitKernel.inc"
#endif
#undef HFC_TARGET
}  // namespace avx512
#undef HFC_VECTOR_OPS

#endif

}  // namespace

// Asks the running CPU, not the build. A vector level on a build without x86 and an unknown number
// both give false.
bool HfcIsBlitLevelSupported(int level) {
    switch (level) {
        case kHfcBlitPlain:
            return true;
#if HFC_HAVE_X86
        case kHfcBlitSse2:
            return __builtin_cpu_supports("sse2");
        case kHfcBlitAvx2:
            return __builtin_cpu_supports("avx2");
        case kHfcBlitAvx512:
            return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
#endif
        default:
            return false;
    }
}

// Returns null for a level this CPU or build cannot run, so callers must check. Past that test
// only the plain level can reach the default case.
const tagHfcBlitKernels* HfcGetBlitKernels(int level) {
    if (!HfcIsBlitLevelSupported(level)) return nullptr;
    switch (level) {
#if HFC_HAVE_X86
        case kHfcBlitSse2:
            return &sse2::kKernels;
        case kHfcBlitAvx2:
            return &avx2::kKernels;
        case kHfcBlitAvx512:
            return &avx512::kKernels;
#endif
        default:
            return &plain::kKernels;
    }
}

// Draws one colour through a mask: each coverage byte scales the weight, so a coverage of 128 at
// alpha 0.5 blends with about 0.25.
void HfcBlendCoverageRow(uint32_t* dst, const uint8_t* coverage, int n, uint32_t color, float alpha) {
    // An opaque colour at full weight is the colour itself, as the blend would give it: the
    // inside of a filled rectangle takes no arithmetic.
    const bool opaque = (color >> 24) == 255 && alpha == 1.0f;
    for (int i = 0; i < n; ++i) {
        // Skipping is more than a shortcut: at weight 0 the blend would turn a pixel with alpha 0
        // but colour left in it into 0, while here it keeps its bits.
        if (!coverage[i]) continue;
        dst[i] = opaque && coverage[i] == 255
                     ? color
                     : plain::OverPixel(dst[i], color, alpha * (float(coverage[i]) / 255.0f));
    }
}

// Takes alpha away in proportion to the coverage and keeps the colour, which works because the
// colour is not premultiplied.
void HfcClearCoverageRow(uint32_t* dst, const uint8_t* coverage, int n, float alpha) {
    // Cleared at full weight a pixel is 0, as the arithmetic would leave it: runs of full coverage
    // are zeroed in one go.
    const bool whole = alpha >= 1.0f;
    for (int i = 0; i < n; ++i) {
        if (!coverage[i]) continue;
        if (whole && coverage[i] == 255) {
            int end = i + 1;
            while (end < n && coverage[end] == 255) ++end;
            std::memset(dst + i, 0, sizeof(uint32_t) * size_t(end - i));
            // The loop's own increment then moves to the first pixel after the run.
            i = end - 1;
            continue;
        }
        // An alpha of 200 under coverage 128 at alpha 0.5 leaves 149.8, which is rounded to 150.
        const float left = float(dst[i] >> 24) * (1.0f - alpha * (float(coverage[i]) / 255.0f));
        const uint32_t a = plain::Quantize(left);
        // Once the alpha rounds to 0 the colour is dropped too, so a cleared pixel is 0 whichever
        // way it was reached.
        dst[i] = a ? (a << 24) | (dst[i] & 0xFFFFFF) : 0;
    }
}

// The choice is made on the first call, which the language guards against threads arriving
// together; the reference stays valid afterwards.
const tagHfcBlitKernels& HfcGetBestBlitKernels() {
    static const tagHfcBlitKernels s_mBest = [] {
        const tagHfcBlitKernels* widest = &plain::kKernels;
        // Goes from the highest level down and stops at the first one supported, so the level
        // numbers must rise with preference.
        for (int level = kHfcBlitLevels - 1; level > kHfcBlitPlain && widest == &plain::kKernels; --level)
            if (const tagHfcBlitKernels* kernels = HfcGetBlitKernels(level)) widest = kernels;
        // A copy, because the mix below changes two entries and the sets' own tables are const.
        tagHfcBlitKernels best = *widest;
        // The window's blend does not pay at 512 bits (its general case divides in single
        // precision, its short ways wait on memory): it stays at 256.
        const tagHfcBlitKernels* avx2 = HfcGetBlitKernels(kHfcBlitAvx2);
        // An unsupported level yields null, which widest never is, so the mix happens only when
        // the AVX-512 table was chosen. The name in the copy stays that of the widest set.
        if (avx2 && widest == HfcGetBlitKernels(kHfcBlitAvx512)) {
            best.pOver = avx2->pOver;
            best.pOverPair = avx2->pOverPair;
        }
        return best;
    }();
    return s_mBest;
}
