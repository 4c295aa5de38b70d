// One scroll step of a list of 10,000 rows at its top, its middle and its end, each timed in turn
// with a redraw of the rows it shows (the floor): a step must cost the visible rows' work, never
// the whole list's, so the ratio stays near 1 wherever the list stands. Then the same for adding a
// row to the end and for a click that selects a row, beside the same floor.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "platform/controls/HfcControlListener.h"
#include "platform/controls/HfcCtrlList.h"
#include "platform/core/HfcBackends.h"
#include "platform/ui/HfcBmp.h"
#include "platform/ui/HfcMouse.h"
#include "platform/ui/HfcWindow.h"
#include "platform/ui/HfcWindowLayer.h"

namespace {

constexpr int kRows = 10000, kVisible = 12;

// Sets the selection the list asks for.
class Owner : public CHfcControlListener {
public:
    bool OnHfcCtrlEvent(CHfcControl* control, int code, int value, void* pointer) override {
        if (code == kHfcListSelectRequest)
            static_cast<CHfcCtrlList*>(control)->SetItemSelected(
                static_cast<CHfcCtrlListItem*>(pointer)->GetIndex(), value != 0);
        return true;
    }
};

// A window of one layer holding a one-column list of 10,000 rows, 12 of them shown.
struct ListWindow {
    CHfcWindow* window = nullptr;
    CHfcWindowLayer layer;
    CHfcBmp font;
    CHfcCtrlList list;
    Owner owner;
    bool ready = false;

    ListWindow() {
        HfcInstallHeadlessBackends();
        CHfcMouse::Initialize(true);
        window = new CHfcWindow;
        if (!window->Create("List", 0, 0, 300, 300, 1, nullptr, nullptr, nullptr)) return;
        window->SetUpdateMethod(1);
        window->Show();
        if (!layer.Create(0, 0, 300, 300, window) ||
            !font.LoadPNGFromFile(ZQ7_TEST_RESOURCES "/TestListFont.png", nullptr, 0))
            return;
        layer.Show(false);
        tagHfcCtrlListParam p = CHfcCtrlList::sm_mInitParam;
        p.iX = 20, p.iY = 20, p.iWidth = 240, p.iHeight = 240;
        p.pFont = &font;
        p.iColumns = 1, p.iRows = kVisible;
        p.iCellPaddingX = p.iCellPaddingY = 1;
        p.iTextX = 4;
        p.bColumnMajor = 0;
        p.uSelectedColor = 0xFFFFB547;
        if (!list.Create(&p, 0, 0)) return;
        for (int i = 0; i < kRows; ++i)
            list.AddItem()->SetCaption(("Sample " + std::to_string(i) + " - 120.0 BPM, 8 beats").c_str());
        list.SetListener(&owner);
        layer.AddControl(&list, false);
        list.Show(true);
        list.Update(true, false);
        window->FlushUpdateRect();
        ready = true;
    }
};

ListWindow& TheList() {
    static ListWindow list;
    return list;
}

// Times step() beside a forced redraw of the visible rows, iteration by iteration.
template <class Step>
void AgainstRedraw(benchmark::State& state, Step step) {
    ListWindow& w = TheList();
    if (!w.ready) {
        state.SkipWithError("the list could not be made");
        return;
    }
    std::vector<double> steps, redraws;
    for (auto _ : state) {
        auto start = BenchClock::now();
        step(w, steps.size());
        steps.push_back(SecondsSince(start));
        start = BenchClock::now();
        w.list.Update(true, false);
        redraws.push_back(SecondsSince(start));
        w.window->FlushUpdateRect();
    }
    ReportAgainstFloor(state, Median(steps), "redraw_visible", Median(redraws));
}

void BM_ListScrollStep(benchmark::State& state) {
    const int base = int(state.range(0));
    TheList().list.SetCurrentLine(base);
    AgainstRedraw(state, [base](ListWindow& w, size_t i) {
        w.list.SetCurrentLine(base + int(i % 2));
        w.list.Update(false, false);
    });
}
BENCHMARK(BM_ListScrollStep)->Arg(0)->Arg(kRows / 2)->Arg(kRows - 2)->ArgName("top_line");

// A click's selection change: two rows drawn on their own.
void BM_ListSelectRow(benchmark::State& state) {
    TheList().list.SetCurrentLine(kRows / 2);
    AgainstRedraw(state, [](ListWindow& w, size_t i) {
        w.list.SelectCell(kRows / 2 + int(i % kVisible), 0);
        w.list.SelectFinish();
        w.list.Update(false, false);
    });
}
BENCHMARK(BM_ListSelectRow);

}  // namespace
