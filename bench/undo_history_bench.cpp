// The history of changes with four full banks: what it adds to a control's change, Undo and Redo
// of a bank's change and of Receive All Data against copying the audio they give back, and what
// the history holds after many changes.
//
// A control's change is timed twice: bare, the global data's setting written and the host told of
// the change of the global data (which takes the step); and whole, as the editor makes it, the
// value a control of the Global page reports handed to its page, which writes the setting, shows
// it again on its controls and marks the document. Each with the history on and with it off (0
// steps), in turn in each iteration, by one helper given the change. Undo and Redo are timed
// against memcpy of the frames they give back, in turn too. Every undo and redo is checked against
// the document it must give back. The first snapshot of a new document is timed against that of
// one whose silent banks were handed out for writing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "app/data/T2840AllData.h"
#include "app/data/T2840DocumentParts.h"
#include "app/data/T2840GlobalData.h"
#include "app/data/T2840SampleData.h"
#include "app/data/T2840UndoHistory.h"
#include "app/screens/T2840GlobalContainer.h"
#include "app/screens/T2840MainContainer.h"
#include "app/screens/T2840MainWindow.h"
#include "app/shell/T2840Application.h"
#include "app/shell/T2840Host.h"
#include "bench/BenchTiming.h"
#include "bench/FullBanks.h"
#include "framework/data/EfDataId.h"
#include "platform/core/HfcBackends.h"
#include "tests/support/ControlPlace.h"

namespace {

constexpr size_t kBankBytes = size_t(kBenchBankFrames) * 4;

// A change to every frame of a bank, as an import or a receive makes it.
void Rewrite(CT2840SampleData* bank, int seed) {
    uint8_t* p = bank->GetAudioDataPtr();
    for (size_t i = 0; i < kBankBytes; i += 2) p[i] = uint8_t(i * 7 + size_t(seed));
}

bool SameAudio(CT2840SampleData* a, const std::vector<uint8_t>& b) {
    return b.size() == kBankBytes && std::memcmp(a->GetAudioDataPtr(), b.data(), kBankBytes) == 0;
}

std::vector<uint8_t> AudioOf(CT2840SampleData* bank) {
    const uint8_t* p = bank->GetAudioDataPtr();
    return {p, p + kBankBytes};
}

// The memcpy floor: the frames of count banks copied into buffers already touched.
double CopyBanks(int count) {
    static std::vector<std::vector<uint8_t>> from(4, std::vector<uint8_t>(kBankBytes, 1));
    static std::vector<std::vector<uint8_t>> to(4, std::vector<uint8_t>(kBankBytes, 2));
    const auto start = BenchClock::now();
    for (int b = 0; b < count; ++b) std::memcpy(to[size_t(b)].data(), from[size_t(b)].data(), kBankBytes);
    benchmark::DoNotOptimize(to[0].data());
    return SecondsSince(start);
}

// Times a control's change, made by change, with the history on and with it off (0 steps), in turn
// in each iteration, and reports the one against the other. Every run must have left the document
// modified, and a run with the history on must have taken a step.
void ControlChangeOnAgainstOff(benchmark::State& state, CT2840Host* host,
                               const std::function<void(int)>& change) {
    CT2840UndoHistory* history = host->GetUndoHistory();
    constexpr int kChanges = 200;
    int value = 0;
    const auto changes = [&](bool on, double& seconds) {
        history->SetLimits(on ? 500 : 0, size_t(256) << 20);
        // The history starts again only when it no longer holds the document (the keeper of the
        // recovery copy keeps it while off): a start copies every bank, and the changes timed
        // would find the caches emptied by it.
        tagT2840DocumentParts present;
        if (on && !history->GetPresent(&present)) host->ResetUndoHistory();
        const auto start = BenchClock::now();
        for (int i = 0; i < kChanges; ++i) change(value++ % 100 + 1);
        seconds = SecondsSince(start) / kChanges;
        return host->IsModified() && (!on || history->CanUndo());
    };
    std::vector<std::vector<double>> times;
    if (!RunIterationsInTurn(
            state,
            {[&](double& s) { return changes(true, s); }, [&](double& s) { return changes(false, s); }},
            times, "the change was not made or no step was taken"))
        return;
    ReportAgainstFloor(state, Median(times[0]), "history_off", Median(times[1]), 1.1);
}

void BM_ControlChange(benchmark::State& state) {
    HfcInstallHeadlessBackends();
    auto host = std::make_unique<CT2840Host>(false);
    if (!host->Create() || !host->GetAllData()) {
        state.SkipWithError("no host");
        return;
    }
    FillFullBanks(*host->GetAllData());
    CT2840GlobalData* global = host->GetAllData()->GetGlobalData();
    // One change: a setting written and the document marked, as a knob's turn does it.
    ControlChangeOnAgainstOff(state, host.get(), [&](int value) {
        global->SetParameter(EfMakeId(1, -1, -1, -1, -1), value);
        host->NoteChange(tagT2840Touched::Global());
    });
    host->Destroy();
}
BENCHMARK(BM_ControlChange)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(30);

void BM_ControlChangeThroughThePage(benchmark::State& state) {
    HfcInstallHeadlessBackends();
    setenv("ZQ7_RESOURCES", ZQ7_BUILD_RESOURCES, 0);
    auto application = std::make_unique<CT2840Application>();
    CT2840Host* host = application->InitInstance() ? GetT2840Host() : nullptr;
    if (!host || !host->GetAllData() || !host->GetMainWindow()) {
        state.SkipWithError("no editor");
        return;
    }
    FillFullBanks(*host->GetAllData());
    host->SetCurrentPage(2);
    host->SetCurrentGlobalPage(CT2840GlobalContainer::kPageGlobal);
    const tagControlPlace place = FindControlPlace("P.PadX", host->GetMainWindow()->GetMainContainer());
    if (!place.control) {
        state.SkipWithError("no control to turn");
        return;
    }
    CHfcControl* reporting = place.control->GetHfcControl();
    // One change: the value the control proposes, handed to its page as the control hands it.
    ControlChangeOnAgainstOff(state, host,
                              [&](int value) { place.layer->OnHfcCtrlIntValueChanged(reporting, value); });
    application->ExitInstance();
}
BENCHMARK(BM_ControlChangeThroughThePage)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(30);

// A document with four full banks and a history of one change of the given banks.
struct tagChangedDocument {
    CT2840AllData doc;
    CT2840UndoHistory history;
    std::vector<std::vector<uint8_t>> before, after;

