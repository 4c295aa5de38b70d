/*
 * Resamples float audio in blocks. SetFilterCoeffs deals the taps of one long low-pass out to
 * phase tables, computing them or copying them from a cache that all converters share under a
 * lock; it has to succeed before Process gives any output. Process then checks the block and hands
 * it to the plain loop, a vector kernel or the four-wide sum. Each path forms an output as the dot
 * product of one phase table with the newest input, and leaves the rings, write index and phase
 * carry ready for the next block.
 */
#include "app/audio/FsConverter.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#define FS_HAVE_X86 1
#include <immintrin.h>
#endif

namespace {

// Has to be a power of two: indices run on freely and are reduced with kMask, which also keeps
// them right when they wrap at 32 bits.
constexpr uint32_t kRing = FsConverterRam::kRingLength;
constexpr uint32_t kMask = kRing - 1;
// One below the table count, because a setting of L phases fills L + 1 tables.
constexpr uint32_t kMaxUp = FsConverterRam::kMaxTables - 1;
// The widest vector kernel has 16 lanes; its input rows need (T + M) x 16 floats. Larger down
// factors are served by the plain loop.
constexpr uint32_t kMaxLanes = 16;
constexpr uint32_t kMaxVectorDown = 4096;

// Answers zeroed memory, or null on failure. aligned_alloc wants a size that is a multiple of the
// alignment, so 10 floats (40 bytes) take 64, and a count of 0 still gets one 64-byte block.
float* AllocFloats(size_t count) {
    const size_t bytes = (count * sizeof(float) + 63) & ~size_t{63};
    auto* p = static_cast<float*>(std::aligned_alloc(64, bytes ? bytes : 64));
    if (p) std::memset(p, 0, bytes);
    return p;
}

// One channel's block for the vector kernels.
struct FsKernelJob {
    const float* in;
    int64_t frames;
    const float* ring;
    uint32_t ringIndex;  // the newest sample before the block
    // The phase carry at the start of the block: the first output's position on the L-fold grid.
    uint64_t t0;
    uint64_t nOut;
    uint32_t L, M, T;
    float* const* tables;
    float* lanes;
    float* out;
};

// Input k of the block; negative k reaches back into the ring, k past the block reads silence (only
// lanes whose outputs are dropped read there).
inline float FsInput(const FsKernelJob& job, int64_t k) {
    // k = -1 gives ringIndex itself, the newest old sample, and k = -2 the one before; the
    // unsigned sum wraps and the mask brings it back into the ring.
    if (k < 0) return job.ring[(job.ringIndex + 1 + static_cast<uint32_t>(k)) & kMask];
    return k < job.frames ? job.in[k] : 0.0f;
}

#if FS_HAVE_X86
// The vector operations of one instruction set: _mm<width>_..._ps with its lane count and type.
#define FS_VECTOR_OPS(width, lanes, type)        \
    constexpr int W = lanes;                     \
    using V = type;                              \
    FS_TARGET inline V Zero() {                  \
        return _mm##width##_setzero_ps();        \
    }                                            \
    FS_TARGET inline V Load(const float* p) {    \
        return _mm##width##_load_ps(p);          \
    }                                            \
    FS_TARGET inline V Splat(float f) {          \
        return _mm##width##_set1_ps(f);          \
    }                                            \
    FS_TARGET inline V Mul(V a, V b) {           \
        return _mm##width##_mul_ps(a, b);        \
    }                                            \
    FS_TARGET inline V Add(V a, V b) {           \
        return _mm##width##_add_ps(a, b);        \
    }                                            \
    FS_TARGET inline void Store(float* p, V v) { \
        _mm##width##_store_ps(p, v);             \
    }

namespace sse2 {
#define FS_TARGET __attribute__((target("sse2")))
FS_VECTOR_OPS(, 4, __m128)
#include "app/audio/FsConverterKernel.inc"
#undef FS_TARGET
}  // namespace sse2

namespace avx {
#define FS_TARGET __attribute__((target("avx")))
FS_VECTOR_OPS(256, 8, __m256)
#include "app/audio/FsConverterKernel.inc"
#undef FS_TARGET
}  // namespace avx

namespace avx512 {
#define FS_TARGET __attribute__((target("avx512f")))
FS_VECTOR_OPS(512, 16, __m512)
#include "app/audio/FsConverterKernel.inc"
#undef FS_TARGET
}  // namespace avx512
#undef FS_VECTOR_OPS
#endif

}  // namespace

