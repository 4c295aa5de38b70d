#include "app/audio/T2840AudioEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/data/T2840SampleData.h"
#include "app/shell/T2840Host.h"
#include "platform/audio/null/HfcNullAudioOutput.h"
#include "platform/core/HfcBackends.h"
#include "platform/core/headless/HfcHeadlessEventLoop.h"
#include "tests/support/HeadlessHost.h"

namespace {

class CReportCounter : public CT2840HostListener {
public:
    void OnHostSamplePreviewPlayFinish() override { ++m_iFinished; }
    void OnHostSamplePreviewPlayLooped() override { ++m_iLooped; }
    int m_iFinished = 0;
    int m_iLooped = 0;
};

// The host makes the engine on the null sink; the test pulls the render callback itself.
class AudioEngine : public HeadlessHostTest {
protected:
    void SetUp() override {
        HeadlessHostTest::SetUp();
        if (HasFatalFailure()) return;
        m_pHost->AddListener(&m_mReports);
        m_pEngine = GetAudioEngine();
        ASSERT_NE(m_pEngine, nullptr);
        m_pOut = dynamic_cast<CHfcNullAudioOutput*>(m_pEngine->GetAudioOutput());
        ASSERT_NE(m_pOut, nullptr);
        ASSERT_TRUE(m_pEngine->Start());
    }

