/*
 * Turns taps into beats per minute from the gaps between their times, held newest first. Tap
 * extends the running sequence or clears it and starts afresh, and GetTempo averages what is held
 * at that moment.
 */
#include "app/audio/T2840TapTempoQueue.h"

#include <climits>
#include <cstring>

#include "platform/core/HfcTime.h"
#include "platform/core/HfcUtil.h"

namespace {

// A tap continues the sequence when it comes this long after the reference, in milliseconds.
constexpr uint32_t kMinGap = 151;
constexpr uint32_t kMaxGap = 3499;

// Truncates toward zero, saturating at the int32 range (intervals from Add may be anything).
int32_t TruncInt32(double v) {
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(v);
}

}  // namespace

CT2840TapTempoQueue::CT2840TapTempoQueue() {
    SetMyNameText("TapTempoQueue");
}

void CT2840TapTempoQueue::Clear() {
    std::memset(m_uTimes, 0, sizeof(m_uTimes));
    m_iCount = 0;
}

void CT2840TapTempoQueue::AdjustQueueSize(int beats) {
    m_iSize = ClipInt(beats / 2, 3, kMaxSize);
    Clear();
}

void CT2840TapTempoQueue::Add(uint32_t time) {
    for (int i = m_iSize - 1; i > 0; --i) m_uTimes[i] = m_uTimes[i - 1];
    m_uTimes[0] = time;
    // The count stops one below the size, so a queue of 5 averages at most three intervals.
    m_iCount = m_iCount + 1 < m_iSize - 1 ? m_iCount + 1 : m_iSize - 1;
}

uint32_t CT2840TapTempoQueue::GetBeforeTime() const {
    if (m_iCount <= 0) return 0;
    return m_iCount == 1 ? m_uTimes[0] : m_uTimes[1];
}

bool CT2840TapTempoQueue::Tap() {
    const uint32_t now = HfcGetSystemTimeMs();
    if (m_iCount > 0) {
        // Unsigned subtraction keeps the gap right across a wrap of the 32-bit time. From the
        // third tap on it spans two intervals: taps 500 ms apart give 1000.
        const uint32_t gap = now - GetBeforeTime();
        if (gap >= kMinGap && gap <= kMaxGap) {
            Add(now);
            return true;
        }
    }
    Clear();
    Add(now);
    return false;
}

float CT2840TapTempoQueue::GetTempo() const {
    if (m_iCount < 2) return 120.0f;
    const int intervals = m_iCount - 1;
    int32_t d[kMaxSize];
    float sum = 0.0f;
    for (int i = 1; i <= intervals; ++i) {
        d[i - 1] = static_cast<int32_t>(m_uTimes[i - 1] - m_uTimes[i]);
        sum += static_cast<float>(d[i - 1]);
    }
    float mean = sum / static_cast<float>(intervals);

    // Second pass without the intervals far from the mean.
    const auto low = TruncInt32(mean * 0.75);
    const auto high = TruncInt32(mean * 1.4);
    float kept = 0.0f;
    int keptCount = 0;
    for (int i = 0; i < intervals; ++i) {
        // Intervals 500, 510 and 900 give limits 477 and 891, so 900 is dropped and the mean of
        // 505 gives about 118.8 BPM.
        if (low < d[i] && d[i] < high) {
            kept += static_cast<float>(d[i]);
            ++keptCount;
        }
    }
    // With no interval strictly inside the limits, the first mean stands.
    if (keptCount > 0) mean = kept / static_cast<float>(keptCount);

    // A zero mean divides to infinity, which the upper limit below turns into 300.
    float bpm = 60000.0f / mean;
    if (bpm <= 20.0f) bpm = 20.0f;
    if (bpm >= 300.0f) bpm = 300.0f;
    return bpm;
}
