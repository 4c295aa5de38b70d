#pragma once

#include <mutex>

// A recursive mutex: the same thread may lock it again and must unlock as often.
class CHfcCriticalSection {
public:
    CHfcCriticalSection() = default;
    virtual ~CHfcCriticalSection() = default;
    CHfcCriticalSection(const CHfcCriticalSection&) = delete;
    CHfcCriticalSection& operator=(const CHfcCriticalSection&) = delete;

    void Lock() { m_mMutex.lock(); }
    bool TryLock() { return m_mMutex.try_lock(); }
    void Unlock() { m_mMutex.unlock(); }

private:
    std::recursive_mutex m_mMutex;
};

// Scoped lock of the one process-wide user-interface mutex; nests freely on one thread.
class CHfcUiLock {
public:
    CHfcUiLock() { GetLock().Lock(); }
    virtual ~CHfcUiLock() { GetLock().Unlock(); }
    CHfcUiLock(const CHfcUiLock&) = delete;
    CHfcUiLock& operator=(const CHfcUiLock&) = delete;

    // Made on first use, so its construction never depends on the order of static constructors.
    static CHfcCriticalSection& GetLock();
};
