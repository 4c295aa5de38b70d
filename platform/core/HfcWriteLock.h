#pragma once

#include <cstdint>

// The lock a program holds while it writes a file that others may write too, so that two of them
// never read the same content and each write back their own change over the other's. It is an
// flock, ended with its process however that ends, on the folder that holds the file (opened for
// reading only): it holds across the rename that a save makes, covers a file not made yet and a
// folder the user may not write, and holds between users who share the folder. Where the folder
// can't be read, the file itself is locked, taken again until the path still names the file locked.
//
// One process holds one such lock on a folder at a time: a Lock inside another of the same folder
// (a command's read and write around a save that locks too) holds nothing more and waits for
// nothing. Main thread only. Moved, never copied.
class CHfcWriteLock {
public:
    CHfcWriteLock() = default;
    ~CHfcWriteLock() { Unlock(); }
    CHfcWriteLock(const CHfcWriteLock&) = delete;
    CHfcWriteLock& operator=(const CHfcWriteLock&) = delete;

    // Locks for a write of the file at path (a link followed to the file it names). With wait, a
    // lock held by another program is waited for, the waiting hook told first; a save stop asked
    // meanwhile ends the wait. False when it was not had: another holds it and wait is false
    // (errno EWOULDBLOCK), or the wait was stopped (EINTR). A file whose folder and the file itself
    // can't be opened, and what is no regular file (a device, a pipe), are written without a lock:
    // true, nothing held.
    bool Lock(const char* path, bool wait);
    void Unlock();
    bool IsLocked() const { return m_iDescriptor >= 0 || m_bInner; }

    // Told the path before a Lock waits for another program; null (the default) tells nothing.
    using WaitingHook = void (*)(const char* path);
    static void SetWaitingHook(WaitingHook hook);

private:
    // Locks the descriptor, waiting when asked; false with errno set.
    bool Take(int descriptor, bool wait, const char* path, bool* told);

    int m_iDescriptor = -1;
    bool m_bInner = false;  // inside a lock of this process on the same place
    uint64_t m_uDevice = 0;
    uint64_t m_uInode = 0;
};