float DotPlain(const float* ring, uint32_t index, const float* table, uint32_t taps) {
    float sum = 0.0f;
    // Runs backwards in time from the newest sample. The subtraction may wrap: index 2 with i = 5
    // lands on slot 1021. The order of the additions fixes the rounding, so a kernel that promises
    // identical results has to keep it.
    for (uint32_t i = 0; i < taps; ++i) sum += ring[(index - i) & kMask] * table[i];
    return sum;
}

namespace {

// Computing the tables takes longer than converting a short sample, and the program converts bank
// after bank with one setting: the tables of the last setting made are kept and copied.
struct tagTableCache {
    int32_t iTaps = 0, iRate = 0, iCutoff = 0, iBesselTerms = 0;
    uint32_t uUp = 0;
    double dAttenuation = 0.0;
    std::vector<float> aValues;

    // Compares each input that shapes the table values. The down factor is absent because it only
    // selects which outputs are taken. The count guards the copy, which reads that many floats.
    bool Holds(const tagTableCache& key, size_t count) const {
        return iTaps == key.iTaps && iRate == key.iRate && iCutoff == key.iCutoff &&
               iBesselTerms == key.iBesselTerms && uUp == key.uUp && dAttenuation == key.dAttenuation &&
               aValues.size() == count;
    }
};

// Guards g_mTableCache, which converters on different threads may read and replace.
std::mutex g_mTableCacheLock;
tagTableCache g_mTableCache;

int BestSimdLevel() {
    // Tries the widest level first, so the first supported one is the best.
    for (int level = CFsConverter::kSimdAvx512; level > CFsConverter::kSimdPlain; --level)
        if (CFsConverter::IsSimdLevelSupported(level)) return level;
    return CFsConverter::kSimdPlain;
}

}  // namespace

CFsConverter::CFsConverter(int channels, int mode) : m_iMode(mode) {
    m_mCoeffs.SetSideLobeAttenuation(100.0);
    m_mCoeffs.SetBesselFunctionLength(15);
    m_iSimdLevel = BestSimdLevel();
    // The braces zero the whole block, so the table pointers start null and HasTables answers
    // false until a filter is set. When the allocation fails m_pRam stays null, which the other
    // methods test for.
    m_pRam.reset(new (std::nothrow) FsConverterRam{});
    if (!m_pRam) return;
    const uint32_t used = channels < 0 ? 0 : (channels > 8 ? 8 : static_cast<uint32_t>(channels));
    m_pRam->uChannels = used;
    m_pRam->uRingMask = kMask;
    m_pRam->pRingBlock.reset(used ? AllocFloats(size_t{used} * kRing) : nullptr);
    if (used && !m_pRam->pRingBlock) m_pRam->uChannels = 0;  // no memory: a converter of no channel
    for (uint32_t c = 0; c < m_pRam->uChannels; ++c)
        m_pRam->pRing[c] = m_pRam->pRingBlock.get() + size_t{c} * kRing;
}

CFsConverter::~CFsConverter() = default;

// Existing tables are not rebuilt; a new attenuation or series length takes effect with the next
// SetFilterCoeffs.
void CFsConverter::SetSideLobeAttenuation(double dB) {
    m_mCoeffs.SetSideLobeAttenuation(dB);
}

void CFsConverter::SetBesselFunctionLength(int terms) {
    m_mCoeffs.SetBesselFunctionLength(terms);
}

// Needs m_pRam. The pointers in pTable lead into the freed block, so they are cleared with it,
// which also makes HasTables answer false.
void CFsConverter::FreeTables() {
    m_pRam->pTableBlock.reset();
    m_pRam->pLaneScratch.reset();
    m_pRam->uLaneScratchRows = 0;
    for (float*& table : m_pRam->pTable) table = nullptr;
    m_pRam->uTaps = 0;
}

