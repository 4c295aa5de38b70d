#include "platform/core/HfcEventLoop.h"

#include "platform/core/HfcEventTarget.h"
#include "platform/core/HfcTime.h"

void CHfcEventLoop::Quit() {
    m_bQuit.store(true, std::memory_order_release);
    Wakeup();
}

void CHfcEventLoop::EndModal(CHfcModalRun& run) {
    run.m_bEnded.store(true, std::memory_order_release);
    Wakeup();
}

bool CHfcEventLoop::PostEvent(const tagHfcEvent& event) {
    if (!m_bCreated.load(std::memory_order_acquire)) return false;
    try {
        std::lock_guard<std::mutex> lock(m_mPostLock);
        m_aPosted.push_back({m_uNextSequence++, event});
        m_aPosted.back().m_mEvent.m_uTime = HfcGetSystemTimeMs();
    } catch (...) {
        return false;
    }
    Wakeup();
    return true;
}

bool CHfcEventLoop::HasPosted() {
    std::lock_guard<std::mutex> lock(m_mPostLock);
    return !m_aPosted.empty();
}

void CHfcEventLoop::DispatchPosted() {
    uint64_t end;
    {
        std::lock_guard<std::mutex> lock(m_mPostLock);
        end = m_uNextSequence;
    }
    for (;;) {
        tagHfcEvent event;
        {
            std::lock_guard<std::mutex> lock(m_mPostLock);
            if (m_aPosted.empty() || m_aPosted.front().m_uSequence >= end) return;
            event = m_aPosted.front().m_mEvent;
            m_aPosted.pop_front();
        }
        try {
            CHfcEventTarget::Dispatch(event);
        } catch (...) {
            // A handler's failure must not take the rest of the events or the loop with it.
        }
    }
}
