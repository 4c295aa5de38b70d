#include "framework/audio/EfAudioFileIO.h"

#include <gtest/gtest.h>

#include "framework/data/EfAudioData.h"

namespace {

TEST(EfAudioFileIO, ImportLengthCapKeepsA441SampleInsideTheBankAfterConversion) {
    EXPECT_EQ(CEfAudioFileIO::GetMaxImportFrames(48000), 671744);
    EXPECT_EQ(CEfAudioFileIO::GetMaxImportFrames(44100), 617164);
    EXPECT_EQ(CEfAudioFileIO::GetMaxImportFrames(0), 0);
}

TEST(EfAudioFileIO, TempoDetectionTable) {
    struct Case {
        int32_t frames;
        int32_t rate;
        bool found;
        float bpm;
        int32_t beats;
    };
    const Case cases[] = {
        {96000, 48000, true, 120.0f, 4},     // 2 s: 30, 60, 120
        {768000, 48000, true, 120.0f, 16},   // 16 s: all below 90, halved to 8 s
        {12000, 48000, true, 240.0f, 1},     // 0.25 s: above 180, taken in the upper range
        {4800, 48000, false, 0, 0},          // 0.1 s: 600 BPM
        {1000000, 48000, true, 92.16f, 16},  // 20.8 s, halved once
        {88200, 44100, true, 120.0f, 4},
        {0, 48000, false, 0, 0},  // nothing to measure
        {96000, 0, false, 0, 0},
        {1, 48000, false, 0, 0},
        {INT32_MAX, 48000, true, 0, 0},  // very long: halved many times, still ends
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        float bpm = -1;
        int32_t beats = -1;
        const bool found = CEfAudioFileIO::DetectTempo(cases[i].frames, cases[i].rate, &bpm, &beats);
        EXPECT_EQ(found, cases[i].found) << "case " << i;
        if (found && cases[i].beats) {
            EXPECT_FLOAT_EQ(bpm, cases[i].bpm) << "case " << i;
            EXPECT_EQ(beats, cases[i].beats) << "case " << i;
        }
        if (found) {
            EXPECT_GE(bpm, 90.0f);
            EXPECT_LT(bpm, 300.0f);
        }
    }
}

TEST(EfAudioFileIO, DecodesEachWidthIntoStereo16Bits) {
    struct Case {
        std::vector<uint8_t> bytes;  // one frame
        int32_t channels;
        int32_t bits;
        bool bigEndian;
        int32_t left, right;
    };
    const Case cases[] = {
        {{0x80, 0xFF}, 2, 8, false, 0, 32512},      // unsigned 8-bit
        {{0x00}, 1, 8, false, -32768, -32768},      // mono copied into channel 1
        {{0x80, 0x7F}, 2, 8, true, -32768, 32512},  // signed 8-bit
        {{0x34, 0x12, 0xFE, 0xFF}, 2, 16, false, 0x1234, -2},
        {{0x12, 0x34, 0xFF, 0xFE}, 2, 16, true, 0x1234, -2},
        {{0x00, 0x00, 0x80}, 1, 24, false, -32768, -32768},  // the low byte is dropped
        {{0xFF, 0x34, 0x12, 0x80, 0x00, 0x00}, 2, 24, false, 0x1234, 0},
        {{0x12, 0x34, 0xFF, 0x80, 0x00, 0x01}, 2, 24, true, 0x1234, -32768},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        CEfAudioData data;
        ASSERT_TRUE(CEfAudioFileIO::PrepareImportBuffer(&data, 4));
        data.SetAudioData(1, 0, 99);
        ASSERT_TRUE(CEfAudioFileIO::PrepareImportBuffer(&data, 4));  // silent again
        CEfAudioFileIO::DecodeFrames(&data, cases[i].bytes.data(), 1, cases[i].channels, cases[i].bits,
                                     cases[i].bigEndian);
        EXPECT_EQ(data.GetNumChannels(), 2);
        EXPECT_EQ(data.GetBitsPerSample(), 16);
        EXPECT_EQ(data.GetAudioData(0, 0), cases[i].left) << "case " << i;
        EXPECT_EQ(data.GetAudioData(0, 1), cases[i].right) << "case " << i;
        EXPECT_EQ(data.GetAudioData(1, 0), 0) << "case " << i;
    }
}

}  // namespace