bool CFsConverter::SetFilterCoeffs(int taps, int rate, int cutoff, int up, int down) {
    if (!m_pRam || taps < 2 || rate <= 0 || cutoff <= 0 || up <= 0 || down <= 0) return false;
    // A larger up factor is lowered to 511, not refused, and the rest of the method works with the
    // lowered value.
    const uint32_t L = up > static_cast<int>(kMaxUp) ? kMaxUp : static_cast<uint32_t>(up);
    const int64_t filterRate = int64_t{rate} * L;
    // The filter runs at the raised rate, which has to fit the int that SetSampleRate takes: 44100
    // x 160 = 7,056,000 does.
    if (filterRate > INT32_MAX) return false;
    // Taps per phase: taps / L rounded up, then up to a multiple of 4 for the four-wide sum. 15361
    // taps over 160 phases give 97, then 100.
    const int64_t T = ((int64_t{L} - 1 + taps) / L + 3) & ~int64_t{3};
    if (T > kRing) return false;  // the ring could not hold one phase's history

    const size_t tableFloats = size_t{L + 1} * static_cast<size_t>(T);
    // Both blocks are obtained before anything is changed, so a failure here leaves the previous
    // setting working.
    FsFloatBlock tableBlock(AllocFloats(tableFloats));
    const uint32_t laneRows =
        static_cast<uint32_t>(down) <= kMaxVectorDown ? static_cast<uint32_t>(T) + down + 1 : 0;
    FsFloatBlock laneScratch(laneRows ? AllocFloats(size_t{laneRows} * kMaxLanes) : nullptr);
    if (!tableBlock || (laneRows && !laneScratch)) return false;

    FreeTables();
    m_mCoeffs.SetOversamplingRate(static_cast<int>(L));
    m_mCoeffs.SetFilterLength(taps);
    m_mCoeffs.SetSampleRate(static_cast<int>(filterRate));
    m_mCoeffs.SetCutoffFreq(cutoff);
    float* tables = tableBlock.get();
    m_pRam->pTableBlock = std::move(tableBlock);
    m_pRam->pLaneScratch = std::move(laneScratch);
    m_pRam->uLaneScratchRows = laneRows;
    m_pRam->uTaps = static_cast<uint32_t>(T);
    m_pRam->uUp = L;
    m_pRam->uDown = static_cast<uint32_t>(down);
    // Table p starts p x T floats into the block. The extra table L starts at tap L, so it is
    // table 0 moved on by one tap.
    for (uint32_t p = 0; p <= L; ++p) m_pRam->pTable[p] = tables + size_t{p} * static_cast<size_t>(T);

    const CKaiserWindowCoeffs& window = m_mCoeffs.GetWindow();
    tagTableCache key;
    key.iTaps = taps;
    key.iRate = static_cast<int32_t>(filterRate);
    key.iCutoff = cutoff;
    // The window's settings are read back from the object so that the key holds the values the
    // taps are computed with.
    key.iBesselTerms = window.GetBesselFunctionLength();
    key.uUp = L;
    key.dAttenuation = window.GetSideLobeAttenuation();
    // Held to the end of the method, so a second converter asking for the same setting meanwhile
    // waits and then copies the finished tables.
    std::lock_guard<std::mutex> lock(g_mTableCacheLock);
    if (g_mTableCache.Holds(key, tableFloats)) {
        std::memcpy(tables, g_mTableCache.aValues.data(), tableFloats * sizeof(float));
    } else {
        // Table p takes taps p, p + L, p + 2L and so on. With 15361 taps and L = 160, table 0 gets
        // 97 values and table 1 gets 96; the places up to T = 100 keep the zeros from AllocFloats
        // and add nothing to a sum.
        for (uint32_t p = 0; p <= L; ++p) {
            float* table = m_pRam->pTable[p];
            uint32_t i = 0;
            for (int64_t n = p; n < taps; n += L)
                table[i++] = static_cast<float>(m_mCoeffs.GetFilterCoeff(static_cast<int>(n)));
        }
        try {
            // The copy is made in the local key first, so running out of memory leaves the cached
            // entry whole and this converter's own tables usable.
            key.aValues.assign(tables, tables + tableFloats);
            g_mTableCache = std::move(key);
        } catch (const std::bad_alloc&) {
            // Kept only when there is memory for it.
        }
    }
    // The carry counts in steps of the old grid and the rings hold input from before the change,
    // so neither may reach the new filter.
    Reset();
    return true;
}