    // A bank whose frame f holds f on channel 0 and -f on channel 1. A loop of one beat at
    // 300 BPM is 9600 frames at 48 kHz.
    void Play(int type, int loaded, bool start = true) {
        m_mSample.Clear();
        m_mSample.SetOriginalTempo(300.0);
        m_mSample.SetBeatDirect(1);
        m_mSample.SetSampleType(type);
        for (int f = 0; f < loaded; ++f) {
            m_mSample.SetAudioData(f, 0, f);
            m_mSample.SetAudioData(f, 1, -f);
        }
        m_mSample.SetLoadedSampleFrameLength(loaded);
        m_pEngine->SetEfAudioData(&m_mSample);
        if (start) m_pEngine->SamplePlayStart();
    }
    // Pulls frames and answers channel 0 of each.
    std::vector<int32_t> Pull(int frames) {
        m_pOut->Pull(frames);
        std::vector<int32_t> left;
        for (int i = 0; i < frames; ++i) left.push_back(m_pOut->GetPulledValue(i, 0));
        return left;
    }
    // Lets the host hand the reports of the audio thread to its listeners.
    void Relay() { m_pLoop->Advance(uint32_t(m_pHost->GetTimerInterval())); }
    static std::vector<int32_t> Run(int from, int to) {
        std::vector<int32_t> v;
        for (int f = from; f < to; ++f) v.push_back(f);
        return v;
    }
    static std::vector<int32_t> Cat(std::vector<int32_t> a, const std::vector<int32_t>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    CT2840AudioEngine* m_pEngine = nullptr;
    CHfcNullAudioOutput* m_pOut = nullptr;
    CReportCounter m_mReports;
    CT2840SampleData m_mSample;
};

TEST_F(AudioEngine, IsSilentAndRewoundWhileStoppedOrWithEverySliceOff) {
    Play(1, 9600);
    EXPECT_EQ(Pull(4), (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(m_pEngine->GetPlayPosition(), 4);
    m_pEngine->SamplePlayStop();
    EXPECT_FALSE(m_pEngine->IsSamplePlaying());
    EXPECT_EQ(Pull(3), std::vector<int32_t>(3, 0));
    EXPECT_EQ(m_pEngine->GetPlayPosition(), 0);

    for (int s = 0; s < 8; ++s) m_mSample.SetSliceTrigger(s, 0);
    m_pEngine->SetAudioDataInfo(&m_mSample);
    m_pEngine->SamplePlayStart();
    EXPECT_EQ(Pull(5), std::vector<int32_t>(5, 0));
    EXPECT_EQ(m_pEngine->GetPlayPosition(), 0);

    // An empty bank has no play length.
    m_mSample.Clear();
    m_mSample.SetSampleType(0);
    m_pEngine->SetEfAudioData(&m_mSample);
    EXPECT_EQ(Pull(5), std::vector<int32_t>(5, 0));
    Relay();
    EXPECT_EQ(m_mReports.m_iFinished + m_mReports.m_iLooped, 0);
}

TEST_F(AudioEngine, ALoopWrapsFromItsLastFrameToItsStartAndReportsIt) {
    Play(1, 20000);
    ASSERT_EQ(m_mSample.GetPlayEndPoint(), 9600);
    Pull(9599);
    Relay();
    EXPECT_EQ(m_mReports.m_iLooped, 0);
    EXPECT_EQ(Pull(3), (std::vector<int32_t>{9599, 0, 1}));
    Relay();
    EXPECT_EQ(m_mReports.m_iLooped, 1);
    EXPECT_EQ(m_mReports.m_iFinished, 0);
    Pull(100);
    Relay();
    EXPECT_EQ(m_mReports.m_iLooped, 1);  // no wrap in that call
}

TEST_F(AudioEngine, AOneShotEndsInSilenceAndReportsItUntilStopped) {
    Play(0, 100);
    EXPECT_EQ(Pull(150), Cat(Run(0, 100), std::vector<int32_t>(50, 0)));
    Relay();
    EXPECT_EQ(m_mReports.m_iFinished, 1);
    EXPECT_TRUE(m_pEngine->IsSamplePlaying());  // finished, but stopped only by its owner
    EXPECT_EQ(Pull(10), std::vector<int32_t>(10, 0));
    Relay();
    EXPECT_EQ(m_mReports.m_iFinished, 2);
    m_pEngine->SamplePlayStop();
    Pull(10);
    Relay();
    EXPECT_EQ(m_mReports.m_iFinished, 2);
    EXPECT_EQ(m_mReports.m_iLooped, 0);
}

TEST_F(AudioEngine, SilentSlicesAreCrossedOneFramePerSlice) {
    Play(1, 9600);
    for (int s = 1; s < 8; ++s) m_mSample.SetSliceTrigger(s, 0);
    m_pEngine->SetAudioDataInfo(&m_mSample);
    // Slices of 1200 frames: the first plays, each silent one gives up one frame.
    const std::vector<int32_t> want =
        Cat(Cat(Run(0, 1200), {2400, 3600, 4800, 6000, 7200, 8400}), Run(0, 1200));
    EXPECT_EQ(Pull(static_cast<int>(want.size())), want);
    Relay();
    EXPECT_EQ(m_mReports.m_iLooped, 0);  // a jump back from the last slice is no wrap
}

TEST_F(AudioEngine, LevelsArePeaksReadOnce) {
    Play(1, 9600);
    Pull(500);
    EXPECT_EQ(m_pEngine->GetLevel(0), 499);
    EXPECT_EQ(m_pEngine->GetLevel(0), 0);
    EXPECT_EQ(m_pEngine->GetLevel(1), 0);  // only negative values
    EXPECT_EQ(m_pEngine->GetLevel(2), 0);
    Pull(10);
    EXPECT_EQ(m_pEngine->GetLevel(0), 509);
    m_pEngine->SamplePlayStop();
    Pull(10);
    EXPECT_EQ(m_pEngine->GetLevel(0), 0);  // silence leaves the levels alone
}

TEST_F(AudioEngine, FollowsTheSampleRateStoppingAndRestartingTheOutput) {
    Play(1, 9600);
    const int starts = m_pOut->GetStartCount();
    const int stops = m_pOut->GetStopCount();
    m_mSample.SetSamplesPerSec(44100, true);
    m_pEngine->SetEfAudioData(&m_mSample);
    EXPECT_EQ(m_pOut->GetStopCount(), stops + 1);
    EXPECT_EQ(m_pOut->GetStartCount(), starts + 1);
    tagHfcAudioStreamFormat format;
    ASSERT_TRUE(m_pOut->GetInputFormat(format));
    EXPECT_EQ(format.dSampleRate, 44100.0);
    EXPECT_TRUE(m_pOut->IsRunning());
    EXPECT_TRUE(m_pEngine->IsSamplePlaying());  // the flag is the owner's

    // The same rate again changes nothing; while stopped only the format follows.
    m_pEngine->SetEfAudioData(&m_mSample);
    EXPECT_EQ(m_pOut->GetStartCount(), starts + 1);
    m_pEngine->Stop();
    m_mSample.SetSamplesPerSec(48000, true);
    m_pEngine->SetEfAudioData(&m_mSample);
    EXPECT_FALSE(m_pOut->IsRunning());
    ASSERT_TRUE(m_pOut->GetInputFormat(format));
    EXPECT_EQ(format.dSampleRate, 48000.0);
}

TEST_F(AudioEngine, AMonoCopyPlaysSilence) {
    m_mSample.Clear();
    m_mSample.SetNumChannels(1, true);
    m_mSample.SetAudioData(0, 0, 1000);
    m_mSample.SetLoadedSampleFrameLength(10);
    m_pEngine->SetEfAudioData(&m_mSample);
    m_pEngine->SamplePlayStart();
    EXPECT_EQ(Pull(4), std::vector<int32_t>(4, 0));
}

}  // namespace
