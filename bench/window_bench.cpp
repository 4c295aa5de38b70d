// What the windows cost. A full recompose and present of the main window's frame (700 x 526) from
// five layers as the screens make them (an opaque background, two opaque pages, two layers of
// translucent controls over transparent gaps), beside memcpy of the frame timed in the same
// iterations, and beside what no composition can avoid: reading the layers that show and writing
// the frame once (and, as measured before the frame was composed in the screen, reading them and
// copying the frame once); goal under 1 ms. On the headless window system, and on the real toolkit
// when a display is there (its present also tells opaque pixels from translucent ones). One control changed
// and flushed: only its rectangle is redrawn and presented (the presented pixels are reported). And the
// program's processor time over 10 s of idle ticks of a framework window whose content does not change (goal
// below 0.5 % of one core): on the real toolkit when a display is there (run under xvfb-run), else on the
// headless window system, both on the real event loop and clock.
#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "bench/BenchTiming.h"
#include "framework/core/EfApplication.h"
#include "framework/core/EfHost.h"
#include "framework/ui/EfWindow.h"
#include "framework/ui/EfWindowLayer.h"
#include "platform/controls/HfcControl.h"
#include "platform/core/HfcBackends.h"
#include "platform/core/glib/HfcGlibEventLoop.h"
#include "platform/ui/HfcDrawContext.h"
#include "platform/ui/HfcMouse.h"
#include "platform/ui/HfcOffscreenContext.h"
#include "platform/ui/HfcWindow.h"
#include "platform/ui/HfcWindowLayer.h"
#include "platform/ui/gtk/HfcGtkWindowBackend.h"
#include "platform/ui/headless/HfcHeadlessWindowBackend.h"

namespace {

constexpr int kWidth = 700, kHeight = 526;

// Opaque, or translucent controls in a grid with transparent gaps between them.
void Paint(CHfcWindowLayer& layer, bool opaque, uint32_t seed) {
    CHfcBmp* bmp = layer.GetOffscreen()->GetBitmap();
    std::mt19937 random(seed);
    bmp->LockPixels();
    for (int y = 0; y < bmp->GetHeight(); ++y)
        for (int x = 0; x < bmp->GetWidth(); ++x) {
            const bool control = (x % 70) < 50 && (y % 40) < 24;
            const uint32_t alpha = opaque ? 255 : control ? 0x60 + (random() & 0x7F) : 0;
            bmp->GetRow(y)[x] = (alpha << 24) | (random() & 0xFFFFFF);
        }
    bmp->UnlockPixels();
}

// A control that fills itself when it is drawn.
class FillControl : public CHfcControl {
public:
    void Draw(CHfcDrawContext* dc) override {
        dc->SetBrushColor(m_uColour);
        dc->FillRect(&m_mRect);
    }
    uint32_t m_uColour = 0xFF336699;
};

// The headless window system on the ordinary clock, or the real toolkit, for the composition
// figures.
struct ComposeSetup {
    CHfcWindow* window = nullptr;
    CHfcWindowLayer layers[5];
    FillControl control;

