/*
 * Checks the rate converter from the bottom up: the Kaiser window, the filter coefficients and the
 * phase tables cut from them, then whole streams. For streams, RunBlocks feeds a test signal in
 * blocks, Reference computes the same outputs by a direct sum over the converter's own tables, and
 * SameBits compares them. Since both sides share the tables, an error in those would cancel out,
 * which is why separate tests compare the tables with the coefficients. A converter carries its
 * history and phase from call to call, so a test that runs one again for comparison calls Reset
 * first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "app/audio/FsConverter.h"
#include "app/audio/FsCwInterpolation.h"

namespace {

// At 160 / 147 the filter runs on a grid of 44100 x 160 = 7,056,000 Hz. 15361 is 96 x 160 + 1, so
// phase 0 has one tap more than the other phases.
constexpr int kTaps = 15361, kRate = 44100, kCutoff = 22050, kUp = 160, kDown = 147;

using Channels = std::vector<std::vector<float>>;

// Music-like: a few partials under a decaying envelope, with a little noise, within +-0.9.
std::vector<float> MusicLike(int frames, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> noise(-0.02f, 0.02f);
    std::vector<float> x(frames);
    for (int n = 0; n < frames; ++n) {
        const double t = n / 44100.0;
        // The envelope starts again every 0.25 s, or 11,025 frames, so the signal has sharp
        // attacks as well as decays. The partials sum to at most 0.8, which keeps a sample within
        // 0.9 x 0.8 + 0.02 = 0.74.
        const double env = std::exp(-3.0 * std::fmod(t, 0.25));
        const double v = 0.5 * std::sin(2 * M_PI * 220.0 * t) + 0.2 * std::sin(2 * M_PI * 1375.0 * t + 0.3) +
                         0.1 * std::sin(2 * M_PI * 9000.0 * t);
        x[n] = static_cast<float>(0.9 * env * v) + noise(rng);
    }
    return x;
}

// Full scale: random runs of +1 and -1 with single extreme samples, the hardest case for the sums.
std::vector<float> FullScale(int frames, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<float> x(frames);
    float level = 1.0f;
    for (int n = 0; n < frames; ++n) {
        // The level flips on average every 7 samples, while about one sample in 31 is inverted
        // without changing the level. Large terms of both signs then cancel in the sum, so a
        // kernel that adds in another order is likely to differ in the last bits.
        if (rng() % 7 == 0) level = -level;
        x[n] = rng() % 31 == 0 ? -level : level;
    }
    return x;
}

// An independent reference for mode 0: output n sits at n M on the L-fold grid from the start of
// the stream; its newest input is (n M) / L and its phase (n M) % L; earlier inputs are silence.
std::vector<float> Reference(const CFsConverter& conv, const std::vector<float>& x, uint64_t outputs,
                             uint64_t M) {
    const uint64_t L = conv.GetUpFactor();
    const int T = conv.GetTapsPerPhase();
    std::vector<float> y(outputs);
    for (uint64_t n = 0; n < outputs; ++n) {
        // At 160 / 147, output 1 has g = 147, so k = 0 and phase 147; output 2 has g = 294, so k =
        // 1 and phase 134. Callers must pass outputs as frames x L / M rounded up, which keeps k
        // below the number of inputs; only the lower end is checked here.
        const uint64_t g = n * M;
        const int64_t k = static_cast<int64_t>(g / L);
        const float* table = conv.GetPhaseTable(static_cast<int>(g % L));
        // The sum stays in float and runs from the newest input to the oldest. Float addition
        // depends on its order, so a double or a reversed loop would no longer match the kernels
        // bit for bit.
        float sum = 0.0f;
        for (int i = 0; i < T; ++i) {
            const float in = k - i >= 0 ? x[k - i] : 0.0f;
            sum += in * table[i];
        }
        y[n] = sum;
    }
    return y;
}

// Feeds the channels through in blocks of the given size and gathers the outputs.
Channels RunBlocks(CFsConverter& conv, const Channels& in, int block) {
    const int frames = static_cast<int>(in[0].size());
    Channels out(in.size());
    // Room for twice the block plus 4 is enough for ratios up to 2; the highest used here is 3 /
    // 2. A steeper ratio needs a larger buffer.
    std::vector<std::vector<float>> outBlock(in.size(), std::vector<float>(block * 2 + 4));
    for (int pos = 0; pos < frames; pos += block) {
        const int n = std::min(block, frames - pos);
        std::vector<float*> ip, op;
        for (size_t c = 0; c < in.size(); ++c) {
            ip.push_back(const_cast<float*>(in[c].data()) + pos);
            op.push_back(outBlock[c].data());
        }
        // One count holds for all channels, and only that many values are appended, because the
        // rest of outBlock is left from earlier blocks. The count can be 0: at 2 / 5 in blocks of
        // one, input 0 gives an output and input 1 gives none.
        const int got = conv.Process(ip.data(), op.data(), n);
        for (size_t c = 0; c < in.size(); ++c)
            out[c].insert(out[c].end(), outBlock[c].begin(), outBlock[c].begin() + got);
    }
    return out;
}

// Comparing bytes is stricter than ==, since it tells 0.0 from -0.0. The size test comes first so
// that memcmp stays inside both vectors.
bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// Levels the processor lacks are left out, so the kernel tests run on any machine with the levels
// it has.
std::vector<int> SupportedLevels() {
    std::vector<int> levels;
    for (int level = CFsConverter::kSimdPlain; level <= CFsConverter::kSimdAvx512; ++level)
        if (CFsConverter::IsSimdLevelSupported(level)) levels.push_back(level);
    return levels;
}

}  // namespace

TEST(KaiserWindowCoeffs, BetaFollowsTheAttenuation) {
    struct Case {
        double dB, beta;
    };
    // From 50 dB up beta is 0.1102 x (dB - 8.7), so 120 dB gives 0.1102 x 111.3 = 12.26526. 50 dB
    // itself belongs to this branch; the middle formula, used for 30 dB, would give about 4.53
    // there instead of 4.55126. At 21 dB and below beta is 0, a rectangular window.
    const Case cases[] = {{120.0, 12.26526}, {100.0, 10.06126},
                          {50.0, 4.55126},   {21.0, 0.0},
                          {10.0, 0.0},       {30.0, 0.5842 * std::pow(9.0, 0.4) + 0.07886 * 9.0}};
    CKaiserWindowCoeffs w;
    for (const Case& c : cases) {
        w.SetSideLobeAttenuation(c.dB);
        EXPECT_NEAR(w.GetBeta(), c.beta, 1e-9) << c.dB;
    }
}

TEST(KaiserWindowCoeffs, BesselSeriesIsCutAfterItsTerms) {
    CKaiserWindowCoeffs w;
    EXPECT_DOUBLE_EQ(w.BesselFunction(0.0), 1.0);
    // The length counts the terms after the leading 1; term k is ((x / 2)^k / k!) squared. For x =
    // 3 one term gives 1 + 2.25 = 3.25, and the second adds 1.125 squared, making 4.515625.
    w.SetBesselFunctionLength(1);
    EXPECT_DOUBLE_EQ(w.BesselFunction(3.0), 1.0 + 1.5 * 1.5);
    w.SetBesselFunctionLength(2);
    EXPECT_DOUBLE_EQ(w.BesselFunction(3.0), 1.0 + 2.25 + (2.25 / 2) * (2.25 / 2));
    w.SetBesselFunctionLength(15);
    // For 2.0 the terms left out are far below the tolerance. For 12.26526 the sixteenth alone is
    // about 0.037, so lengthening the series would change the window and with it the filter.
    EXPECT_NEAR(w.BesselFunction(2.0), std::cyl_bessel_i(0.0, 2.0), 1e-12);
    // At beta 12.27 fifteen terms fall measurably short of the true function.
    EXPECT_LT(w.BesselFunction(12.26526), std::cyl_bessel_i(0.0, 12.26526));
}

TEST(KaiserWindowCoeffs, WindowIsSymmetricWithItsPeakAtTheCentre) {
    CKaiserWindowCoeffs w;
    // No attenuation is set, so the strict rise toward the centre also shows that the default beta
    // is above 0; beta 0 would make the window flat. Indexes outside 0 to 8 read as 0.
    w.SetWindowLength(9);
    EXPECT_DOUBLE_EQ(w.GetWindowCoeff(4), 1.0);
    for (int n = 0; n < 4; ++n) {
        EXPECT_DOUBLE_EQ(w.GetWindowCoeff(n), w.GetWindowCoeff(8 - n));
        EXPECT_LT(w.GetWindowCoeff(n), w.GetWindowCoeff(n + 1));
    }
    EXPECT_EQ(w.GetWindowCoeff(9), 0.0);
    EXPECT_EQ(w.GetWindowCoeff(-1), 0.0);
}

TEST(FsConverter, TablesOfTheProgramsSetting) {
    CFsConverter conv(2, 0);
    conv.SetSideLobeAttenuation(120.0);
    ASSERT_TRUE(conv.SetFilterCoeffs(kTaps, kRate, kCutoff, kUp, kDown));
    // (159 + 15361) / 160 = 97 taps, rounded up to a multiple of four.
    EXPECT_EQ(conv.GetTapsPerPhase(), 100);
    EXPECT_EQ(conv.GetDelayOffsetSamples(), 7680);
    EXPECT_DOUBLE_EQ(conv.GetDelayOffsetSeconds(), 7680.0 / 7056000.0);
    EXPECT_NEAR(conv.GetCoeffs().GetWindow().GetBeta(), 12.26526, 1e-9);
    // There are 161 tables for 160 phases. The extra one gives the last phase a right-hand
    // neighbour when two phases are blended.
    for (int p = 0; p <= kUp; ++p) ASSERT_NE(conv.GetPhaseTable(p), nullptr) << p;
    EXPECT_EQ(conv.GetPhaseTable(kUp + 1), nullptr);

    // The centre tap times L is unity gain; it sits in phase 0 at position 7680 / 160 = 48.
    EXPECT_FLOAT_EQ(conv.GetPhaseTable(0)[48], 1.0f);
    // The coefficients already include the factor L: the low-pass centre is 2 x 22050 / 7,056,000
    // = 1 / 160, and times 160 it is 1.
    EXPECT_FLOAT_EQ(static_cast<float>(conv.GetCoeffs().GetFilterCoeff(7680)), 1.0f);
    // Phase p holds taps p, p + L, ...; the filter is symmetric; the padding is zero.
    const COversamplingFilterCoeffs& h = conv.GetCoeffs();
    for (int p : {0, 1, 77, 159}) {
        const float* table = conv.GetPhaseTable(p);
        for (int i = 0; i < 100; ++i) {
            // In phase 0 the last real tap is i = 96, n = 15360; in phase 1 the same i gives
            // 15361, already past the end, so padding starts one place earlier.
            const int n = p + i * kUp;
            const float expected = n < kTaps ? static_cast<float>(h.GetFilterCoeff(n)) : 0.0f;
            ASSERT_EQ(table[i], expected) << p << " " << i;
        }
    }
    for (int n : {0, 1, 500, 7000}) EXPECT_DOUBLE_EQ(h.GetFilterCoeff(n), h.GetFilterCoeff(kTaps - 1 - n));
    EXPECT_EQ(h.GetFilterCoeff(kTaps), 0.0);
    // The extra table L continues table 0 by one tap.
    for (int i = 0; i < 99; ++i) EXPECT_EQ(conv.GetPhaseTable(kUp)[i], conv.GetPhaseTable(0)[i + 1]);
}

// The tables of the last setting are kept and copied into the next converter of that setting:
// whether computed or copied, every table is the coefficients' own, for every part of the setting.
TEST(FsConverter, TablesAreTheSettingsOwnWhetherMadeOrReused) {
    struct tagSetting {
        double attenuation;
        int bessel, taps, rate, cutoff, up;
    };
    // The second entry repeats the first and can be served from the kept tables. The later ones
    // each depart from that base setting in one field or return to it, so tables wrongly reused
    // for another setting differ from the coefficients computed below.
    const tagSetting settings[] = {
        {120.0, 15, kTaps, kRate, kCutoff, kUp}, {120.0, 15, kTaps, kRate, kCutoff, kUp},
        {100.0, 15, kTaps, kRate, kCutoff, kUp}, {120.0, 15, kTaps, kRate, kCutoff, kUp},
        {120.0, 12, kTaps, kRate, kCutoff, kUp}, {120.0, 15, kTaps - 160, kRate, kCutoff, kUp},
        {120.0, 15, kTaps, 48000, kCutoff, kUp}, {120.0, 15, kTaps, kRate, 20000, kUp},
        {120.0, 15, kTaps, kRate, kCutoff, 159}, {120.0, 15, kTaps, kRate, kCutoff, kUp},
    };
    for (const tagSetting& s : settings) {
        CFsConverter conv(1, 0);
        conv.SetSideLobeAttenuation(s.attenuation);
        conv.SetBesselFunctionLength(s.bessel);
        ASSERT_TRUE(conv.SetFilterCoeffs(s.taps, s.rate, s.cutoff, s.up, kDown));
        COversamplingFilterCoeffs h;
        h.SetSideLobeAttenuation(s.attenuation);
        h.SetBesselFunctionLength(s.bessel);
        h.SetOversamplingRate(s.up);
        h.SetFilterLength(s.taps);
        // The filter works on the grid after upsampling, so its sample rate is the input rate
        // times the up factor, while the cut-off stays in plain Hz.
        h.SetSampleRate(s.rate * s.up);
        h.SetCutoffFreq(s.cutoff);
        const int T = conv.GetTapsPerPhase();
        for (int p = 0; p <= s.up; ++p) {
            const float* table = conv.GetPhaseTable(p);
            ASSERT_NE(table, nullptr);
            for (int i = 0; i < T; ++i) {
                const int n = p + i * s.up;
                const float expected = n < s.taps ? static_cast<float>(h.GetFilterCoeff(n)) : 0.0f;
                ASSERT_EQ(table[i], expected)
                    << s.attenuation << " " << s.bessel << " " << s.taps << " " << s.rate << " " << s.cutoff
                    << " " << s.up << ": " << p << " " << i;
            }
        }
    }
}

TEST(FsConverter, UpFactorIsLimitedTo511) {
    CFsConverter conv(1, 0);
    // An up factor that is too large is lowered and the call still succeeds, so the ratio becomes
    // 511 / 1 and not 600 / 1. A caller has to read GetUpFactor to notice.
    ASSERT_TRUE(conv.SetFilterCoeffs(2048, 1000, 400, 600, 1));
    EXPECT_EQ(conv.GetUpFactor(), 511);
    EXPECT_EQ(conv.GetTapsPerPhase(), 8);  // (510 + 2048) / 511 = 5, rounded up to 8
}

TEST(FsConverter, RefusesSettingsThatCannotRun) {
    CFsConverter conv(2, 0);
    float a[4] = {}, b[4] = {};
    float* in[2] = {a, b};
    float* out[2] = {a, b};
    EXPECT_EQ(conv.Process(in, out, 4), 0);  // no tables yet

    ASSERT_TRUE(conv.SetFilterCoeffs(kTaps, kRate, kCutoff, kUp, kDown));
    struct Case {
        int taps, rate, cutoff, up, down;
        const char* why;
    };
    // The limits behind the larger cases: 20,000,000 x 500 is 10^10, above 2^31 - 1, and a phase
    // may hold at most 1024 taps after rounding up to a multiple of four. 1025 taps therefore
    // count as 1028 and are refused, while the 1021 below become 1024 and fit.
    const Case cases[] = {
        {kTaps, kRate, kCutoff, 0, kDown, "up factor 0 divides by zero"},
        {kTaps, kRate, kCutoff, kUp, 0, "down factor 0 never advances"},
        {kTaps, kRate, kCutoff, -3, kDown, "negative up factor"},
        {kTaps, kRate, kCutoff, kUp, -1, "negative down factor"},
        {1, kRate, kCutoff, kUp, kDown, "one tap has no width"},
        {kTaps, 0, kCutoff, kUp, kDown, "no input rate"},
        {kTaps, kRate, 0, kUp, kDown, "no cut-off"},
        {kTaps, 20000000, kCutoff, 500, kDown, "filter rate beyond 31 bits"},
        {2000, kRate, kCutoff, 1, 1, "2000 taps per phase overrun the ring"},
        {1025 * 160, kRate, kCutoff, kUp, kDown, "1028 taps per phase overrun the ring"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(conv.SetFilterCoeffs(c.taps, c.rate, c.cutoff, c.up, c.down)) << c.why;
        EXPECT_EQ(conv.GetTapsPerPhase(), 100) << c.why;  // the previous setting stands
    }
    EXPECT_TRUE(conv.SetFilterCoeffs(1021, kRate, kCutoff, 1, 1));  // exactly 1024 taps per phase
    EXPECT_EQ(conv.GetTapsPerPhase(), 1024);
}

TEST(FsConverter, OutputCountsFollowTheRatio) {
    struct Case {
        int frames, outputs;
    };
    // The count is frames x 160 / 147 rounded up, because output 0 falls on the first input: 1
    // frame gives 1.09, so 2. 617,164 is the smallest input that yields 671,744 outputs. The
    // counts hold from the start of a stream, hence a new converter for each case.
    const Case cases[] = {{1, 2}, {146, 159}, {147, 160}, {148, 162}, {44100, 48000}, {617164, 671744}};
    for (const Case& c : cases) {
        CFsConverter conv(2, 0);
        ASSERT_TRUE(conv.SetFilterCoeffs(kTaps, kRate, kCutoff, kUp, kDown));
        std::vector<float> a(c.frames), b(c.frames), oa(c.outputs + 2), ob(c.outputs + 2);
        float* in[2] = {a.data(), b.data()};
        float* out[2] = {oa.data(), ob.data()};
        EXPECT_EQ(conv.Process(in, out, c.frames), c.outputs) << c.frames;
    }
}

TEST(FsConverter, EveryKernelMatchesThePlainSumBitForBitInAnyBlocking) {
    CFsConverter conv(2, 0);
    conv.SetSideLobeAttenuation(120.0);
    ASSERT_TRUE(conv.SetFilterCoeffs(kTaps, kRate, kCutoff, kUp, kDown));
    const int frames = 40000;
    const Channels in = {MusicLike(frames, 1), FullScale(frames, 2)};
    const uint64_t outputs = (uint64_t(frames) * kUp + kDown - 1) / kDown;
    const std::vector<float> ref0 = Reference(conv, in[0], outputs, kDown),
                             ref1 = Reference(conv, in[1], outputs, kDown);

    for (int level : SupportedLevels()) {
        ASSERT_TRUE(conv.SetSimdLevel(level));
        // The sizes cut the stream at different phases: 147 frames are one whole cycle of 160
        // outputs, 1 and 7 end inside a cycle, and 32768 leaves a shorter last block of 7,232.
        for (int block : {1, 7, 147, 1000, 32768, frames}) {
            SCOPED_TRACE(testing::Message() << "level " << level << ", blocks of " << block);
            conv.Reset();
            const Channels out = RunBlocks(conv, in, block);
            EXPECT_TRUE(SameBits(out[0], ref0));
            EXPECT_TRUE(SameBits(out[1], ref1));
        }
    }
    EXPECT_GE(SupportedLevels().size(), 2u);  // an x86-64 processor always has SSE2
}

TEST(FsConverter, KernelsAgreeWithOtherRatiosAndAfterReset) {
    // 3 / 2 and 2 / 5 (downsampling) with short filters; the second pass after Reset must repeat.
    struct Case {
        int taps, up, down;
    };
    // With 2 / 5 some inputs produce no output, and with 1 / 1 there is a single phase, so the
    // converter acts as a plain filter. 5000 frames give 7500, 2000 and 5000 outputs.
    for (const Case& c : {Case{255, 3, 2}, Case{400, 2, 5}, Case{64, 1, 1}}) {
        CFsConverter conv(1, 0);
        ASSERT_TRUE(conv.SetFilterCoeffs(c.taps, 48000, 10000, c.up, c.down));
        const Channels in = {MusicLike(5000, 3)};
        const uint64_t outputs = (5000ull * c.up + c.down - 1) / c.down;
        const std::vector<float> ref = Reference(conv, in[0], outputs, c.down);
        for (int level : SupportedLevels()) {
            ASSERT_TRUE(conv.SetSimdLevel(level));
            for (int block : {1, 333, 5000}) {
                SCOPED_TRACE(testing::Message()
                             << c.up << "/" << c.down << " level " << level << " block " << block);
                conv.Reset();
                EXPECT_TRUE(SameBits(RunBlocks(conv, in, block)[0], ref));
            }
        }
    }
}

TEST(FsConverter, DirectCurrentPassesAtUnityGain) {
    CFsConverter conv(1, 0);
    conv.SetSideLobeAttenuation(120.0);
    ASSERT_TRUE(conv.SetFilterCoeffs(kTaps, kRate, kCutoff, kUp, kDown));
    const Channels in = {std::vector<float>(2000, 0.5f)};
    const std::vector<float> out = RunBlocks(conv, in, 2000)[0];
    // Past the filter's length (100 input frames, 109 outputs) every phase sums to unity.
    for (size_t n = 120; n < out.size(); ++n) ASSERT_NEAR(out[n], 0.5f, 1e-5f) << n;
}

TEST(FsConverter, SimdModesKeepTheScheduleAndRestoreTheControlWord) {
    const Channels in = {MusicLike(3000, 5), FullScale(3000, 6)};
    CFsConverter plain(2, 0);
    ASSERT_TRUE(plain.SetFilterCoeffs(kTaps, kRate, kCutoff, kUp, kDown));
    const Channels expected = RunBlocks(plain, in, 3000);
    for (int mode : {1, 2}) {
        CFsConverter conv(2, mode);
        ASSERT_TRUE(conv.SetFilterCoeffs(kTaps, kRate, kCutoff, kUp, kDown));
#if defined(__x86_64__)
        // This register holds the rounding and denormal modes of SSE arithmetic. A mode left
        // changed by Process would alter the caller's later float results.
        const unsigned int before = _mm_getcsr();
#endif
        const Channels out = RunBlocks(conv, in, 1000);
#if defined(__x86_64__)
        EXPECT_EQ(_mm_getcsr(), before);
#endif
        for (size_t c = 0; c < 2; ++c) {
            // Modes 1 and 2 may round differently, so values are compared within a tolerance, but
            // the number of outputs must be the same. Checking it first also keeps the index
            // inside expected.
            ASSERT_EQ(out[c].size(), expected[c].size());
            for (size_t n = 0; n < out[c].size(); ++n) ASSERT_NEAR(out[c][n], expected[c][n], 1e-5f) << mode;
        }
    }
}

TEST(FsConverter, BlockWhoseOutputCountOverflowsIsRefusedUnread) {
    CFsConverter conv(1, 0);
    ASSERT_TRUE(conv.SetFilterCoeffs(kTaps, kRate, kCutoff, kUp, kDown));
    float sample = 0.0f;
    float* in[1] = {&sample};
    float* out[1] = {&sample};
    // 2^31 - 1 frames would give about 2.3 x 10^9 outputs: refused before any input is read.
    EXPECT_EQ(conv.Process(in, out, INT32_MAX), 0);
    std::vector<float> a(147), y(200);
    float* ia[1] = {a.data()};
    float* oy[1] = {y.data()};
    EXPECT_EQ(conv.Process(ia, oy, 147), 160);  // the stream state was left alone
}

TEST(FsConverter, UnsupportedLevelIsRefused) {
    CFsConverter conv(2, 0);
    // A refused level must leave the chosen kernel in place, so the converter stays usable after a
    // failed request.
    const int before = conv.GetSimdLevel();
    EXPECT_FALSE(conv.SetSimdLevel(7));
    EXPECT_FALSE(conv.SetSimdLevel(-1));
    EXPECT_EQ(conv.GetSimdLevel(), before);
}

TEST(FsCwInterpolation, FixedPointStepAndBlendOfNeighbouringPhases) {
    CFsCwInterpolation conv(1, 0);
    EXPECT_FALSE(conv.SetFilterCoeffs(1023, 44100, 0.0f, 20000, 64));
    EXPECT_FALSE(conv.SetFilterCoeffs(1023, 44100, 1e12f, 20000, 64));  // step truncates to 0
    ASSERT_TRUE(conv.SetFilterCoeffs(1023, 44100, 48000.0f, 20000, 64));
    // The step is 16.16 fixed point on the 64-fold grid: 44100 x 64 / 48000 = 58.8, times 65536 is
    // 3,853,516.8, cut to 3,853,516. At an output rate of 1e12 the same formula gives about 0.18,
    // hence step 0, which would not advance.
    EXPECT_EQ(conv.GetFixedStep(), static_cast<uint32_t>(std::trunc(44100.0 * 64 / 48000.0 * 65536.0)));

    // Outputs match a direct evaluation: position n x step on the 64-fold grid in 16.16.
    const std::vector<float> x = MusicLike(3000, 9);
    const Channels in = {x};
    const std::vector<float> out = RunBlocks(conv, in, 250)[0];
    const uint64_t step = conv.GetFixedStep(), fixedUp = uint64_t{64} << 16;
    ASSERT_EQ(out.size(), (3000 * fixedUp + step - 1) / step);
    const int T = conv.GetTapsPerPhase();
    auto dot = [&](int64_t k, int p) {
        float sum = 0.0f;
        for (int i = 0; i < T; ++i) sum += (k - i >= 0 ? x[k - i] : 0.0f) * conv.GetPhaseTable(p)[i];
        return sum;
    };
    for (size_t n = 0; n < out.size(); n += 41) {
        const uint64_t g = n * step;
        // One input sample is 64 x 65536 = 4,194,304 units. For n = 1, g is 3,853,516, so k = 0, p
        // = 58 and f is about 0.8: the output is about 0.2 of phase 58 plus 0.8 of phase 59. When
        // p is 63 the neighbour is table 64, used with the same newest input k.
        const int64_t k = static_cast<int64_t>(g / fixedUp);
        const uint64_t pos = g % fixedUp;
        const float f = static_cast<float>(pos & 0xFFFF) / 65536.0f;
        const int p = static_cast<int>(pos >> 16);
        // The match is exact, so the blend has to be evaluated in this form; a + f x (b - a) is
        // equal on paper but can round differently.
        ASSERT_EQ(out[n], (1.0f - f) * dot(k, p) + f * dot(k, p + 1)) << n;
    }
}