    bool Make(int banks) {
        FillFullBanks(doc);
        if (!history.Reset(&doc)) return false;
        for (int b = 0; b < banks; ++b) before.push_back(AudioOf(doc.GetSampleData(b)));
        for (int b = 0; b < banks; ++b) Rewrite(doc.GetSampleData(b), b + 1);
        for (int b = 0; b < banks; ++b) after.push_back(AudioOf(doc.GetSampleData(b)));
        return history.Record(&doc, {"Receive All Data"}, {});
    }
    bool Holds(const std::vector<std::vector<uint8_t>>& banks) {
        for (size_t b = 0; b < banks.size(); ++b)
            if (!SameAudio(doc.GetSampleData(int(b)), banks[b])) return false;
        return true;
    }
};

void UndoRedoAgainstCopy(benchmark::State& state, int banks) {
    tagChangedDocument changed;
    if (!changed.Make(banks)) {
        state.SkipWithError("no step");
        return;
    }
    const auto undo = [&](double& seconds) {
        const auto start = BenchClock::now();
        const bool done = changed.history.Undo(&changed.doc, nullptr, nullptr);
        seconds = SecondsSince(start);
        return done && changed.Holds(changed.before);
    };
    const auto redo = [&](double& seconds) {
        const auto start = BenchClock::now();
        const bool done = changed.history.Redo(&changed.doc, nullptr, nullptr);
        seconds = SecondsSince(start);
        return done && changed.Holds(changed.after);
    };
    const auto copy = [&](double& seconds) {
        seconds = CopyBanks(banks);
        return true;
    };
    // Undo and Redo alternate, so each finds the step it needs.
    std::vector<std::vector<double>> times(3);
    for (auto _ : state) {
        double s = 0.0;
        if (!copy(s)) break;
        times[2].push_back(s);
        if (!undo(s)) {
            state.SkipWithError("undo gave back the wrong document");
            return;
        }
        times[0].push_back(s);
        state.SetIterationTime(s);
        if (!copy(s)) break;
        times[2].push_back(s);
        if (!redo(s)) {
            state.SkipWithError("redo gave back the wrong document");
            return;
        }
        times[1].push_back(s);
    }
    ReportAgainstFloor(state, Median(times[0]), "memcpy", Median(times[2]), 1.5);
    state.counters["redo_ms"] = Median(times[1]) * 1e3;
    state.counters["ratio_redo_to_memcpy"] = Median(times[2]) > 0 ? Median(times[1]) / Median(times[2]) : 0;
}

void BM_UndoRedoOfABank(benchmark::State& state) {
    UndoRedoAgainstCopy(state, 1);
}
BENCHMARK(BM_UndoRedoOfABank)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(40);

void BM_UndoRedoOfReceiveAllData(benchmark::State& state) {
    UndoRedoAgainstCopy(state, 4);
}
BENCHMARK(BM_UndoRedoOfReceiveAllData)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// The first snapshot of a new document, as the editor takes it at start, against the snapshot of a
// new document whose banks have been handed out for writing but hold silence still, which the
// history must read page by page to find that they hold nothing.
void BM_FirstSnapshotOfANewDocument(benchmark::State& state) {
    const auto snapshot = [](bool lookedAt) {
        return [lookedAt](double& seconds) {
            auto doc = std::make_unique<CT2840AllData>();
            if (lookedAt)
                for (int b = 0; b < tagT2840Part::kNumBanks; ++b)
                    (void)doc->GetSampleData(b)->GetAudioDataPtr();
            CT2840UndoHistory history;
            const auto start = BenchClock::now();
            const bool taken = history.Reset(doc.get());
            seconds = SecondsSince(start);
            return taken;
        };
    };
    std::vector<std::vector<double>> times;
    if (!RunIterationsInTurn(state, {snapshot(false), snapshot(true)}, times, "no snapshot")) return;
    ReportAgainstFloor(state, Median(times[0]), "written_banks", Median(times[1]), 0.1);
}
BENCHMARK(BM_FirstSnapshotOfANewDocument)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// What the history holds after 1000 knob changes (each its own step) and after 100 imports.
void BM_HistorySize(benchmark::State& state) {
    CT2840AllData doc;
    FillFullBanks(doc);
    for (auto _ : state) {
        CT2840UndoHistory history;
        double now = 0.0;
        history.SetClock([&now] { return now; });
        if (!history.Reset(&doc)) {
            state.SkipWithError("no history");
            return;
        }
        CT2840UndoHistory::tagCause turn;
        turn.join = CT2840UndoHistory::Join::kRun;
        for (int i = 0; i < 1000; ++i) {
            now += 2.0;  // each turn a step of its own
            if (i % 2)
                doc.GetGlobalData()->SetParameter(EfMakeId(1, -1, -1, -1, -1), i % 100 + 1);
            else
                doc.GetSampleData(i % 4)->SetSampleLevel(i % 128);
            history.Record(&doc, turn, {});
        }
        state.counters["steps_after_1000_knobs"] = history.GetNumSteps();
        state.counters["MB_after_1000_knobs"] = double(history.GetBytes()) / (1 << 20);
        state.counters["goal_MB_after_1000_knobs"] = 1.0;

        CT2840UndoHistory imports;
        if (!imports.Reset(&doc)) return;
        size_t peak = 0;
        for (int i = 0; i < 100; ++i) {
            Rewrite(doc.GetSampleData(i % 4), i);
            imports.Record(&doc, {"Import"}, {});
            peak = std::max(peak, imports.GetBytes());
        }
        state.counters["MB_peak_after_100_imports"] = double(peak) / (1 << 20);
        state.counters["bound_MB"] = double(imports.GetByteLimit()) / (1 << 20);
        state.counters["steps_kept_of_100_imports"] = imports.GetNumSteps();
    }
}
BENCHMARK(BM_HistorySize)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
