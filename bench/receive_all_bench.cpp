// Receive All Data with four full banks from a simulated unit that answers at once, through the
// MIDI manager, the port object's parser, the sample-dump window and the data model. Reported:
// the processor time the receiving side's threads spend per megabyte (2^20 bytes) of dump, each
// thread on its own clock, with the unit's own handling (which shares the wire's delivery thread
// with the receiving parser) taken out; and the process's peak resident memory.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/data/T2840AllData.h"
#include "app/data/T2840NativeSampleInfo.h"
#include "app/data/T2840SampleData.h"
#include "app/midi/T2840MidiManager.h"
#include "app/shell/T2840Exception.h"
#include "app/shell/T2840PreferencesData.h"
#include "platform/core/HfcBackends.h"
#include "platform/core/HfcMemory.h"
#include "platform/midi/HfcMidi.h"
#include "tests/support/SimulatedUnitPorts.h"
#include "tests/support/SimulatedZq7Unit.h"
#include "tests/support/VirtualMidiScope.h"

namespace {

constexpr int kBanks = 4;
constexpr int kFrames = 671744;
constexpr double kMegabyte = 1024.0 * 1024.0;

// The processor time of one thread of this process, by its kernel id.
int64_t ThreadCpuNs(long tid) {
    // The per-thread scheduler clock of another thread: MAKE_THREAD_CPUCLOCK(tid, CPUCLOCK_SCHED).
    const clockid_t clock = static_cast<clockid_t>((~static_cast<clockid_t>(tid) << 3) | 6);
    timespec t{};
    if (clock_gettime(clock, &t) != 0) return 0;
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

std::map<long, int64_t> AllThreadsCpuNs() {
    std::map<long, int64_t> times;
    if (DIR* dir = opendir("/proc/self/task")) {
        while (dirent* entry = readdir(dir)) {
            const long tid = std::atol(entry->d_name);
            if (tid > 0) times[tid] = ThreadCpuNs(tid);
        }
        closedir(dir);
    }
    return times;
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

// Everything the run needs, made once: the headless services, the wire, the unit with four full
// banks, the manager and the document.
struct tagRig {
    std::unique_ptr<CVirtualMidiScope> scope;
    std::unique_ptr<CSimulatedZq7Unit> unit;
    CT2840PreferencesData prefs;
    CT2840MidiManager* manager = nullptr;
    std::unique_ptr<CT2840AllData> document;
    int64_t dumpBytes = 0;

    tagRig() {
        // The dump window's description, when the build's resources are not pointed at already.
        setenv("ZQ7_RESOURCES", ZQ7_SOURCE_RESOURCES, 0);
        // As the program does at its start.
        HfcMapLargeBuffersSeparately();
        HfcInstallHeadlessBackends();
        scope = std::make_unique<CVirtualMidiScope>();
        unit = std::make_unique<CSimulatedZq7Unit>(scope->Wire());
        for (int b = 0; b < kBanks; ++b) {
            CT2840SampleData bank;
            for (int f = 0; f < kFrames; ++f) {
                bank.SetAudioData(f, 0, ((f * 37 + b) % 65536) - 32768);
                bank.SetAudioData(f, 1, 32767 - ((f * 101 + b) % 65536));
            }
            bank.SetSampleType(0);
            bank.SetLoadedSampleFrameLength(kFrames);
            tagT2840NativeSampleInfo header;
            bank.GetNativeSampleInfo(&header);
            CSimulatedZq7Unit::Bytes data(static_cast<size_t>(bank.GetNativeSampleDataSize()));
            bank.GetNativeSampleData(data.data(), static_cast<int>(data.size()));
            unit->SetBank(b, CSimulatedZq7Unit::Bytes(header.aucData, header.aucData + 16), data);
            dumpBytes += 28 + CHfcMidi::CalcDumpMessageSize(static_cast<int>(data.size())) + 10;
        }
        dumpBytes += 15 + 8 * 812 + 301;
        prefs.Create();
        SelectSimulatedUnitPorts(prefs);
        manager = new CT2840MidiManager;
        manager->SetPreferencesData(&prefs);
        manager->Create();
        document = std::make_unique<CT2840AllData>();
    }
    ~tagRig() {
        document.reset();
        manager->Destroy();
        manager->Release();
        unit.reset();
        scope.reset();
    }
};

void BM_ReceiveAllData(benchmark::State& state) {
    tagRig rig;
    int64_t mainNs = 0, parserNs = 0, otherNs = 0, bytes = 0;
    const long mainTid = static_cast<long>(syscall(SYS_gettid));
    for (auto _ : state) {
        const std::map<long, int64_t> before = AllThreadsCpuNs();
        const int64_t unitBefore = rig.unit->GetOwnCpuNs();
        bool ok = false;
        try {
            ok = rig.manager->ReceiveAllData(rig.document.get());
        } catch (CT2840MidiException& e) {
            state.SkipWithError(("the receive failed with code " + std::to_string(e.GetErrorCode())).c_str());
            break;
        }
        const std::map<long, int64_t> after = AllThreadsCpuNs();
        if (!ok) {
            state.SkipWithError("the receive failed");
            break;
        }
        const long unitTid = rig.unit->GetHandlerThreadId();
        for (const auto& [tid, ns] : after) {
            const auto it = before.find(tid);
            const int64_t spent = ns - (it == before.end() ? 0 : it->second);
            if (tid == mainTid) {
                mainNs += spent;
            } else if (tid == unitTid) {
                parserNs += spent - (rig.unit->GetOwnCpuNs() - unitBefore);
            } else {
                otherNs += spent;
            }
        }
        bytes += rig.dumpBytes;
    }
    const double megabytes = static_cast<double>(bytes) / kMegabyte;
    if (megabytes <= 0) return;
    auto perMb = [&](int64_t ns) { return static_cast<double>(ns) / 1e6 / megabytes; };
    state.counters["cpu_ms_per_MB"] = perMb(mainNs + parserNs + otherNs);
    state.counters["main_ms_per_MB"] = perMb(mainNs);
    state.counters["midi_in_ms_per_MB"] = perMb(parserNs);
    state.counters["other_ms_per_MB"] = perMb(otherNs);
    state.counters["dump_MB"] = static_cast<double>(rig.dumpBytes) / kMegabyte;
    state.counters["peak_MB"] = PeakMegabytes();
}

BENCHMARK(BM_ReceiveAllData)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
