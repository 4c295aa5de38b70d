/*
 * Tests the audio engine against an output that needs no sound device: frames are pulled by hand
 * and their values read back. Most tests install a pair of output factories, create the engine
 * with a format, then start, stop, reformat or destroy it while watching the output it holds. The
 * factories are set for the whole process and the last output made is kept in a global, so the
 * tests that use them share a fixture that clears both. Sample packing and format conversion are
 * tested without it.
 */
#include "framework/audio/EfAudioEngine.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/null/HfcNullAudioOutput.h"

namespace {

// Set only by MakeNull, so a test can tell whether that factory ran and reach the output the
// engine was given. The tests never delete it, and stop using it once its engine is destroyed.
CHfcNullAudioOutput* g_pLastNull = nullptr;
CHfcAudioOutput* MakeNull() {
    return g_pLastNull = new CHfcNullAudioOutput;
}

// An output whose device never opens.
class CMissingOutput : public CHfcNullAudioOutput {
public:
    bool Open() override { return false; }
};
CHfcAudioOutput* MakeMissing() {
    return new CMissingOutput;
}

class EngineWithOutput : public ::testing::Test {
protected:
    // Without this the next test would inherit these factories and a pointer to an earlier
    // engine's output.
    void TearDown() override {
        HfcSetAudioOutputFactory(nullptr, nullptr);
        g_pLastNull = nullptr;
    }
};

class CCountingEngine : public CEfAudioEngine {
public:
    bool OnRendering(int frames, uint8_t* buffer) override {
        // Channel 0 carries the frame number and channel 1 its negative, so one pulled value shows
        // both frame and channel: frame 2 gives 2 and -2.
        for (int i = 0; i < frames; ++i) {
            SetAudioData(buffer, i, 0, i);
            SetAudioData(buffer, i, 1, -i);
        }
        return true;
    }
};

TEST(EfAudioEngineFormat, RoundTripsThroughTheStreamDescription) {
    for (tagEfAudioEngineFormat f :
         {tagEfAudioEngineFormat{48000, 2, 16, 4}, tagEfAudioEngineFormat{44100, 1, 8, 1},
          tagEfAudioEngineFormat{44100, 2, 24, 6}}) {
        tagHfcAudioStreamFormat d;
        EfFormatToAuFormat(f, d);
        EXPECT_EQ(d.iFramesPerPacket, 1);
        EXPECT_EQ(d.iBytesPerPacket, f.iBytesPerFrame);
        // Only the 8-bit format is unsigned; 16 and 24 bits are signed.
        EXPECT_EQ((d.uFormatFlags & kHfcAudioFormatFlagIsSignedInteger) != 0, f.iBitsPerSample != 8);
        EXPECT_NE(HfcGetAudioSampleKind(d), EHfcAudioSampleKind::kUnsupported);
        tagEfAudioEngineFormat back{};
        AuFormatToEfFormat(d, back);
        EXPECT_EQ(back.iSampleRate, f.iSampleRate);
        EXPECT_EQ(back.iChannels, f.iChannels);
        EXPECT_EQ(back.iBitsPerSample, f.iBitsPerSample);
        EXPECT_EQ(back.iBytesPerFrame, f.iBytesPerFrame);
    }
}

TEST(EfAudioEngine, SetAudioDataWritesLittleEndianInTheCurrentFormat) {
    struct Case {
        tagEfAudioEngineFormat format;
        long frame;
        int channel;
        long value;
        std::vector<uint8_t> expected;  // the whole two-frame buffer
    };
    // A value lands at frame times bytes per frame plus channel times sample width: frame 1,
    // channel 1 of 16-bit stereo is byte 1 * 4 + 2 = 6, where -2 becomes FE FF. Eight-bit values
    // are shifted by 128, so 5 is stored as 133. The last three rows name a frame or channel out
    // of range and must leave the buffer untouched.
    const Case cases[] = {
        {{48000, 2, 16, 4}, 1, 1, -2, {0, 0, 0, 0, 0, 0, 0xFE, 0xFF}},
        {{48000, 2, 16, 4}, 0, 0, 0x1234, {0x34, 0x12, 0, 0, 0, 0, 0, 0}},
        {{48000, 1, 8, 1}, 1, 0, -128, {0, 0}},
        {{48000, 1, 8, 1}, 0, 0, 5, {133, 0}},
        {{48000, 1, 24, 3}, 1, 0, -8388608, {0, 0, 0, 0, 0, 0x80}},
        {{48000, 1, 32, 4}, 0, 0, 0x01020304, {4, 3, 2, 1, 0, 0, 0, 0}},
        {{48000, 2, 16, 4}, -1, 0, 7, {0, 0, 0, 0, 0, 0, 0, 0}},
        {{48000, 2, 16, 4}, 0, 2, 7, {0, 0, 0, 0, 0, 0, 0, 0}},
        {{48000, 2, 16, 4}, 0, -1, 7, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        CEfAudioEngine engine;
        tagEfAudioEngineFormat f = cases[i].format;
        engine.Create(f, 8192);
        std::vector<uint8_t> buffer(cases[i].expected.size(), 0);
        engine.SetAudioData(buffer.data(), cases[i].frame, cases[i].channel, cases[i].value);
        EXPECT_EQ(buffer, cases[i].expected) << "case " << i;
    }
}

TEST_F(EngineWithOutput, RendersThroughTheOutputInTheGivenFormat) {
    HfcSetAudioOutputFactory(&MakeNull, nullptr);
    CCountingEngine engine;
    tagEfAudioEngineFormat f{48000, 2, 16, 4};
    EXPECT_EQ(engine.Create(f, 8192), 0);
    ASSERT_NE(g_pLastNull, nullptr);
    EXPECT_EQ(engine.GetAudioOutput(), g_pLastNull);
    EXPECT_FALSE(g_pLastNull->IsRunning());  // Create does not start

    ASSERT_TRUE(engine.Start());
    // Three frames are numbered 0 to 2, so the last one is read below.
    g_pLastNull->Pull(3);
    EXPECT_EQ(g_pLastNull->GetPulledValue(2, 0), 2);
    EXPECT_EQ(g_pLastNull->GetPulledValue(2, 1), -2);

    // Twelve bits is refused, and the refusal must leave the 48000 Hz format in force.
    tagEfAudioEngineFormat bad{44100, 2, 12, 3};
    engine.Stop();
    EXPECT_FALSE(engine.SetAudioFormat(bad));
    tagEfAudioEngineFormat now{};
    ASSERT_TRUE(engine.GetAudioFormat(now));
    EXPECT_EQ(now.iSampleRate, 48000);
    tagEfAudioEngineFormat f441{44100, 2, 16, 4};
    ASSERT_TRUE(engine.SetAudioFormat(f441));
    ASSERT_TRUE(engine.GetAudioFormat(now));
    EXPECT_EQ(now.iSampleRate, 44100);
    EXPECT_EQ(engine.GetCurrentFormat().iSampleRate, 44100);
    engine.Stop();
    engine.Destroy();
    EXPECT_EQ(engine.GetAudioOutput(), nullptr);
}

TEST_F(EngineWithOutput, WithoutADeviceFallsBackToTheSilentOutput) {
    // The second factory is the fallback, tried when the first one's output does not open.
    // MakeMissing leaves g_pLastNull alone, so finding it in the engine proves the fallback was
    // taken.
    HfcSetAudioOutputFactory(&MakeMissing, &MakeNull);
    CEfAudioEngine engine;
    tagEfAudioEngineFormat f{48000, 2, 16, 4};
    EXPECT_EQ(engine.Create(f, 8192), 0);
    EXPECT_EQ(engine.GetAudioOutput(), g_pLastNull);
    EXPECT_TRUE(engine.Start());
    // The base engine has nothing to play: silence.
    for (uint8_t b : g_pLastNull->Pull(8)) EXPECT_EQ(b, 0);
}

TEST_F(EngineWithOutput, WithNoOutputAtAllEverythingFailsSoftly) {
    HfcSetAudioOutputFactory(&MakeMissing, nullptr);
    CEfAudioEngine engine;
    tagEfAudioEngineFormat f{48000, 2, 16, 4};
    // Create answers 0 even with no output; the caller learns of it from Start, which fails.
    EXPECT_EQ(engine.Create(f, 8192), 0);
    EXPECT_EQ(engine.GetAudioOutput(), nullptr);
    EXPECT_FALSE(engine.Start());
    EXPECT_FALSE(engine.IsRunning());
    tagEfAudioEngineFormat now{};
    EXPECT_FALSE(engine.GetAudioFormat(now));
    EXPECT_FALSE(engine.SetAudioFormat(f));
    // Both calls must also work when there is no output to stop or release.
    engine.Stop();
    engine.Destroy();
}

}  // namespace

namespace {

// A deferred engine opens no device until it is set up or something needs the output; a Start()
// meanwhile starts the output once it is there, a Stop() meanwhile cancels that, and whatever
// comes first sets it up once.
TEST_F(EngineWithOutput, ADeferredOutputIsSetUpOnceWhenFirstNeeded) {
    HfcSetAudioOutputFactory(&MakeNull, nullptr);
    tagEfAudioEngineFormat f{48000, 2, 16, 4};
    {
        CCountingEngine engine;
        EXPECT_EQ(engine.CreateDeferred(f, 8192), 0);
        EXPECT_TRUE(engine.IsSetUpPending());
        EXPECT_EQ(g_pLastNull, nullptr);
        EXPECT_TRUE(engine.Start());
        // Before set-up the engine reports the requested state, though no output exists yet.
        EXPECT_TRUE(engine.IsRunning());
        EXPECT_EQ(g_pLastNull, nullptr);
        engine.SetUp();
        EXPECT_FALSE(engine.IsSetUpPending());
        ASSERT_NE(g_pLastNull, nullptr);
        EXPECT_TRUE(g_pLastNull->IsRunning());
        g_pLastNull->Pull(3);
        EXPECT_EQ(g_pLastNull->GetPulledValue(2, 1), -2);
        // A second SetUp must keep the same output, not make another.
        CHfcNullAudioOutput* first = g_pLastNull;
        engine.SetUp();
        EXPECT_EQ(engine.GetAudioOutput(), first);
    }
    {
        // Cleared so that a pointer left by the block above can't pass for a new output.
        g_pLastNull = nullptr;
        CEfAudioEngine engine;
        engine.CreateDeferred(f, 8192);
        engine.Start();
        engine.Stop();
        EXPECT_FALSE(engine.IsRunning());
        tagEfAudioEngineFormat now{};
        ASSERT_TRUE(engine.GetAudioFormat(now));  // needs the output: sets it up
        ASSERT_NE(g_pLastNull, nullptr);
        EXPECT_EQ(now.iSampleRate, 48000);
        // The Stop withdrew the earlier Start, so the output is set up but stays idle.
        EXPECT_FALSE(g_pLastNull->IsRunning());
    }
    {
        g_pLastNull = nullptr;
        CEfAudioEngine engine;
        engine.CreateDeferred(f, 8192);
        engine.Destroy();
        // Destroy drops the pending set-up, so this late call makes no output.
        engine.SetUp();
        EXPECT_EQ(g_pLastNull, nullptr);
    }
}

}  // namespace
