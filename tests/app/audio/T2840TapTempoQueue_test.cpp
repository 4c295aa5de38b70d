/*
 * Checks how taps become a tempo in beats per minute, and how the float helpers pick and limit
 * values. The fixture puts a fake clock behind the time source, and TapAt() sets that clock before
 * each Tap(), so intervals are exact and no test waits. The clamping test hands its times to Add()
 * instead, which bypasses the clock.
 */
#include "app/audio/T2840TapTempoQueue.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "app/audio/FloatUtil.h"
#include "platform/core/HfcTime.h"

namespace {

uint64_t g_uNow = 0;
uint64_t FakeClock() {
    return g_uNow;
}

class TapTempo : public ::testing::Test {
protected:
    void SetUp() override { HfcSetTimeSource(FakeClock); }
    // The time source outlives the fixture, so the fake must not stay in place for later tests.
    void TearDown() override { HfcSetTimeSource(nullptr); }

    // Taps at the given times (ms); answers what the last Tap() answered.
    bool TapAt(std::initializer_list<uint64_t> times) {
        bool last = false;
        for (uint64_t t : times) {
            g_uNow = t;
            last = m_mQueue.Tap();
        }
        return last;
    }

    CT2840TapTempoQueue m_mQueue;
};

}  // namespace

TEST_F(TapTempo, FewerThanTwoTapsGive120) {
    EXPECT_FLOAT_EQ(m_mQueue.GetTempo(), 120.0f);
    EXPECT_EQ(m_mQueue.GetBeforeTime(), 0u);
    EXPECT_FALSE(TapAt({1000}));  // the first tap starts a sequence
    EXPECT_EQ(m_mQueue.GetCount(), 1);
    EXPECT_FLOAT_EQ(m_mQueue.GetTempo(), 120.0f);
}

TEST_F(TapTempo, SteadyTapsAndTheQueueLimit) {
    // 500 ms apart is 60000 / 500 = 120, the same as the default tempo, so the count is what shows
    // that the taps were taken.
    EXPECT_TRUE(TapAt({0, 500, 1000, 1500}));
    EXPECT_EQ(m_mQueue.GetCount(), 4);
    EXPECT_FLOAT_EQ(m_mQueue.GetTempo(), 120.0f);
    EXPECT_EQ(m_mQueue.GetBeforeTime(), 1000u);  // the tap before the latest

    // A fifth tap keeps the count at size - 1: the four newest taps count.
    EXPECT_TRUE(TapAt({2000}));
    EXPECT_EQ(m_mQueue.GetCount(), 4);
    EXPECT_TRUE(TapAt({2400}));  // intervals 500, 500, 400: mean 466.7, all kept
    EXPECT_NEAR(m_mQueue.GetTempo(), 60000.0f / (1400.0f / 3.0f), 1e-3f);
}

TEST_F(TapTempo, AnOutlierIntervalIsDropped) {
    // The mean is 633.3, so 900 lies above the upper bound; the two intervals of 500 left give
    // 120, where all three would give 94.7.
    TapAt({0, 500, 1000, 1900});  // intervals 900, 500, 500: bounds 475 and 886
    EXPECT_FLOAT_EQ(m_mQueue.GetTempo(), 120.0f);
}

TEST_F(TapTempo, TapsTooSoonOrTooLateRestartTheSequence) {
    struct Case {
        uint64_t gap;
        bool continues;
    };
    // Both limits are exclusive: a gap continues the sequence from 151 to 3499 ms.
    for (const Case& c :
         {Case{100, false}, Case{150, false}, Case{151, true}, Case{3499, true}, Case{3500, false}}) {
        m_mQueue.Clear();
        TapAt({10000});
        EXPECT_EQ(TapAt({10000 + c.gap}), c.continues) << c.gap;
        // The tap that breaks a sequence is kept as the first of the next one, hence 1 and not 0.
        EXPECT_EQ(m_mQueue.GetCount(), c.continues ? 2 : 1) << c.gap;
        if (!c.continues) {
            EXPECT_FLOAT_EQ(m_mQueue.GetTempo(), 120.0f);
        }
    }
}

TEST_F(TapTempo, SequenceSurvivesTheClockWrap) {
    const uint64_t wrap = uint64_t{1} << 32;
    // In 32 bits these times read 4294966996, 200 and 700, and unsigned subtraction still gives
    // 500 for both gaps.
    EXPECT_TRUE(TapAt({wrap - 300, wrap + 200, wrap + 700}));
    EXPECT_FLOAT_EQ(m_mQueue.GetTempo(), 120.0f);
}

TEST_F(TapTempo, TempoIsClampedTo20And300) {
    for (uint32_t t : {0u, 150u, 300u, 450u}) m_mQueue.Add(t);  // 400 bpm
    EXPECT_FLOAT_EQ(m_mQueue.GetTempo(), 300.0f);
    m_mQueue.Clear();
    for (uint32_t t : {0u, 3400u, 6800u}) m_mQueue.Add(t);  // 17.65 bpm
    EXPECT_FLOAT_EQ(m_mQueue.GetTempo(), 20.0f);
    m_mQueue.Clear();
    for (uint32_t t : {7u, 7u, 7u}) m_mQueue.Add(t);  // no interval at all
    EXPECT_FLOAT_EQ(m_mQueue.GetTempo(), 300.0f);
    m_mQueue.Clear();
    // Modulo 2^32 the second interval is 1294967297, and the sum of both passes 32 bits. Only the
    // range is checked, which a NaN would fail too.
    for (uint32_t t : {0u, 3000000000u, 1u}) m_mQueue.Add(t);  // wild intervals stay defined
    const float tempo = m_mQueue.GetTempo();
    EXPECT_TRUE(tempo >= 20.0f && tempo <= 300.0f);
}

TEST_F(TapTempo, QueueSizeFollowsTheBeatCount) {
    struct Case {
        int beats, size;
    };
    // The sizes match half the beat count, held between 3 and 16: 16 gives 8, 40 gives 16.
    for (const Case& c : {Case{16, 8}, Case{2, 3}, Case{4, 3}, Case{40, 16}, Case{-4, 3}}) {
        // Two taps go in first, so the count of 0 below shows that resizing empties the queue.
        TapAt({0, 500});
        m_mQueue.AdjustQueueSize(c.beats);
        EXPECT_EQ(m_mQueue.GetSize(), c.size) << c.beats;
        EXPECT_EQ(m_mQueue.GetCount(), 0);
    }
    m_mQueue.AdjustQueueSize(6);  // size 3: at most two taps held
    TapAt({0, 500, 1000, 1500});
    EXPECT_EQ(m_mQueue.GetCount(), 2);
}

TEST(FloatUtil, ClipMaxAndMin) {
    EXPECT_EQ(ClipFloat(500.0, 20.0, 300.0), 300.0);
    EXPECT_EQ(ClipFloat(5.0, 20.0, 300.0), 20.0);
    EXPECT_EQ(ClipFloat(99.5, 20.0, 300.0), 99.5);
    EXPECT_EQ(ClipFloat(1.0, 5.0, 2.0), 2.0);  // hi wins when the bounds cross
    EXPECT_EQ(MaxFloat(-1.0, 2.0), 2.0);
    // MixFloat() answers the smaller of its two values.
    EXPECT_EQ(MixFloat(-1.0, 2.0), -1.0);
}
