#include "platform/core/HfcFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <thread>

#include "platform/core/HfcRollbackCopy.h"

namespace {

// Type and creator codes live in these extended attributes, as four bytes in reading order.
constexpr const char* kTypeAttr = "user.zq7.type";
constexpr const char* kCreatorAttr = "user.zq7.creator";

void CodeToBytes(uint32_t code, unsigned char* out) {
    out[0] = static_cast<unsigned char>(code >> 24);
    out[1] = static_cast<unsigned char>(code >> 16);
    out[2] = static_cast<unsigned char>(code >> 8);
    out[3] = static_cast<unsigned char>(code);
}

bool SetCodeAttr(const char* path, int fd, const char* attr, uint32_t code) {
    unsigned char bytes[4];
    CodeToBytes(code, bytes);
    const int rc = fd >= 0 ? fsetxattr(fd, attr, bytes, 4, 0) : setxattr(path, attr, bytes, 4, 0);
    return rc == 0;
}

bool GetCodeAttr(const char* path, const char* attr, uint32_t* code) {
    unsigned char bytes[4];
    if (getxattr(path, attr, bytes, 4) != 4) return false;
    *code = (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
    return true;
}

// Carries an existing file's type and creator over to the file that will replace it.
void CopyCodeAttrs(const char* from, int toFd) {
    for (const char* attr : {kTypeAttr, kCreatorAttr}) {
        uint32_t code;
        if (GetCodeAttr(from, attr, &code)) SetCodeAttr(nullptr, toFd, attr, code);
    }
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Puts the folder's entries on the disk, where this user may read the folder.
void SyncFolder(int folder) {
    const int fd = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// Replacing a large file leaves the file system to free all its blocks, which takes a while (about
// 10 ms for a 10 MB file) and need not hold up the save, which is complete once the rename is on
// the disk. The file the save replaces is held open across the rename; its last close, which frees
// it, is then made on a thread of its own.
constexpr off_t kReleaseApartFrom = 1 << 20;

int HoldReplacedFile(const std::string& target) {
    const int fd = open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < kReleaseApartFrom || st.st_nlink != 1) {
        close(fd);
        return -1;
    }
    return fd;
}

void ReleaseReplacedFile(int fd) {
    if (fd < 0) return;
    try {
        std::thread([fd] { close(fd); }).detach();
    } catch (...) {
        close(fd);
    }
}

// A new regular file, or a missing one; folders, devices and pipes are never opened as files.
bool IsRegularOrMissing(const char* path, bool* exists) {
    struct stat st;
    if (stat(path, &st) != 0) {
        *exists = false;
        return errno == ENOENT;
    }
    *exists = true;
    return S_ISREG(st.st_mode);
}

// Changing a file is allowed only when its mode has a write bit, whoever asks (root may write any
// file, but a file made read-only is not to be replaced), and when this user may write it.
bool MayWrite(const char* path, const struct stat& st) {
    return (st.st_mode & 0222) != 0 && faccessat(AT_FDCWD, path, W_OK, AT_EACCESS) == 0;
}

// Saves' temporaries are named ".<name>.<machine>-<process>-<count>-<time>.tmp": the machine as
// 8 hex digits, so that a folder shared between machines is told apart, the process in decimal.
constexpr size_t kMachineDigits = 8;

unsigned MachineTag() {
    static const unsigned s_uTag = [] {
        char host[256] = {};
        if (gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
        uint32_t hash = 2166136261u;  // FNV-1a
        for (const char* p = host; *p; ++p) hash = (hash ^ static_cast<unsigned char>(*p)) * 16777619u;
        return static_cast<unsigned>(hash);
    }();
    return s_uTag;
}

bool AllOf(const char* begin, const char* end, const char* digits) {
    if (begin == end) return false;
    for (const char* p = begin; p < end; ++p) {
        if (!std::strchr(digits, *p)) return false;
    }
    return true;
}

// The process of a temporary of ours made on this machine; 0 for any other name.
pid_t TemporaryProcess(const char* name) {
    const size_t length = std::strlen(name);
    if (length < 6 || name[0] != '.' || std::strcmp(name + length - 4, ".tmp") != 0) return 0;
    const char* end = name + length - 4;
    const char* suffix = end;
    while (suffix > name && suffix[-1] != '.') --suffix;
    if (suffix - name < 3) return 0;  // no name between the leading dot and the suffix
    const char* fields[4];
    const char* fieldEnds[4];
    const char* p = suffix;
    for (int i = 0; i < 4; ++i) {
        fields[i] = p;
        while (p < end && *p != '-') ++p;
        fieldEnds[i] = p;
        if (i < 3) {
            if (p == end) return 0;
            ++p;
        }
    }
    if (p != end) return 0;
    constexpr const char* kHex = "0123456789abcdef";
    constexpr const char* kDecimal = "0123456789";
    if (fieldEnds[0] - fields[0] != static_cast<long>(kMachineDigits) ||
        !AllOf(fields[0], fieldEnds[0], kHex) || !AllOf(fields[1], fieldEnds[1], kDecimal) ||
        !AllOf(fields[2], fieldEnds[2], kDecimal) || !AllOf(fields[3], fieldEnds[3], kHex) ||
        fieldEnds[1] - fields[1] > 9)
        return 0;
    if (std::strtoul(fields[0], nullptr, 16) != MachineTag()) return 0;
    return static_cast<pid_t>(std::strtol(fields[1], nullptr, 10));
}

// Removes the temporaries that saves of ended processes of this machine left in the folder, as a
// save killed in the middle does. A process that still runs (or that can't be asked) keeps its own.
void RemoveStaleTemporaries(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    const int fd = dirfd(dir);
    while (const struct dirent* entry = readdir(dir)) {
        const pid_t pid = TemporaryProcess(entry->d_name);
        if (pid <= 0 || pid == getpid()) continue;
        if (kill(pid, 0) == 0 || errno != ESRCH) continue;
        struct stat st;
        if (fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        unlinkat(fd, entry->d_name, 0);
    }
    closedir(dir);
}

// The file a save to path replaces: the one a link names, followed to its end, so that the link
// stays and the file it names takes the content. A name that names nothing yet (a link to nothing
// included) is saved as it is. False when the path can't be followed.
bool SaveTargetOf(const std::string& path, std::string* target) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0) {
        char resolved[PATH_MAX];
        if (!realpath(path.c_str(), resolved)) return false;
        *target = resolved;
        return true;
    }
    if (errno != ENOENT) return false;
    // A link to nothing is followed to the file it names, which the save makes; but only a link of
    // this user's own: one that another put in a folder shared with them (a link attack) is not.
    std::string at = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat link;
        if (lstat(at.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) {
            *target = at;
            return true;
        }
        if (link.st_uid != geteuid()) {
            errno = EACCES;
            return false;
        }
        char named[PATH_MAX];
        const ssize_t length = readlink(at.c_str(), named, sizeof named - 1);
        if (length < 0) return false;
        named[length] = '\0';
        at = named[0] == '/' ? std::string(named) : FolderOf(at) + "/" + named;
    }
    errno = ELOOP;
    return false;
}

// The descriptor that a name of an open descriptor stands for (/dev/stdout, /dev/stderr,
// /dev/fd/N, /proc/self/fd/N); -1 for any other name.
int NamedDescriptor(const char* path) {
    if (!std::strcmp(path, "/dev/stdout")) return 1;
    if (!std::strcmp(path, "/dev/stderr")) return 2;
    for (const char* prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        const size_t length = std::strlen(prefix);
        if (std::strncmp(path, prefix, length) != 0) continue;
        const char* digits = path + length;
        if (!*digits || std::strlen(digits) > 9 || !AllOf(digits, digits + std::strlen(digits), "0123456789"))
            return -1;
        return static_cast<int>(std::strtol(digits, nullptr, 10));
    }
    return -1;
}

// How a save reaches what path names.
enum class ETarget { kFile, kDirect, kRefused };

// A save's target that is no regular file: an open descriptor named (written through it, at its
// place, never resolved to a path and replaced), a character device, a pipe or a socket (written
// into, never replaced). A folder, a block device or anything else is refused: kRefused with errno
// telling why (ENXIO for a pipe that no program reads). kFile for a regular file or a new name.
ETarget OpenDirectTarget(const char* path, int* fd) {
    *fd = -1;
    const int named = NamedDescriptor(path);
    if (named >= 0) {
        const int flags = fcntl(named, F_GETFL);
        if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) {
            errno = EBADF;
            return ETarget::kRefused;
        }
        *fd = fcntl(named, F_DUPFD_CLOEXEC, 0);
        return *fd >= 0 ? ETarget::kDirect : ETarget::kRefused;
    }
    struct stat st;
    if (stat(path, &st) != 0 || S_ISREG(st.st_mode)) return ETarget::kFile;
    if (S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return ETarget::kRefused;
    }
    if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) {
        // Without waiting: a pipe that no program reads is refused at once.
        *fd = open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (*fd < 0) return ETarget::kRefused;
        const int flags = fcntl(*fd, F_GETFL);
        if (flags >= 0) fcntl(*fd, F_SETFL, flags & ~O_NONBLOCK);
        return ETarget::kDirect;
    }
    if (S_ISSOCK(st.st_mode)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (std::strlen(path) >= sizeof address.sun_path) {
            errno = ENAMETOOLONG;
            return ETarget::kRefused;
        }
        std::strcpy(address.sun_path, path);
        *fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (*fd < 0) return ETarget::kRefused;
        if (connect(*fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            const int reason = errno;
            close(*fd);
            *fd = -1;
            errno = reason;
            return ETarget::kRefused;
        }
        return ETarget::kDirect;
    }
    errno = ENOTSUP;  // a block device: never the place of a file of ours
    return ETarget::kRefused;
}

// Writes length bytes of from, from its start, to the descriptor at its place; touched tells
// whether any went. A reader that went away fails the write (EPIPE) instead of ending the program.
bool WriteOut(int from, int to, off_t length, bool* touched) {
    sigset_t pipeSignal, old;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &old);
    constexpr size_t kPiece = 1 << 16;
    char buffer[kPiece];
    bool done = true;
    for (off_t at = 0; done && at < length;) {
        const ssize_t got = pread(
            from, buffer, static_cast<size_t>(std::min<off_t>(static_cast<off_t>(kPiece), length - at)), at);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            if (got == 0) errno = EIO;
            done = false;
            break;
        }
        for (ssize_t put = 0; put < got;) {
            const ssize_t n = write(to, buffer + put, static_cast<size_t>(got - put));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                if (n == 0) errno = ENOSPC;
                done = false;
                break;
            }
            *touched = true;
            put += n;
        }
        at += got;
    }
    const int reason = errno;
    // The signal a gone reader raised meanwhile is taken here, never delivered.
    const timespec none{0, 0};
    while (sigtimedwait(&pipeSignal, nullptr, &none) > 0) {
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    errno = reason;
    return done;
}

