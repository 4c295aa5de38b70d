// The converter's one job in the program: a full bank, 617,164 stereo frames at 44.1 kHz to
// 671,744 at 48 kHz, beside the reference libraries on the same input in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/audio/FsConvertTo48k.h"
#include "app/audio/FsConverter.h"
#include "framework/data/EfAudioData.h"

#if ZQ7_HAVE_SOXR
#include <soxr.h>
#endif
#if ZQ7_HAVE_SAMPLERATE
#include <samplerate.h>
#endif

namespace {

constexpr int kFrames = 617164;
constexpr int kOutputs = 671744;
constexpr int kBlock = 32768;

struct Bank {
    std::vector<float> left, right, interleaved;
    Bank() : left(kFrames), right(kFrames), interleaved(2 * kFrames) {
        for (int n = 0; n < kFrames; ++n) {
            const double t = n / 44100.0;
            const double env = std::exp(-2.0 * std::fmod(t, 0.5));
            left[n] = static_cast<float>(
                env * (0.5 * std::sin(2 * M_PI * 110.0 * t) + 0.3 * std::sin(2 * M_PI * 3300.0 * t)));
            right[n] = static_cast<float>(
                env * (0.4 * std::sin(2 * M_PI * 165.0 * t) + 0.3 * std::sin(2 * M_PI * 7000.0 * t)));
            interleaved[2 * n] = left[n];
            interleaved[2 * n + 1] = right[n];
        }
    }
};

const Bank& TheBank() {
    static const Bank bank;
    return bank;
}

double g_dSoxrVhqSeconds = 0.0;  // per run, measured by the libsoxr VHQ benchmark below

using Clock = std::chrono::steady_clock;

// Runs the bank through a converter in the program's blocks; answers the outputs per channel.
int ConvertBank(CFsConverter& conv, std::vector<float>& outL, std::vector<float>& outR) {
    const Bank& bank = TheBank();
    conv.Reset();
    int written = 0;
    for (int pos = 0; pos < kFrames; pos += kBlock) {
        const int n = kFrames - pos < kBlock ? kFrames - pos : kBlock;
        float* in[2] = {const_cast<float*>(bank.left.data()) + pos,
                        const_cast<float*>(bank.right.data()) + pos};
        float* out[2] = {outL.data() + written, outR.data() + written};
        written += conv.Process(in, out, n);
    }
    return written;
}

void BM_FsConverterProcessMode0(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    if (!CFsConverter::IsSimdLevelSupported(level)) {
        state.SkipWithError("kernel not supported on this processor");
        return;
    }
    CFsConverter conv(2, 0);
    conv.SetSideLobeAttenuation(120.0);
    conv.SetFilterCoeffs(15361, 44100, 22050, 160, 147);
    std::vector<float> outL(kOutputs + 16), outR(kOutputs + 16);

    // The kernel's output must be the plain loop's, bit for bit.
    if (level != CFsConverter::kSimdPlain) {
        std::vector<float> refL(kOutputs + 16), refR(kOutputs + 16);
        conv.SetSimdLevel(CFsConverter::kSimdPlain);
        ConvertBank(conv, refL, refR);
        conv.SetSimdLevel(level);
        ConvertBank(conv, outL, outR);
        if (std::memcmp(refL.data(), outL.data(), kOutputs * sizeof(float)) != 0 ||
            std::memcmp(refR.data(), outR.data(), kOutputs * sizeof(float)) != 0) {
            state.SkipWithError("output differs from the plain mode 0");
            return;
        }
    }
    conv.SetSimdLevel(level);
    const auto start = Clock::now();
    int64_t runs = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ConvertBank(conv, outL, outR));
        benchmark::ClobberMemory();
        ++runs;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count() / runs;
    state.counters["ms_per_bank"] = seconds * 1e3;
    if (g_dSoxrVhqSeconds > 0.0) state.counters["ratio_to_soxr_vhq"] = seconds / g_dSoxrVhqSeconds;
}

#if ZQ7_HAVE_SOXR
void BM_SoxrBank(benchmark::State& state) {
    const Bank& bank = TheBank();
    const bool vhq = state.range(0) != 0;
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(vhq ? SOXR_VHQ : SOXR_HQ, 0);
    soxr_error_t error = nullptr;
    soxr_t soxr = soxr_create(44100, 48000, 2, &error, &io, &quality, nullptr);
    if (error) {
        state.SkipWithError(error);
        return;
    }
    std::vector<float> out(2 * (kOutputs + 64));
    const auto start = Clock::now();
    int64_t runs = 0;
    for (auto _ : state) {
        soxr_clear(soxr);
        size_t done = 0, produced = 0;
        soxr_process(soxr, bank.interleaved.data(), kFrames, &done, out.data(), kOutputs + 64, &produced);
        size_t tail = 0;
        soxr_process(soxr, nullptr, 0, nullptr, out.data() + 2 * produced, kOutputs + 64 - produced, &tail);
        benchmark::DoNotOptimize(produced + tail);
        ++runs;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count() / runs;
    state.counters["ms_per_bank"] = seconds * 1e3;
    if (vhq) g_dSoxrVhqSeconds = seconds;
    soxr_delete(soxr);
}
// Registered first so that the converter's ratio can be taken against the VHQ run.
BENCHMARK(BM_SoxrBank)->Arg(0)->Arg(1)->ArgName("vhq")->Unit(benchmark::kMillisecond);
#endif

#if ZQ7_HAVE_SAMPLERATE
void BM_SamplerateSincBestBank(benchmark::State& state) {
    const Bank& bank = TheBank();
    int error = 0;
    SRC_STATE* src = src_new(SRC_SINC_BEST_QUALITY, 2, &error);
    if (!src) {
        state.SkipWithError(src_strerror(error));
        return;
    }
    std::vector<float> out(2 * (kOutputs + 64));
    for (auto _ : state) {
        src_reset(src);
        SRC_DATA data{};
        data.data_in = bank.interleaved.data();
        data.input_frames = kFrames;
        data.data_out = out.data();
        data.output_frames = kOutputs + 64;
        data.end_of_input = 1;
        data.src_ratio = 48000.0 / 44100.0;
        src_process(src, &data);
        benchmark::DoNotOptimize(data.output_frames_gen);
    }
    src_delete(src);
}
BENCHMARK(BM_SamplerateSincBestBank)->Unit(benchmark::kMillisecond);
#endif

BENCHMARK(BM_FsConverterProcessMode0)
    ->Arg(CFsConverter::kSimdPlain)
    ->Arg(CFsConverter::kSimdSse2)
    ->Arg(CFsConverter::kSimdAvx)
    ->Arg(CFsConverter::kSimdAvx512)
    ->ArgName("simd")
    ->Unit(benchmark::kMillisecond);

// The whole conversion of a bank as the program runs it: 16-bit values in, 16-bit values out.
void BM_FsConvertTo48k(benchmark::State& state) {
    const Bank& bank = TheBank();
    CEfAudioData src, dst;
    src.SetAudioFrameLength(kFrames, true);
    for (int n = 0; n < kFrames; ++n) {
        src.SetAudioData(n, 0, std::lround(bank.left[n] * 32767.0f));
        src.SetAudioData(n, 1, std::lround(bank.right[n] * 32767.0f));
    }
    for (auto _ : state) benchmark::DoNotOptimize(FsConvertTo48k(src, kFrames, dst));
    state.counters["frames_out"] = FsConvertTo48k(src, kFrames, dst);
}
BENCHMARK(BM_FsConvertTo48k)->Unit(benchmark::kMillisecond);

}  // namespace
