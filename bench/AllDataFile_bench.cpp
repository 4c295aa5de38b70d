// The all-data file with four full banks (10.7 MB), loaded, opened and saved as the program does
// it, each beside its floor in the same run:
// - the load: reading the file's bytes into a buffer that is already there. For reference, reading
//   them into newly mapped memory, as a load must fill a new document.
// - opening (a new document, loaded, taken over by the open one): the load of the same file.
//   Beside it, the peak resident memory during the open over what is resident after it, for a
//   document that held no sample yet, as at the program's start: a load into a document of its
//   own cannot avoid holding the loaded document while the open one still holds its own.
// - the save: what a safe save must do, the same bytes written to a new file in the folder,
//   flushed to the disk, renamed over the file and the folder flushed. For reference, writing the
//   same bytes to a new file and flushing it, without the rename.
// The floors read into buffers at the start of a page, as the file's pages are (BenchMemory.h
// says why); the program's loads read the banks' frames, 32 bytes into a 512-byte block of the
// file, into its own buffers.
// Figure and floor are timed in turn in every iteration, their order turning from one iteration to
// the next; the counters are the medians and their ratio. The file lies in the temporary folder
// (TMPDIR, else /tmp).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/data/T2840AllData.h"
#include "app/data/T2840AllDataIO.h"
#include "app/data/T2840NativeSampleInfo.h"
#include "app/data/T2840SampleData.h"
#include "bench/BenchMemory.h"
#include "bench/BenchTiming.h"
#include "bench/FullBanks.h"
#include "platform/core/HfcFile.h"
#include "platform/core/HfcMemory.h"

