// The recovery copy of the largest document there is (four full banks, 10.7 MB), each beside its
// floor in the same run:
// - the interface thread's part of a copy: the history's shared parts taken, the document
//   described, the request handed to the writer (whose thread writes it meanwhile). Goal: at most
//   0.2 ms, a figure of its own (no floor: it must not grow with the document).
// - the copy written, as the writer writes it after its first (the description says the same, so
//   it stays): a temporary of the bytes a Save writes, flushed, renamed into place, the folder
//   flushed. Floor: the same bytes written to a new file and flushed. Goal: at most 1.2 x.
// Figure and floor are timed in turn in every iteration, their order turning from one iteration to
// the next, each after the file system has finished with the step before; the counters are the
// medians and their ratio. The folder lies in the temporary folder (TMPDIR, else /tmp).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/data/T2840AllData.h"
#include "app/data/T2840DocumentParts.h"
#include "app/data/T2840RecoveryCopy.h"
#include "app/data/T2840RecoveryDescription.h"
#include "app/data/T2840RecoveryWriter.h"
#include "app/data/T2840UndoHistory.h"
#include "bench/BenchTiming.h"
#include "bench/FullBanks.h"
#include "platform/core/HfcMemory.h"

namespace {

// As the program does at its start.
const bool g_bMapped = (HfcMapLargeBuffersSeparately(), true);

using Clock = BenchClock;

std::string TempFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/zq7-bench-XXXXXX";
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

// The document of four full banks and its history, which holds the shared parts.
struct tagFixture {
    std::string folder;
    CT2840AllData document;
    CT2840UndoHistory history;

    tagFixture() : folder(TempFolder()) {
        FillFullBanks(document);
        history.Reset(&document);
    }
    ~tagFixture() {
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }
    tagT2840DocumentParts Parts() const {
        tagT2840DocumentParts parts;
        history.GetPresent(&parts);
        return parts;
    }
};

tagT2840RecoveryDescription Describe() {
    tagHfcFileIdentity identity;
    identity.m_bValid = true;
    return T2840DescribeDocument("/home/someone/songs/full banks.q7a", "full banks.q7a", identity);
}

// Lets the file system finish what the last step left (freeing a replaced file's blocks), so that
// it is not charged to the next timed step.
void Settle(const std::string& folder) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    syncfs(fd);
    close(fd);
}

bool WriteAndFlush(const std::string& path, const std::vector<char>& bytes) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    const bool written = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    const bool flushed = fsync(fd) == 0;
    close(fd);
    return written && flushed;
}

// What the interface does for a copy, against nothing: the goal is the figure itself.
void BM_RecoveryInterfacePart(benchmark::State& state) {
    tagFixture fixture;
    if (fixture.folder.empty() || !fixture.Parts().global) {
        state.SkipWithError("no folder, or no shared parts");
        return;
    }
    CT2840RecoveryWriter writer(fixture.folder + "/recovery", CT2840RecoveryCopy::MakeStem());
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = Clock::now();
        tagT2840DocumentParts parts;
        const bool taken = fixture.history.GetPresent(&parts);
        writer.Write(parts, Describe());
        const double seconds = SecondsSince(start);
        if (!taken) {
            state.SkipWithError("the parts could not be taken");
            return;
        }
        times.push_back(seconds);
        state.SetIterationTime(seconds);
        // The writer's thread writes while the next request is timed, as it does in the program.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    writer.Stop();
    state.counters["interface_ms"] = Median(times) * 1e3;
    state.counters["interface_p95_ms"] = Percentile(times, 0.95) * 1e3;
    state.counters["goal_interface_ms"] = 0.2;
}
BENCHMARK(BM_RecoveryInterfacePart)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(400);

// A copy written as the writer writes it, beside a plain write and flush of the same bytes.
void BM_RecoveryCopyWrite(benchmark::State& state) {
    tagFixture fixture;
    if (fixture.folder.empty()) {
        state.SkipWithError("no folder");
        return;
    }
    const std::string folder = fixture.folder + "/recovery";
    CT2840RecoveryCopy copy(folder, CT2840RecoveryCopy::MakeStem());
    const tagT2840DocumentParts parts = fixture.Parts();
    const tagT2840RecoveryDescription description = Describe();
    int error = 0;
    if (!copy.Write(parts, description, &error)) {
        state.SkipWithError("the first copy could not be written");
        return;
    }
    std::ifstream in(copy.GetCopyPath(), std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    const std::string plain = fixture.folder + "/plain.q7a";
    const std::vector<BenchStep> steps = {
        // The copy.
        [&](double& seconds) {
            Settle(folder);
            const auto start = Clock::now();
            const bool written = copy.Write(parts, description, &error);
            seconds = SecondsSince(start);
            return written;
        },
        // The floor.
        [&](double& seconds) {
            Settle(fixture.folder);
            const auto start = Clock::now();
            const bool done = WriteAndFlush(plain, bytes);
            seconds = SecondsSince(start);
            unlink(plain.c_str());
            return done;
        },
    };
    std::vector<std::vector<double>> times;
    if (!RunIterationsInTurn(state, steps, times, "a copy or a write failed")) return;
    ReportAgainstFloor(state, Median(times[0]), "write_fsync", Median(times[1]), 1.2);
    state.counters["file_MB"] = static_cast<double>(bytes.size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_RecoveryCopyWrite)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(5.0);

}  // namespace
