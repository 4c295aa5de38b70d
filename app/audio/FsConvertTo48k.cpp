#include "app/audio/FsConvertTo48k.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "app/audio/FsConverter.h"
#include "framework/data/EfAudioData.h"
#include "platform/core/HfcByteOrder.h"

namespace {

// The outputs one block can give: 160 / 147 of its frames, plus one for the phase carry.
constexpr int32_t kBlockOutputs = kFsConvertBlockFrames * 160 / 147 + 2;

std::unique_ptr<float[]> Floats(size_t n) {
    return std::unique_ptr<float[]>(new (std::nothrow) float[n]);
}

// A buffer whose values can be taken straight from its bytes: 16-bit stereo, a bank's own form.
// Answers the frames the bytes hold, or -1 for any other form, whose values go one by one.
int32_t Stereo16Frames(const CEfAudioData& a) {
    if (a.GetBitsPerSample() != 16 || a.GetNumChannels() != 2 || !a.IsAllocated()) return -1;
    const int32_t held = a.GetAudioMemorySize() / 4;
    return a.GetAudioFrameLength() < held ? a.GetAudioFrameLength() : held;
}

// One output value as the destination stores it: truncated, clipped to full scale; not a number
// (which no 16-bit input can give) is silence.
double Quantize(float value, float scale, double limit) {
    const double v = std::trunc(scale * value);
    if (v != v) return 0.0;
    return v < -limit ? -limit : (v > limit ? limit : v);
}

// Frames pos .. pos + n - 1 of channels 0 and 1 as floats, each value divided by the full scale.
void ReadBlock(const CEfAudioData& src, int32_t pos, int32_t n, float* left, float* right) {
    const int32_t max = src.GetMaxValue();
    const float scale = static_cast<float>(max);
    const int32_t held = Stereo16Frames(src);
    if (held < 0 || !max) {
        for (int32_t f = 0; f < n; ++f) {
            left[f] = max ? static_cast<float>(src.GetAudioData(pos + f, 0)) / scale : 0.0f;
            right[f] = max ? static_cast<float>(src.GetAudioData(pos + f, 1)) / scale : 0.0f;
        }
        return;
    }
    // Frames past the buffer read as silence, as single values do.
    const int32_t avail = held - pos < 0 ? 0 : (held - pos < n ? held - pos : n);
    const uint8_t* p = src.GetAudioDataPtr() + static_cast<size_t>(pos) * 4;
    int32_t f = 0;
#if defined(__SSE2__)
    if constexpr (std::endian::native == std::endian::little) {
        // Four frames at a time: the same conversion and division, lane by lane.
        const __m128 divisor = _mm_set1_ps(scale);
        for (; f + 4 <= avail; f += 4) {
            const __m128i frames = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4 * f));
            const __m128i l = _mm_srai_epi32(_mm_slli_epi32(frames, 16), 16);
            const __m128i r = _mm_srai_epi32(frames, 16);
            _mm_storeu_ps(left + f, _mm_div_ps(_mm_cvtepi32_ps(l), divisor));
            _mm_storeu_ps(right + f, _mm_div_ps(_mm_cvtepi32_ps(r), divisor));
        }
    }
#endif
    for (; f < avail; ++f) {
        left[f] = static_cast<float>(static_cast<int16_t>(HfcGetLE16(p + 4 * f))) / scale;
        right[f] = static_cast<float>(static_cast<int16_t>(HfcGetLE16(p + 4 * f + 2))) / scale;
    }
    for (f = avail; f < n; ++f) left[f] = right[f] = 0.0f;
}

// A 16-bit output value: the product truncated and clipped as Quantize does it. Clipping first and
// truncating after gives the same whole number, without a double.
int16_t Quantize16(float value) {
    constexpr float kFull = 32767.0f;
    float v = kFull * value;
    if (v != v) return 0;
    v = v < -kFull ? -kFull : (v > kFull ? kFull : v);
    return static_cast<int16_t>(static_cast<int32_t>(v));
}

