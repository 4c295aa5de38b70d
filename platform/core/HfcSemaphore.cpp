/*
 * A count guarded by a mutex: a waiter sleeps on the condition until the count is above zero and
 * takes one, and a signal adds one and wakes one waiter.
 */
#include "platform/core/HfcSemaphore.h"

#include <chrono>

const int32_t CHfcSemaphore::sm_aiMacPolicies[2] = {0, 1};

CHfcSemaphore::CHfcSemaphore(long policy, long initialValue)
    : m_lCount(initialValue < 0 ? 0 : initialValue), m_iPolicy(sm_aiMacPolicies[policy == 1 ? 1 : 0]) {}

bool CHfcSemaphore::Wait() {
    std::unique_lock<std::mutex> lock(m_mMutex);
    // The count is tested before sleeping and after each wake-up, so neither an earlier signal nor
    // a spurious wake-up is mishandled.
    m_mCondition.wait(lock, [this] { return m_lCount > 0; });
    --m_lCount;
    return true;
}

long CHfcSemaphore::Wait(unsigned long ms) {
    std::unique_lock<std::mutex> lock(m_mMutex);
    // condition_variable::wait_for measures on steady_clock, so a change of the wall clock can't
    // stretch or cut the wait.
    if (!m_mCondition.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_lCount > 0; }))
        return -1;
    --m_lCount;
    return 0;
}

bool CHfcSemaphore::Signal() {
    {
        std::lock_guard<std::mutex> lock(m_mMutex);
        ++m_lCount;
    }
    m_mCondition.notify_one();
    return true;
}