namespace {

constexpr int kBanks = kBenchBanks;

// As the program does at its start.
const bool g_bMapped = (HfcMapLargeBuffersSeparately(), true);

using Clock = BenchClock;

// The native form of every bank: what a load must give back.
std::vector<std::vector<unsigned char>> NativeBanks(CT2840AllData& doc) {
    std::vector<std::vector<unsigned char>> banks;
    for (int b = 0; b < kBanks; ++b) {
        CT2840SampleData* bank = doc.GetSampleData(b);
        std::vector<unsigned char> bytes(tagT2840NativeSampleInfo::kSize +
                                         static_cast<size_t>(bank->GetNativeSampleDataSize()));
        tagT2840NativeSampleInfo info;
        bank->GetNativeSampleInfo(&info);
        std::memcpy(bytes.data(), info.aucData, tagT2840NativeSampleInfo::kSize);
        bank->GetNativeSampleData(bytes.data() + tagT2840NativeSampleInfo::kSize,
                                  bank->GetNativeSampleDataSize());
        banks.push_back(std::move(bytes));
    }
    return banks;
}

std::string TempFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/zq7-bench-XXXXXX";
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

bool LoadDocument(CT2840AllData& doc, const std::string& path) {
    CHfcFile file;
    bool loaded = file.Open(path.c_str(), 1);
    try {
        loaded = loaded && doc.LoadFromFile(&file);
    } catch (...) {
        loaded = false;
    }
    file.Close();
    return loaded;
}

std::vector<unsigned char> ReadAll(const std::string& path) {
    std::vector<unsigned char> bytes;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return bytes;
    struct stat st;
    if (fstat(fd, &st) == 0) {
        bytes.resize(static_cast<size_t>(st.st_size));
        if (read(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) bytes.clear();
    }
    close(fd);
    return bytes;
}

// The document saved once, its file and its banks' native form.
struct tagFixture {
    std::string folder, path;
    std::vector<unsigned char> bytes;
    std::vector<std::vector<unsigned char>> banks;

    tagFixture() {
        folder = TempFolder();
        if (folder.empty()) return;
        path = folder + "/bench.q7a";
        CT2840AllData doc;
        FillFullBanks(doc);
        banks = NativeBanks(doc);
        if (SaveAllDataFile(doc, path)) bytes = ReadAll(path);
    }
    ~tagFixture() {
        if (folder.empty()) return;
        unlink(path.c_str());
        rmdir(folder.c_str());
    }

    // The file's bytes into buffer, opened, read and closed as a load does.
    bool ReadInto(unsigned char* buffer) const {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        const ssize_t got = fd >= 0 ? read(fd, buffer, bytes.size()) : -1;
        if (fd >= 0) close(fd);
        return got == static_cast<ssize_t>(bytes.size());
    }
};

// The load, timed, from the file into a new document (made beforehand, as the open makes it before
// it loads), which must give back the banks the file was saved from.
BenchStep LoadStep(const tagFixture& fixture) {
    return [&fixture](double& seconds) {
        auto doc = std::make_unique<CT2840AllData>();
        const auto start = Clock::now();
        const bool loaded = LoadDocument(*doc, fixture.path);
        seconds = SecondsSince(start);
        return loaded && NativeBanks(*doc) == fixture.banks;
    };
}

// The load beside reading the file into a buffer that is there already.
void BM_LoadAllDataFile(benchmark::State& state) {
    tagFixture fixture;
    const tagPageBuffer warm(fixture.bytes.size());
    if (fixture.bytes.empty() || !warm.p) {
        state.SkipWithError("the file could not be made");
        return;
    }
    const size_t size = fixture.bytes.size();
    const std::vector<BenchStep> steps = {
        LoadStep(fixture),
        // The floor: into the buffer that is there.
        [&](double& seconds) {
            const auto start = Clock::now();
            const bool read = fixture.ReadInto(warm.p);
            seconds = SecondsSince(start);
            benchmark::DoNotOptimize(warm.p);
            return read;
        },
        // For reference: into memory mapped for it, its pages readied at once as the load readies
        // a bank's; given back once timed, as the loaded document is.
        [&](double& seconds) {
            const auto start = Clock::now();
            void* fresh = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                               MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
            const bool read = fresh != MAP_FAILED && fixture.ReadInto(static_cast<unsigned char*>(fresh));
            seconds = SecondsSince(start);
            if (fresh != MAP_FAILED) munmap(fresh, size);
            return read;
        },
    };
    std::vector<std::vector<double>> times;
    if (!RunIterationsInTurn(state, steps, times, "the file could not be read, or loaded as it was saved"))
        return;
    const double figure = Median(times[0]);
    ReportAgainstFloor(state, figure, "read", Median(times[1]), 1.5);
    ReportReference(state, figure, "read_new", Median(times[2]));
    state.counters["file_MB"] = static_cast<double>(size) / (1024.0 * 1024.0);
}
BENCHMARK(BM_LoadAllDataFile)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);

// Opening the file, as the program's open does it, into a document that holds no sample yet,
// beside the load alone.
void BM_OpenAllDataFile(benchmark::State& state) {
    tagFixture fixture;
    if (fixture.bytes.empty()) {
        state.SkipWithError("the file could not be made");
        return;
    }
    const bool peaks = ResetPeak();
    double peakOverAfter = 0.0;
    const std::vector<BenchStep> steps = {
        // The open.
        [&](double& seconds) {
            auto opened = std::make_unique<CT2840AllData>();
            CT2840AllDataIO io;
            if (peaks) ResetPeak();
            const auto start = Clock::now();
            const int result = io.SpecifiedFileOpen(opened.get(), fixture.path.c_str());
            seconds = SecondsSince(start);
            if (peaks)
                peakOverAfter = std::max(peakOverAfter, PeakSinceResetMegabytes() - ResidentMegabytes());
            return result == CEfFileIO::kResultDone && NativeBanks(*opened) == fixture.banks;
        },
        // The floor.
        LoadStep(fixture),
    };
    std::vector<std::vector<double>> times;
    if (!RunIterationsInTurn(state, steps, times, "the file could not be opened as it was saved")) return;
    ReportAgainstFloor(state, Median(times[0]), "load", Median(times[1]), 1.2);
    // The most any open held beyond what it left.
    if (peaks) state.counters["peak_over_after_MB"] = peakOverAfter;
    state.counters["goal_peak_over_after_MB"] = 2.0;
}
BENCHMARK(BM_OpenAllDataFile)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);

