// The wave display of a full bank: 671,744 stereo frames of 16 bits, the whole bank its play
// range, drawn by the Sample Librarian's graph of 351 x 126 (two lanes, every frame of the range
// read), with the pen and with the graph image the page gives it. Timed beside its floor in the
// same iterations: one pass over the same samples for their smallest and largest value, written
// by hand in the widest vectors this processor runs of those the graph's scan has (AVX2, else
// SSE2), with four vectors of bounds in flight. The goal is at most twice the floor (and under
// 5 ms for the whole graph).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "app/data/T2840SampleData.h"
#include "app/screens/T2840ControlWaveGraph.h"
#include "bench/BenchTiming.h"
#include "platform/ui/HfcBmp.h"
#include "platform/ui/HfcOffscreenContext.h"

namespace {

constexpr int kWidth = 351, kHeight = 126;

CT2840SampleData& FullBank() {
    static CT2840SampleData* sample = [] {
        auto* s = new CT2840SampleData;
        s->Clear();
        s->SetSampleType(0);
        s->SetLoadedSampleFrameLength(CT2840SampleData::kMaxFrames);
        std::mt19937 random(7);
        auto* p = reinterpret_cast<int16_t*>(s->GetAudioDataPtr());
        for (long i = 0; i < 2L * CT2840SampleData::kMaxFrames; ++i) p[i] = int16_t(random());
        return s;
    }();
    return *sample;
}

// The floor's pass: the spread from the smallest to the largest of n values, a vector of each
// bound for each of four vectors read at a time; defined once for each instruction set (with its
// vector type V, its number of 16-bit lanes and its intrinsics' prefix and suffix).
#define SPREAD_PASS(name, isa, V, lanes, prefix, si)                                                \
    __attribute__((target(isa), noinline)) int32_t name(const int16_t* p, long n) {                 \
        V lo[4], hi[4];                                                                             \
        for (int k = 0; k < 4; ++k) lo[k] = hi[k] = prefix##_setzero_##si();                        \
        long i = 0;                                                                                 \
        for (; i + 4 * (lanes) <= n; i += 4 * (lanes)) {                                            \
            _Pragma("GCC unroll 4") for (int k = 0; k < 4; ++k) {                                   \
                const V v = prefix##_loadu_##si(reinterpret_cast<const V*>(p + i + k * (lanes)));   \
                lo[k] = prefix##_min_epi16(lo[k], v);                                               \
                hi[k] = prefix##_max_epi16(hi[k], v);                                               \
            }                                                                                       \
        }                                                                                           \
        const V low =                                                                               \
            prefix##_min_epi16(prefix##_min_epi16(lo[0], lo[1]), prefix##_min_epi16(lo[2], lo[3])); \
        const V high =                                                                              \
            prefix##_max_epi16(prefix##_max_epi16(hi[0], hi[1]), prefix##_max_epi16(hi[2], hi[3])); \
        int16_t bounds[2][lanes];                                                                   \
        prefix##_storeu_##si(reinterpret_cast<V*>(bounds[0]), low);                                 \
        prefix##_storeu_##si(reinterpret_cast<V*>(bounds[1]), high);                                \
        int16_t least = *std::min_element(bounds[0], bounds[0] + (lanes));                          \
        int16_t most = *std::max_element(bounds[1], bounds[1] + (lanes));                           \
        for (; i < n; ++i) {                                                                        \
            least = std::min(least, p[i]);                                                          \
            most = std::max(most, p[i]);                                                            \
        }                                                                                           \
        return most - least;                                                                        \
    }

#if defined(__x86_64__) || defined(__i386__)
SPREAD_PASS(SpreadAvx2, "avx2", __m256i, 16, _mm256, si256)
SPREAD_PASS(SpreadSse2, "sse2", __m128i, 8, _mm, si128)
#endif
#undef SPREAD_PASS

__attribute__((noinline)) int32_t SpreadPlain(const int16_t* p, long n) {
    int16_t lo = 0, hi = 0;
    for (long i = 0; i < n; ++i) {
        lo = p[i] < lo ? p[i] : lo;
        hi = p[i] > hi ? p[i] : hi;
    }
    return hi - lo;
}

using SpreadFn = int32_t (*)(const int16_t*, long);

// Chosen once, as the program chooses its kernels.
std::pair<SpreadFn, const char*> FloorPass() {
#if defined(__x86_64__) || defined(__i386__)
    if (__builtin_cpu_supports("avx2")) return {SpreadAvx2, "avx2"};
    if (__builtin_cpu_supports("sse2")) return {SpreadSse2, "sse2"};
#endif
    return {SpreadPlain, "plain"};
}

void Graph(benchmark::State& state, bool withImage) {
    CT2840SampleData& sample = FullBank();
    CHfcBmp target, image, background;
    target.Create(kWidth + 20, kHeight + 20);
    image.Create(1, kHeight);
    background.Create(kWidth + 20, kHeight + 20);
    CHfcOffscreenContext dc(&target);
    tagEfControlWaveGraphParam p{};
    p.iX = p.iBackX = 10;
    p.iY = p.iBackY = 10;
    p.iWidth = kWidth;
    p.iHeight = kHeight;
    p.pBackground = &background;
    p.uWaveColor = 0xFFFFFFFF;
    CT2840ControlWaveGraph graph;
    graph.Create(&p, 0, 19, nullptr);
    graph.Show(false);
    graph.SetT2840AudioData(&sample, true);
    if (withImage) graph.SetGraphImage(&image, true);
    const auto [pass, passName] = FloorPass();
    const auto* samples = reinterpret_cast<const int16_t*>(sample.GetAudioDataPtr());
    const long count = 2L * sample.GetAudioFrameLength();
    std::vector<double> figure, floor;
    for (auto _ : state) {
        auto start = BenchClock::now();
        graph.Draw(&dc);
        figure.push_back(SecondsSince(start));
        start = BenchClock::now();
        benchmark::DoNotOptimize(pass(samples, count));
        floor.push_back(SecondsSince(start));
    }
    graph.Destroy();
    ReportAgainstFloor(state, Median(figure), "minmax_pass", Median(floor), 2.0);
    state.counters["goal_ms"] = 5.0;
    state.counters["frames_per_column"] = graph.GetFramesPerColumn();
    state.SetLabel(std::string("floor ") + passName);
}

void BM_WaveGraphFullBank(benchmark::State& state) {
    Graph(state, false);
}
void BM_WaveGraphFullBankWithImage(benchmark::State& state) {
    Graph(state, true);
}

}  // namespace

BENCHMARK(BM_WaveGraphFullBank)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WaveGraphFullBankWithImage)->Unit(benchmark::kMillisecond);
