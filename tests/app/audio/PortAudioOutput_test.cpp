// The real output through PortAudio. These machines have no sound card, so the stream plays into
// ALSA's null device, named the default by a configuration in the test's own home folder; without
// it there is no device at all and the engine must carry on silently.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/audio/T2840AudioEngine.h"
#include "app/data/T2840SampleData.h"
#include "framework/audio/EfAudioEngine.h"
#include "platform/audio/null/HfcNullAudioOutput.h"
#include "platform/audio/portaudio/HfcPortAudioOutput.h"
#include "tests/support/CapturedStderr.h"
#include "tests/support/Patience.h"

namespace {

class CCountingEngine : public CEfAudioEngine {
public:
    bool OnRendering(int frames, uint8_t* buffer) override {
        for (int i = 0; i < frames; ++i) SetAudioData(buffer, i, 0, 1000);
        m_iFrames += frames;
        return true;
    }
    std::atomic<long long> m_iFrames{0};
};

bool WaitForFrames(const CCountingEngine& engine, long long frames) {
    return WaitUntil([&] { return engine.m_iFrames >= frames; });
}

class PortAudioOutput : public ::testing::Test {
protected:
    void SetUp() override {
        HfcSetAudioOutputFactory(&CHfcPortAudioOutput::Create, &CHfcNullAudioOutput::Create);
    }
    void TearDown() override { HfcSetAudioOutputFactory(nullptr, nullptr); }
    static void UseNullDevice() {
        const char* home = std::getenv("HOME");
        ASSERT_NE(home, nullptr);
        std::ofstream(std::string(home) + "/.asoundrc") << "pcm.!default { type null }\n";
    }
};

// Opening the output changes nothing in the environment: by then the process has threads that read
// it (the toolkit's, a program being started), and a change under them can crash them. What the
// sound libraries need is set at the start.
TEST_F(PortAudioOutput, OpeningLeavesTheEnvironmentAsItIs) {
    const char* kNoServer = "JACK_NO_START_SERVER";
    const char* before = std::getenv(kNoServer);
    const std::string kept = before ? before : "";
    unsetenv(kNoServer);
    auto environment = [] {
        std::vector<std::string> all;
        for (char** e = environ; *e; ++e) all.emplace_back(*e);
        return all;
    };
    const std::vector<std::string> unopened = environment();
    {
        // A machine without sound says so, once in the program's life.
        CTestCapturedStderr notice;
        CHfcPortAudioOutput output;
        output.Open();
        output.Close();
        notice.PassOnAllBut({"no sound output device: preview is silent"});
    }
    EXPECT_EQ(environment(), unopened);
    CHfcPortAudioOutput::PrepareEnvironment();
    ASSERT_NE(std::getenv(kNoServer), nullptr);
    EXPECT_STREQ(std::getenv(kNoServer), "1");
    if (before) setenv(kNoServer, kept.c_str(), 1);
}

TEST_F(PortAudioOutput, PlaysIntoTheNullDeviceAndStopsAndRestartsAtANewRate) {
    UseNullDevice();
    CCountingEngine engine;
    tagEfAudioEngineFormat format{48000, 2, 16, 4};
    engine.Create(format, 8192);
    ASSERT_NE(dynamic_cast<CHfcPortAudioOutput*>(engine.GetAudioOutput()), nullptr);
    ASSERT_TRUE(engine.Start());
    EXPECT_TRUE(WaitForFrames(engine, 4800));

    engine.Stop();
    tagEfAudioEngineFormat f441{44100, 2, 16, 4};
    ASSERT_TRUE(engine.SetAudioFormat(f441));
    const long long before = engine.m_iFrames;
    ASSERT_TRUE(engine.Start());
    EXPECT_TRUE(WaitForFrames(engine, before + 4410));
    engine.Stop();
    engine.Destroy();
}

// The stream pulls as fast as the null device lets it while the main thread keeps changing what
// it plays, the rate included: every change must get through without a deadlock.
TEST_F(PortAudioOutput, ThePreviewEngineTakesChangesWhileTheStreamRuns) {
    UseNullDevice();
    CT2840AudioEngine engine;
    tagEfAudioEngineFormat format{48000, 2, 16, 4};
    engine.Create(format, 8192);
    ASSERT_NE(dynamic_cast<CHfcPortAudioOutput*>(engine.GetAudioOutput()), nullptr);
    ASSERT_TRUE(engine.Start());
    CT2840SampleData sample;
    sample.Clear();
    for (int f = 0; f < 48000; ++f) sample.SetAudioData(f, 0, 20000);
    sample.SetLoadedSampleFrameLength(48000);
    for (int i = 0; i < 6; ++i) {
        sample.SetSamplesPerSec(i % 2 ? 44100 : 48000, true);
        for (int f = 0; f < 1000; ++f) sample.SetAudioData(f, 0, 20000);
        sample.SetLoadedSampleFrameLength(1000);
        engine.SetEfAudioData(&sample);
        engine.SamplePlayStart();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        engine.GetLevel(0);
        engine.SamplePlayStop();
    }
    EXPECT_TRUE(engine.IsRunning());
    tagEfAudioEngineFormat now{};
    ASSERT_TRUE(engine.GetAudioFormat(now));
    EXPECT_EQ(now.iSampleRate, 44100);
    engine.Stop();
    engine.Destroy();
}

TEST_F(PortAudioOutput, WithoutASoundDeviceTheEngineGoesOnSilently) {
    CCountingEngine engine;
    tagEfAudioEngineFormat format{48000, 2, 16, 4};
    CTestCapturedStderr notice;
    engine.Create(format, 8192);
    // The program says once in its life that the preview is silent.
    const std::string said = notice.Text();
    EXPECT_TRUE(said.empty() || said == "zq7-editor: no sound output device: preview is silent\n") << said;
    auto* silent = dynamic_cast<CHfcNullAudioOutput*>(engine.GetAudioOutput());
    ASSERT_NE(silent, nullptr);
    EXPECT_TRUE(engine.Start());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(engine.m_iFrames, 0);  // nothing pulls
    engine.Stop();
    engine.Destroy();
}

}  // namespace