// Starts a new stream: the history becomes silence and the next output falls on the first new
// input. The tables stay.
void CFsConverter::Reset() {
    if (!m_pRam) return;
    if (m_pRam->pRingBlock)
        std::memset(m_pRam->pRingBlock.get(), 0, size_t{m_pRam->uChannels} * kRing * sizeof(float));
    m_pRam->uWriteIndex = 0;
    m_pRam->uPhaseCarry = 0;
}

int32_t CFsConverter::GetDelayOffsetSamples() const {
    return m_mCoeffs.GetDelayOffsetSamples();
}

double CFsConverter::GetDelayOffsetSeconds() const {
    return m_mCoeffs.GetDelayOffsetSeconds();
}

// Also null for a phase above L, since FreeTables clears the pointers that a setting does not
// fill.
const float* CFsConverter::GetPhaseTable(int phase) const {
    if (!m_pRam || phase < 0 || phase >= static_cast<int>(FsConverterRam::kMaxTables)) return nullptr;
    return m_pRam->pTable[phase];
}

// Asks the processor at run time, as the kernels are compiled for their own instruction sets
// whatever the rest of the program targets. Elsewhere than on x86 only the plain level is
// supported.
bool CFsConverter::IsSimdLevelSupported(int level) {
    switch (level) {
        case kSimdPlain:
            return true;
#if FS_HAVE_X86
        case kSimdSse2:
            return __builtin_cpu_supports("sse2");
        case kSimdAvx:
            return __builtin_cpu_supports("avx");
        case kSimdAvx512:
            return __builtin_cpu_supports("avx512f");
#endif
        default:
            return false;
    }
}

bool CFsConverter::SetSimdLevel(int level) {
    if (!IsSimdLevelSupported(level)) return false;
    m_iSimdLevel = level;
    return true;
}

// Counts the points t, t + down, ... below frames x up, a division rounded up. One frame at 160 /
// 147 from carry 0 gives (160 + 146) / 147 = 2 outputs, at 0 and 147. A carry beyond the block
// gives none.
uint64_t CFsConverter::CountOutputs(int frames, uint64_t up, uint64_t down) const {
    const uint64_t U = uint64_t(frames) * up;
    const uint64_t t = m_pRam->uPhaseCarry;
    return t < U ? (U - t + down - 1) / down : 0;
}

bool CFsConverter::CanProcess(float** in, float** out, int frames) const {
    // The count of outputs must fit the answer; a larger block is refused before anything is read.
    return HasTables() && in && out && frames > 0 &&
           CountOutputs(frames, m_pRam->uUp, m_pRam->uDown) <= static_cast<uint64_t>(INT32_MAX);
}

int CFsConverter::Process(float** in, float** out, int frames) {
    if (!CanProcess(in, out, frames)) return 0;
    if (m_iMode == 1) return ProcessSSE(in, out, frames, 0xFF80);
    if (m_iMode == 2) return ProcessSSE(in, out, frames, 0xFFC0);
    // The scratch is absent for down factors above kMaxVectorDown, which therefore take the plain
    // loop.
    if (m_iSimdLevel != kSimdPlain && m_pRam->pLaneScratch) return ProcessVector(in, out, frames);
    return ProcessPlain(in, out, frames);
}

int CFsConverter::ProcessPlain(float** in, float** out, int frames) {
    const uint32_t T = m_pRam->uTaps;
    float* const* tables = m_pRam->pTable;
    return RunSchedule(in, out, frames, m_pRam->uUp, m_pRam->uDown,
                       [T, tables](const float* ring, uint32_t index, uint64_t phase) {
                           return DotPlain(ring, index, tables[phase], T);
                       });
}

