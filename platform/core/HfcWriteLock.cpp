#include "platform/core/HfcWriteLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/HfcFile.h"

namespace {

std::atomic<CHfcWriteLock::WaitingHook> g_pWaitingHook{nullptr};

// The places this process holds locked, by device and inode.
std::vector<std::pair<uint64_t, uint64_t>>& HeldPlaces() {
    static std::vector<std::pair<uint64_t, uint64_t>> s_aHeld;
    return s_aHeld;
}

bool IsHeld(uint64_t device, uint64_t inode) {
    const auto& held = HeldPlaces();
    return std::find(held.begin(), held.end(), std::pair{device, inode}) != held.end();
}

// The file a write to path changes: the one a link names, or path itself when it names nothing yet.
std::string WrittenFileOf(const char* path) {
    char resolved[PATH_MAX];
    return realpath(path, resolved) ? std::string(resolved) : std::string(path);
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

void CHfcWriteLock::SetWaitingHook(WaitingHook hook) {
    g_pWaitingHook.store(hook);
}

bool CHfcWriteLock::Take(int descriptor, bool wait, const char* path, bool* told) {
    for (;;) {
        if (flock(descriptor, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK || !wait) return false;
        if (!*told) {
            *told = true;
            if (WaitingHook hook = g_pWaitingHook.load()) hook(path);
        }
        // The wait itself; a stop signal ends it (the command-line program's handlers do not
        // restart calls), and a stop asked ends it for good.
        while (flock(descriptor, LOCK_EX) != 0) {
            if (errno != EINTR) return false;
            if (CHfcFile::IsSaveStopRequested()) {
                errno = EINTR;
                return false;
            }
        }
        return true;
    }
}

bool CHfcWriteLock::Lock(const char* path, bool wait) {
    Unlock();
    if (!path || !*path) return true;
    // A device, a pipe or a socket is written into as it is: no file of a folder to take turns on.
    struct stat named;
    if (stat(path, &named) == 0 && !S_ISREG(named.st_mode)) return true;
    const std::string file = WrittenFileOf(path);
    bool told = false;
    struct stat st;
    // The lock on the open place: false with errno when not had; *done (the Lock's answer true)
    // when nothing is to be held, inside a lock of this process or without a place.
    auto lockOpen = [&](int fd, bool* done) {
        *done = fd < 0 || fstat(fd, &st) != 0 || IsHeld(st.st_dev, st.st_ino);
        if (*done) {
            m_bInner = fd >= 0 && IsHeld(st.st_dev, st.st_ino);
            if (fd >= 0) close(fd);
            return true;
        }
        if (Take(fd, wait, path, &told)) return true;
        const int reason = errno;
        close(fd);
        errno = reason;
        return false;
    };
    bool done = false;
    int fd = open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        if (!lockOpen(fd, &done)) return false;
        if (done) return true;
    } else {
        // A folder this user may not read: the file, taken again until the path names the one
        // locked (a save of another program renamed a new file over it meanwhile).
        for (;;) {
            fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) fd = open(file.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (!lockOpen(fd, &done)) return false;
            if (done) return true;
            struct stat now;
            if (stat(file.c_str(), &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino) break;
            close(fd);
        }
    }
    m_iDescriptor = fd;
    m_uDevice = st.st_dev;
    m_uInode = st.st_ino;
    HeldPlaces().emplace_back(m_uDevice, m_uInode);
    return true;
}

void CHfcWriteLock::Unlock() {
    m_bInner = false;
    if (m_iDescriptor < 0) return;
    auto& held = HeldPlaces();
    const auto at = std::find(held.begin(), held.end(), std::pair{m_uDevice, m_uInode});
    if (at != held.end()) held.erase(at);
    close(m_iDescriptor);
    m_iDescriptor = -1;
}
