// What the accessibility costs. The accessible tree of the largest view (the XY pad's assignment on
// the Global page: the tool bar, the strip, the selector and the pads' 32 controls) built whole:
// the window's description of every control, then, where a display is there, the toolkit's objects
// brought up to date for it as after a page switch (goal: at most 2 ms): the editor on the headless
// window system, the objects made for a content widget of the real toolkit, else left out, as said.
// And a page switch of the editor's own window on the real toolkit, drawn, with the accessibility on
// (the tree brought up to date after it) beside the same switch with it off, timed in turn (goal:
// at most 1.2 times); it needs a display (run under xvfb-run). And the level meter moving, as while a
// sample plays, with the accessibility on beside off (goal: at most 1.05 times): only what the
// meter's frame touched is described again.
#include <benchmark/benchmark.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "app/screens/T2840GlobalContainer.h"
#include "app/screens/T2840MainContainer.h"
#include "app/screens/T2840MainWindow.h"
#include "app/shell/T2840Application.h"
#include "app/shell/T2840Host.h"
#include "bench/BenchTiming.h"
#include "framework/controls/EfControl.h"
#include "framework/ui/EfWindowLayer.h"
#include "platform/controls/HfcControl.h"
#include "platform/core/HfcBackends.h"
#include "platform/ui/HfcAccessible.h"
#include "platform/ui/HfcWindowBackend.h"
#include "platform/ui/gtk/HfcGtkAccessible.h"
#include "platform/ui/gtk/HfcGtkWindow.h"
#include "tests/support/QuietWindowListener.h"

namespace {

// The window's description handed to the toolkit's objects, as the platform window hands it.
class CDescribingListener : public CQuietWindowListener {
public:
    explicit CDescribingListener(CHfcWindow* window) : m_pWindow(window) {}
    void OnPlatformDescribe(std::vector<tagHfcAccessible>* nodes) override {
        m_pWindow->DescribeContent(nodes);
    }

private:
    CHfcWindow* m_pWindow;
};

// The editor on the headless window system, and a content widget of the real toolkit whose
// accessible object the editor's window describes (none without a display).
struct tagEditor {
    std::unique_ptr<CT2840Application> application;
    CT2840Host* host = nullptr;
    std::unique_ptr<CDescribingListener> listener;
    GtkWidget* area = nullptr;
    std::unique_ptr<CHfcGtkAccessible> accessible;

