// What a zoom step costs: the main window's step to 125 % from the step before it (the pictures
// taken from the set decoded ahead while the program idled, every layer drawn anew at the new
// scale and the page presented once), beside a full redraw at 125 % (every layer drawn anew and
// the page composed and presented), timed in turn in each iteration on the headless window system;
// goal 1.2 x. And the same steps to 150 % and 200 %, larger pages, each against its own full
// redraw. First, in a process still fresh, the resident memory: with every page made at 100 %
// never zoomed (no set decoded ahead), and back at 100 % after a visit of every step, the steps
// either side decoded ahead and the stores let go kept for the next step.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "app/screens/T2840MainContainer.h"
#include "app/screens/T2840MainWindow.h"
#include "app/shell/T2840Application.h"
#include "app/shell/T2840Host.h"
#include "bench/BenchMemory.h"
#include "bench/BenchTiming.h"
#include "framework/core/EfResourceManager.h"
#include "framework/ui/EfWindowLayer.h"
#include "platform/core/HfcBackends.h"

namespace {

// Every layer of the window drawn anew at its scale, then the whole page composed and presented.
void RedrawWhole(CT2840MainWindow* window) {
    for (int i = 0; CHfcWindowLayer* layer = window->GetLayerByIndex(i); ++i)
        if (auto* framework = dynamic_cast<CEfWindowLayer*>(layer)) framework->OnDeviceScaleChanged();
    window->Update(nullptr);
}

// What the idle time after a step leaves: the pictures of the steps either side decoded and the
// stores let go cleared.
void DecodeAheadAll(CT2840MainWindow* window) {
    while (window->PrepareAheadOnce()) {
    }
}

// The editor on the headless window system, or null.
struct Editor {
    std::unique_ptr<CT2840Application> application;
    CT2840MainWindow* window = nullptr;
    Editor() {
        HfcInstallHeadlessBackends();
        setenv("ZQ7_RESOURCES", ZQ7_BUILD_RESOURCES, 0);
        application = std::make_unique<CT2840Application>();
        CT2840Host* host = application->InitInstance() ? GetT2840Host() : nullptr;
        window = host ? host->GetMainWindow() : nullptr;
    }
    ~Editor() {
        if (window) window->SetZoom(tagHfcScale::kUnit);
        application->ExitInstance();
    }
    // Every page made, as the loop makes them after the first frame.
    void PrepareEveryPage() {
        if (CT2840MainContainer* container = window->GetMainContainer())
            while (container->PrepareNextPage(true)) {
            }
    }
};

void BM_ZoomSetsMemory(benchmark::State& state) {
    Editor editor;
    CT2840MainWindow* window = editor.window;
    if (!window) {
        state.SkipWithError("no editor");
        return;
    }
    for (auto _ : state) {
        const double started = ResidentMegabytes();
        editor.PrepareEveryPage();
        window->SetZoom(tagHfcScale::kUnit);
        DecodeAheadAll(window);
        const double pages = ResidentMegabytes();
        for (int32_t step : kHfcZoomSteps) {
            window->SetZoom(step);
            DecodeAheadAll(window);
        }
        window->SetZoom(tagHfcScale::kUnit);
        DecodeAheadAll(window);
        state.counters["rss_started_MB"] = started;
        state.counters["rss_every_page_100_MB"] = pages;
        state.counters["rss_after_every_step_MB"] = ResidentMegabytes();
    }
}
BENCHMARK(BM_ZoomSetsMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ZoomStepAgainstFullRedraw(benchmark::State& state) {
    const int32_t quarters = int32_t(state.range(0)), from = HfcStepZoom(quarters, -1);
    Editor editor;
    CT2840MainWindow* window = editor.window;
    if (!window) {
        state.SkipWithError("no editor");
        return;
    }
    std::vector<double> steps, redraws;
    for (auto _ : state) {
        window->SetZoom(from);
        DecodeAheadAll(window);
        auto start = BenchClock::now();
        const bool stepped = window->SetZoom(quarters);
        steps.push_back(SecondsSince(start));
        start = BenchClock::now();
        RedrawWhole(window);
        redraws.push_back(SecondsSince(start));
        if (!stepped) {
            state.SkipWithError("the step was refused");
            break;
        }
        state.SetIterationTime(steps.back());
    }
    ReportAgainstFloor(state, Median(steps), "full_redraw", Median(redraws), 1.2);
}
BENCHMARK(BM_ZoomStepAgainstFullRedraw)
    ->Arg(5)
    ->Arg(6)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(30);

}  // namespace
