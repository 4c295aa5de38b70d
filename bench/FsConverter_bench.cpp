// The converter's one job in the program: a full bank, 617,164 stereo frames at 44.1 kHz to
// 671,744 at 48 kHz, beside the reference libraries on the same input in the same run.
//
// Every converter is timed the same way: it is made and set up once, its state is cleared outside
// the timed region, and only the calls that turn the bank's input into output are timed (the
// references' flush of their delayed tail is left out: ours keeps its delay and has no tail).
// libsoxr runs on one thread, as ours does, at each of its four recipes: quick (cubic
// interpolation), low, high and very high quality. Each speed row also carries the converter's
// quality, measured on single tones with a windowed DFT: the passband ripple from 20 Hz to 20 kHz,
// the gain at 20 kHz, how far below the input tone its image lies (the image of a tone f at
// 44,100 - f Hz, folded about 24 kHz when it lies above), and the level of the 23.1 kHz image of a
// 21 kHz tone against that tone as it comes out (img21k_vs_tone_dB). Ours is timed beside every
// recipe in the same iterations, and its row carries each recipe's ratio with that image level
// beside it, so that a speed is read with what the filter does for it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/audio/FsConvertTo48k.h"
#include "app/audio/FsConverter.h"
#include "app/data/T2840SampleData.h"
#include "bench/BenchTiming.h"
#include "framework/data/EfAudioData.h"
#include "platform/core/HfcMemory.h"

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

// The program gives large buffers back to the system as soon as they are freed; so does this run.
const bool g_bMapped = (HfcMapLargeBuffersSeparately(), true);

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

using Clock = BenchClock;

// --- quality ----------------------------------------------------------------------------------

// A converter for the quality measurement: one channel of 44.1 kHz floats in, 48 kHz floats out.
using MonoConverter = std::function<std::vector<float>(const std::vector<float>&)>;

constexpr double kToneAmplitude = 0.5;
constexpr int kToneFrames = 1 << 17;
constexpr int kDftStart = 24576;
constexpr int kDftLength = 1 << 16;

double BesselI0(double x) {
    double sum = 1.0, term = 1.0;
    for (int k = 1; k < 200 && term > 1e-21 * sum; ++k) {
        term *= (x / (2.0 * k)) * (x / (2.0 * k));
        sum += term;
    }
    return sum;
}

// A Kaiser window of side lobes near -190 dB, so that images far below -140 dB can be read.
const std::vector<double>& AnalysisWindow() {
    static const std::vector<double> window = [] {
        constexpr double kBeta = 20.0;
        std::vector<double> w(kDftLength);
        const double norm = BesselI0(kBeta);
        for (int n = 0; n < kDftLength; ++n) {
            const double r = 2.0 * n / (kDftLength - 1) - 1.0;
            w[n] = BesselI0(kBeta * std::sqrt(std::max(0.0, 1.0 - r * r))) / norm;
        }
        return w;
    }();
    return window;
}

// The amplitude of the component at hz (a whole number of hertz) in signal sampled at rate.
double ToneAmplitude(const std::vector<float>& signal, int start, int hz, int rate) {
    const std::vector<double>& w = AnalysisWindow();
    double re = 0.0, im = 0.0, weight = 0.0;
    for (int n = 0; n < kDftLength; ++n) {
        // The phase reduced exactly in integers: hz x n mod rate.
        const double phase = 2.0 * M_PI * static_cast<double>((int64_t{hz} * n) % rate) / rate;
        const double x = signal[static_cast<size_t>(start + n)] * w[n];
        re += x * std::cos(phase);
        im -= x * std::sin(phase);
        weight += w[n];
    }
    return 2.0 * std::hypot(re, im) / weight;
}

double Decibels(double ratio) {
    return 20.0 * std::log10(std::max(ratio, 1e-30));
}

std::vector<float> Tone(int hz) {
    std::vector<float> x(kToneFrames);
    for (int n = 0; n < kToneFrames; ++n)
        x[n] = static_cast<float>(
            kToneAmplitude * std::sin(2.0 * M_PI * static_cast<double>((int64_t{hz} * n) % 44100) / 44100));
    return x;
}

struct tagQuality {
    double dRippleDb = 0.0;  // max - min gain, 20 Hz to 20 kHz
    double dGain20kDb = 0.0;
    std::vector<std::pair<int, double>> aImages;  // tone, image level below the input tone in dB
    double dImage21kVsToneDb = 0.0;               // the 21 kHz tone's image against the tone out
};

int ImageOf(int hz) {
    const int image = 44100 - hz;
    return image > 24000 ? 48000 - image : image;
}

constexpr int kImageTones[] = {1000, 10000, 20000, 21000};

