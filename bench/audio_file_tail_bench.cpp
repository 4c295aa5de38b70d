// Loading a WAVE or AIFF file with a tail of 4 MiB of zero bytes after its last chunk, beside the
// same file without the tail, in the same run. The walk passes the tail as empty chunks; the goal
// is a load within 2 x of the plain file's, in processor time.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/audio/T2840AiffFileIO.h"
#include "app/audio/T2840WaveFileIO.h"
#include "app/data/T2840SampleData.h"
#include "app/shell/T2840Exception.h"
#include "platform/core/HfcByteOrder.h"
#include "platform/core/HfcFile.h"

namespace {

constexpr uint32_t kFrames = 96000;  // 2 s of stereo 16-bit at 48 kHz, a typical loop
constexpr size_t kTail = 4u << 20;

using Clock = std::chrono::steady_clock;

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

double g_dPlainSeconds[2] = {0.0, 0.0};  // per load of the plain WAVE and AIFF files, this run

template <class TReader>
void BM_Load(benchmark::State& state, int kind, bool tail) {
    const Files& files = TheFiles();
    const std::string& plain = kind == 0 ? files.wave : files.aiff;
    const std::string& path = tail ? (kind == 0 ? files.waveTail : files.aiffTail) : plain;
    CT2840SampleData sample, reference;
    sample.Clear();
    reference.Clear();
    // Both files must give the same bank, byte for byte.
    if (!LoadFile<TReader>(plain, reference) || !LoadFile<TReader>(path, sample) ||
        sample.GetLoadedSampleFrameLength() != static_cast<int32_t>(kFrames) ||
        Image(sample) != Image(reference)) {
        state.SkipWithError("the file does not load as the plain one");
        return;
    }
    const auto start = Clock::now();
    const double cpuStart = ThreadCpuSeconds();
    int64_t runs = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(LoadFile<TReader>(path, sample));
        ++runs;
    }
    const double seconds = (ThreadCpuSeconds() - cpuStart) / runs;
    state.counters["wall_ms_per_load"] =
        std::chrono::duration<double>(Clock::now() - start).count() / runs * 1e3;
    state.counters["cpu_ms_per_load"] = seconds * 1e3;
    if (!tail) g_dPlainSeconds[kind] = seconds;
    if (tail && g_dPlainSeconds[kind] > 0.0)
        state.counters["ratio_to_plain"] = seconds / g_dPlainSeconds[kind];
}

void BM_LoadWave(benchmark::State& state) {
    BM_Load<CT2840WaveFileIO>(state, 0, state.range(0) != 0);
}

void BM_LoadAiff(benchmark::State& state) {
    BM_Load<CT2840AiffFileIO>(state, 1, state.range(0) != 0);
}

// The plain file first, so the tailed one's ratio can be taken against it.
BENCHMARK(BM_LoadWave)->Arg(0)->Arg(1)->ArgName("tail")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAiff)->Arg(0)->Arg(1)->ArgName("tail")->Unit(benchmark::kMillisecond);

}  // namespace
