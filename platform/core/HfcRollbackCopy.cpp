/*
 * Keeps a file's old content on disk while a save writes over the file, and puts it back when that
 * save was cut short. Keep has to run while the file still holds its old content; Drop removes the
 * copy after the save, and Leave lets go of it but leaves it on disk. A copy is a short text
 * record followed by the old bytes, and its saver holds an exclusive lock on it. PutBackLeftCopies
 * takes a copy it can lock as abandoned, and compares lengths and hashes to decide whether the
 * file needs its old content again.
 */
#include "platform/core/HfcRollbackCopy.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>

#include "platform/core/HfcFile.h"

namespace {

// Shared by the whole process without a lock, so it is to be set before other threads use this
// class. Empty means that no copies are made or looked for.
std::string g_sFolder;

// A copy that does not begin with this is deleted, not put back, so a change here or in the
// record's layout gives up copies left in the former one.
constexpr char kMagic[] = "ZQ7 ROLLBACK 1\n";
constexpr const char* kPrefix = "rollback-";

// FNV-1a of 64 bits: enough to tell the old content from the new, which the lengths tell too.
constexpr uint64_t kHashStart = 14695981039346656037ull;
uint64_t HashOn(uint64_t hash, const char* p, size_t n) {
    for (size_t i = 0; i < n; ++i) hash = (hash ^ static_cast<unsigned char>(p[i])) * 1099511628211ull;
    return hash;
}

constexpr size_t kPiece = 1 << 20;

// Reads length bytes of fd from at in pieces, handing each to take; false when they can't all be
// read (or take refused one).
template <class Take>
bool ReadPieces(int fd, off_t at, off_t length, Take take) {
    const std::unique_ptr<char[]> buffer(new (std::nothrow) char[kPiece]);
    if (!buffer) {
        errno = ENOMEM;
        return false;
    }
    // A length of 2500000 is handed on as 1048576, 1048576 and 402848 bytes, with done at 0,
    // 1048576 and 2097152. A length of 0 succeeds without calling take.
    for (off_t done = 0; done < length;) {
        const size_t want = static_cast<size_t>(std::min<off_t>(static_cast<off_t>(kPiece), length - done));
        const ssize_t got = pread(fd, buffer.get(), want, at + done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            // The file ended before length bytes were read. pread sets no errno for that, so one
            // is given here for the caller to report.
            if (got == 0) errno = EIO;
            return false;
        }
        if (!take(buffer.get(), static_cast<size_t>(got), done)) return false;
        done += got;
    }
    return true;
}

bool HashOf(int fd, off_t length, uint64_t* hash) {
    *hash = kHashStart;
    return ReadPieces(fd, 0, length, [hash](const char* p, size_t n, off_t) {
        *hash = HashOn(*hash, p, n);
        return true;
    });
}

bool WriteAllAt(int fd, const char* p, size_t n, off_t at) {
    // A write may take only part of the bytes; the next one goes on from there.
    for (size_t put = 0; put < n;) {
        const ssize_t w = pwrite(fd, p + put, n - put, at + static_cast<off_t>(put));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            if (w == 0) errno = ENOSPC;
            return false;
        }
        put += static_cast<size_t>(w);
    }
    return true;
}

bool CopyRange(int from, off_t sourceAt, int to, off_t toAt, off_t length) {
    return ReadPieces(from, sourceAt, length,
                      [&](const char* p, size_t n, off_t done) { return WriteAllAt(to, p, n, toAt + done); });
}

// What a copy says of the file it was taken of.
struct tagRecord {
    // Device and inode tell whether a path still leads to the same file; the lengths and hashes
    // tell which content it holds.
    unsigned long long device = 0, inode = 0;
    long long oldLength = 0, newLength = 0;
    uint64_t oldHash = 0, newHash = 0;
    std::string path;
    off_t contentAt = 0;  // where the old content begins in the copy
};

std::string RecordText(const tagRecord& r) {
    char line[256];
    // The path's length in bytes stands before the path, so a path with blanks or line ends is
    // still read back whole.
    std::snprintf(line, sizeof line, "%llu %llu %lld %lld %016" PRIx64 " %016" PRIx64 " %zu\n", r.device,
                  r.inode, r.oldLength, r.newLength, r.oldHash, r.newHash, r.path.size());
    return std::string(kMagic) + line + r.path + "\n";
}