// The same outputs through a vector kernel; the rings end as the plain loop leaves them.
int CFsConverter::ProcessVector(float** in, float** out, int frames) {
    FsConverterRam& ram = *m_pRam;
    const uint64_t nOut = CountOutputs(frames, ram.uUp, ram.uDown);
    const uint64_t U = uint64_t(frames) * ram.uUp;
    // The shared write index and carry are read here for each channel and may change only after
    // the loop, or later channels would start from a different state.
    for (uint32_t c = 0; c < ram.uChannels; ++c) {
        FsKernelJob job{in[c],   frames,    ram.pRing[c], ram.uWriteIndex, ram.uPhaseCarry,        nOut,
                        ram.uUp, ram.uDown, ram.uTaps,    ram.pTable,      ram.pLaneScratch.get(), out[c]};
#if FS_HAVE_X86
        switch (m_iSimdLevel) {
            case kSimdAvx512:
                avx512::FsRunKernel(job);
                break;
            case kSimdAvx:
                avx::FsRunKernel(job);
                break;
            default:
                sse2::FsRunKernel(job);
                break;
        }
#endif
        // The ring is updated after the kernel has run, since the kernel still needs the old
        // samples. The input is read again here, so out must not overlap in.
        float* ring = ram.pRing[c];
        // Input older than the last 1024 frames would be overwritten anyway. Keeping k as the true
        // frame number puts the rest in the slots the plain loop would use.
        const int first = frames > static_cast<int>(kRing) ? frames - static_cast<int>(kRing) : 0;
        for (int k = first; k < frames; ++k)
            ring[(ram.uWriteIndex + 1 + static_cast<uint32_t>(k)) & kMask] = in[c][k];
    }
    // Moves the next output's position to the new block's start: after one frame at 160 / 147 from
    // carry 0, 2 x 147 - 160 = 134.
    ram.uPhaseCarry = static_cast<uint32_t>(ram.uPhaseCarry + nOut * ram.uDown - U);
    ram.uWriteIndex += static_cast<uint32_t>(frames);
    return static_cast<int>(nOut);
}

int CFsConverter::ProcessSSE(float** in, float** out, int frames, unsigned int control) {
    // Checked again because this method can be called directly, without Process.
    if (!CanProcess(in, out, frames)) return 0;
#if FS_HAVE_X86
    // The control word belongs to the calling thread, so it is put back once the sums are done;
    // otherwise the caller's own arithmetic would run under it.
    const unsigned int saved = _mm_getcsr();
    _mm_setcsr(control);
    const uint32_t T = m_pRam->uTaps;
    float* const* tables = m_pRam->pTable;
    // RunSSECodes: four taps at a time (T is a multiple of 4), the four partial sums added last.
    const int produced =
        RunSchedule(in, out, frames, m_pRam->uUp, m_pRam->uDown,
                    [T, tables](const float* ring, uint32_t index, uint64_t phase) {
                        const float* table = tables[phase];
                        __m128 acc = _mm_setzero_ps();
                        for (uint32_t i = 0; i < T; i += 4) {
                            // _mm_set_ps takes the highest lane first, so the newest sample ends
                            // up in lane 0, opposite table[i].
                            const __m128 samples =
                                _mm_set_ps(ring[(index - i - 3) & kMask], ring[(index - i - 2) & kMask],
                                           ring[(index - i - 1) & kMask], ring[(index - i) & kMask]);
                            acc = _mm_add_ps(acc, _mm_mul_ps(samples, _mm_loadu_ps(table + i)));
                        }
                        alignas(16) float lanes[4];
                        _mm_store_ps(lanes, acc);
                        // Adding by lanes rounds differently from DotPlain, so the results may
                        // differ from mode 0 in the last bits.
                        return (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
                    });
    _mm_setcsr(saved);
    return produced;
#else
    (void)control;
    // Without the x86 control register the plain sum stands in and the control word has no effect.
    return ProcessPlain(in, out, frames);
#endif
}