    bool Start() {
        HfcInstallHeadlessBackends();
        setenv("ZQ7_RESOURCES", ZQ7_BUILD_RESOURCES, 0);
        application = std::make_unique<CT2840Application>();
        host = application->InitInstance() ? GetT2840Host() : nullptr;
        if (!host || !host->GetMainWindow()) return false;
        listener = std::make_unique<CDescribingListener>(host->GetMainWindow());
        if (gtk_init_check(nullptr, nullptr)) {
            area = GTK_WIDGET(g_object_ref_sink(g_object_new(CHfcGtkAccessible::ContentType(), nullptr)));
            accessible = std::make_unique<CHfcGtkAccessible>(area, listener.get());
            // The accessibility asks for the children: from now on the tree is kept.
            atk_object_get_n_accessible_children(gtk_widget_get_accessible(area));
        }
        return true;
    }
    void Show(int page, int subPage, int controller) {
        host->SetCurrentExtCtrlController(controller);
        host->SetCurrentGlobalPage(subPage);
        host->SetCurrentPage(page);
    }
    ~tagEditor() {
        accessible.reset();
        if (area) g_object_unref(area);
        if (application) application->ExitInstance();
    }
};

void BM_AccessibleTreeOfTheLargestView(benchmark::State& state) {
    tagEditor editor;
    if (!editor.Start()) {
        state.SkipWithError("no editor");
        return;
    }
    std::vector<tagHfcAccessible> nodes;
    std::vector<double> times, describing;
    for (auto _ : state) {
        // Another view first, so that the objects are all made anew for the largest.
        editor.Show(2, CT2840GlobalContainer::kPageExtCtrl, 14);
        if (editor.accessible) editor.accessible->Sync();
        editor.Show(2, CT2840GlobalContainer::kPageExtCtrl, 16);
        const auto start = BenchClock::now();
        editor.host->GetMainWindow()->DescribeContent(&nodes);
        describing.push_back(SecondsSince(start));
        if (editor.accessible) editor.accessible->Sync();
        const double seconds = SecondsSince(start);
        state.SetIterationTime(seconds);
        times.push_back(seconds);
    }
    state.counters["controls"] = double(nodes.size());
    // The window's description alone, of which the toolkit's objects take the rest; and the first
    // build, whose objects were all made anew (later ones find them kept from the view's last showing).
    state.counters["describe_ms"] = Median(describing) * 1e3;
    if (!times.empty()) state.counters["first_ms"] = times.front() * 1e3;
    state.counters["ms"] = Median(times) * 1e3;
    state.counters["goal_ms"] = 2.0;
    if (!editor.accessible)
        state.SetLabel("the window's description alone: no display for the toolkit's objects");
}
BENCHMARK(BM_AccessibleTreeOfTheLargestView)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(50);

// The program's loop run until it has nothing left to do: the switch drawn, the tree brought up to
// date when it is kept.
void RunUntilIdle() {
    GMainContext* context = g_main_context_default();
    while (g_main_context_iteration(context, FALSE)) {
    }
    gdk_display_sync(gdk_display_get_default());
    while (g_main_context_iteration(context, FALSE)) {
    }
}

// The editor's own window on the real toolkit, shown, its accessibility asked for the content's
// children once; null (the state told why) without a display.
CHfcGtkWindow* StartOnTheToolkit(benchmark::State& state, std::unique_ptr<CT2840Application>* application,
                                 CT2840Host** host) {
    if (!gtk_init_check(nullptr, nullptr)) {
        state.SkipWithError("no display (run under xvfb-run)");
        return nullptr;
    }
    HfcInstallRealBackends();
    setenv("ZQ7_RESOURCES", ZQ7_BUILD_RESOURCES, 0);
    *application = std::make_unique<CT2840Application>();
    *host = (*application)->InitInstance() ? GetT2840Host() : nullptr;
    auto* platform = *host && (*host)->GetMainWindow()
                         ? dynamic_cast<CHfcGtkWindow*>((*host)->GetMainWindow()->GetPlatformWindow())
                         : nullptr;
    if (!platform || !platform->GetAccessible()) {
        state.SkipWithError("no editor on the toolkit");
        return nullptr;
    }
    (*host)->GetMainWindow()->Show();
    RunUntilIdle();
    atk_object_get_n_accessible_children(gtk_widget_get_accessible(platform->GetDrawingArea()));
    return platform;
}

// A step timed in turn with the accessibility on and with it off (what turning it on brings up
// to date is done before the step), the one reported beside the other against the goal.
void ReportOnBesideOff(benchmark::State& state, CHfcGtkWindow* platform,
                       const std::function<bool(double&)>& step, const char* failure, double goal) {
    const auto with = [&](bool on) {
        return [&, on](double& seconds) {
            platform->GetAccessible()->SetActive(on);
            RunUntilIdle();
            return step(seconds);
        };
    };
    std::vector<std::vector<double>> times;
    if (!RunIterationsInTurn(state, {with(true), with(false)}, times, failure)) return;
    ReportAgainstFloor(state, Median(times[0]), "accessibility_off", Median(times[1]), goal);
}

void BM_PageSwitchWithTheAccessibilityOn(benchmark::State& state) {
    // A switch is what the program does, and what the toolkit does to show it.
    std::unique_ptr<CT2840Application> application;
    CT2840Host* host = nullptr;
    CHfcGtkWindow* platform = StartOnTheToolkit(state, &application, &host);
    if (!platform) return;
    int page = 0;
    const auto switchPage = [&](double& seconds) {
        page = (page + 1) % 3;
        const auto start = BenchClock::now();
        host->SetCurrentPage(page);
        RunUntilIdle();
        seconds = SecondsSince(start);
        return host->GetCurrentPage() == page;
    };
    ReportOnBesideOff(state, platform, switchPage, "the page did not change", 1.2);
    application->ExitInstance();
}
BENCHMARK(BM_PageSwitchWithTheAccessibilityOn)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(60);

void BM_LevelMeterMovingWithTheAccessibilityOn(benchmark::State& state) {
    // A frame of the meter: its new level drawn and shown, and with the accessibility on, told.
    std::unique_ptr<CT2840Application> application;
    CT2840Host* host = nullptr;
    CHfcGtkWindow* platform = StartOnTheToolkit(state, &application, &host);
    if (!platform) return;
    auto* page = dynamic_cast<CEfWindowLayer*>(host->GetMainWindow()->GetMainContainer()->GetPage(0));
    CEfControl* meter = page ? page->EfGetControlByName("VuMeterL") : nullptr;
    if (!meter) {
        state.SkipWithError("no level meter");
        return;
    }
    float level = -40.0f;
    const auto moveMeter = [&](double& seconds) {
        level = level > -4.0f ? -40.0f : level + 3.0f;
        const auto start = BenchClock::now();
        meter->GetHfcControl()->SetFloatValue(level, true);
        host->GetMainWindow()->AskForPresentPass();
        RunUntilIdle();
        seconds = SecondsSince(start);
        return meter->GetHfcControl()->IsVisible();
    };
    ReportOnBesideOff(state, platform, moveMeter, "the meter is not shown", 1.05);
    application->ExitInstance();
}
BENCHMARK(BM_LevelMeterMovingWithTheAccessibilityOn)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(200);

}  // namespace
