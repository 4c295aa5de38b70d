#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

// A counting semaphore with an untimed and a timed wait, on the monotonic clock.
class CHfcSemaphore {
public:
    // policy 1 asks for fixed-priority wake-ups, every other value first-in-first-out; the waiters
    // here are always woken first-in-first-out as far as the standard library allows.
    CHfcSemaphore(long policy, long initialValue);
    virtual ~CHfcSemaphore() = default;
    CHfcSemaphore(const CHfcSemaphore&) = delete;
    CHfcSemaphore& operator=(const CHfcSemaphore&) = delete;

    bool Wait();
    // 0 when the semaphore was taken, -1 when the time ran out (note the sense against Wait()).
    long Wait(unsigned long ms);
    bool Signal();

    static const int32_t sm_aiMacPolicies[2];

private:
    std::mutex m_mMutex;
    std::condition_variable m_mCondition;
    long m_lCount;
    int32_t m_iPolicy;
};
