// Loading a WAVE or AIFF file with a tail of 4 MiB of zero bytes after its last chunk. The floor is
// reading that whole file, tail included, into a buffer that is already there (at the start of a
// page, BenchMemory.h says why), through the same file object the reader opens it with: whatever
// the reader does with the tail, it has to see its bytes. Beside it, for reference, the same file
// without its tail. The three are timed in turn in every iteration, in processor time (the kernel's
// share included, since reading the file is kernel work), which unlike the wall clock does not
// count the time other programs take the processor; the counters are the medians and their ratios.
// The goal is a load within 2 x of the floor.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/audio/T2840AiffFileIO.h"
#include "app/audio/T2840WaveFileIO.h"
#include "app/core/T2840Exception.h"
#include "app/data/T2840SampleData.h"
#include "bench/BenchMemory.h"
#include "bench/BenchTiming.h"
#include "platform/core/HfcByteOrder.h"
#include "platform/core/HfcFile.h"
#include "platform/core/HfcMemory.h"

namespace {

constexpr uint32_t kFrames = 96000;  // 2 s of stereo 16-bit at 48 kHz, a typical loop
constexpr size_t kTail = 4u << 20;

// As the program does at its start.
const bool g_bMapped = (HfcMapLargeBuffersSeparately(), true);

// The processor time of this thread, the kernel's share included (reading the file is kernel
// work): unlike the wall clock it doesn't count the time other programs take the processor.
double ThreadCpuSeconds() {
    struct timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void Put(std::vector<uint8_t>& v, const void* p, size_t n) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    // g++ 12 at -O3 takes the vector for one of no room while it grows here (a known false
    // positive of -Wstringop-overflow); the insert reallocates before it copies.
#pragma GCC diagnostic push
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
    v.insert(v.end(), b, b + n);
#pragma GCC diagnostic pop
}

void Put32(std::vector<uint8_t>& v, uint32_t x, bool bigEndian) {
    uint8_t b[4];
    bigEndian ? HfcPutBE32(b, x) : HfcPutLE32(b, x);
    Put(v, b, 4);
}

void Put16(std::vector<uint8_t>& v, uint32_t x, bool bigEndian) {
    uint8_t b[2];
    bigEndian ? HfcPutBE16(b, x) : HfcPutLE16(b, x);
    Put(v, b, 2);
}

// A little music-like signal: every value different, none of them zero for long.
int16_t Value(uint32_t frame, int channel) {
    return static_cast<int16_t>((frame * 2654435761u + static_cast<uint32_t>(channel) * 40503u) >> 16);
}

std::vector<uint8_t> WaveBytes() {
    std::vector<uint8_t> chunks;
    Put(chunks, "fmt ", 4);
    Put32(chunks, 16, false);
    Put16(chunks, 1, false);
    Put16(chunks, 2, false);
    Put32(chunks, 48000, false);
    Put32(chunks, 48000 * 4, false);
    Put16(chunks, 4, false);
    Put16(chunks, 16, false);
    Put(chunks, "data", 4);
    Put32(chunks, kFrames * 4, false);
    for (uint32_t f = 0; f < kFrames; ++f) {
        Put16(chunks, static_cast<uint16_t>(Value(f, 0)), false);
        Put16(chunks, static_cast<uint16_t>(Value(f, 1)), false);
    }
    Put(chunks, "LIST", 4);
    Put32(chunks, 12, false);
    Put(chunks, "INFOICMT\4\0\0\0abc", 16 - 4);
    std::vector<uint8_t> file;
    Put(file, "RIFF", 4);
    Put32(file, static_cast<uint32_t>(chunks.size() + 4), false);
    Put(file, "WAVE", 4);
    Put(file, chunks.data(), chunks.size());
    return file;
}

std::vector<uint8_t> AiffBytes() {
    std::vector<uint8_t> chunks;
    Put(chunks, "COMM", 4);
    Put32(chunks, 18, true);
    Put16(chunks, 2, true);
    Put32(chunks, kFrames, true);
    Put16(chunks, 16, true);
    uint8_t rate[10];
    CT2840AiffFileIO::ConvertToIeeeExtended(48000.0, rate);
    Put(chunks, rate, 10);
    Put(chunks, "SSND", 4);
    Put32(chunks, kFrames * 4 + 8, true);
    Put32(chunks, 0, true);
    Put32(chunks, 0, true);
    for (uint32_t f = 0; f < kFrames; ++f) {
        Put16(chunks, static_cast<uint16_t>(Value(f, 0)), true);
        Put16(chunks, static_cast<uint16_t>(Value(f, 1)), true);
    }
    std::vector<uint8_t> file;
    Put(file, "FORM", 4);
    Put32(file, static_cast<uint32_t>(chunks.size() + 4), true);
    Put(file, "AIFF", 4);
    Put(file, chunks.data(), chunks.size());
    return file;
}

// The four files, written once into a folder of their own and removed at the end.
struct Files {
    std::string folder;
    std::string wave, waveTail, aiff, aiffTail;
    Files() {
        char pattern[] = "/tmp/zq7-bench-XXXXXX";
        folder = mkdtemp(pattern) ? pattern : "/tmp";
        wave = Write("plain.wav", WaveBytes(), 0);
        waveTail = Write("tail.wav", WaveBytes(), kTail);
        aiff = Write("plain.aiff", AiffBytes(), 0);
        aiffTail = Write("tail.aiff", AiffBytes(), kTail);
    }
    ~Files() {
        for (const std::string* p : {&wave, &waveTail, &aiff, &aiffTail}) unlink(p->c_str());
        rmdir(folder.c_str());
    }
    std::string Write(const char* name, std::vector<uint8_t> bytes, size_t tail) {
        bytes.resize(bytes.size() + tail, 0);
        const std::string path = folder + "/" + name;
        FILE* f = std::fopen(path.c_str(), "wb");
        if (f) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        return path;
    }
};

const Files& TheFiles() {
    static const Files files;
    return files;
}

template <class TReader>
bool LoadFile(const std::string& path, CT2840SampleData& sample) {
    CHfcFile file;
    if (!file.Open(path.c_str(), 1)) return false;
    TReader reader;
    bool ok = false;
    try {
        ok = reader.LoadFromFile(&sample, &file);
    } catch (const CT2840FileException&) {
        ok = false;
    }
    file.Close();
    return ok;
}

std::vector<uint8_t> Image(CT2840SampleData& sample) {
    std::vector<uint8_t> image(static_cast<size_t>(sample.GetBlockSize()));
    sample.GetBlockData(image.data(), static_cast<int>(image.size()), 0);
    return image;
}

// The whole file into the buffer, opened, read and closed as a load opens it.
bool ReadWhole(const std::string& path, tagPageBuffer& buffer) {
    CHfcFile file;
    if (!file.Open(path.c_str(), 1)) return false;
    const long got = file.Read(buffer.p, static_cast<long>(buffer.size));
    file.Close();
    return got == static_cast<long>(buffer.size);
}

template <class TReader>
void BM_LoadWithTail(benchmark::State& state, const std::string& plain, const std::string& tailed) {
    CT2840SampleData sample, reference;
    sample.Clear();
    reference.Clear();
    // Both files must give the same bank, byte for byte.
    if (!LoadFile<TReader>(plain, reference) || !LoadFile<TReader>(tailed, sample) ||
        sample.GetLoadedSampleFrameLength() != static_cast<int32_t>(kFrames) ||
        Image(sample) != Image(reference)) {
        state.SkipWithError("the file does not load as the plain one");
        return;
    }
    unsigned long long size = 0;
    if (!CHfcFile::GetFileSize(tailed.c_str(), &size)) {
        state.SkipWithError("the file has no size");
        return;
    }
    tagPageBuffer buffer(static_cast<size_t>(size));
    // Each step in processor time.
    auto timed = [](double& seconds, auto&& step) {
        const double start = ThreadCpuSeconds();
        const bool ok = step();
        seconds = ThreadCpuSeconds() - start;
        return ok;
    };
    const std::vector<BenchStep> steps = {
        [&](double& seconds) { return timed(seconds, [&] { return LoadFile<TReader>(tailed, sample); }); },
        [&](double& seconds) {
            return timed(seconds, [&] {
                const bool read = ReadWhole(tailed, buffer);
                benchmark::DoNotOptimize(buffer.p);
                return read;
            });
        },
        [&](double& seconds) { return timed(seconds, [&] { return LoadFile<TReader>(plain, reference); }); },
    };
    std::vector<std::vector<double>> times;
    if (!RunIterationsInTurn(state, steps, times, "a file could not be read")) return;
    const double figure = Median(times[0]);
    ReportAgainstFloor(state, figure, "read_whole", Median(times[1]), 2.0);
    ReportReference(state, figure, "plain", Median(times[2]));
    state.counters["file_MB"] = static_cast<double>(size) / (1024.0 * 1024.0);
}

void BM_LoadWaveWithTail(benchmark::State& state) {
    BM_LoadWithTail<CT2840WaveFileIO>(state, TheFiles().wave, TheFiles().waveTail);
}

void BM_LoadAiffWithTail(benchmark::State& state) {
    BM_LoadWithTail<CT2840AiffFileIO>(state, TheFiles().aiff, TheFiles().aiffTail);
}

BENCHMARK(BM_LoadWaveWithTail)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
BENCHMARK(BM_LoadAiffWithTail)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

}  // namespace