// Reserves the disk space of length bytes for the file, beyond its content and without changing
// it, so that a full disk, a quota or the process's file-size limit refuses a save before its first
// byte. A file system that can't reserve space answers true: it is written all the same.
bool ReserveLength(int fd, off_t length) {
    struct rlimit limit;
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        static_cast<rlim_t>(length) > limit.rlim_cur) {
        errno = EFBIG;
        return false;
    }
    if (length == 0) return true;
    int rc;
    // A signal met while the blocks are found interrupts it; it is asked again.
    while ((rc = fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, length)) != 0 && errno == EINTR) {
    }
    return rc == 0 || errno == EOPNOTSUPP || errno == ENOSYS;
}

// Copies length bytes of from over to, both from their start; touched tells whether anything of
// to was changed, even when the copy failed.
bool CopyOver(int from, int to, off_t length, bool* touched) {
    constexpr size_t kPiece = 1 << 20;
    const std::unique_ptr<char[]> buffer(new (std::nothrow) char[kPiece]);
    if (!buffer) {
        errno = ENOMEM;
        return false;
    }
    for (off_t at = 0; at < length;) {
        const size_t want = static_cast<size_t>(std::min<off_t>(static_cast<off_t>(kPiece), length - at));
        const ssize_t got = pread(from, buffer.get(), want, at);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            if (got == 0) errno = EIO;
            return false;
        }
        for (ssize_t put = 0; put < got;) {
            const ssize_t n = pwrite(to, buffer.get() + put, static_cast<size_t>(got - put), at + put);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                // A write that moves nothing without an error has met the end of the room there is.
                if (n == 0) errno = ENOSPC;
                return false;
            }
            *touched = true;
            put += n;
        }
        at += got;
    }
    return true;
}

}  // namespace

