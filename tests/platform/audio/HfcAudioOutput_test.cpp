/*
 * Checks how stream descriptions are sorted into sample kinds, and how the null audio output
 * behaves when a test pulls frames from it by hand. A table of formats goes through
 * HfcGetAudioSampleKind. The output tests then follow one order: open, set the format, optionally
 * set a callback, start, pull. Pulled bytes come from WriteRamp, which notes its calls in a
 * Recorder passed as the reference pointer, so a test can compare what was asked for with what
 * came out.
 */
#include "platform/audio/HfcAudioOutput.h"

#include <gtest/gtest.h>

#include "platform/audio/null/HfcNullAudioOutput.h"

namespace {

// Derives the byte sizes from bits and channels: 16 bits and 2 channels give 16 / 8 * 2 = 4 bytes
// per frame. The division is whole, so 12 bits count as one byte per channel.
tagHfcAudioStreamFormat Pcm(double rate, int32_t channels, int32_t bits, uint32_t flags) {
    tagHfcAudioStreamFormat f;
    f.dSampleRate = rate;
    f.uFormatFlags = flags;
    f.iChannelsPerFrame = channels;
    f.iBitsPerChannel = bits;
    f.iBytesPerFrame = bits / 8 * channels;
    f.iBytesPerPacket = f.iBytesPerFrame;
    f.iFramesPerPacket = 1;
    return f;
}

constexpr uint32_t kSignedPacked = kHfcAudioFormatFlagIsSignedInteger | kHfcAudioFormatFlagIsPacked;

TEST(HfcAudioOutput, SampleKindOfStreamDescriptions) {
    struct Case {
        tagHfcAudioStreamFormat format;
        EHfcAudioSampleKind kind;
    };
    // Two channels of 16 bits take 4 bytes, so a frame of 6 contradicts the other fields.
    tagHfcAudioStreamFormat badFrame = Pcm(48000, 2, 16, kSignedPacked);
    badFrame.iBytesPerFrame = 6;
    tagHfcAudioStreamFormat twoPerPacket = Pcm(48000, 2, 16, kSignedPacked);
    twoPerPacket.iFramesPerPacket = 2;
    const Case cases[] = {
        {Pcm(48000, 2, 16, kSignedPacked), EHfcAudioSampleKind::kInt16},
        {Pcm(44100, 1, 24, kSignedPacked), EHfcAudioSampleKind::kInt24},
        {Pcm(44100, 2, 32, kSignedPacked), EHfcAudioSampleKind::kInt32},
        {Pcm(48000, 2, 8, kHfcAudioFormatFlagIsPacked), EHfcAudioSampleKind::kUInt8},
        {Pcm(48000, 2, 8, kSignedPacked), EHfcAudioSampleKind::kUnsupported},
        {Pcm(48000, 2, 16, kHfcAudioFormatFlagIsPacked), EHfcAudioSampleKind::kUnsupported},
        {Pcm(48000, 2, 16, kSignedPacked | kHfcAudioFormatFlagIsNonInterleaved),
         EHfcAudioSampleKind::kUnsupported},
        {Pcm(48000, 2, 12, kSignedPacked), EHfcAudioSampleKind::kUnsupported},
        {Pcm(0, 2, 16, kSignedPacked), EHfcAudioSampleKind::kUnsupported},
        {Pcm(48000, 0, 16, kSignedPacked), EHfcAudioSampleKind::kUnsupported},
        {badFrame, EHfcAudioSampleKind::kUnsupported},
        {twoPerPacket, EHfcAudioSampleKind::kUnsupported},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(HfcGetAudioSampleKind(cases[i].format), cases[i].kind) << "case " << i;
    }
}

struct Recorder {
    int calls = 0;
    int32_t lastFrames = 0;
    bool answer = true;
};

// Writes four bytes per frame whatever the format, so it fits only 16-bit stereo or another format
// with frames of 4 bytes.
bool WriteRamp(void* reference, int32_t frames, uint8_t* buffer) {
    auto* r = static_cast<Recorder*>(reference);
    ++r->calls;
    r->lastFrames = frames;
    for (int32_t i = 0; i < frames * 4; ++i) buffer[i] = static_cast<uint8_t>(i + 1);
    return r->answer;
}

TEST(HfcNullAudioOutput, PullsTheCallbackFrameExactlyOnlyWhileStarted) {
    CHfcNullAudioOutput out;
    Recorder rec;
    ASSERT_TRUE(out.Open());
    ASSERT_TRUE(out.SetInputFormat(Pcm(48000, 2, 16, kSignedPacked)));
    ASSERT_TRUE(out.SetRenderCallback(&WriteRamp, &rec));
    EXPECT_TRUE(out.Pull(10).empty());  // not started
    EXPECT_EQ(rec.calls, 0);

    ASSERT_TRUE(out.Start());
    const auto& bytes = out.Pull(37);
    EXPECT_EQ(rec.calls, 1);
    EXPECT_EQ(rec.lastFrames, 37);
    ASSERT_EQ(bytes.size(), 37u * 4);
    EXPECT_EQ(bytes[0], 1);
    // 37 frames of 4 bytes end at index 147, and the ramp holds index + 1.
    EXPECT_EQ(bytes[147], 148);
    // Frame 0, channel 1 lies in bytes 2 and 3, which hold 3 and 4; with the low byte first that
    // reads 0x0403.
    EXPECT_EQ(out.GetPulledValue(0, 1), 0x0403);

    // While running the format and the callback stay as they are.
    EXPECT_FALSE(out.SetInputFormat(Pcm(44100, 2, 16, kSignedPacked)));
    EXPECT_FALSE(out.SetRenderCallback(nullptr, nullptr));

    // A callback that declines leaves silence, whatever it wrote.
    rec.answer = false;
    for (uint8_t b : out.Pull(5)) EXPECT_EQ(b, 0);
    out.Stop();
    EXPECT_EQ(out.GetStartCount(), 1);
    EXPECT_EQ(out.GetStopCount(), 1);
}

TEST(HfcNullAudioOutput, UnsignedEightBitSilenceIsTheMiddleValue) {
    CHfcNullAudioOutput out;
    ASSERT_TRUE(out.Open());
    ASSERT_TRUE(out.SetInputFormat(Pcm(48000, 2, 8, kHfcAudioFormatFlagIsPacked)));
    ASSERT_TRUE(out.Start());
    // No callback is set here, so the output fills the frames with silence itself; zero bytes
    // would be the lowest level of unsigned samples.
    for (uint8_t b : out.Pull(4)) EXPECT_EQ(b, 0x80);
}

TEST(HfcNullAudioOutput, RefusesUnsupportedFormatsAndKeepsTheOld) {
    CHfcNullAudioOutput out;
    ASSERT_TRUE(out.Open());
    tagHfcAudioStreamFormat f;
    EXPECT_FALSE(out.GetInputFormat(f));  // none set yet
    ASSERT_TRUE(out.SetInputFormat(Pcm(44100, 2, 16, kSignedPacked)));
    // Twelve bits are refused, and the reads below must still find the 16-bit format.
    EXPECT_FALSE(out.SetInputFormat(Pcm(44100, 2, 12, kSignedPacked)));
    ASSERT_TRUE(out.GetInputFormat(f));
    EXPECT_EQ(f.dSampleRate, 44100.0);
    EXPECT_EQ(f.iBitsPerChannel, 16);
}

}  // namespace
