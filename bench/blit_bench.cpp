// The blits run for every redraw: a full window frame of 700 x 526 composed alpha-over with
// CopyBmp and faded with CopyBmpAlpha, beside two floors timed in the same iterations: memcpy of
// the frame, and a pass that reads two frames and writes one (a byte-wise maximum, vectorised for
// the processor). The goal for the blits is at most twice the second floor. Each row kernel is also
// timed on its own, as is the window's composition, a 40-character line of bitmap-font text, and a
// frame composed at a zoom step by the scale's rule.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>

#include "app/core/T2840FontManager.h"
#include "app/core/T2840ResourceManager.h"
#include "bench/BenchTiming.h"
#include "platform/ui/HfcBlit.h"
#include "platform/ui/HfcBmp.h"
#include "platform/ui/HfcDrawPort.h"
#include "platform/ui/HfcOffscreenContext.h"

namespace {

constexpr int kWidth = 700, kHeight = 526;

// A layer as the screens make them: opaque panel, translucent controls, transparent gaps.
void FillLayer(CHfcBmp& bmp, uint32_t seed) {
    bmp.Create(kWidth, kHeight);
    std::mt19937 random(seed);
    bmp.LockPixels();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t kind = (x / 40 + y / 30) % 3;
            const uint32_t alpha = kind == 0 ? 255 : kind == 1 ? random() & 0xFF : 0;
            bmp.GetRow(y)[x] = (alpha << 24) | (random() & 0xFFFFFF);
        }
    bmp.UnlockPixels();
}

struct Frames {
    CHfcBmp src, dst, other;
    Frames() {
        FillLayer(src, 1);
        FillLayer(dst, 2);
        FillLayer(other, 3);
    }
};

Frames& TheFrames() {
    static Frames frames;
    return frames;
}

__attribute__((target_clones("arch=skylake-avx512", "avx2", "default"), optimize("O3"))) void ByteMax(
    uint8_t* __restrict out, const uint8_t* __restrict a, const uint8_t* __restrict b, size_t n) {
    for (size_t i = 0; i < n; ++i) out[i] = a[i] > b[i] ? a[i] : b[i];
}

// The floors, over whole frames with their pitch.
void MemcpyFrame(CHfcBmp& to, const CHfcBmp& from) {
    std::memcpy(to.GetRow(0), from.GetRow(0), size_t(from.GetRowBytes()) * kHeight);
}

void ReadTwoWriteOne(CHfcBmp& to, const CHfcBmp& a, const CHfcBmp& b) {
    ByteMax(reinterpret_cast<uint8_t*>(to.GetRow(0)), reinterpret_cast<const uint8_t*>(a.GetRow(0)),
            reinterpret_cast<const uint8_t*>(b.GetRow(0)), size_t(a.GetRowBytes()) * kHeight);
}

// Times one composition and both floors in each iteration and reports the medians, with the goal
// when there is one.
template <class Blit>
void AgainstFloors(benchmark::State& state, Blit blit, double goal = 2.0) {
    Frames& f = TheFrames();
    CHfcBmp scratch;
    scratch.Create(kWidth, kHeight);
    std::vector<double> figure, copy, floor;
    for (auto _ : state) {
        auto start = BenchClock::now();
        blit(f);
        figure.push_back(SecondsSince(start));
        start = BenchClock::now();
        MemcpyFrame(scratch, f.src);
        copy.push_back(SecondsSince(start));
        start = BenchClock::now();
        ReadTwoWriteOne(scratch, f.src, f.other);
        floor.push_back(SecondsSince(start));
        benchmark::DoNotOptimize(f.dst.GetRow(0));
        benchmark::DoNotOptimize(scratch.GetRow(0));
    }
    ReportAgainstFloor(state, Median(figure), "read2write1", Median(floor), goal);
    ReportReference(state, Median(figure), "memcpy", Median(copy));
    state.SetLabel(HfcGetBestBlitKernels().pName);
}

void BM_CopyBmp(benchmark::State& state) {
    CHfcOffscreenContext dc(&TheFrames().dst);
    AgainstFloors(state, [&dc](Frames& f) { dc.CopyBmp(0, 0, kWidth, kHeight, &f.src, 0, 0); });
}
BENCHMARK(BM_CopyBmp)->UseRealTime();

void BM_CopyBmpAlpha(benchmark::State& state) {
    CHfcOffscreenContext dc(&TheFrames().dst);
    AgainstFloors(state, [&dc](Frames& f) { dc.CopyBmpAlpha(0, 0, kWidth, kHeight, &f.src, 0.5f, 0, 0); });
}
BENCHMARK(BM_CopyBmpAlpha)->UseRealTime();

// The window's composition, as a layer reaches the screen: a layer of mixed pixels (0), an opaque
// one (1) and a wholly transparent one (2).
void BM_WindowCopyBmp(benchmark::State& state) {
    CHfcBmp layer;
    layer.Create(kWidth, kHeight);
    const uint32_t fill[] = {0, 0xFF303540, 0x00000000};
    if (state.range(0) == 0) {
        FillLayer(layer, 4);
    } else {
        layer.LockPixels();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) layer.GetRow(y)[x] = fill[state.range(0)];
        layer.UnlockPixels();
    }
    CHfcBmpPort port(&TheFrames().dst);
    CHfcDrawContext dc(&port);
    AgainstFloors(state, [&dc, &layer](Frames&) { dc.CopyBmp(0, 0, kWidth, kHeight, &layer, 0, 0); });
    static const char* const kLayers[] = {"mixed", "opaque", "transparent"};
    state.SetLabel(kLayers[state.range(0)]);
}
BENCHMARK(BM_WindowCopyBmp)->DenseRange(0, 2)->UseRealTime();

