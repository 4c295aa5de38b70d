#include "platform/ui/HfcClickCounter.h"

#include <cstdlib>

int CHfcClickCounter::Press(int button, int x, int y, uint32_t timeMs, uint32_t intervalMs, int distance) {
    // Times are compared by their unsigned difference, so the wrap of the clock does no harm.
    const bool continues = m_iCount > 0 && button == m_iButton && timeMs - m_uTime <= intervalMs &&
                           std::abs(int64_t(x) - m_iX) <= distance && std::abs(int64_t(y) - m_iY) <= distance;
    m_iCount = continues ? m_iCount + 1 : 1;
    m_iButton = button;
    m_iX = x;
    m_iY = y;
    m_uTime = timeMs;
    return m_iCount;
}
