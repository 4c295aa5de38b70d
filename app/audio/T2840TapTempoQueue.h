#pragma once

#include <cstdint>

#include "framework/core/EfObject.h"

// Turns the user's taps into a tempo: keeps the times of the latest taps of one sequence, newest
// first, and averages their intervals without the outliers.
class CT2840TapTempoQueue : public CEfObject {
public:
    static constexpr int kMaxSize = 16;

    CT2840TapTempoQueue();

    // Records a tap now; true when it continues the sequence, false when it starts a new one.
    bool Tap();
    // Beats per minute from the held taps, 20 to 300; 120 with fewer than two taps.
    float GetTempo() const;
    // Queue length beats / 2, kept within 3 .. 16; clears the queue.
    void AdjustQueueSize(int beats);
    void Clear();
    // Records a tap at the given time without the sequence test.
    void Add(uint32_t time);
    // The time Tap measures against: the latest tap with one held, the one before it with more.
    uint32_t GetBeforeTime() const;

    int32_t GetCount() const { return m_iCount; }
    int32_t GetSize() const { return m_iSize; }

private:
    int32_t m_iCount = 0;
    int32_t m_iSize = 5;
    uint32_t m_uTimes[kMaxSize] = {};
};
