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
        m_aPosted.push_back(event);
        m_aPosted.back().m_uTime = HfcGetSystemTimeMs();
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

std::deque<tagHfcEvent> CHfcEventLoop::TakePosted() {
    std::deque<tagHfcEvent> batch;
    std::lock_guard<std::mutex> lock(m_mPostLock);
    batch.swap(m_aPosted);
    return batch;
}

void CHfcEventLoop::DispatchBatch(const std::deque<tagHfcEvent>& batch) {
    for (const tagHfcEvent& event : batch) {
        try {
            CHfcEventTarget::Dispatch(event);
        } catch (...) {
            // A handler's failure must not take the rest of the batch or the loop with it.
        }
    }
}
