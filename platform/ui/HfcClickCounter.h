#pragma once

#include <cstdint>

// Counts clicks the system's way, from single presses: a press continues the series of the
// previous one when it is the same button, comes within the interval after it and lies within the
// distance of it on each axis; otherwise it starts a new series at 1. The toolkit's own double and
// triple click events are never used (it sends an extra press before them).
class CHfcClickCounter {
public:
    // Answers the press's click count.
    int Press(int button, int x, int y, uint32_t timeMs, uint32_t intervalMs, int distance);
    // Forgets the series (the next press counts 1).
    void Reset() { m_iCount = 0; }

private:
    int m_iCount = 0;
    int m_iButton = 0;
    int m_iX = 0;
    int m_iY = 0;
    uint32_t m_uTime = 0;
};