int CHfcFile::OpenRegular(const char* path, int flags, unsigned mode) {
    const int fd = open(path, flags | O_NONBLOCK | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd < 0) return -1;
    struct stat st {};
    const int status = fcntl(fd, F_GETFL);
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || status < 0 ||
        fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
        const bool folder = S_ISDIR(st.st_mode);
        close(fd);
        errno = folder ? EISDIR : EINVAL;
        return -1;
    }
    return fd;
}

void CHfcFile::IgnoreFileSizeLimitSignal() {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    sigaction(SIGXFSZ, &action, nullptr);
}

CHfcFile::~CHfcFile() {
    if (IsSaving()) DropTemp();
}

bool CHfcFile::Open(const char* path, int mode) {
    return OpenPath(path, mode, true);
}

bool CHfcFile::MacOpen(const char* path, int mode) {
    return OpenPath(path, mode, false);
}

bool CHfcFile::OpenPath(const char* path, int mode, bool create) {
    if (IsOpened()) Close();
    m_iError = 0;
    if (!path || !*path) return false;
    const bool read = mode & 1;
    const bool write = mode & 2;
    if (write && !read) {
        const int direct = BeginSaveIntoNonFile(path);
        if (direct >= 0) return direct == 1;
    }
    bool exists = false;
    if (!IsRegularOrMissing(path, &exists)) return false;
    if (!exists && (!create || !write)) return false;
    struct stat st;
    // Asked only where the open may write: a plain read does not pay for the question.
    const bool mayWrite = write || !read;
    const bool writable = mayWrite && (!exists || (stat(path, &st) == 0 && MayWrite(path, st)));
    if (write && !writable) return false;
    if (write || !read) IgnoreFileSizeLimitSignal();

    if (write && !read) {
        // A save: the target is replaced only when the complete content is committed. A link is
        // followed, so the file it names is the one replaced.
        std::string target;
        if (!SaveTargetOf(path, &target)) {
            m_iError = errno;
            return false;
        }
        return BeginSave(target);
    }

    int flags = 0;
    if (read && write) {
        flags |= O_RDWR | O_CREAT;
    } else if (read) {
        flags |= O_RDONLY;
    } else {
        flags |= O_RDWR;  // neither bit: the default permission, reading and writing where allowed
    }
    // Neither bit: a file that may not be written opens for reading.
    int fd = !read && !write && !writable ? -1 : CHfcFile::OpenRegular(path, flags, 0666);
    if (fd < 0 && !read && !write && (!writable || errno == EACCES || errno == EROFS))
        fd = CHfcFile::OpenRegular(path, O_RDONLY, 0);
    if (fd < 0) return false;
    m_iRef = fd;
    m_bFailed = false;
    return true;
}