tagQuality MeasureQuality(const MonoConverter& convert) {
    tagQuality q;
    double lo = 1e9, hi = -1e9;
    for (int hz : {20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 15000, 18000, 19000, 20000}) {
        const std::vector<float> y = convert(Tone(hz));
        if (y.size() < static_cast<size_t>(kDftStart + kDftLength)) return q;
        const double gain = Decibels(ToneAmplitude(y, kDftStart, hz, 48000) / kToneAmplitude);
        lo = std::min(lo, gain);
        hi = std::max(hi, gain);
        if (hz == 20000) q.dGain20kDb = gain;
    }
    q.dRippleDb = hi - lo;
    for (int hz : kImageTones) {
        const std::vector<float> y = convert(Tone(hz));
        const double image = ToneAmplitude(y, kDftStart, ImageOf(hz), 48000);
        q.aImages.emplace_back(hz, Decibels(image / kToneAmplitude));
        if (hz == 21000) q.dImage21kVsToneDb = Decibels(image / ToneAmplitude(y, kDftStart, hz, 48000));
    }
    return q;
}

// Measured once per converter and reported with each of its speed rows.
const tagQuality& QualityOf(const std::string& name, const MonoConverter& convert) {
    static std::map<std::string, tagQuality> measured;
    auto it = measured.find(name);
    if (it == measured.end()) it = measured.emplace(name, MeasureQuality(convert)).first;
    return it->second;
}

void ReportQuality(benchmark::State& state, const tagQuality& q) {
    state.counters["ripple_dB"] = q.dRippleDb;
    state.counters["gain_20k_dB"] = q.dGain20kDb;
    for (const auto& [hz, db] : q.aImages) {
        char name[48];
        std::snprintf(name, sizeof name, "img_%dk@%.1fk_dB", hz / 1000, ImageOf(hz) / 1000.0);
        state.counters[name] = db;
    }
    state.counters["img21k_vs_tone_dB"] = q.dImage21kVsToneDb;
}

// Ours with the program's settings, one channel, in the program's blocks.
void SetUpOurs(CFsConverter& conv) {
    conv.SetSideLobeAttenuation(120.0);
    conv.SetFilterCoeffs(15361, 44100, 22050, 160, 147);
}

std::vector<float> ConvertOursMono(const std::vector<float>& x) {
    CFsConverter conv(1, 0);
    SetUpOurs(conv);
    std::vector<float> y(x.size() * 160 / 147 + kBlock);
    std::vector<float> in(kBlock);
    int written = 0;
    for (size_t pos = 0; pos < x.size(); pos += kBlock) {
        const int n = static_cast<int>(std::min<size_t>(kBlock, x.size() - pos));
        std::copy(x.begin() + static_cast<long>(pos), x.begin() + static_cast<long>(pos) + n, in.begin());
        float* inPtr[1] = {in.data()};
        float* outPtr[1] = {y.data() + written};
        written += conv.Process(inPtr, outPtr, n);
    }
    y.resize(static_cast<size_t>(written));
    return y;
}

// --- speed ------------------------------------------------------------------------------------

// Runs the bank through a set-up converter in the program's blocks; answers the outputs per channel.
int ConvertBank(CFsConverter& conv, std::vector<float>& outL, std::vector<float>& outR) {
    const Bank& bank = TheBank();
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

#if ZQ7_HAVE_SOXR
struct tagSoxrRecipe {
    const char* pName;
    unsigned long uRecipe;
};
constexpr tagSoxrRecipe kSoxrRecipes[] = {
    {"qq", SOXR_QQ}, {"lq", SOXR_LQ}, {"hq", SOXR_HQ}, {"vhq", SOXR_VHQ}};
constexpr int kSoxrRecipeCount = int(sizeof kSoxrRecipes / sizeof kSoxrRecipes[0]);

soxr_t MakeSoxr(const tagSoxrRecipe& recipe, unsigned channels, soxr_error_t* error) {
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(recipe.uRecipe, 0);
    const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);  // one thread, as ours
    return soxr_create(44100, 48000, channels, error, &io, &quality, &runtime);
}

std::vector<float> ConvertSoxrMono(const tagSoxrRecipe& recipe, const std::vector<float>& x) {
    soxr_error_t error = nullptr;
    soxr_t soxr = MakeSoxr(recipe, 1, &error);
    if (error) return {};
    std::vector<float> y(x.size() * 160 / 147 + 4096);
    size_t done = 0, produced = 0, tail = 0;
    soxr_process(soxr, x.data(), x.size(), &done, y.data(), y.size(), &produced);
    soxr_process(soxr, nullptr, 0, nullptr, y.data() + produced, y.size() - produced, &tail);
    soxr_delete(soxr);
    y.resize(produced + tail);
    return y;
}

