#pragma once

#include <cstdint>

// One custom event of the main event queue: a class code and kind, the registry handle of its
// target, the time it was posted and a few integers of payload whose meaning the class defines.
struct tagHfcEvent {
    uint32_t m_uClass = 0;  // four-character code (HfcFourCC)
    uint32_t m_uKind = 0;
    uint64_t m_uTarget = 0;  // CHfcEventTarget handle; 0 reaches nobody
    uint32_t m_uTime = 0;    // HfcGetSystemTimeMs() when posted
    int64_t m_aiParam[4] = {};
};

inline tagHfcEvent HfcMakeEvent(uint32_t eventClass, uint32_t kind, uint64_t target, int64_t p0 = 0,
                                int64_t p1 = 0, int64_t p2 = 0, int64_t p3 = 0) {
    tagHfcEvent event;
    event.m_uClass = eventClass;
    event.m_uKind = kind;
    event.m_uTarget = target;
    event.m_aiParam[0] = p0;
    event.m_aiParam[1] = p1;
    event.m_aiParam[2] = p2;
    event.m_aiParam[3] = p3;
    return event;
}