    explicit ComposeSetup(bool toolkit = false) {
        if (toolkit)
            HfcInstallRealBackends();
        else
            HfcInstallHeadlessBackends();
        window = new CHfcWindow;
        window->Create("Compose", 0, 0, kWidth, kHeight, 1, nullptr, nullptr, nullptr);
        window->SetUpdateMethod(1);
        for (int i = 0; i < 5; ++i) {
            layers[i].Create(0, 0, kWidth, kHeight, window);
            Paint(layers[i], i < 3, uint32_t(i + 1));
            layers[i].SetOpaque(i < 3);
            layers[i].Show(false);
        }
        control.Create(100, 100, 40, 20, 0);
        control.Enable(false);
        layers[4].AddControl(&control, false);
        control.Show(false);
        window->Show();
        window->FlushUpdateRect();
    }
    ~ComposeSetup() {
        control.Destroy();
        window->Destroy();
        CHfcBackend<CHfcWindowBackend>::Install(nullptr);
        CHfcBackend<CHfcEventLoop>::Install(nullptr);
    }
};

// Every cache line of the bitmap read, as any composition of it must.
uint64_t TouchEveryLine(CHfcBmp* bmp) {
    uint64_t sum = 0;
    bmp->LockPixels();
    for (int y = 0; y < bmp->GetHeight(); ++y) {
        const uint32_t* row = bmp->GetRow(y);
        for (int x = 0; x < bmp->GetWidth(); x += 16) sum += row[x];
    }
    bmp->UnlockPixels();
    return sum;
}

bool HaveToolkit() {
    HfcInstallRealBackends();
    const bool real = getenv("DISPLAY") && dynamic_cast<CHfcGtkWindowBackend*>(HfcGetWindowBackend());
    CHfcBackend<CHfcWindowBackend>::Install(nullptr);
    CHfcBackend<CHfcEventLoop>::Install(nullptr);
    return real;
}

void FullRecompose(benchmark::State& state, bool toolkit) {
    if (toolkit && !HaveToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    ComposeSetup setup(toolkit);
    std::vector<uint32_t> a(size_t(kWidth) * kHeight, 0x12345678), b(a.size()), screen(a.size());
    std::vector<double> composes, copies, floors, writes;
    for (auto _ : state) {
        auto start = BenchClock::now();
        setup.window->AddUpdateRect(nullptr);
        setup.window->FlushUpdateRect();
        composes.push_back(SecondsSince(start));
        start = BenchClock::now();
        std::memcpy(b.data(), a.data(), a.size() * 4);
        benchmark::DoNotOptimize(b.data());
        copies.push_back(SecondsSince(start));
        // The least any composition of this stack costs: reading the three layers that show
        // (from the topmost opaque one up) and one copy of the frame for the present.
        start = BenchClock::now();
        uint64_t sum = 0;
        for (int i = 2; i < 5; ++i) sum += TouchEveryLine(setup.layers[i].GetOffscreen()->GetBitmap());
        benchmark::DoNotOptimize(sum);
        const CHfcBmp& frame = setup.window->GetFrame();
        for (int y = 0; y < kHeight; ++y)
            std::memcpy(screen.data() + size_t(y) * kWidth, frame.GetRow(y), size_t(kWidth) * 4);
        benchmark::DoNotOptimize(screen.data());
        floors.push_back(SecondsSince(start));
        // The least now that the frame is composed where it is shown: the same reads, and every
        // pixel of the frame written once.
        start = BenchClock::now();
        sum = 0;
        for (int i = 2; i < 5; ++i) sum += TouchEveryLine(setup.layers[i].GetOffscreen()->GetBitmap());
        benchmark::DoNotOptimize(sum);
        std::memset(screen.data(), int(sum & 0xFF), screen.size() * 4);
        benchmark::DoNotOptimize(screen.data());
        writes.push_back(SecondsSince(start));
    }
    ReportAgainstFloor(state, Median(composes), "memcpy", Median(copies));
    ReportReference(state, Median(composes), "read_layers_and_copy", Median(floors));
    ReportReference(state, Median(composes), "read_layers_and_write", Median(writes));
    state.counters["goal_ms"] = 1.0;
}

void BM_FullRecompose(benchmark::State& state) {
    FullRecompose(state, false);
}
BENCHMARK(BM_FullRecompose)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_FullRecomposeOnToolkit(benchmark::State& state) {
    FullRecompose(state, true);
}
BENCHMARK(BM_FullRecomposeOnToolkit)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_OneControlChanged(benchmark::State& state) {
    ComposeSetup setup;
    auto* screen = static_cast<CHfcHeadlessWindow*>(setup.window->GetPlatformWindow());
    std::vector<double> times;
    uint32_t colour = 0xFF000000;
    screen->ResetPresentCounts();
    int64_t rounds = 0;
    for (auto _ : state) {
        const auto start = BenchClock::now();
        setup.control.m_uColour = ++colour | 0xFF000000;
        setup.control.SetDirty(true);
        setup.control.Update(false, false);
        setup.window->FlushUpdateRect();
        times.push_back(SecondsSince(start));
        ++rounds;
    }
    state.counters["ms"] = Median(times) * 1e3;
    state.counters["presented_px_per_change"] = double(screen->GetPresentedPixels()) / double(rounds);
    state.counters["control_px"] = 40 * 20;
}
BENCHMARK(BM_OneControlChanged)->Unit(benchmark::kMicrosecond);

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// A framework window of layers and controls that nothing changes, ticking every 30 ms.
class IdleLayer : public CEfWindowLayer {};

void BM_IdleTicks(benchmark::State& state) {
    HfcInstallRealBackends();
    const bool real = getenv("DISPLAY") && dynamic_cast<CHfcGtkWindowBackend*>(HfcGetWindowBackend());
    if (!real) CHfcBackend<CHfcWindowBackend>::Install(std::make_unique<CHfcHeadlessWindowBackend>());
    CHfcMouse::Initialize(true);
    auto application = std::make_unique<CEfApplication>();
    class Host : public CEfHost {
    public:
        Host() : CEfHost(false) {}
        int GetTimerInterval() override { return 30; }
    } host;
    host.Create();
    auto* window = new CEfWindow;
    window->Create("Idle", 50, 50, kWidth, kHeight, 9, nullptr, nullptr);
    IdleLayer layers[5];
    FillControl controls[40];
    for (int i = 0; i < 5; ++i) {
        layers[i].Create(0, 0, kWidth, kHeight, window);
        window->EfAddLayer(&layers[i], false);
        Paint(layers[i], i < 3, uint32_t(i + 1));
        layers[i].Show(false);
    }
    for (int i = 0; i < 40; ++i) {
        controls[i].Create(20 + (i % 8) * 80, 20 + (i / 8) * 60, 50, 30, i);
        controls[i].Enable(false);
        layers[4].AddControl(&controls[i], false);
        controls[i].Show(false);
    }
    window->Show();
    CHfcEventLoop* loop = HfcGetEventLoop();
    // Settle: the first frame is drawn, then nothing changes.
    for (auto end = BenchClock::now() + std::chrono::milliseconds(500); BenchClock::now() < end;)
        loop->ProcessMessage();
    for (auto _ : state) {
        const double cpu = ProcessCpuSeconds();
        const auto start = BenchClock::now();
        CHfcModalRun run;
        int calls = 0;  // the first call comes at once, the second after 10 s
        const uint32_t stop = loop->InstallTimer(10000, [&] {
            if (++calls == 2) loop->EndModal(run);
        });
        loop->RunModal(run);
        loop->RemoveTimer(stop);
        const double wall = SecondsSince(start), used = ProcessCpuSeconds() - cpu;
        state.counters["cpu_percent_of_one_core"] = 100.0 * used / wall;
        state.counters["seconds"] = wall;
    }
    state.counters["real_toolkit"] = real ? 1 : 0;
    state.counters["goal_cpu_percent_of_one_core"] = 0.5;
    window->PreDestroy();
    for (auto& control : controls) control.Destroy();
    for (auto& layer : layers) layer.Destroy();
    window->Destroy();
    host.Destroy();
    application.reset();
    CHfcMouse::Uninitialize();
    CHfcBackend<CHfcWindowBackend>::Install(nullptr);
    CHfcBackend<CHfcEventLoop>::Install(nullptr);
}
BENCHMARK(BM_IdleTicks)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