bool ReadRecord(int fd, tagRecord* r) {
    std::string head(sizeof kMagic + 256 + PATH_MAX, '\0');
    ssize_t got;
    while ((got = pread(fd, head.data(), head.size(), 0)) < 0 && errno == EINTR) {
    }
    if (got <= 0) return false;
    head.resize(static_cast<size_t>(got));
    const size_t magic = sizeof kMagic - 1;
    if (head.compare(0, magic, kMagic) != 0) return false;
    const size_t end = head.find('\n', magic);
    if (end == std::string::npos) return false;
    size_t pathLength = 0;
    const std::string line = head.substr(magic, end - magic);
    if (std::sscanf(line.c_str(), "%llu %llu %lld %lld %" SCNx64 " %" SCNx64 " %zu", &r->device, &r->inode,
                    &r->oldLength, &r->newLength, &r->oldHash, &r->newHash, &pathLength) != 7 ||
        r->oldLength < 0 || pathLength == 0 || end + 1 + pathLength + 1 > head.size() ||
        head[end + 1 + pathLength] != '\n')
        return false;
    r->path = head.substr(end + 1, pathLength);
    // With the 15 bytes of kMagic, a number line of 80 bytes with its line end and a path of 10,
    // end is 94 and the content begins at 106.
    r->contentAt = static_cast<off_t>(end + 1 + pathLength + 1);
    struct stat st;
    // The size must match to the byte, so a copy that was cut short is never put back.
    return fstat(fd, &st) == 0 && st.st_size == r->contentAt + r->oldLength;
}

void SyncFolder(int folder) {
    // Puts a rename or removal in the folder itself on the disk; a failure is not reported.
    if (folder >= 0) fsync(folder);
}

}  // namespace

void CHfcRollbackCopy::SetFolder(const std::string& folder) {
    g_sFolder = folder;
}

std::string CHfcRollbackCopy::GetFolder() {
    return g_sFolder;
}

bool CHfcRollbackCopy::Keep(int file, const std::string& path, int content, off_t length) {
    // An earlier copy of this object loses its lock but stays on the disk.
    Leave();
    const std::string folder = g_sFolder;
    // Success without a copy: the descriptor stays -1, so a later Drop does nothing.
    if (folder.empty()) return true;
    if (!CHfcFile::MakeDirectoryRecursively(folder.c_str(), 0700)) return false;
    struct stat st;
    if (fstat(file, &st) != 0) return false;
    tagRecord record;
    record.device = st.st_dev;
    record.inode = st.st_ino;
    record.oldLength = st.st_size;
    record.newLength = length;
    record.path = path;
    // The new content's hash is recorded beforehand, so that a save that finished but never came
    // to Drop can be recognised and its result kept.
    if (!HashOf(content, length, &record.newHash) || !HashOf(file, st.st_size, &record.oldHash)) return false;
    const std::string text = RecordText(record);

    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return false;
    static std::atomic<unsigned> s_uCounter{0};
    char name[96];
    // The first copy of process 4210 is named "rollback-4210-0-" and the time in hex. The counter
    // separates copies made within one second, the time those of a process number used again.
    std::snprintf(name, sizeof name, "%s%ld-%u-%lx", kPrefix, static_cast<long>(getpid()), s_uCounter++,
                  static_cast<unsigned long>(std::time(nullptr)));
    // Made under another name, complete and on the disk before it takes its own.
    const std::string temp = std::string(".") + name + ".tmp";
    const int fd = openat(dir, temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        // close may change errno, so the reason of the failure is carried across it.
        const int reason = errno;
        close(dir);
        errno = reason;
        return false;
    }
    // The order matters: locked before it is filled, so a scan does not take it for abandoned, and
    // synced before the rename, so that the final name stands for a complete copy.
    const bool kept = flock(fd, LOCK_EX) == 0 && WriteAllAt(fd, text.data(), text.size(), 0) &&
                      CopyRange(file, 0, fd, static_cast<off_t>(text.size()), st.st_size) && fsync(fd) == 0 &&
                      renameat(dir, temp.c_str(), dir, name) == 0;
    if (!kept) {
        const int reason = errno;
        unlinkat(dir, temp.c_str(), 0);
        close(fd);
        close(dir);
        errno = reason;
        return false;
    }
    SyncFolder(dir);
    close(dir);
    // The open descriptor is what holds the lock, so it is kept until Drop or Leave.
    m_iDescriptor = fd;
    m_sName = name;
    return true;
}

