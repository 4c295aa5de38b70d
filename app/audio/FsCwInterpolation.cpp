/*
 * Resamples by linear blending between neighbouring filter phases, for ratios with no small
 * whole-number form. SetFilterCoeffs fixes the phase count and the 16.16 step per output; Process
 * hands both to RunSchedule with a lambda that computes one output value from a position.
 * Coefficients have to be set first, as Process returns 0 without tables.
 */
#include "app/audio/FsCwInterpolation.h"

#include <climits>
#include <cmath>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

bool CFsCwInterpolation::SetFilterCoeffs(int taps, int rate, int cutoff, int up, int down) {
    if (down <= 0) return false;
    return SetFilterCoeffs(taps, rate, static_cast<float>(double(rate) * up / down), cutoff, up);
}

bool CFsCwInterpolation::SetFilterCoeffs(int taps, int rate, float rateOut, int cutoff, int up) {
    if (!(rateOut > 0.0f)) return false;
    const int L = up > 511 ? 511 : up;
    // Grid points per output in 16.16: 44100 Hz to 48000 Hz with L = 4 gives 3.675 x 65536 =
    // 240844.8, kept as 240844.
    double step = std::trunc(double(rate) * L / rateOut * 65536.0);
    if (step > 4294967295.0) step = 4294967295.0;
    if (step < 1.0) return false;  // the position would never advance
    if (!CFsConverter::SetFilterCoeffs(taps, rate, cutoff, up, 1)) return false;
    m_uFixedUp = uint64_t(GetUpFactor()) << 16;
    m_uStep = static_cast<uint32_t>(step);
    return true;
}

int CFsCwInterpolation::Process(float** in, float** out, int frames) {
    if (!HasTables() || !in || !out || frames <= 0 || CountOutputs(frames, m_uFixedUp, m_uStep) > INT32_MAX)
        return 0;
    float* const* tables = m_pRam->pTable;
    const uint32_t T = m_pRam->uTaps;
    return RunSchedule(in, out, frames, m_uFixedUp, m_uStep,
                       [tables, T](const float* ring, uint32_t index, uint64_t position) {
                           // Position 0x18000 gives p = 1 and f = 0.5, an even mix of phases 1 and
                           // 2.
                           const uint64_t p = position >> 16;
                           const float f = static_cast<float>(position & 0xFFFF) / 65536.0f;
                           return (1.0f - f) * DotPlain(ring, index, tables[p], T) +
                                  f * DotPlain(ring, index, tables[p + 1], T);
                       });
}

int CFsCwInterpolation::ProcessSSE(float** in, float** out, int frames, unsigned int control) {
#if defined(__x86_64__) || defined(__i386__)
    const unsigned int saved = _mm_getcsr();
    // The control word is thread state, so the caller's is put back after the run.
    _mm_setcsr(control);
    const int produced = Process(in, out, frames);
    _mm_setcsr(saved);
    return produced;
#else
    (void)control;
    return Process(in, out, frames);
#endif
}