bool CHfcFile::BeginSave(const std::string& target) {
    m_bMayBeDamaged = false;
    const std::string folder = FolderOf(target);
    IgnoreFileSizeLimitSignal();
    RemoveStaleTemporaries(folder);
    // The temporary is made and renamed through the folder's descriptor, so that its longer name
    // beside a target at the system's path limit is no path beyond that limit.
    // Held as a path only, so that a folder this user may write but not list serves too.
    const int folderFd = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        m_iError = errno;
        return false;
    }
    // g++ 12 at -O3 sees an impossible overlap inside std::string's concatenation here (a known
    // false positive of -Wrestrict); nothing overlaps.
#pragma GCC diagnostic push
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    // Hidden, beside the target, so the final rename stays on one file system.
    const std::string base = "." + NameOf(target).substr(0, 200) + ".";
#pragma GCC diagnostic pop
    static std::atomic<unsigned> s_uCounter{0};
    int reason = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[64];
        std::snprintf(suffix, sizeof suffix, "%0*x-%ld-%u-%lx.tmp", static_cast<int>(kMachineDigits),
                      MachineTag(), static_cast<long>(getpid()), s_uCounter++,
                      static_cast<unsigned long>(std::time(nullptr)));
        const std::string temp = base + suffix;
        const int fd = openat(folderFd, temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            reason = errno;
            if (reason == EEXIST) continue;
            break;
        }
        struct stat st;
        if (stat(target.c_str(), &st) == 0) {
            // The owner first: a change of owner clears the set-id bits the mode then restores.
            // Only root may give a file away; anyone may keep its group when a member of it.
            if ((st.st_uid != geteuid() || st.st_gid != getegid()) && fchown(fd, st.st_uid, st.st_gid) != 0)
                (void)!fchown(fd, static_cast<uid_t>(-1), st.st_gid);
            fchmod(fd, st.st_mode & 07777);
            CopyCodeAttrs(target.c_str(), fd);
        }
        m_iRef = fd;
        m_iFolder = folderFd;
        m_bFailed = false;
        m_sTempName = temp;
        m_sTarget = target;
        return true;
    }
    close(folderFd);
    m_iError = reason;
    // No temporary can be made beside a file that is there and may be written (a folder this user
    // may not write): the save then writes the file in place. Until its commit the content goes to
    // a file in memory, so that the file itself changes only once the whole content is there.
    if (reason != EACCES && reason != EPERM) return false;
    struct stat st;
    if (stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !MayWrite(target.c_str(), st)) return false;
    // Read too, for the copy of its old content kept until the new one is on the disk.
    int fd = CHfcFile::OpenRegular(target.c_str(), O_RDWR, 0);
    if (fd < 0 && errno == EACCES) fd = CHfcFile::OpenRegular(target.c_str(), O_WRONLY, 0);
    if (fd < 0) return false;
    const int content = memfd_create("zq7-save", MFD_CLOEXEC);
    if (content < 0) {
        close(fd);
        return false;
    }
    m_iRef = content;
    m_iInPlace = fd;
    m_sInPlacePath = target;
    m_bFailed = false;
    m_bInPlace = true;
    return true;
}

