#pragma once

#include <atomic>
#include <mutex>
#include <thread>

// An owner-aware lock: a second Lock() on the owning thread answers false instead of counting, and
// Unlock() from a thread that does not own it does nothing. Callers unlock only when Lock() said
// true, so a method entered again on the same thread neither deadlocks nor frees the outer hold.
class CHfcGuard {
public:
    CHfcGuard() = default;
    virtual ~CHfcGuard() = default;
    CHfcGuard(const CHfcGuard&) = delete;
    CHfcGuard& operator=(const CHfcGuard&) = delete;

    bool Lock();
    void Unlock();

private:
    std::mutex m_mMutex;
    std::atomic<std::thread::id> m_mOwner{};
};
