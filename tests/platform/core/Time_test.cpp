/*
 * Checks the 32-bit millisecond clock, first over a fake 64-bit source set by hand, then against
 * the real monotonic clock.
 */
#include <gtest/gtest.h>

#include "platform/core/HfcTime.h"

namespace {

uint64_t g_uFakeMs = 0;
uint64_t FakeClock() {
    return g_uFakeMs;
}

TEST(TimeTest, SystemTimeWrapsModulo2To32AndDifferencesSurviveTheWrap) {
    HfcSetTimeSource(&FakeClock);
    struct {
        uint64_t raw;
        uint32_t expected;
    } cases[] = {{0, 0},
                 {0xFFFFFFFFull, 0xFFFFFFFFu},
                 {0x100000000ull, 0},
                 {0x100000005ull, 5},
                 {0x2000000F0ull, 0xF0}};
    for (const auto& c : cases) {
        g_uFakeMs = c.raw;
        EXPECT_EQ(HfcGetSystemTimeMs(), c.expected) << c.raw;
    }
    g_uFakeMs = 0xFFFFFFF0ull;
    uint32_t before = HfcGetSystemTimeMs();
    g_uFakeMs += 0x20;
    // The second reading has wrapped to 0x10, and 0x10 - 0xFFFFFFF0 is 0x20 in 32-bit arithmetic.
    EXPECT_EQ(uint32_t(HfcGetSystemTimeMs() - before), 0x20u);
    // Puts the default clock back, which the next test reads.
    HfcSetTimeSource(nullptr);
}

TEST(TimeTest, DefaultClockIsTheMonotonicClock) {
    const uint64_t before = HfcGetMonotonicMs();
    const uint32_t now = HfcGetSystemTimeMs();
    const uint64_t after = HfcGetMonotonicMs();
    EXPECT_LE(uint32_t(now - uint32_t(before)), uint32_t(after - before));
}

}  // namespace
