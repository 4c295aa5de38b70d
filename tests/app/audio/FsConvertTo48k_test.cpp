/*
 * Holds the conversion of a 44.1 kHz buffer to 48 kHz to two yardsticks: a slow conversion built
 * here on CFsConverter, matched byte for byte, and the delayed sine that theory predicts. For the
 * first, FillNoise fills a source, FsConvertTo48k and ConvertValueByValue convert it into two
 * buffers of the same form, and SameBuffer compares them. The other tests cover clipping, stopping
 * through the callback, and empty and full banks. The slow conversion carries its own copy of the
 * filter setting, so a change of filter must be made here too.
 */
#include "app/audio/FsConvertTo48k.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "app/audio/FsConverter.h"
#include "framework/data/EfAudioData.h"

namespace {

// The right channel is the left one negated, so swapped or mixed channels show up. The return type
// has to be void because a failing ASSERT leaves with a plain return.
void FillSine(CEfAudioData& a, int frames, double hz, double amplitude) {
    ASSERT_TRUE(a.SetAudioFrameLength(frames, true));
    for (int n = 0; n < frames; ++n) {
        const double v = amplitude * 32767.0 * std::sin(2 * M_PI * hz * n / 44100.0);
        a.SetAudioData(n, 0, std::lround(v));
        a.SetAudioData(n, 1, -std::lround(v));
    }
}

// The conversion value by value, through the buffer's own access functions: what the bank's fast
// path must give, byte for byte.
int32_t ConvertValueByValue(const CEfAudioData& src, int32_t frames, CEfAudioData& dst, int stopAfter = -1) {
    // 160 / 147 is 48000 / 44100 in lowest terms. The odd length of 15361 taps puts the filter's
    // centre on a whole tap, 7680.
    CFsConverter conv(2, 0);
    conv.SetSideLobeAttenuation(120.0);
    conv.SetFilterCoeffs(15361, 44100, 22050, 160, 147);
    std::vector<float> in[2], out[2];
    for (int c = 0; c < 2; ++c) {
        in[c].resize(kFsConvertBlockFrames);
        // 32,768 frames make 32768 x 160 / 147 = 35,665.2 outputs, so a block can give 35,666; the
        // 2 extra places cover that.
        out[c].resize(kFsConvertBlockFrames * 160 / 147 + 2);
    }
    float* inPtr[2] = {in[0].data(), in[1].data()};
    float* outPtr[2] = {out[0].data(), out[1].data()};
    dst.SetSamplesPerSec(48000, false);
    dst.SetAudioFrameLength(kFsConvertBankFrames, false);
    dst.ReallocAudioData();
    // Clearing first leaves silence behind a short or stopped conversion. The pointer and the size
    // are taken after the reallocation, which may change both.
    std::memset(dst.GetAudioDataPtr(), 0, static_cast<size_t>(dst.GetAudioMemorySize()));
    const int32_t max = src.GetMaxValue();
    const double limit = dst.GetMaxValue();
    int64_t written = 0;
    int blocks = 0;
    for (int32_t pos = 0; pos < frames; pos += kFsConvertBlockFrames) {
        const int32_t n = std::min(frames - pos, kFsConvertBlockFrames);
        for (int32_t f = 0; f < n; ++f)
            for (int c = 0; c < 2; ++c)
                in[c][f] = static_cast<float>(src.GetAudioData(pos + f, c)) / static_cast<float>(max);
        const int produced = conv.Process(inPtr, outPtr, n);
        for (int k = 0; k < produced; ++k) {
            for (int c = 0; c < 2; ++c) {
                // The product is formed in float and cut toward zero, then clamped: 0.5 gives
                // 16383.5 and is stored as 16383, -0.5 as -16383. The limits are symmetric, so a
                // 16-bit result stops at -32767. Rounding to nearest would break the byte
                // comparison.
                double v = std::trunc(static_cast<float>(dst.GetMaxValue()) * out[c][k]);
                v = v < -limit ? -limit : (v > limit ? limit : v);
                dst.SetAudioData(static_cast<long>(written + k), c, static_cast<long>(v));
            }
        }
        written += produced;
        // The stop comes after the block is stored, so with stopAfter 1 the first block stays in
        // dst. The default of -1 matches no count.
        if (++blocks == stopAfter) return -1;
    }
    return static_cast<int32_t>(std::min<int64_t>(written, dst.GetAudioFrameLength()));
}

// In each cycle of 150 frames the first 50 sit at full scale and change sign every 7: frames 0 to
// 6 at the lowest value, 7 to 13 at the highest. The other 100 are random, repeatable through the
// seed.
void FillNoise(CEfAudioData& a, int frames, unsigned seed) {
    ASSERT_TRUE(a.SetAudioFrameLength(frames, true));
    std::mt19937 rng(seed);
    // Every value a 16-bit sample can hold, -32768 included, and runs at full scale that overshoot.
    for (int n = 0; n < frames; ++n)
        for (int c = 0; c < a.GetNumChannels(); ++c)
            a.SetAudioData(n, c,
                           (n / 50) % 3 == 0 ? ((n / 7) % 2 ? a.GetMaxValue() : -a.GetMaxValue() - 1)
                                             : static_cast<int32_t>(rng() % 65536) - 32768);
}

bool SameBuffer(const CEfAudioData& a, const CEfAudioData& b) {
    return a.GetSamplesPerSec() == b.GetSamplesPerSec() && a.GetNumChannels() == b.GetNumChannels() &&
           a.GetBitsPerSample() == b.GetBitsPerSample() &&
           a.GetAudioFrameLength() == b.GetAudioFrameLength() &&
           a.GetAudioMemorySize() == b.GetAudioMemorySize() &&
           std::memcmp(a.GetAudioDataPtr(), b.GetAudioDataPtr(),
                       static_cast<size_t>(a.GetAudioMemorySize())) == 0;
}

}  // namespace

