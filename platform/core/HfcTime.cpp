/*
 * Reads the monotonic clock in milliseconds, or an installed replacement, held in an atomic
 * pointer so threads can swap it during reads.
 */
#include "platform/core/HfcTime.h"

#include <atomic>
#include <ctime>

namespace {
std::atomic<HfcTimeSource> g_pTimeSource{nullptr};
}

uint64_t HfcGetMonotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u;
}

uint32_t HfcGetSystemTimeMs() {
    HfcTimeSource source = g_pTimeSource.load(std::memory_order_acquire);
    // Keeps the low 32 bits: 4294967301 becomes 5.
    return uint32_t(source ? source() : HfcGetMonotonicMs());
}

void HfcSetTimeSource(HfcTimeSource source) {
    g_pTimeSource.store(source, std::memory_order_release);
}