// A zoomed frame: the page's 700 x 526 pixels composed alpha-over by the scale's rule into a frame
// drawn at 125, 150, 175 and 200 %, against the same blit of unscaled bitmaps of the zoomed
// frame's device size. The goal: a zoomed composition costs at most a fifth more than one of
// its size at 100 %.
void BM_ScaledCopyBmp(benchmark::State& state) {
    const tagHfcScale scale{int32_t(state.range(0))};
    CHfcBmp src, dst, plainSrc, plainDst;
    const auto fill = [](CHfcBmp& bmp, uint32_t seed) {
        std::mt19937 random(seed);
        bmp.LockPixels();
        for (int y = 0; y < bmp.GetDeviceHeight(); ++y)
            for (int x = 0; x < bmp.GetDeviceWidth(); ++x)
                bmp.GetRow(y)[x] =
                    ((x / 40 + y / 30) % 2 ? 0xFF000000u : (random() & 0xFF000000u)) | (random() & 0xFFFFFF);
        bmp.UnlockPixels();
    };
    src.CreateScaled(kWidth, kHeight, scale);
    dst.CreateScaled(kWidth, kHeight, scale);
    plainSrc.Create(src.GetDeviceWidth(), src.GetDeviceHeight());
    plainDst.Create(src.GetDeviceWidth(), src.GetDeviceHeight());
    fill(src, 5);
    fill(plainSrc, 5);
    CHfcOffscreenContext scaled(&dst), plain(&plainDst);
    std::vector<double> figure, floor;
    for (auto _ : state) {
        auto start = BenchClock::now();
        scaled.CopyBmp(0, 0, kWidth, kHeight, &src, 0, 0);
        figure.push_back(SecondsSince(start));
        start = BenchClock::now();
        plain.CopyBmp(0, 0, plainSrc.GetWidth(), plainSrc.GetHeight(), &plainSrc, 0, 0);
        floor.push_back(SecondsSince(start));
        benchmark::DoNotOptimize(dst.GetRow(0));
        benchmark::DoNotOptimize(plainDst.GetRow(0));
    }
    ReportAgainstFloor(state, Median(figure), "unscaled", Median(floor), 1.2);
    state.SetLabel(std::to_string(scale.Percent()) + " %");
}
BENCHMARK(BM_ScaledCopyBmp)->Arg(5)->Arg(6)->Arg(7)->Arg(8)->UseRealTime();

// Every kernel on its own over the frame's rows: the plain loop and each vector width. For
// reference only: the goal is the blits', which run the best kernel of the processor.
void BM_Kernel(benchmark::State& state) {
    const tagHfcBlitKernels* k = HfcGetBlitKernels(int(state.range(0)));
    const int kind = int(state.range(1));
    if (!k) {
        state.SkipWithError("not supported by this processor");
        return;
    }
    AgainstFloors(
        state,
        [k, kind](Frames& f) {
            for (int y = 0; y < kHeight; ++y) {
                if (kind == 0)
                    k->pAlphaOver(f.dst.GetRow(y), f.src.GetRow(y), kWidth);
                else if (kind == 1)
                    k->pAlphaOverScaled(f.dst.GetRow(y), f.src.GetRow(y), kWidth, 0.5f);
                else
                    k->pOver(f.dst.GetRow(y), f.src.GetRow(y), kWidth, 1.0f);
            }
        },
        0.0);
    static const char* const kKinds[] = {"alpha-over", "faded", "window over"};
    state.SetLabel(std::string(k->pName) + " " + kKinds[kind]);
}
BENCHMARK(BM_Kernel)
    ->ArgsProduct({{kHfcBlitPlain, kHfcBlitSse2, kHfcBlitAvx2, kHfcBlitAvx512}, {0, 1, 2}})
    ->UseRealTime();

// A line of 40 characters in the 12-pixel font, as a field or a caption draws it.
void BM_BitmapFontText40(benchmark::State& state) {
    if (!std::getenv("ZQ7_RESOURCES")) setenv("ZQ7_RESOURCES", ZQ7_BUILD_RESOURCES, 1);
    CT2840ResourceManager::CreateInstance();
    CT2840FontManager::CreateInstance();
    const tagHfcBmpFontInfo* font = GetBmpFontInfo("TrebuchetMS12P");
    if (!font || !font->pBmp) {
        state.SkipWithError("the glyph strips are missing: build the resources first");
    } else {
        const char* text = "Sample Bank A  [Filter-5]  Low Pass 12.3";  // 40 characters
        CHfcOffscreenContext dc(700, 20);
        for (auto _ : state) {
            dc.DrawBmpTextProportional(10, 4, text, 680, font, 0xFFFFFFFF);
            benchmark::DoNotOptimize(dc.GetBitmap()->GetRow(4));
        }
        state.counters["chars"] = double(std::strlen(text));
    }
    CT2840FontManager::DestroyInstance();
    CT2840ResourceManager::DestroyInstance();
}
BENCHMARK(BM_BitmapFontText40);

}  // namespace
