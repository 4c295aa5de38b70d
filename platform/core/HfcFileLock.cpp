/*
 * Holds an flock lock through a descriptor the object owns: both ways of locking obtain a new
 * descriptor and hand it to one routine, which keeps it on success and closes it on failure.
 */
#include "platform/core/HfcFileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/core/HfcFile.h"

CHfcFileLock::CHfcFileLock(CHfcFileLock&& other) noexcept
    : m_iDescriptor(std::exchange(other.m_iDescriptor, -1)) {}

CHfcFileLock& CHfcFileLock::operator=(CHfcFileLock&& other) noexcept {
    if (this != &other) {
        Unlock();
        m_iDescriptor = std::exchange(other.m_iDescriptor, -1);
    }
    return *this;
}

bool CHfcFileLock::LockDescriptor(int descriptor) {
    Unlock();
    if (descriptor < 0) return false;
    int rc;
    do {
        rc = flock(descriptor, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int reason = errno;
        // close may change errno, so the reason flock gave is put back for the caller.
        close(descriptor);
        errno = reason;
        return false;
    }
    m_iDescriptor = descriptor;
    return true;
}

bool CHfcFileLock::TryLock(const char* path) {
    if (!path) return false;
    // Opened without waiting and checked to be a regular file: a pipe put there holds nothing up.
    return LockDescriptor(CHfcFile::OpenRegular(path, O_RDONLY | O_NOFOLLOW));
}

bool CHfcFileLock::TryLockOpenFile(int descriptor) {
    // The duplicate shares the open file description that flock locks, so the caller closing its
    // own descriptor leaves the lock held.
    return LockDescriptor(descriptor >= 0 ? fcntl(descriptor, F_DUPFD_CLOEXEC, 0) : -1);
}

void CHfcFileLock::Unlock() {
    if (m_iDescriptor >= 0) close(m_iDescriptor);
    m_iDescriptor = -1;
}