// Outputs 0 .. n - 1 into frames at .. at + n - 1 of dst; frames past dst are dropped.
void WriteBlock(CEfAudioData& dst, int64_t at, int n, const float* left, const float* right) {
    const int32_t held = Stereo16Frames(dst);
    if (held < 0) {
        const float scale = static_cast<float>(dst.GetMaxValue());
        const double limit = dst.GetMaxValue();
        for (int k = 0; k < n; ++k) {
            dst.SetAudioData(static_cast<long>(at + k), 0,
                             static_cast<long>(Quantize(left[k], scale, limit)));
            dst.SetAudioData(static_cast<long>(at + k), 1,
                             static_cast<long>(Quantize(right[k], scale, limit)));
        }
        return;
    }
    const int64_t room = held - at < 0 ? 0 : held - at;
    const int count = room < n ? static_cast<int>(room) : n;
    uint8_t* p = dst.GetAudioDataPtr() + static_cast<size_t>(at) * 4;
    int k = 0;
#if defined(__SSE2__)
    if constexpr (std::endian::native == std::endian::little) {
        // Four frames at a time, as Quantize16: min and max keep a NaN (the product is their second
        // operand), the truncating conversion, and a NaN lane cleared to 0.
        const __m128 full = _mm_set1_ps(32767.0f), lowest = _mm_set1_ps(-32767.0f);
        auto quantize = [&](const float* x) {
            const __m128 v = _mm_mul_ps(full, _mm_loadu_ps(x));
            const __m128 clipped = _mm_max_ps(lowest, _mm_min_ps(full, v));
            const __m128i whole = _mm_cvttps_epi32(clipped);
            return _mm_and_si128(whole, _mm_castps_si128(_mm_cmpord_ps(v, v)));
        };
        for (; k + 4 <= count; k += 4) {
            const __m128i l = quantize(left + k), r = quantize(right + k);
            // Every value fits 16 bits, so the saturating pack keeps it; then left and right interleaved.
            const __m128i frames = _mm_unpacklo_epi16(_mm_packs_epi32(l, l), _mm_packs_epi32(r, r));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 4 * k), frames);
        }
    }
#endif
    for (; k < count; ++k) {
        HfcPutLE16(p + 4 * k, static_cast<uint16_t>(Quantize16(left[k])));
        HfcPutLE16(p + 4 * k + 2, static_cast<uint16_t>(Quantize16(right[k])));
    }
}

enum class EDestination { kFailed, kZeroed, kKept };

// dst as a 48 kHz bank: a new zero-filled buffer, or the one it holds when that has exactly the
// size, which spares mapping a new one (the caller then clears what the conversion leaves).
EDestination PrepareDestination(CEfAudioData& dst) {
    if (dst.IsAllocated() && dst.GetSamplesPerSec() == 48000 &&
        dst.GetAudioFrameLength() == kFsConvertBankFrames &&
        dst.GetAudioMemorySize() == dst.GetBytesPerFrame() * kFsConvertBankFrames)
        return EDestination::kKept;
    dst.SetSamplesPerSec(48000, false);
    const bool made = dst.SetAudioFrameLength(kFsConvertBankFrames, true) && dst.IsAllocated();
    return made ? EDestination::kZeroed : EDestination::kFailed;
}

}  // namespace

int32_t FsConvertTo48k(const CEfAudioData& src, int32_t frames, CEfAudioData& dst,
                       const std::function<bool()>& afterBlock) {
    if (frames < 0) frames = 0;
    CFsConverter conv(2, 0);
    conv.SetSideLobeAttenuation(120.0);
    if (!conv.SetFilterCoeffs(15361, 44100, 22050, 160, 147)) return -1;

    std::unique_ptr<float[]> in[2] = {Floats(kFsConvertBlockFrames), Floats(kFsConvertBlockFrames)};
    std::unique_ptr<float[]> out[2] = {Floats(kBlockOutputs), Floats(kBlockOutputs)};
    if (!in[0] || !in[1] || !out[0] || !out[1]) return -1;
    float* inPtr[2] = {in[0].get(), in[1].get()};
    float* outPtr[2] = {out[0].get(), out[1].get()};

    const EDestination prepared = PrepareDestination(dst);
    if (prepared == EDestination::kFailed) return -1;
    const bool kept = prepared == EDestination::kKept;
    const int32_t capacity = dst.GetAudioFrameLength();
    int64_t written = 0;
    // What the conversion leaves of a kept buffer is silence, also when it stops.
    auto clearRest = [&] {
        if (!kept || written >= capacity) return;
        const size_t from = static_cast<size_t>(written) * static_cast<size_t>(dst.GetBytesPerFrame());
        std::memset(dst.GetAudioDataPtr() + from, 0, static_cast<size_t>(dst.GetAudioMemorySize()) - from);
    };
    for (int32_t pos = 0; pos < frames; pos += kFsConvertBlockFrames) {
        const int32_t n = frames - pos < kFsConvertBlockFrames ? frames - pos : kFsConvertBlockFrames;
        ReadBlock(src, pos, n, inPtr[0], inPtr[1]);
        const int produced = conv.Process(inPtr, outPtr, n);
        WriteBlock(dst, written, produced, outPtr[0], outPtr[1]);
        written += produced;
        if (afterBlock && !afterBlock()) {
            clearRest();
            return -1;
        }
    }
    clearRest();
    return written < capacity ? static_cast<int32_t>(written) : capacity;
}
