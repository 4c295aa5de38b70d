#include "framework/controls/EfWavePeaks.h"

#include <algorithm>
#include <cstring>

#include "framework/data/EfAudioData.h"
#include "platform/ui/HfcBmp.h"
#include "platform/ui/HfcDrawContext.h"

namespace {

constexpr int kLanes = 16;
typedef int16_t Lanes16 __attribute__((vector_size(2 * kLanes)));

// The running minima and maxima of 16 lanes over the first count / 16 * 16 values of p (both
// starting at 0); answers how many values that was. One vector per bound, for the processor.
__attribute__((always_inline)) inline long MinMax16Body(const int16_t* p, long count, int16_t* lo,
                                                        int16_t* hi) {
    Lanes16 vlo = {}, vhi = {};
    long i = 0;
    for (; i + kLanes <= count; i += kLanes) {
        Lanes16 v;
        std::memcpy(&v, p + i, sizeof v);
        vlo = v < vlo ? v : vlo;
        vhi = v > vhi ? v : vhi;
    }
    std::memcpy(lo, &vlo, sizeof vlo);
    std::memcpy(hi, &vhi, sizeof vhi);
    return i;
}

using MinMax16Kernel = long (*)(const int16_t*, long, int16_t*, int16_t*);

long MinMax16Plain(const int16_t* p, long count, int16_t* lo, int16_t* hi) {
    return MinMax16Body(p, count, lo, hi);
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"))) long MinMax16Avx2(const int16_t* p, long count, int16_t* lo, int16_t* hi) {
    return MinMax16Body(p, count, lo, hi);
}
#endif

// The widest kernel the processor runs, chosen at the first call: no resolver runs before main,
// where a sanitizer's runtime may not be ready for it.
MinMax16Kernel BestMinMax16() {
#if defined(__x86_64__) || defined(__i386__)
    static const MinMax16Kernel s_pBest = __builtin_cpu_supports("avx2") ? &MinMax16Avx2 : &MinMax16Plain;
    return s_pBest;
#else
    return &MinMax16Plain;
#endif
}

// One run of n frames of C interleaved 16-bit channels; lane k of the vectors holds channel k % C.
template <int C>
void ScanRun16(const int16_t* p, long n, tagEfWavePeak* out) {
    static_assert(kLanes % C == 0);
    const long count = n * C;
    int16_t lo[kLanes], hi[kLanes];
    long i = BestMinMax16()(p, count, lo, hi);
    for (int k = C; k < kLanes; ++k) {
        lo[k % C] = std::min(lo[k % C], lo[k]);
        hi[k % C] = std::max(hi[k % C], hi[k]);
    }
    for (; i < count; ++i) {
        const int c = int(i % C);
        lo[c] = std::min(lo[c], p[i]);
        hi[c] = std::max(hi[c], p[i]);
    }
    for (int c = 0; c < C; ++c) out[c] = {lo[c], hi[c]};
}

void ScanRunAny(const CEfAudioData* data, long frame, long n, int channels, tagEfWavePeak* out) {
    for (int c = 0; c < channels; ++c) out[c] = {0, 0};
    for (long f = frame; f < frame + n; ++f)
        for (int c = 0; c < channels; ++c) {
            const int32_t s = data->GetAudioData(f, c);
            out[c].iLow = std::min(out[c].iLow, s);
            out[c].iHigh = std::max(out[c].iHigh, s);
        }
}

}  // namespace

int EfScanWavePeaks(const CEfAudioData* data, long first, long last, long framesPerColumn, int columns,
                    tagEfWavePeak* out) {
    if (!data || !out || columns <= 0) return 0;
    const int channels = data->GetNumChannels();
    if (channels < 1 || !data->IsAllocated()) return 0;
    last = std::min<long>(last, data->GetAudioFrameLength());
    first = std::max(first, 0L);
    if (first >= last) return 0;
    if (framesPerColumn <= 0) {
        std::fill(out, out + long(columns) * channels, tagEfWavePeak{0, 0});
        return columns;
    }
    const bool packed16 = data->GetBitsPerSample() == 16 && data->GetBytesPerFrame() == 2 * channels &&
                          (channels == 1 || channels == 2);
    const auto* samples = reinterpret_cast<const int16_t*>(data->GetAudioDataPtr());
    int column = 0;
    for (long frame = first; column < columns && frame < last; ++column) {
        const long n = std::min(framesPerColumn, last - frame);
        tagEfWavePeak* peaks = out + long(column) * channels;
        if (packed16 && channels == 2)
            ScanRun16<2>(samples + frame * 2, n, peaks);
        else if (packed16)
            ScanRun16<1>(samples + frame, n, peaks);
        else
            ScanRunAny(data, frame, n, channels, peaks);
        frame += n;
    }
    return column;
}

void EfDrawWaveLane(CHfcDrawContext* dc, int left, int top, int width, int laneHeight,
                    const tagEfWavePeak* peaks, int stride, int count, int32_t full, uint32_t colour,
                    CHfcBmp* image) {
    if (!dc || full <= 0 || width <= 0 || laneHeight <= 0) return;
    // Without an image the columns come from a column of the pen colour: a blit per column costs
    // a fraction of a rasterised rectangle, and an opaque colour lands the same.
    // The pen is made at the port's scale: a picture of another scale is not drawn.
    CHfcBmp pen;
    if (!image) {
        const CHfcBmp* port = dc->GetPortBitmap();
        if (!pen.CreateScaled(1, laneHeight, port ? port->GetScale() : tagHfcScale{})) return;
        pen.LockPixels();
        for (int y = 0; y < pen.GetDeviceHeight(); ++y)
            for (int x = 0; x < pen.GetDeviceWidth(); ++x) pen.GetRow(y)[x] = colour;
        pen.UnlockPixels();
        image = &pen;
    }
    const int half = laneHeight / 2, centre = top + half, bottom = top + laneHeight - 1;
    count = std::clamp(count, 0, width);
    // The columns go to the context a run at a time, so that it can draw them a row at a time.
    constexpr int kRun = 512;
    int32_t from[kRun], to[kRun];
    for (int first = 0; first < count; first += kRun) {
        const int n = std::min(kRun, count - first);
        for (int i = 0; i < n; ++i) {
            const tagEfWavePeak& peak = peaks[long(first + i) * stride];
            int high = int(int64_t(peak.iHigh) * half / full), low = int(int64_t(peak.iLow) * half / full);
            if (high == low) high = low + 1;
            // Full scale at an even lane height would reach one row past the lane: the lane holds it.
            from[i] = std::max(centre - high, top);
            to[i] = std::min(centre - low, bottom);
        }
        dc->CopyBmpColumns(left + first, top, n, from, to, image, 0, 0);
    }
    if (count < width) {
        const uint32_t brush = dc->GetBrushColor();
        dc->SetBrushColor(colour);
        dc->FillRect(left + count, centre, width - count, 1);
        dc->SetBrushColor(brush);
    }
}
