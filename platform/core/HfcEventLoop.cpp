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

void CHfcEventLoop::NoteQuitRequest() {
    if (!m_fQuitWatcher) return;
    try {
        std::function<void()> watcher = m_fQuitWatcher;
        watcher();
    } catch (...) {
    }
}

void CHfcEventLoop::EndHold() {
    if (m_iHold > 0 && --m_iHold == 0 && !IsQuitHeld()) OnHoldEnded();
}

void CHfcEventLoop::HoldQuitRequest() {
    m_bQuitRequestWaiting = true;
    // A copy: the handler may replace itself.
    if (const std::function<void()> handler = m_fHeldQuitHandler) handler();
}

void CHfcEventLoop::EndQuitHold() {
    if (m_iQuitHold > 0 && --m_iQuitHold == 0 && !IsQuitHeld()) OnHoldEnded();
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
    return !m_aPosted.empty() || !m_aTaken.empty();
}

void CHfcEventLoop::DispatchPosted() {
    if (IsHeld()) return;
    // Everything waiting now joins what earlier calls took and have not delivered yet, behind it;
    // one swap under the lock, so a busy sender is held up no longer than before.
    {
        std::lock_guard<std::mutex> lock(m_mPostLock);
        if (m_aTaken.empty()) {
            m_aTaken.swap(m_aPosted);
        } else {
            try {
                m_aTaken.insert(m_aTaken.end(), m_aPosted.begin(), m_aPosted.end());
                m_aPosted.clear();
            } catch (...) {
                // Out of memory: what is left waits in the queue for a later call.
            }
        }
    }
    // A handler that dispatches again goes on from the same list, so the order holds; this call
    // delivers no more events than were there when it began.
    for (size_t count = m_aTaken.size(); count > 0 && !m_aTaken.empty(); --count) {
        const tagHfcEvent event = m_aTaken.front();
        m_aTaken.pop_front();
        try {
            CHfcEventTarget::Dispatch(event);
        } catch (...) {
            // A handler's failure must not take the rest of the events or the loop with it.
        }
    }
}