void CHfcRollbackCopy::Drop() {
    if (m_iDescriptor < 0) return;
    // Removed while still locked: nobody acts on it meanwhile.
    unlink((g_sFolder + "/" + m_sName).c_str());
    Leave();
}

void CHfcRollbackCopy::Leave() {
    if (m_iDescriptor >= 0) close(m_iDescriptor);
    m_iDescriptor = -1;
    m_sName.clear();
}

// Answers the files that got their old content back, not those whose copy was merely removed. With
// a path, complete copies of other files are left alone; with null, all are handled.
std::vector<std::string> CHfcRollbackCopy::PutBackLeftCopies(const char* path) {
    std::vector<std::string> putBack;
    const std::string folder = g_sFolder;
    if (folder.empty()) return putBack;
    struct stat wanted;
    if (path && stat(path, &wanted) != 0) return putBack;
    DIR* listing = opendir(folder.c_str());
    if (!listing) return putBack;
    // Belongs to listing and is closed by closedir, so it must not be closed by itself.
    const int dir = dirfd(listing);
    while (const struct dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        const bool copy = name.rfind(kPrefix, 0) == 0;
        const bool temp = name.size() > 5 && name[0] == '.' &&
                          name.compare(1, std::strlen(kPrefix), kPrefix) == 0 &&
                          name.compare(name.size() - 4, 4, ".tmp") == 0;
        if (!copy && !temp) continue;
        // A link is refused, and a pipe under such a name can't hold up the open.
        const int fd = openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st;
        // Its saver still runs: its own to finish.
        if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flock(fd, LOCK_EX | LOCK_NB) != 0) {
            close(fd);
            continue;
        }
        tagRecord record;
        // Half made, the file not yet touched; or nothing that could put anything back.
        if (temp || !ReadRecord(fd, &record)) {
            unlinkat(dir, name.c_str(), 0);
            close(fd);
            continue;
        }
        if (path && (record.device != wanted.st_dev || record.inode != wanted.st_ino)) {
            close(fd);
            continue;
        }
        // The path given wins over the recorded one, as the file may have been renamed since;
        // device and inode have already matched.
        const std::string target = path ? std::string(path) : record.path;
        const int file = CHfcFile::OpenRegular(target.c_str(), O_RDWR);
        struct stat now;
        bool done = false;
        if (file < 0) {
            // Gone: nothing to put back into. Not allowed now: kept for a later try.
            done = errno == ENOENT;
        } else if (fstat(file, &now) != 0) {
            done = false;
        } else if (now.st_dev != record.device || now.st_ino != record.inode) {
            done = true;  // another file took its place since
        } else {
            uint64_t hash = 0;
            // When the file can't be read through, done stays false and the copy is kept for
            // another try.
            const bool hashed = HashOf(file, now.st_size, &hash);
            // Anything but the whole new or whole old content counts as half written. With 100 old
            // bytes and 300 new ones, a file of 300 bytes with another hash gets the 100 back and
            // is cut to that length.
            if (hashed && ((now.st_size == record.newLength && hash == record.newHash) ||
                           (now.st_size == record.oldLength && hash == record.oldHash))) {
                done = true;  // the save had ended, or had not begun to write
            } else if (hashed && CopyRange(fd, record.contentAt, file, 0, record.oldLength) &&
                       ftruncate(file, record.oldLength) == 0 && fsync(file) == 0) {
                done = true;
                putBack.push_back(target);
            }
        }
        if (file >= 0) close(file);
        // Removed only once what it held is back on the disk: a put-back that is stopped is done again.
        if (done) {
            unlinkat(dir, name.c_str(), 0);
            SyncFolder(dir);
        }
        // Closing gives up the lock, so it comes after the removal.
        close(fd);
    }
    closedir(listing);
    return putBack;
}
