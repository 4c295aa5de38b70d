#pragma once

#include <cstdint>

#include "platform/core/HfcCriticalSection.h"
#include "platform/core/HfcSemaphore.h"

// The framework's root object: an intrusive reference count that starts at 1, and a short name
// used only to tell objects apart while debugging.
class CEfObject {
public:
    CEfObject() = default;
    virtual ~CEfObject() = default;
    CEfObject(const CEfObject&) = delete;
    CEfObject& operator=(const CEfObject&) = delete;

    // Formats the name printf-style; at most 31 characters are kept.
    void SetMyName(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Stores a name as plain text (never as a format); null gives "Untitled".
    void SetMyNameText(const char* name);
    const char* GetMyName() const { return m_szName; }

    int32_t GetRefCount() const { return m_iRefCount; }
    void AddRef() { ++m_iRefCount; }
    // Counts down and deletes the object at 0; answers the count left.
    int32_t Release();

private:
    int32_t m_iRefCount = 1;
    char m_szName[32] = {};
};

// Releases an owned object and clears the owner's pointer.
template <class T>
void EfRelease(T*& object) {
    if (object) object->Release();
    object = nullptr;
}

class CEfCriticalSection : public CHfcCriticalSection, public CEfObject {
public:
    explicit CEfCriticalSection(const char* name = nullptr) { SetMyNameText(name); }
};

class CEfSemaphore : public CHfcSemaphore, public CEfObject {
public:
    CEfSemaphore(long policy, long initialValue, const char* name = nullptr)
        : CHfcSemaphore(policy, initialValue) {
        SetMyNameText(name);
    }
};

// Scoped lock of a critical section; never copied.
class CEfAutoLock {
public:
    explicit CEfAutoLock(CHfcCriticalSection* lock) : m_pLock(lock) {
        if (m_pLock) m_pLock->Lock();
    }
    virtual ~CEfAutoLock() {
        if (m_pLock) m_pLock->Unlock();
    }
    CEfAutoLock(const CEfAutoLock&) = delete;
    CEfAutoLock& operator=(const CEfAutoLock&) = delete;

private:
    CHfcCriticalSection* m_pLock;
};

// Scoped hold of a semaphore used as a lock (initial count 1); never copied.
class CEfSemaphoreLock {
public:
    explicit CEfSemaphoreLock(CHfcSemaphore* semaphore) : m_pSemaphore(semaphore) {
        if (m_pSemaphore) m_pSemaphore->Wait();
    }
    ~CEfSemaphoreLock() {
        if (m_pSemaphore) m_pSemaphore->Signal();
    }
    CEfSemaphoreLock(const CEfSemaphoreLock&) = delete;
    CEfSemaphoreLock& operator=(const CEfSemaphoreLock&) = delete;

private:
    CHfcSemaphore* m_pSemaphore;
};
