#pragma once

// An exclusive lock on a file that other processes can see (flock), held while the object lives or
// until Unlock: a program marks a file as its own while it runs, and another one learns that it is
// taken without waiting for it. A lock ends with the process, however it ends. Moved, never copied.
class CHfcFileLock {
public:
    CHfcFileLock() = default;
    ~CHfcFileLock() { Unlock(); }
    CHfcFileLock(CHfcFileLock&& other) noexcept;
    CHfcFileLock& operator=(CHfcFileLock&& other) noexcept;
    CHfcFileLock(const CHfcFileLock&) = delete;
    CHfcFileLock& operator=(const CHfcFileLock&) = delete;

    // Locks the regular file at path (a link is not followed) without waiting; false when another
    // lock holds it (another process's, or another object's of this one) or it can't be opened as
    // a regular file. A lock held before is let go first.
    bool TryLock(const char* path);
    // Locks the file open as descriptor, which may be closed afterwards: the lock keeps a
    // descriptor of its own, so it follows the file wherever it is renamed.
    bool TryLockOpenFile(int descriptor);
    void Unlock();
    bool IsLocked() const { return m_iDescriptor >= 0; }

private:
    bool LockDescriptor(int descriptor);

    int m_iDescriptor = -1;
};