int CHfcFile::BeginSaveIntoNonFile(const char* path) {
    int direct = -1;
    switch (OpenDirectTarget(path, &direct)) {
        case ETarget::kDirect:
            return BeginDirect(direct) ? 1 : 0;
        case ETarget::kRefused:
            m_iError = errno;
            return 0;
        case ETarget::kFile:
            break;
    }
    return -1;
}

bool CHfcFile::BeginDirect(int target) {
    m_bMayBeDamaged = false;
    IgnoreFileSizeLimitSignal();
    // The content is held until the commit, as for a save in place: a pipe can't be sought in,
    // and nothing half-made reaches the reader of a failed save.
    const int content = memfd_create("zq7-save", MFD_CLOEXEC);
    if (content < 0) {
        m_iError = errno;
        close(target);
        return false;
    }
    m_iRef = content;
    m_iDirect = target;
    m_bFailed = false;
    return true;
}

bool CHfcFile::TakeHeldContent(off_t* length) {
    struct stat st;
    if (m_bFailed || IsSaveStopRequested() || fstat(m_iRef, &st) != 0) {
        DropTemp();
        return false;
    }
    *length = st.st_size;
    return true;
}

bool CHfcFile::CommitDirect() {
    off_t length = 0;
    if (!TakeHeldContent(&length)) return false;
    bool touched = false;
    bool done = WriteOut(m_iRef, m_iDirect, length, &touched);
    // On the disk where it is a file; a device or a pipe has nothing to flush.
    struct stat target;
    if (done && fstat(m_iDirect, &target) == 0 && S_ISREG(target.st_mode)) done = fsync(m_iDirect) == 0;
    if (!done) {
        m_iError = errno;
        DropTemp();
        m_bMayBeDamaged = touched;
        return false;
    }
    close(m_iRef);
    m_iRef = m_iDirect;
    m_iDirect = -1;
    return true;
}

bool CHfcFile::CommitInPlace() {
    // Up to the first byte written over the file, a failure leaves it exactly as it was.
    off_t length = 0;
    if (!TakeHeldContent(&length)) return false;
    // The old content is kept aside until the new one is on the disk, so that a stop half-way
    // (a kill, a power cut) can be undone by the next program that looks. Without room for it the
    // save does not begin.
    CHfcRollbackCopy rollback;
    if (!rollback.Keep(m_iInPlace, m_sInPlacePath, m_iRef, length) || !ReserveLength(m_iInPlace, length)) {
        m_iError = errno;
        rollback.Drop();
        DropTemp();
        return false;
    }
    bool touched = false;
    bool done = CopyOver(m_iRef, m_iInPlace, length, &touched);
    // What is left of a longer old content is cut off.
    if (done) {
        done = ftruncate(m_iInPlace, length) == 0;
        touched = touched || done;
    }
    if (done && m_bCodesPending) {
        SetCodeAttr(nullptr, m_iInPlace, kCreatorAttr, m_uPendingCreator);
        SetCodeAttr(nullptr, m_iInPlace, kTypeAttr, m_uPendingType);
    }
    done = done && fsync(m_iInPlace) == 0;
    if (!done) {
        // The reason is the message's; the copy stays for the next program to put back.
        m_iError = errno;
        if (!touched) rollback.Drop();
        DropTemp();
        m_bMayBeDamaged = touched;
        return false;
    }
    rollback.Drop();
    // From here on the file is the one open, as after a save by a temporary.
    close(m_iRef);
    m_iRef = m_iInPlace;
    m_iInPlace = -1;
    m_bInPlace = false;
    m_bCodesPending = false;
    return true;
}

void CHfcFile::DropTemp() {
    m_pGather.reset();
    if (m_iRef >= 0) close(m_iRef);
    m_iRef = -1;
    if (!m_sTempName.empty()) unlinkat(m_iFolder, m_sTempName.c_str(), 0);
    m_sTempName.clear();
    m_sTarget.clear();
    if (m_iFolder >= 0) close(m_iFolder);
    m_iFolder = -1;
    if (m_iInPlace >= 0) close(m_iInPlace);
    m_iInPlace = -1;
    m_sInPlacePath.clear();
    if (m_iDirect >= 0) close(m_iDirect);
    m_iDirect = -1;
    m_bFailed = false;
    m_bInPlace = false;
    m_bCodesPending = false;
}

