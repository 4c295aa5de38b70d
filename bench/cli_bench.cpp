// The command-line program against its floors, each timed in the same run: `info` of a document of
// four full banks as a whole process against a plain program that reads the same file; `export`
// of a full bank in process against the editor's export itself (its open of the document and its
// WAVE export); `--version` against a plain program that prints a line; and `receive` of all data
// from the simulated unit against the editor's receive and save over the same wire.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/audio/T2840WaveExporter.h"
#include "app/cli/T2840Cli.h"
#include "app/core/T2840PreferencesData.h"
#include "app/data/T2840AllData.h"
#include "app/data/T2840AllDataIO.h"
#include "app/data/T2840NativeSampleInfo.h"
#include "app/data/T2840SampleData.h"
#include "app/midi/T2840MidiManager.h"
#include "bench/BenchTiming.h"
#include "bench/FullBanks.h"
#include "platform/core/HfcBackends.h"
#include "platform/ui/headless/HfcHeadlessDialogBackend.h"
#include "tests/support/SimulatedUnitPorts.h"
#include "tests/support/SimulatedZq7Unit.h"
#include "tests/support/VirtualMidiScope.h"

namespace {

// The folder of the run's files, made once and removed with them at the end of the run.
const std::string& Folder() {
    static const std::string folder = [] {
        char name[] = "/tmp/zq7-cli-bench-XXXXXX";
        const char* made = mkdtemp(name);
        if (made) std::atexit([] { std::filesystem::remove_all(Folder()); });
        return std::string(made ? made : "/tmp");
    }();
    return folder;
}

// The document of four full banks, saved once.
const std::string& FullDocument() {
    static const std::string path = [] {
        setenv("ZQ7_RESOURCES", ZQ7_SOURCE_RESOURCES, 0);
        HfcInstallHeadlessBackends();
        auto doc = std::make_unique<CT2840AllData>();
        doc->Initialize();
        FillFullBanks(*doc);
        const std::string p = Folder() + "/full.q7a";
        SaveAllDataFile(*doc, p);
        return p;
    }();
    return path;
}

// Runs a program to its end with its output dropped; the wall time it took, or -1 when it failed.
double RunProcess(const std::vector<std::string>& argv) {
    const BenchClock::time_point start = BenchClock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        FILE* null = std::freopen("/dev/null", "w", stdout);
        (void)null;
        std::vector<char*> args;
        std::vector<std::string> copy = argv;
        for (std::string& a : copy) args.push_back(a.data());
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const double seconds = SecondsSince(start);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1.0;
}

BenchStep Process(std::vector<std::string> argv) {
    return [argv](double& seconds) {
        seconds = RunProcess(argv);
        return seconds >= 0;
    };
}

void Report(benchmark::State& state, const std::vector<std::vector<double>>& times, const char* floor,
            double goal) {
    ReportAgainstFloor(state, Median(times[0]), floor, Median(times[1]), goal);
}

void BM_InfoOfFullDocument(benchmark::State& state) {
    const std::string doc = FullDocument();
    std::vector<std::vector<double>> times;
    if (!RunIterationsInTurn(state,
                             {Process({ZQ7_CLI_PATH, "info", doc}), Process({ZQ7_READ_WHOLE_FILE_PATH, doc})},
                             times, "a run failed"))
        return;
    Report(state, times, "read_whole_file", 3.0);
}

void BM_Version(benchmark::State& state) {
    std::vector<std::vector<double>> times;
    if (!RunIterationsInTurn(state,
                             {Process({ZQ7_CLI_PATH, "--version"}), Process({ZQ7_PRINT_ONE_LINE_PATH})},
                             times, "a run failed"))
        return;
    Report(state, times, "print_one_line", 2.0);
}

void BM_ExportFullBank(benchmark::State& state) {
    const std::string doc = FullDocument();
    const std::string cliOut = Folder() + "/cli.wav", editorOut = Folder() + "/editor.wav";
    FILE* null = std::fopen("/dev/null", "w");
    BenchStep cli = [&](double& seconds) {
        const BenchClock::time_point start = BenchClock::now();
        const int status = T2840CliExport({doc, "--bank", "A", cliOut}, null, null);
        seconds = SecondsSince(start);
        return status == 0;
    };
    BenchStep editor = [&](double& seconds) {
        const BenchClock::time_point start = BenchClock::now();
        auto opened = std::make_unique<CT2840AllData>();
        bool done = CT2840AllDataIO().SpecifiedFileOpen(opened.get(), doc.c_str()) == 2;
        done =
            done && CT2840WaveExporter().SpecifiedFileSave(opened->GetSampleData(0), editorOut.c_str()) == 2;
        seconds = SecondsSince(start);
        return done;
    };
    std::vector<std::vector<double>> times;
    const bool ran = RunIterationsInTurn(state, {cli, editor}, times, "an export failed");
    std::fclose(null);
    if (ran) Report(state, times, "editor_export", 1.5);
}

// The receive of all data: four full banks, the memories and the global data, into a file.
void BM_ReceiveAllData(benchmark::State& state) {
    setenv("ZQ7_RESOURCES", ZQ7_SOURCE_RESOURCES, 0);
    HfcInstallHeadlessBackends();
    auto scope = std::make_unique<CVirtualMidiScope>();
    auto unit = std::make_unique<CSimulatedZq7Unit>(scope->Wire());
    unit->SetPrepackDataDumps(true);
    {
        auto doc = std::make_unique<CT2840AllData>();
        doc->Initialize();
        FillFullBanks(*doc);
        for (int b = 0; b < 4; ++b) {
            CT2840SampleData* bank = doc->GetSampleData(b);
            tagT2840NativeSampleInfo info;
            bank->GetNativeSampleInfo(&info);
            CSimulatedZq7Unit::Bytes data(size_t(bank->GetNativeSampleDataSize()));
            bank->GetNativeSampleData(data.data(), int(data.size()));
            unit->SetBank(b, CSimulatedZq7Unit::Bytes(info.aucData, info.aucData + 16), data);
        }
    }
    const std::string cliOut = Folder() + "/cli.q7a", editorOut = Folder() + "/editor.q7a";
    FILE* null = std::fopen("/dev/null", "w");
    BenchStep cli = [&](double& seconds) {
        const BenchClock::time_point start = BenchClock::now();
        const int status = T2840CliReceive(
            {cliOut, "--quiet", "--midi-in", "ZQ7+ - MIDI Out", "--midi-out", "ZQ7+ - MIDI In"}, null, null);
        seconds = SecondsSince(start);
        return status == 0;
    };
    BenchStep editor = [&](double& seconds) {
        CHfcBackend<CHfcDialogBackend>::Install(std::make_unique<CHfcHeadlessDialogBackend>());
        CT2840PreferencesData prefs;
        prefs.Create();
        prefs.Destroy();
        SelectSimulatedUnitPorts(prefs);
        const BenchClock::time_point start = BenchClock::now();
        auto* manager = new CT2840MidiManager;
        manager->SetPreferencesData(&prefs);
        manager->Create();
        auto doc = std::make_unique<CT2840AllData>();
        doc->Initialize();
        bool done = false;
        try {
            done = manager->ReceiveAllData(doc.get());
        } catch (...) {
        }
        manager->Destroy();
        manager->Release();
        done = done && CT2840AllDataIO().SpecifiedFileSave(doc.get(), editorOut.c_str()) == 2;
        seconds = SecondsSince(start);
        return done;
    };
    std::vector<std::vector<double>> times;
    const bool ran = RunIterationsInTurn(state, {cli, editor}, times, "a receive failed");
    std::fclose(null);
    unit.reset();
    scope.reset();
    if (ran) Report(state, times, "editor_receive", 1.1);
}

BENCHMARK(BM_InfoOfFullDocument)->Iterations(15)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ExportFullBank)->Iterations(9)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Version)->Iterations(31)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ReceiveAllData)->Iterations(5)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
