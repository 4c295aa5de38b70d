// The wave display of a full bank: 671,744 stereo frames of 16 bits, the whole bank its play
// range, drawn by the Sample Librarian's graph of 351 x 126 (two lanes, every frame of the range
// read), with the pen and with the graph image the page gives it. Timed beside a plain pass that
// reads the same samples once for their smallest and largest value (the floor). The goal is under
// 5 ms for the whole graph.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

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

__attribute__((noinline)) int32_t PlainPass(const CEfAudioData& data) {
    const auto* p = reinterpret_cast<const int16_t*>(data.GetAudioDataPtr());
    const long n = 2L * data.GetAudioFrameLength();
    int16_t lo = 0, hi = 0;
    for (long i = 0; i < n; ++i) {
        lo = p[i] < lo ? p[i] : lo;
        hi = p[i] > hi ? p[i] : hi;
    }
    return hi - lo;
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
    std::vector<double> figure, floor;
    for (auto _ : state) {
        auto start = BenchClock::now();
        graph.Draw(&dc);
        figure.push_back(SecondsSince(start));
        start = BenchClock::now();
        benchmark::DoNotOptimize(PlainPass(sample));
        floor.push_back(SecondsSince(start));
    }
    graph.Destroy();
    ReportAgainstFloor(state, Median(figure), "plain_pass", Median(floor));
    state.counters["goal_ms"] = 5.0;
    state.counters["frames_per_column"] = graph.GetFramesPerColumn();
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