bool CHfcFile::Commit() {
    if (!IsOpened()) return false;
    const bool gathered = FlushWrites();  // a failure marks a save failed
    if (!IsSaving()) return gathered && fsync(m_iRef) == 0;
    if (m_bInPlace) return CommitInPlace();
    if (m_iDirect >= 0) return CommitDirect();
    if (m_bFailed || IsSaveStopRequested() || fsync(m_iRef) != 0) {
        if (!m_bFailed && !IsSaveStopRequested()) m_iError = errno;
        DropTemp();
        return false;
    }
    const int replaced = HoldReplacedFile(m_sTarget);
    if (renameat(m_iFolder, m_sTempName.c_str(), m_iFolder, NameOf(m_sTarget).c_str()) != 0) {
        m_iError = errno;
        if (replaced >= 0) close(replaced);
        DropTemp();
        return false;
    }
    SyncFolder(m_iFolder);
    ReleaseReplacedFile(replaced);
    m_sTempName.clear();
    m_sTarget.clear();
    close(m_iFolder);
    m_iFolder = -1;
    return true;
}

void CHfcFile::Discard() {
    if (IsSaving()) {
        DropTemp();
    } else {
        Close();
    }
}

bool CHfcFile::Close() {
    if (!IsOpened()) {
        m_pGather.reset();
        return false;
    }
    if (IsSaving()) {
        DropTemp();
        return true;
    }
    const bool gathered = FlushWrites();
    const int rc = close(m_iRef);
    m_iRef = -1;
    m_bFailed = false;
    return gathered && rc == 0;
}

long CHfcFile::Read(void* buffer, long count) {
    if (!IsOpened() || !buffer || count <= 0 || !FlushWrites()) return 0;
    char* p = static_cast<char*>(buffer);
    long moved = 0;
    while (moved < count) {
        const ssize_t n = read(m_iRef, p + moved, static_cast<size_t>(count - moved));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        moved += n;
    }
    return moved;
}

long CHfcFile::Write(const void* buffer, long count) {
    if (!IsOpened() || !buffer || count <= 0) return 0;
    // A save stops while nothing of its file has changed: the whole of it until its commit.
    if (IsSaving() && IsSaveStopRequested()) {
        m_bFailed = true;
        return 0;
    }
    const char* p = static_cast<const char*>(buffer);
    if (!m_pGather) {
        const long moved = WriteThrough(p, count);
        if (moved < count) m_bFailed = true;
        return moved;
    }
    for (long taken = 0; taken < count;) {
        // Up to the end of the piece the gathered bytes belong to.
        const long end = (m_lGatherAt / m_lGatherSize + 1) * m_lGatherSize;
        const long room = end - m_lGatherAt - m_lGathered;
        const long n = count - taken < room ? count - taken : room;
        std::memcpy(m_pGather.get() + (m_lGatherAt % m_lGatherSize) + m_lGathered, p + taken,
                    static_cast<size_t>(n));
        m_lGathered += n;
        taken += n;
        if (m_lGatherAt + m_lGathered == end) {
            // What this call gave before is in the file only if the piece is.
            if (!WriteGathered()) return 0;
            m_lGatherAt = end;
        }
    }
    return count;
}

namespace {
std::atomic<const std::atomic<int>*> g_pSaveStop{nullptr};
}  // namespace

void CHfcFile::SetSaveStopFlag(const std::atomic<int>* flag) {
    g_pSaveStop.store(flag);
}

bool CHfcFile::IsSaveStopRequested() {
    const std::atomic<int>* flag = g_pSaveStop.load();
    return flag && flag->load() != 0;
}

long CHfcFile::WriteThrough(const char* p, long count) {
    long moved = 0;
    while (moved < count) {
        const ssize_t n = write(m_iRef, p + moved, static_cast<size_t>(count - moved));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that moves nothing without an error has met the end of the room there is.
            m_iError = n < 0 ? errno : ENOSPC;
            break;
        }
        moved += n;
    }
    return moved;
}

bool CHfcFile::GatherWrites(long bytes) {
    if (!IsOpened() || bytes <= 0 || bytes % 4096 != 0 || !FlushWrites()) return false;
    const off_t here = lseek(m_iRef, 0, SEEK_CUR);
    if (here < 0) return false;
    m_pGather.reset(new (std::nothrow) char[static_cast<size_t>(bytes)]);
    if (!m_pGather) return false;
    m_lGatherSize = bytes;
    m_lGatherAt = static_cast<long>(here);
    m_lGathered = 0;
    return true;
}