// libsoxr on the bank, made once; Time() clears it outside the timing and times one conversion.
class CSoxrBank {
public:
    explicit CSoxrBank(const tagSoxrRecipe& recipe) : m_aOut(2 * (kOutputs + 4096)) {
        m_pSoxr = MakeSoxr(recipe, 2, &m_pError);
    }
    ~CSoxrBank() {
        if (m_pSoxr) soxr_delete(m_pSoxr);
    }
    CSoxrBank(const CSoxrBank&) = delete;
    CSoxrBank& operator=(const CSoxrBank&) = delete;
    const char* Error() const { return m_pError; }

    double Time() {
        const Bank& bank = TheBank();
        soxr_clear(m_pSoxr);
        // A frame first: whatever the clear left to be set up again is done outside the timing.
        size_t done = 0, produced = 0;
        soxr_process(m_pSoxr, bank.interleaved.data(), 1, &done, m_aOut.data(), kOutputs + 4096, &produced);
        const auto start = Clock::now();
        size_t rest = 0;
        soxr_process(m_pSoxr, bank.interleaved.data() + 2 * done, kFrames - done, nullptr,
                     m_aOut.data() + 2 * produced, kOutputs + 4096 - produced, &rest);
        benchmark::DoNotOptimize(rest);
        return SecondsSince(start);
    }

private:
    soxr_error_t m_pError = nullptr;
    soxr_t m_pSoxr = nullptr;
    std::vector<float> m_aOut;
};

const tagQuality& SoxrQuality(const tagSoxrRecipe& recipe) {
    return QualityOf(std::string("soxr_") + recipe.pName,
                     [&recipe](const std::vector<float>& x) { return ConvertSoxrMono(recipe, x); });
}

void BM_SoxrBank(benchmark::State& state) {
    const tagSoxrRecipe& recipe = kSoxrRecipes[state.range(0)];
    CSoxrBank soxr(recipe);
    if (soxr.Error()) {
        state.SkipWithError(soxr.Error());
        return;
    }
    std::vector<double> times;
    for (auto _ : state) {
        times.push_back(soxr.Time());
        state.SetIterationTime(times.back());
    }
    state.counters["ms_per_bank"] = Median(times) * 1e3;
    ReportQuality(state, SoxrQuality(recipe));
    state.SetLabel(recipe.pName);
}
BENCHMARK(BM_SoxrBank)
    ->DenseRange(0, kSoxrRecipeCount - 1)
    ->ArgName("recipe")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
#endif

// One timed pass of the kernel over the bank, its state cleared beforehand.
double TimeKernel(CFsConverter& conv, std::vector<float>& outL, std::vector<float>& outR) {
    conv.Reset();
    const auto start = Clock::now();
    benchmark::DoNotOptimize(ConvertBank(conv, outL, outR));
    benchmark::ClobberMemory();
    return SecondsSince(start);
}

void BM_FsConverterProcessMode0(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    if (!CFsConverter::IsSimdLevelSupported(level)) {
        state.SkipWithError("kernel not supported on this processor");
        return;
    }
    CFsConverter conv(2, 0);
    SetUpOurs(conv);
    std::vector<float> outL(kOutputs + 16), outR(kOutputs + 16);

    // The kernel's output must be the plain loop's, bit for bit.
    if (level != CFsConverter::kSimdPlain) {
        std::vector<float> refL(kOutputs + 16), refR(kOutputs + 16);
        conv.SetSimdLevel(CFsConverter::kSimdPlain);
        conv.Reset();
        ConvertBank(conv, refL, refR);
        conv.SetSimdLevel(level);
        conv.Reset();
        ConvertBank(conv, outL, outR);
        if (std::memcmp(refL.data(), outL.data(), kOutputs * sizeof(float)) != 0 ||
            std::memcmp(refR.data(), outR.data(), kOutputs * sizeof(float)) != 0) {
            state.SkipWithError("output differs from the plain mode 0");
            return;
        }
    }
    conv.SetSimdLevel(level);
    std::vector<double> times;
#if ZQ7_HAVE_SOXR
    // The references are timed in turn with ours, so that the ratios compare the same moments.
    std::vector<std::unique_ptr<CSoxrBank>> references;
    for (const tagSoxrRecipe& recipe : kSoxrRecipes) {
        references.push_back(std::make_unique<CSoxrBank>(recipe));
        if (references.back()->Error()) references.back().reset();
    }
    std::vector<double> referenceTimes[kSoxrRecipeCount];
#endif
    for (auto _ : state) {
        times.push_back(TimeKernel(conv, outL, outR));
        state.SetIterationTime(times.back());
#if ZQ7_HAVE_SOXR
        for (int r = 0; r < kSoxrRecipeCount; ++r)
            if (references[size_t(r)]) referenceTimes[r].push_back(references[size_t(r)]->Time());
#endif
    }
    const double seconds = Median(times);
    state.counters["ms_per_bank"] = seconds * 1e3;
#if ZQ7_HAVE_SOXR
    for (int r = 0; r < kSoxrRecipeCount; ++r) {
        if (referenceTimes[r].empty()) continue;
        const std::string name = std::string("soxr_") + kSoxrRecipes[r].pName;
        state.counters["ratio_to_" + name] = seconds / Median(referenceTimes[r]);
        state.counters[name + "_img21k_vs_tone_dB"] = SoxrQuality(kSoxrRecipes[r]).dImage21kVsToneDb;
    }
#endif
    ReportQuality(state, QualityOf("ours", ConvertOursMono));
}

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
        const auto start = Clock::now();
        src_process(src, &data);
        benchmark::DoNotOptimize(data.output_frames_gen);
        state.SetIterationTime(SecondsSince(start));
    }
    src_delete(src);
}
BENCHMARK(BM_SamplerateSincBestBank)->Unit(benchmark::kMillisecond)->UseManualTime();
#endif

