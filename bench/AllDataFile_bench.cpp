// The all-data file with four full banks (10.7 MB), loaded and saved as the program does it, each
// beside its floor in the same run: for the load, reading the file's bytes into new memory (a load
// fills a new document, whose memory the system maps afresh as it does the read's buffer), and for
// reference into a buffer that is already there; for the save, writing the same bytes to a new
// file and flushing it to the disk.
// Figure and floor are timed in turn in every iteration; the counters are the medians and their
// ratio. The file lies in the temporary folder (TMPDIR, else /tmp).
#include <benchmark/benchmark.h>
#include <fcntl.h>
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
#include "app/data/T2840NativeSampleInfo.h"
#include "app/data/T2840SampleData.h"
#include "bench/BenchTiming.h"
#include "platform/core/HfcFile.h"
#include "platform/core/HfcMemory.h"

namespace {

constexpr int kBanks = 4;
constexpr int kFrames = CT2840SampleData::kMaxFrames;

// As the program does at its start.
const bool g_bMapped = (HfcMapLargeBuffersSeparately(), true);

using Clock = BenchClock;

// Four full one-shot banks of different content.
void FillDocument(CT2840AllData& doc) {
    for (int b = 0; b < kBanks; ++b) {
        CT2840SampleData* bank = doc.GetSampleData(b);
        for (int f = 0; f < kFrames; ++f) {
            bank->SetAudioData(f, 0, ((f * 37 + b * 1009) % 65536) - 32768);
            bank->SetAudioData(f, 1, 32767 - ((f * 101 + b * 7) % 65536));
        }
        bank->SetSampleType(0);
        bank->SetLoadedSampleFrameLength(kFrames);
    }
}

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

bool SaveDocument(CT2840AllData& doc, const std::string& path) {
    CHfcFile file;
    if (!file.Open(path.c_str(), 2)) return false;
    const bool saved = doc.SaveToFile(&file) && file.Commit();
    file.Close();
    return saved;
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
        FillDocument(doc);
        banks = NativeBanks(doc);
        if (SaveDocument(doc, path)) bytes = ReadAll(path);
    }
    ~tagFixture() {
        if (folder.empty()) return;
        unlink(path.c_str());
        rmdir(folder.c_str());
    }
};

// The program loads into a new document and takes it over only once the load has succeeded. The
// figure is the load; beside it, for reference, the whole of opening a file (the load, then the
// open document's copy of the loaded one).
void BM_LoadAllDataFile(benchmark::State& state) {
    tagFixture fixture;
    if (fixture.bytes.empty()) {
        state.SkipWithError("the file could not be made");
        return;
    }
    std::vector<unsigned char> warm(fixture.bytes.size());
    std::vector<double> loads, reads, warmReads, opens;
    CT2840AllData opened;
    auto readInto = [&](unsigned char* buffer) {
        const int fd = open(fixture.path.c_str(), O_RDONLY | O_CLOEXEC);
        const ssize_t got = fd >= 0 ? read(fd, buffer, fixture.bytes.size()) : -1;
        if (fd >= 0) close(fd);
        return got == static_cast<ssize_t>(fixture.bytes.size());
    };
    for (auto _ : state) {
        // The floor: the file's bytes into new memory.
        auto start = Clock::now();
        bool read = false;
        {
            const std::unique_ptr<unsigned char[]> fresh(new unsigned char[fixture.bytes.size()]);
            read = readInto(fresh.get());
            benchmark::DoNotOptimize(fresh.get());
        }
        reads.push_back(SecondsSince(start));
        start = Clock::now();
        read = readInto(warm.data()) && read;
        warmReads.push_back(SecondsSince(start));
        if (!read) {
            state.SkipWithError("the file could not be read");
            break;
        }

        auto doc = std::make_unique<CT2840AllData>();
        start = Clock::now();
        const bool loaded = LoadDocument(*doc, fixture.path);
        loads.push_back(SecondsSince(start));
        state.SetIterationTime(loads.back());
        if (!loaded || NativeBanks(*doc) != fixture.banks) {
            state.SkipWithError("the loaded banks differ from the saved ones");
            break;
        }
        start = Clock::now();
        const bool assigned = opened.Assign(doc.get());
        opens.push_back(loads.back() + SecondsSince(start));
        if (!assigned) {
            state.SkipWithError("the loaded document could not be taken over");
            break;
        }
    }
    const double figure = Median(loads);
    ReportAgainstFloor(state, figure, "read", Median(reads), 3.0);
    ReportReference(state, figure, "read_warm", Median(warmReads));
    state.counters["open_ms"] = Median(opens) * 1e3;
    state.counters["file_MB"] = static_cast<double>(fixture.bytes.size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_LoadAllDataFile)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);

// Writes bytes to path (created, or cut to nothing first) and flushes them to the disk.
bool WriteAndFlush(const std::string& path, const std::vector<unsigned char>& bytes) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    const bool written = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    const bool flushed = fsync(fd) == 0;
    close(fd);
    return written && flushed;
}

// Lets the file system finish what the last step left (freeing a removed file's blocks), so that
// it is not charged to the next timed step.
void Settle(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    syncfs(fd);
    close(fd);
}

// A save writes a complete copy beside the file and renames it over the file. Its floor is
// writing the same bytes to a new file of the folder and flushing them; beside it, for reference,
// the same bytes written over a file of that size in place (which also frees the old content, as
// the save's rename does, but is not safe: a failure part-way loses the old file).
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
    const std::string plain = fixture.folder + "/plain.q7a";
    const std::string inPlace = fixture.folder + "/in-place.q7a";
    if (!WriteAndFlush(inPlace, fixture.bytes)) {
        state.SkipWithError("the plain write failed");
        return;
    }
    std::vector<double> saves, writes, rewrites;
    for (auto _ : state) {
        // The file the last save replaced is freed on a thread of its own after the save returns:
        // that ends before anything else is timed.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        Settle(fixture.folder);
        auto start = Clock::now();
        const bool plainDone = WriteAndFlush(plain, fixture.bytes);
        writes.push_back(SecondsSince(start));
        unlink(plain.c_str());
        Settle(fixture.folder);
        start = Clock::now();
        const bool inPlaceDone = WriteAndFlush(inPlace, fixture.bytes);
        rewrites.push_back(SecondsSince(start));
        Settle(fixture.folder);
        if (!plainDone || !inPlaceDone) {
            state.SkipWithError("the plain write failed");
            break;
        }

        start = Clock::now();
        bool saved = false;
        try {
            saved = SaveDocument(doc, fixture.path);
        } catch (...) {
            saved = false;
        }
        saves.push_back(SecondsSince(start));
        state.SetIterationTime(saves.back());
        if (!saved || ReadAll(fixture.path) != fixture.bytes) {
            state.SkipWithError("the saved file differs");
            break;
        }
    }
    unlink(inPlace.c_str());
    const double figure = Median(saves);
    ReportAgainstFloor(state, figure, "write_fsync", Median(writes), 1.5);
    ReportReference(state, figure, "in_place", Median(rewrites));
}
BENCHMARK(BM_SaveAllDataFile)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(5.0);

}  // namespace