// The bank's form (16-bit stereo) is converted straight from and into the buffer's bytes; every
// other form value by value. Both give exactly what the value-by-value conversion gives.
TEST(FsConvertTo48k, EveryFormGivesTheValueByValueResultByteForByte) {
    struct tagCase {
        const char* name;
        int srcChannels, srcBits, srcFrames, frames, dstChannels, dstBits;
        bool dstHeld;  // the destination already holds a 48 kHz bank's buffer, full of other bytes
        int stopAfter;
    };
    const tagCase cases[] = {
        {"bank form, several blocks and a ragged end", 2, 16, 70001, 70001, 2, 16, false, -1},
        {"frames past the source read as silence", 2, 16, 1003, 5000, 2, 16, false, -1},
        {"a held destination is overwritten and cleared", 2, 16, 40000, 40000, 2, 16, true, -1},
        {"a held destination cleared when stopped", 2, 16, 70000, 70000, 2, 16, true, 1},
        {"a full bank is cut at the bank's end", 2, 16, kFsConvertBankFrames, kFsConvertBankFrames, 2, 16,
         false, -1},
        {"mono source", 1, 16, 33000, 33000, 2, 16, false, -1},
        {"8-bit source", 2, 8, 33000, 33000, 2, 16, false, -1},
        {"24-bit destination", 2, 16, 33000, 33000, 2, 24, false, -1},
        {"mono destination", 2, 16, 33000, 33000, 1, 16, true, -1},
        {"a few frames", 2, 16, 3, 3, 2, 16, false, -1},
    };
    unsigned seed = 1;
    for (const tagCase& t : cases) {
        SCOPED_TRACE(t.name);
        CEfAudioData src;
        src.SetNumChannels(t.srcChannels, false);
        src.SetBitsPerSample(t.srcBits, false);
        FillNoise(src, t.srcFrames, seed++);
        CEfAudioData expected, actual;
        for (CEfAudioData* dst : {&expected, &actual}) {
            dst->SetNumChannels(t.dstChannels, false);
            dst->SetBitsPerSample(t.dstBits, false);
        }
        // Only actual gets the 0x5A bytes; expected starts fresh, so a byte left over from the old
        // contents shows as a difference.
        if (t.dstHeld) {
            actual.SetSamplesPerSec(48000, false);
            ASSERT_TRUE(actual.SetAudioFrameLength(kFsConvertBankFrames, true));
            std::memset(actual.GetAudioDataPtr(), 0x5A, static_cast<size_t>(actual.GetAudioMemorySize()));
        }
        int blocks = 0;
        const int32_t got = FsConvertTo48k(src, t.frames, actual, [&] { return ++blocks != t.stopAfter; });
        EXPECT_EQ(got, ConvertValueByValue(src, t.frames, expected, t.stopAfter));
        EXPECT_TRUE(SameBuffer(actual, expected));
    }
}