BENCHMARK(BM_FsConverterProcessMode0)
    ->Arg(CFsConverter::kSimdPlain)
    ->Arg(CFsConverter::kSimdSse2)
    ->Arg(CFsConverter::kSimdAvx)
    ->Arg(CFsConverter::kSimdAvx512)
    ->ArgName("simd")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// The bank as the program holds it: 16-bit values at 44.1 kHz.
void FillSource(CEfAudioData& src) {
    const Bank& bank = TheBank();
    src.SetAudioFrameLength(kFrames, true);
    for (int n = 0; n < kFrames; ++n) {
        src.SetAudioData(n, 0, std::lround(bank.left[n] * 32767.0f));
        src.SetAudioData(n, 1, std::lround(bank.right[n] * 32767.0f));
    }
}

// The whole conversion of a bank: 16-bit values in, 16-bit values out, the converter made and set
// up, into a destination that already holds a bank's buffer. Its floor is the kernel alone (the
// best one of this processor, set up once, the same blocks), timed in turn with it in each
// iteration; the figures are the medians. The converter's tables are computed once per process
// and copied after that; what computing them costs is reported apart (tables_once_ms).
void BM_FsConvertTo48k(benchmark::State& state) {
    CEfAudioData src, dst;
    FillSource(src);
    FsConvertTo48k(src, kFrames, dst);
    {
        // Another setting first, so that the program's tables are computed here, not copied.
        CFsConverter other(2, 0);
        other.SetSideLobeAttenuation(100.0);
        other.SetFilterCoeffs(15361, 44100, 22050, 160, 147);
    }
    const auto setUp = Clock::now();
    CFsConverter conv(2, 0);
    SetUpOurs(conv);
    state.counters["tables_once_ms"] = SecondsSince(setUp) * 1e3;
    std::vector<float> outL(kOutputs + 16), outR(kOutputs + 16);
    std::vector<double> whole, kernel;
    for (auto _ : state) {
        kernel.push_back(TimeKernel(conv, outL, outR));
        const auto start = Clock::now();
        benchmark::DoNotOptimize(FsConvertTo48k(src, kFrames, dst));
        whole.push_back(SecondsSince(start));
        state.SetIterationTime(whole.back());
    }
    ReportAgainstFloor(state, Median(whole), "kernel", Median(kernel), 1.3);
}
BENCHMARK(BM_FsConvertTo48k)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

// A bank's conversion as a save or a transmission runs it: the result goes into a new bank buffer,
// which the system maps afresh (page faults included), and the bank takes it over.
void BM_BankConvertTo48k(benchmark::State& state) {
    CT2840SampleData source;
    FillSource(source);
    source.SetSampleType(0);
    source.SetLoadedSampleFrameLength(kFrames);
    CFsConverter conv(2, 0);
    SetUpOurs(conv);
    std::vector<float> outL(kOutputs + 16), outR(kOutputs + 16);
    std::vector<double> whole, kernel;
    for (auto _ : state) {
        CT2840SampleData bank;
        bank.Assign(&source);
        kernel.push_back(TimeKernel(conv, outL, outR));
        const auto start = Clock::now();
        benchmark::DoNotOptimize(bank.FsConvertTo48k(false));
        whole.push_back(SecondsSince(start));
        state.SetIterationTime(whole.back());
        if (bank.GetSamplesPerSec() != 48000) {
            state.SkipWithError("the bank was not converted");
            break;
        }
    }
    ReportAgainstFloor(state, Median(whole), "kernel", Median(kernel));
}
BENCHMARK(BM_BankConvertTo48k)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

}  // namespace