bool CHfcFile::WriteGathered() {
    const long n = m_lGathered;
    m_lGathered = 0;
    if (n > 0 && WriteThrough(m_pGather.get() + (m_lGatherAt % m_lGatherSize), n) < n) {
        m_bFailed = true;
        return false;
    }
    return true;
}

bool CHfcFile::FlushWrites() {
    if (!m_pGather) return true;
    const bool written = WriteGathered();
    m_pGather.reset();
    return written;
}

bool CHfcFile::SetPos(long offset, EOrigin origin) {
    if (!IsOpened() || !FlushWrites()) return false;
    int whence;
    switch (origin) {
        case kFromCurrent:
            whence = SEEK_CUR;
            break;
        case kFromEnd:
            whence = SEEK_END;
            break;
        case kFromStart:
            whence = SEEK_SET;
            break;
        default:
            return false;
    }
    return lseek(m_iRef, static_cast<off_t>(offset), whence) >= 0;
}

bool CHfcFile::GetPos(long* position) {
    if (!IsOpened() || !position || !FlushWrites()) return false;
    const off_t pos = lseek(m_iRef, 0, SEEK_CUR);
    if (pos < 0) return false;
    *position = static_cast<long>(pos);
    return true;
}

bool CHfcFile::GetNextDataPos(long from, long* position) {
    return SeekAside(from, SEEK_DATA, position);
}

bool CHfcFile::GetNextHolePos(long from, long* position) {
    return SeekAside(from, SEEK_HOLE, position);
}

bool CHfcFile::SeekAside(long from, int whence, long* position) {
    if (!IsOpened() || !position || from < 0 || !FlushWrites()) return false;
    const off_t here = lseek(m_iRef, 0, SEEK_CUR);
    if (here < 0) return false;
    off_t found = lseek(m_iRef, static_cast<off_t>(from), whence);
    // ENXIO: from lies at or past the end, or (looking for data) only a hole follows: the end.
    if (found < 0 && errno == ENXIO) found = lseek(m_iRef, 0, SEEK_END);
    const bool restored = lseek(m_iRef, here, SEEK_SET) == here;
    if (found < 0 || !restored) return false;
    *position = static_cast<long>(whence == SEEK_DATA && found < from ? from : found);
    return true;
}