// Writes bytes to path (created, or cut to nothing first) and flushes them to the disk; then, when
// a target is given, renames the file over it and flushes the folder, as a safe save must.
bool WriteAndFlush(const std::string& path, const std::vector<unsigned char>& bytes,
                   const std::string& target = std::string(), const std::string& folder = std::string()) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    const bool written = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    const bool flushed = fsync(fd) == 0;
    close(fd);
    if (!written || !flushed || target.empty()) return written && flushed;
    if (rename(path.c_str(), target.c_str()) != 0) return false;
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = dir >= 0 && fsync(dir) == 0;
    if (dir >= 0) close(dir);
    return synced;
}

// Lets the file system finish what the last step left (freeing a removed file's blocks), so that
// it is not charged to the next timed step.
void Settle(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    syncfs(fd);
    close(fd);
}

// A save writes a complete copy beside the file and renames it over the file. The floor does the
// same with the file's bytes: over a file of the same size, which it holds open until the timing
// ends, as the save holds the file it replaces, so that neither pays for freeing the old content
// while it is timed.
void BM_SaveAllDataFile(benchmark::State& state) {
    tagFixture fixture;
    if (fixture.bytes.empty()) {
        state.SkipWithError("the file could not be made");
        return;
    }
    CT2840AllData doc;
    if (!LoadDocument(doc, fixture.path)) {
        state.SkipWithError("the file could not be loaded");
        return;
    }
    const std::string temporary = fixture.folder + "/.floor.q7a.tmp";
    const std::string replaced = fixture.folder + "/floor.q7a";
    const std::string plain = fixture.folder + "/plain.q7a";
    if (!WriteAndFlush(replaced, fixture.bytes)) {
        state.SkipWithError("the plain write failed");
        return;
    }
    // Each step starts once the file system has finished with the one before: the file the last
    // save replaced is freed on a thread of its own after the save returns.
    auto settle = [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        Settle(fixture.folder);
    };
    const std::vector<BenchStep> steps = {
        // The save.
        [&](double& seconds) {
            settle();
            const auto start = Clock::now();
            bool saved = false;
            try {
                saved = SaveAllDataFile(doc, fixture.path);
            } catch (...) {
                saved = false;
            }
            seconds = SecondsSince(start);
            return saved && ReadAll(fixture.path) == fixture.bytes;
        },
        // The floor.
        [&](double& seconds) {
            settle();
            const int held = open(replaced.c_str(), O_RDONLY | O_CLOEXEC);
            const auto start = Clock::now();
            const bool done = WriteAndFlush(temporary, fixture.bytes, replaced, fixture.folder);
            seconds = SecondsSince(start);
            if (held >= 0) close(held);
            return done && held >= 0;
        },
        // For reference: the bytes to a new file, flushed, without the rename.
        [&](double& seconds) {
            settle();
            const auto start = Clock::now();
            const bool done = WriteAndFlush(plain, fixture.bytes);
            seconds = SecondsSince(start);
            unlink(plain.c_str());
            return done;
        },
    };
    std::vector<std::vector<double>> times;
    const bool timed =
        RunIterationsInTurn(state, steps, times, "a save or a write failed, or the saved file differs");
    unlink(replaced.c_str());
    if (!timed) return;
    const double figure = Median(times[0]);
    ReportAgainstFloor(state, figure, "safe_write", Median(times[1]), 1.3);
    ReportReference(state, figure, "write_fsync", Median(times[2]));
}
BENCHMARK(BM_SaveAllDataFile)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(5.0);

}  // namespace
