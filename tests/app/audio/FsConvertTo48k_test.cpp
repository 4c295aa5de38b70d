#include "app/audio/FsConvertTo48k.h"

#include <gtest/gtest.h>

#include <cmath>

#include "framework/data/EfAudioData.h"

namespace {

void FillSine(CEfAudioData& a, int frames, double hz, double amplitude) {
    ASSERT_TRUE(a.SetAudioFrameLength(frames, true));
    for (int n = 0; n < frames; ++n) {
        const double v = amplitude * 32767.0 * std::sin(2 * M_PI * hz * n / 44100.0);
        a.SetAudioData(n, 0, std::lround(v));
        a.SetAudioData(n, 1, -std::lround(v));
    }
}

}  // namespace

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
    for (int n = 0; n < 5400; ++n) peak = std::max(peak, std::abs(dst.GetAudioData(n, 0)));
    EXPECT_EQ(peak, 32767);
}

TEST(FsConvertTo48k, StoppingAfterABlockAnswersMinusOne) {
    CEfAudioData src, dst;
    FillSine(src, 70000, 440.0, 0.3);
    int blocks = 0;
    EXPECT_EQ(FsConvertTo48k(src, 70000, dst, [&] { return ++blocks < 2; }), -1);
    EXPECT_EQ(blocks, 2);
    EXPECT_EQ(src.GetAudioFrameLength(), 70000);
}

TEST(FsConvertTo48k, AFullBankAt44100NeverWritesPastTheBank) {
    // 671,744 frames at 44.1 kHz would make 731,150 at 48 kHz: only a bank's worth is kept.
    CEfAudioData src, dst;
    ASSERT_TRUE(src.SetAudioFrameLength(kFsConvertBankFrames, true));
    EXPECT_EQ(FsConvertTo48k(src, kFsConvertBankFrames, dst), kFsConvertBankFrames);
    EXPECT_EQ(FsConvertTo48k(src, 0, dst), 0);
    EXPECT_EQ(FsConvertBlockCount(0), 1);
    EXPECT_EQ(FsConvertBlockCount(44100), 2);
}