TEST(FsConvertTo48k, ConvertsASineWithTheFilterDelayAndFillsAFullBank) {
    CEfAudioData src, dst;
    FillSine(src, 44100, 1000.0, 0.5);
    int blocks = 0;
    const int32_t written = FsConvertTo48k(src, 44100, dst, [&] { return ++blocks > 0; });
    EXPECT_EQ(written, 48000);
    EXPECT_EQ(blocks, 2);  // 32,768 frames and the rest
    EXPECT_EQ(dst.GetSamplesPerSec(), 48000);
    EXPECT_EQ(dst.GetAudioFrameLength(), kFsConvertBankFrames);
    EXPECT_EQ(src.GetSamplesPerSec(), 44100);

    // The filter's delay of 7680 points on the 7,056,000 Hz grid, uncompensated.
    const double delay = 7680.0 / 7056000.0;
    // The delay is 7680 / 147 = 52.2 outputs, a little over one period at 1 kHz. The start is
    // skipped because the first 109 or so outputs still mix in the silence before the stream. The
    // tolerance covers rounding in the source and cutting in the result.
    for (int n = 1000; n < 47000; n += 37) {
        const double expected = 0.5 * 32767.0 * std::sin(2 * M_PI * 1000.0 * (n / 48000.0 - delay));
        ASSERT_NEAR(dst.GetAudioData(n, 0), expected, 2.0) << n;
        ASSERT_NEAR(dst.GetAudioData(n, 1), -expected, 2.0) << n;
    }
    for (int n : {48000, 100000, kFsConvertBankFrames - 1}) EXPECT_EQ(dst.GetAudioData(n, 0), 0);
}

TEST(FsConvertTo48k, OvershootIsClippedToFullScale) {
    CEfAudioData src, dst;
    ASSERT_TRUE(src.SetAudioFrameLength(5000, true));
    // A full-scale square wave rings past full scale in the filter.
    for (int n = 0; n < 5000; ++n)
        for (int c = 0; c < 2; ++c) src.SetAudioData(n, c, (n / 20) % 2 ? 32767 : -32767);
    ASSERT_GT(FsConvertTo48k(src, 5000, dst), 0);
    int peak = 0;
    // 5000 frames give 5443 outputs, so 5400 stays within them. The magnitude also catches a
    // sample at -32768, which would make the peak 32768.
    for (int n = 0; n < 5400; ++n) peak = std::max(peak, std::abs(dst.GetAudioData(n, 0)));
    EXPECT_EQ(peak, 32767);
}

TEST(FsConvertTo48k, StoppingAfterABlockAnswersMinusOne) {
    CEfAudioData src, dst;
    FillSine(src, 70000, 440.0, 0.3);
    int blocks = 0;
    // 70,000 frames make blocks of 32,768, 32,768 and 4,464; the callback answers false after the
    // second, so the third is not run.
    EXPECT_EQ(FsConvertTo48k(src, 70000, dst, [&] { return ++blocks < 2; }), -1);
    EXPECT_EQ(blocks, 2);
    EXPECT_EQ(src.GetAudioFrameLength(), 70000);
}

TEST(FsConvertTo48k, AFullBankAt44100NeverWritesPastTheBank) {
    // 671,744 frames at 44.1 kHz would make 731,150 at 48 kHz: only a bank's worth is kept.
    CEfAudioData src, dst;
    ASSERT_TRUE(src.SetAudioFrameLength(kFsConvertBankFrames, true));
    EXPECT_EQ(FsConvertTo48k(src, kFsConvertBankFrames, dst), kFsConvertBankFrames);
    // Converting no frames answers 0, distinct from the -1 of a stopped run, although the block
    // count for it is still 1.
    EXPECT_EQ(FsConvertTo48k(src, 0, dst), 0);
    EXPECT_EQ(FsConvertBlockCount(0), 1);
    EXPECT_EQ(FsConvertBlockCount(44100), 2);
}