bool CHfcFile::MacCreateOpen(const char* folder, const char* name, int, uint32_t creator, uint32_t type) {
    if (IsOpened()) Close();
    m_iError = 0;
    if (!folder || !name) return false;
    const size_t length = std::strlen(name);
    // The name is one entry of the folder: never a path that could reach elsewhere.
    if (length == 0 || length >= 256 || std::strchr(name, '/') || !std::strcmp(name, ".") ||
        !std::strcmp(name, ".."))
        return false;
    std::string path = folder;
    // The same false positive of g++ 12's -Wrestrict as in BeginSave, inside std::string's assign.
#pragma GCC diagnostic push
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    if (path.empty()) path = ".";
#pragma GCC diagnostic pop
    if (path.back() != '/') path += '/';
    path += name;
    if (path.size() >= PATH_MAX) return false;
    struct stat st;
    if (stat(folder, &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    const int direct = BeginSaveIntoNonFile(path.c_str());
    if (direct >= 0) return direct == 1;
    // A folder, or a link to one, is never saved over.
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return false;
    // A file already there is replaced only when it may be written.
    if (stat(path.c_str(), &st) == 0 && !MayWrite(path.c_str(), st)) return false;
    // Always a save, whatever the mode: the file replaces the old one only once committed. A link
    // is written through, as by Open.
    std::string target;
    if (!SaveTargetOf(path, &target)) {
        m_iError = errno;
        return false;
    }
    if (!BeginSave(target)) return false;
    // Where the file system keeps no extended attributes, type and creator are dropped. A file
    // written in place takes them with its content, so that nothing of it changes before.
    if (m_bInPlace) {
        m_bCodesPending = true;
        m_uPendingCreator = creator;
        m_uPendingType = type;
        return true;
    }
    SetCodeAttr(nullptr, m_iRef, kCreatorAttr, creator);
    SetCodeAttr(nullptr, m_iRef, kTypeAttr, type);
    return true;
}

bool CHfcFile::MacAttach(int reference) {
    if (IsOpened()) Close();
    m_iRef = reference;
    m_bFailed = false;
    return true;
}

namespace {

bool IdentityFromStat(bool found, const struct stat& st, tagHfcFileIdentity* identity) {
    if (!identity) return false;
    *identity = tagHfcFileIdentity();
    if (!found) return false;
    identity->m_uDevice = static_cast<uint64_t>(st.st_dev);
    identity->m_uInode = static_cast<uint64_t>(st.st_ino);
    identity->m_nSize = static_cast<int64_t>(st.st_size);
    identity->m_nChangeSec = static_cast<int64_t>(st.st_ctim.tv_sec);
    identity->m_nChangeNsec = static_cast<int64_t>(st.st_ctim.tv_nsec);
    identity->m_bValid = true;
    return true;
}

}  // namespace

bool HfcGetFileIdentity(const char* pszPath, tagHfcFileIdentity* pIdentity) {
    struct stat st {};
    return IdentityFromStat(pszPath && stat(pszPath, &st) == 0, st, pIdentity);
}

bool HfcGetOpenFileIdentity(int descriptor, tagHfcFileIdentity* pIdentity) {
    struct stat st {};
    return IdentityFromStat(descriptor >= 0 && fstat(descriptor, &st) == 0, st, pIdentity);
}

bool HfcSameFileIdentity(const tagHfcFileIdentity& a, const tagHfcFileIdentity& b) {
    return a.m_bValid && b.m_bValid && a.m_uDevice == b.m_uDevice && a.m_uInode == b.m_uInode &&
           a.m_nSize == b.m_nSize && a.m_nChangeSec == b.m_nChangeSec && a.m_nChangeNsec == b.m_nChangeNsec;
}

bool CHfcFile::GetFileSize(const char* path, unsigned long long* size) {
    struct stat st;
    if (!path || stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (size) *size = static_cast<unsigned long long>(st.st_size);
    return true;
}

bool CHfcFile::ReadWholeFile(const char* path, std::string* content, long limit) {
    CHfcFile file;
    struct stat st;
    if (!content || !file.MacOpen(path, 1) || fstat(file.m_iRef, &st) != 0 || st.st_size > limit)
        return false;
    content->resize(static_cast<size_t>(st.st_size));
    const long read = st.st_size ? file.Read(content->data(), static_cast<long>(st.st_size)) : 0;
    content->resize(static_cast<size_t>(read));
    return true;
}

bool CHfcFile::IsReadable(const char* path) {
    CHfcFile file;
    return file.MacOpen(path, 1);
}

bool CHfcFile::MacChangeType(const char* path, uint32_t type) {
    return path && SetCodeAttr(path, -1, kTypeAttr, type);
}

bool CHfcFile::MacChangeCreator(const char* path, uint32_t creator) {
    return path && SetCodeAttr(path, -1, kCreatorAttr, creator);
}

bool CHfcFile::MacGetType(const char* path, uint32_t* type) {
    return path && type && GetCodeAttr(path, kTypeAttr, type);
}

bool CHfcFile::MacGetCreator(const char* path, uint32_t* creator) {
    return path && creator && GetCodeAttr(path, kCreatorAttr, creator);
}

bool CHfcFile::GetExtension(const char* path, char* out, int size) {
    if (!path || !out || size <= 0) return false;
    const char* dot = std::strrchr(path, '.');
    if (!dot || dot == path) return false;
    std::snprintf(out, static_cast<size_t>(size), "%s", dot);
    return true;
}

bool CHfcFile::RemoveExtension(char* path) {
    if (!path) return false;
    char* dot = std::strrchr(path, '.');
    if (!dot || dot == path) return false;
    *dot = '\0';
    return true;
}

bool CHfcFile::AddExtension(char* path, int size, const char* extension) {
    if (!path || !extension || size <= 0) return false;
    const size_t length = std::strlen(path);
    if (length + std::strlen(extension) >= static_cast<size_t>(size)) return false;
    std::strcpy(path + length, extension);
    return true;
}

bool CHfcFile::ReplaceExtension(char* path, int size, const char* extension) {
    RemoveExtension(path);
    return AddExtension(path, size, extension);
}

bool CHfcFile::MakeDirectoryRecursively(const char* path, unsigned mode) {
    if (!path) return false;
    const size_t length = std::strlen(path);
    if (length < 1 || length >= PATH_MAX) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::string partial;
    for (size_t i = 0; i <= length; ++i) {
        if ((i == length || path[i] == '/') && !partial.empty() && partial != "/") {
            if (mkdir(partial.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) return false;
        }
        if (i < length) partial += path[i];
    }
    struct stat st;
    if (stat(path, &st) != 0) return false;
    if (S_ISDIR(st.st_mode)) return true;
    errno = ENOTDIR;
    return false;
}
