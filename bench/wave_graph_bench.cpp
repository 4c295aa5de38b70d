// The wave display of a full bank: 671,744 stereo frames of 16 bits shown in the Sample
// Librarian's 351 x 126 graph, two lanes, every frame of the play range read. Timed beside a plain
// pass that reads the same samples once for their smallest and largest value (the floor). The goal
// is under 5 ms for the whole graph.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "bench/BenchTiming.h"
#include "framework/controls/EfWavePeaks.h"
#include "framework/data/EfAudioData.h"
#include "platform/ui/HfcBmp.h"
#include "platform/ui/HfcOffscreenContext.h"

namespace {

constexpr int kFrames = 671744, kWidth = 351, kHeight = 126;

CEfAudioData& FullBank() {
    static CEfAudioData* data = [] {
        auto* d = new CEfAudioData;
        d->SetNumChannels(2, false);
        d->SetBitsPerSample(16, false);
        d->SetAudioFrameLength(kFrames, true);
        std::mt19937 random(7);
        auto* p = reinterpret_cast<int16_t*>(d->GetAudioDataPtr());
        for (long i = 0; i < 2L * kFrames; ++i) p[i] = int16_t(random());
        return d;
    }();
    return *data;
}

__attribute__((noinline)) int32_t PlainPass(const CEfAudioData& data) {
    const auto* p = reinterpret_cast<const int16_t*>(data.GetAudioDataPtr());
    int16_t lo = 0, hi = 0;
    for (long i = 0; i < 2L * kFrames; ++i) {
        lo = p[i] < lo ? p[i] : lo;
        hi = p[i] > hi ? p[i] : hi;
    }
    return hi - lo;
}

void DrawGraph(CHfcOffscreenContext& dc, CEfAudioData& data, CHfcBmp* image) {
    static std::vector<tagEfWavePeak> peaks(kWidth * 2);
    const long perColumn = (kFrames + kWidth - 1) / kWidth;
    const int count = EfScanWavePeaks(&data, 0, kFrames, perColumn, kWidth, peaks.data());
    for (int lane = 0; lane < 2; ++lane)
        EfDrawWaveLane(&dc, 0, lane * (kHeight / 2), kWidth, kHeight / 2, peaks.data() + lane, 2, count,
                       data.GetMaxValue(), 0xFFFFFFFF, image);
}

void Graph(benchmark::State& state, bool withImage) {
    CEfAudioData& data = FullBank();
    CHfcBmp target, image;
    target.Create(kWidth, kHeight);
    image.Create(kWidth, kHeight);
    CHfcOffscreenContext dc(&target);
    std::vector<double> figure, floor;
    for (auto _ : state) {
        auto start = BenchClock::now();
        DrawGraph(dc, data, withImage ? &image : nullptr);
        figure.push_back(SecondsSince(start));
        start = BenchClock::now();
        benchmark::DoNotOptimize(PlainPass(data));
        floor.push_back(SecondsSince(start));
    }
    ReportAgainstFloor(state, Median(figure), "plain_pass", Median(floor));
    state.counters["goal_ms"] = 5.0;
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
