// Receive All Data with four full banks from a simulated unit that answers at once, through the
// MIDI manager, the port object's parser, the sample-dump window and the data model, into a new
// document. Every receive is checked: the document must then hold exactly the unit's banks, memories
// and global data, or the benchmark fails.
//
// Reported: the processor time the receiving side's threads spend per megabyte (2^20 bytes) of
// dump, each thread on its own clock, with the unit's own handling (which shares the wire's
// delivery thread with the receiving parser) taken out; and memory, the receiving side's apart from
// the simulated unit's. The unit's share is measured, not estimated: the resident memory its four
// banks added when they were set, and the peak that building one full bank's dump adds (the unit
// holds one dump at a time while it goes out), measured before the receives. The process's peak
// resident memory during each receive (the kernel's high-water mark, reset before it) less the
// unit's share is the receiving side's peak; less also what the program held before the receive,
// it is what the receive adds.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/core/T2840Exception.h"
#include "app/core/T2840PreferencesData.h"
#include "app/data/T2840AllData.h"
#include "app/data/T2840GlobalData.h"
#include "app/data/T2840NativeSampleInfo.h"
#include "app/data/T2840ProgramMemoryData.h"
#include "app/data/T2840SampleData.h"
#include "app/midi/T2840MidiManager.h"
#include "bench/BenchMemory.h"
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

CSimulatedZq7Unit::Bytes Block(size_t size, unsigned seed) {
    CSimulatedZq7Unit::Bytes block(size);
    for (size_t i = 0; i < size; ++i) block[i] = static_cast<uint8_t>((i * 29 + seed * 71) & 0x7F);
    return block;
}

// Everything the run needs, made once: the headless services, the wire, the unit with four full
// banks and memories and global data of its own, the manager and the document.
struct tagRig {
    std::unique_ptr<CVirtualMidiScope> scope;
    std::unique_ptr<CSimulatedZq7Unit> unit;
    CT2840PreferencesData prefs;
    CT2840MidiManager* manager = nullptr;
    std::unique_ptr<CT2840AllData> document;
    int64_t dumpBytes = 0;
    double unitBanksMb = 0.0;  // resident memory the unit's banks added
    double unitDumpMb = 0.0;   // the peak one full bank's dump adds while the unit builds it
    bool peakResets = false;

