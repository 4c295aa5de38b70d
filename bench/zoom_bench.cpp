// What a zoom step costs: the main window's step from 100 % to 125 % (the pictures decoded again
// from their set, every layer drawn anew at the new scale and the page presented once), beside a
// full redraw at 125 % (every layer drawn anew and the page composed and presented), timed in turn
// in each iteration on the headless window system; goal 1.2 x. And a step's redraw beside the
// same at 150 % and 200 %, larger pages, each against its own full redraw.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "app/screens/T2840MainWindow.h"
#include "app/shell/T2840Application.h"
#include "app/shell/T2840Host.h"
#include "bench/BenchTiming.h"
#include "framework/ui/EfWindowLayer.h"
#include "platform/core/HfcBackends.h"

namespace {

// Every layer of the window drawn anew at its scale, then the whole page composed and presented.
void RedrawWhole(CT2840MainWindow* window) {
    for (int i = 0; CHfcWindowLayer* layer = window->GetLayerByIndex(i); ++i)
        if (auto* framework = dynamic_cast<CEfWindowLayer*>(layer)) framework->OnDeviceScaleChanged();
    window->Update(nullptr);
}

void BM_ZoomStepAgainstFullRedraw(benchmark::State& state) {
    const int32_t quarters = int32_t(state.range(0));
    HfcInstallHeadlessBackends();
    setenv("ZQ7_RESOURCES", ZQ7_BUILD_RESOURCES, 0);
    auto application = std::make_unique<CT2840Application>();
    CT2840Host* host = application->InitInstance() ? GetT2840Host() : nullptr;
    CT2840MainWindow* window = host ? host->GetMainWindow() : nullptr;
    if (!window) {
        state.SkipWithError("no editor");
        return;
    }
    std::vector<double> steps, redraws;
    for (auto _ : state) {
        window->SetZoom(tagHfcScale::kUnit);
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
    window->SetZoom(tagHfcScale::kUnit);
    ReportAgainstFloor(state, Median(steps), "full_redraw", Median(redraws), 1.2);
    application->ExitInstance();
}
BENCHMARK(BM_ZoomStepAgainstFullRedraw)
    ->Arg(5)
    ->Arg(6)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(30);

}  // namespace