    tagRig() {
        // The dump window's description, when the build's resources are not pointed at already.
        setenv("ZQ7_RESOURCES", ZQ7_SOURCE_RESOURCES, 0);
        // As the program does at its start.
        HfcMapLargeBuffersSeparately();
        HfcInstallHeadlessBackends();
        scope = std::make_unique<CVirtualMidiScope>();
        unit = std::make_unique<CSimulatedZq7Unit>(scope->Wire());
        const double beforeBanks = ResidentMegabytes();
        for (int b = 0; b < kBanks; ++b) {
            CSimulatedZq7Unit::Bytes header, data;
            {
                CT2840SampleData bank;
                for (int f = 0; f < kFrames; ++f) {
                    bank.SetAudioData(f, 0, ((f * 37 + b) % 65536) - 32768);
                    bank.SetAudioData(f, 1, 32767 - ((f * 101 + b) % 65536));
                }
                bank.SetSampleType(0);
                bank.SetLoadedSampleFrameLength(kFrames);
                tagT2840NativeSampleInfo info;
                bank.GetNativeSampleInfo(&info);
                header.assign(info.aucData, info.aucData + 16);
                data.resize(static_cast<size_t>(bank.GetNativeSampleDataSize()));
                bank.GetNativeSampleData(data.data(), static_cast<int>(data.size()));
            }
            unit->SetBank(b, header, data);
            dumpBytes += 28 + CHfcMidi::CalcDumpMessageSize(static_cast<int>(data.size())) + 10;
        }
        unitBanksMb = ResidentMegabytes() - beforeBanks;
        for (int p = 0; p < 8; ++p) unit->SetProgram(p, Block(CSimulatedZq7Unit::kProgramSize, p + 1));
        unit->SetGlobal(Block(CSimulatedZq7Unit::kGlobalSize, 99));
        dumpBytes += 15 + 8 * 812 + 301;

        // The unit builds each sample dump when it is asked for it, one at a time.
        peakResets = ResetPeak();
        const double beforeDump = ResidentMegabytes();
        {
            const CSimulatedZq7Unit::Bytes dump = CSimulatedZq7Unit::Packed(unit->GetBank(0).data);
            benchmark::DoNotOptimize(dump.data());
        }
        unitDumpMb = peakResets ? PeakSinceResetMegabytes() - beforeDump
                                : static_cast<double>(CHfcMidi::CalcDumpMessageSize(kFrames * 4)) / kMegabyte;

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

    // Whether the document holds exactly what the unit holds.
    bool DocumentIsTheUnits() {
        for (int b = 0; b < kBanks; ++b) {
            CT2840SampleData* bank = document->GetSampleData(b);
            const CSimulatedZq7Unit::tagBank expected = unit->GetBank(b);
            tagT2840NativeSampleInfo info;
            bank->GetNativeSampleInfo(&info);
            CSimulatedZq7Unit::Bytes data(static_cast<size_t>(bank->GetNativeSampleDataSize()));
            bank->GetNativeSampleData(data.data(), static_cast<int>(data.size()));
            if (CSimulatedZq7Unit::Bytes(info.aucData, info.aucData + 16) != expected.header ||
                data != expected.data)
                return false;
        }
        for (int p = 0; p < 8; ++p) {
            const tagT2840ProgramMemoryData& block =
                document->GetProgramMemoryData(p)->GetProgramMemoryData();
            if (CSimulatedZq7Unit::Bytes(block.aucData, block.aucData + sizeof block.aucData) !=
                unit->GetProgram(p))
                return false;
        }
        const tagT2840GlobalData& global = document->GetGlobalData()->GetGlobalData();
        return CSimulatedZq7Unit::Bytes(global.aucData, global.aucData + sizeof global.aucData) ==
               unit->GetGlobal();
    }
};

void BM_ReceiveAllData(benchmark::State& state) {
    tagRig rig;
    int64_t mainNs = 0, parserNs = 0, otherNs = 0, bytes = 0;
    double processPeakMb = 0.0, addedMb = 0.0;
    const long mainTid = static_cast<long>(syscall(SYS_gettid));
    for (auto _ : state) {
        // A new document each time, so that every receive must bring everything.
        rig.document->Initialize();
        const double held = ResidentMegabytes();
        if (rig.peakResets) ResetPeak();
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
        const double peak = PeakSinceResetMegabytes();
        if (!ok) {
            state.SkipWithError("the receive failed");
            break;
        }
        if (!rig.DocumentIsTheUnits()) {
            state.SkipWithError("the received document differs from the unit's content");
            break;
        }
        processPeakMb = std::max(processPeakMb, peak);
        addedMb = std::max(addedMb, peak - held - rig.unitDumpMb);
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
    state.counters["goal_cpu_ms_per_MB"] = 8.0;
    state.counters["main_ms_per_MB"] = perMb(mainNs);
    state.counters["midi_in_ms_per_MB"] = perMb(parserNs);
    state.counters["other_ms_per_MB"] = perMb(otherNs);
    state.counters["dump_MB"] = static_cast<double>(rig.dumpBytes) / kMegabyte;
    const double unitMb = rig.unitBanksMb + rig.unitDumpMb;
    state.counters["process_peak_MB"] = processPeakMb;
    state.counters["unit_MB"] = unitMb;
    state.counters["receiving_peak_MB"] = processPeakMb - unitMb;
    state.counters["receive_adds_MB"] = addedMb;
    if (!rig.peakResets)
        std::fprintf(stderr,
                     "The kernel keeps no resettable peak here: the peaks are the process's whole run.\n");
}

BENCHMARK(BM_ReceiveAllData)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
