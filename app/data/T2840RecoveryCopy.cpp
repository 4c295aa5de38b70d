/*
 * Keeps a recovery copy of a document on disk as two files with one stem, the copy and a short
 * description, and finds the copies that ended editors left. The lock on the description tells the
 * two cases apart: a running editor holds it, so FindLeftCopies passes over a description it
 * cannot lock. Write puts the description in place before the copy, and Remove and Discard delete
 * in the opposite order, so a stop between the two steps leaves a description alone, which
 * FindLeftCopies deletes. Adopt lets an object carry on with the stem and lock of a found copy.
 */
#include "app/data/T2840RecoveryCopy.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <new>
#include <set>
#include <utility>

#include "app/data/T2840AllData.h"
#include "framework/core/EfException.h"
#include "framework/core/EfFileList.h"
#include "platform/core/HfcFile.h"
#include "platform/core/HfcUtil.h"

namespace {

// A description is a few lines; anything larger is no description of ours.
constexpr long kDescriptionLimit = 64 * 1024;

// The text has to be longer than the ending, so a file named only by its extension does not match
// and no stem is empty.
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// An unset or empty HOME falls back to the user database; the result is empty when that gives no
// folder either.
std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    const passwd* user = getpwuid(getuid());
    return user && user->pw_dir ? user->pw_dir : "";
}

void Notice(const std::string& path, const std::string& why) {
    HfcNotice("%s", CEfFileList::Line(path, why).c_str());
}

// Whether the file reads whole as an all-data file, without any window of the load.
bool ReadsWhole(const std::string& path) {
    CT2840AllData document;
    document.SetLoadProgressShown(false);
    CHfcFile file;
    if (!file.MacOpen(path.c_str(), 1)) return false;
    try {
        return document.LoadFromFile(&file);
    } catch (...) {
        return false;
    }
}

bool IsLink(const std::string& path) {
    struct stat st {};
    // lstat looks at the link itself, so a link to a missing file is found too. A path that does
    // not exist counts as no link.
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// A link where a file of ours goes is not followed: it goes, and the file is made in its place.
bool RemoveLink(const std::string& path) {
    return !IsLink(path) || unlink(path.c_str()) == 0;
}

// The copies hold the user's work: their folders are the user's alone, whoever made them before.
void KeepPrivate(const std::string& folder) {
    struct stat st {};
    // A folder with mode 0755 gives 0755 & 077 = 055, not 0, and becomes 0700; a link or another
    // user's folder is left as it is.
    if (lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
        (st.st_mode & 077) != 0)
        chmod(folder.c_str(), 0700);
}

}  // namespace

std::string CT2840RecoveryCopy::GetDefaultFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME is ignored in favour of the home folder.
    const std::string home = state && state[0] == '/' ? std::string(state) : HomeFolder() + "/.local/state";
    return home + "/zq7-editor/recovery";
}

// Host, process and time together keep stems apart when editors on several machines share a
// folder, where process numbers alone could repeat.
std::string CT2840RecoveryCopy::MakeStem() {
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
    // Without a host name the hash stays at this start value, written as 811c9dc5.
    uint32_t hash = 2166136261u;  // FNV-1a
    for (const char* p = host; *p; ++p) hash = (hash ^ static_cast<unsigned char>(*p)) * 16777619u;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    char stem[96];
    std::snprintf(stem, sizeof stem, "copy-%08x-%ld-%llx", hash, static_cast<long>(getpid()),
                  static_cast<unsigned long long>(ms));
    return stem;
}

CT2840RecoveryCopy::CT2840RecoveryCopy(std::string folder, std::string stem)
    : m_sFolder(std::move(folder)), m_sStem(std::move(stem)) {}

// On failure m_cLock and m_tWritten keep their former values, so the next Write with this
// description tries again.
bool CT2840RecoveryCopy::WriteDescription(const tagT2840RecoveryDescription& description, int* error) {
    const std::string path = GetDescriptionPath();
    const std::string text = T2840FormatRecoveryDescription(description);
    CHfcFile file;
    CHfcFileLock lock;
    // Locked before it takes the place of the one before: the description there is always held.
    const bool written = RemoveLink(path) && file.Open(path.c_str(), 2) &&
                         file.Write(text.data(), long(text.size())) == long(text.size()) &&
                         lock.TryLockOpenFile(file.GetReference());
    // Taken at once, before a later call can change errno.
    const int reason = errno;
    if (!written || !file.Commit()) {
        *error = file.GetLastError() ? file.GetLastError() : reason ? reason : EIO;
        file.Close();
        return false;
    }
    file.Close();
    m_cLock = std::move(lock);
    m_tWritten = description;
    return true;
}

bool CT2840RecoveryCopy::Write(const tagT2840DocumentParts& parts,
                               const tagT2840RecoveryDescription& description, int* error) {
    int ignored = 0;
    if (!error) error = &ignored;
    *error = 0;
    if (!CHfcFile::MakeDirectoryRecursively(m_sFolder.c_str(), 0700)) {
        *error = errno ? errno : EIO;
        return false;
    }
    KeepPrivate(m_sFolder);
    // And the program's state folder above it, never a folder of anyone else's.
    if (const std::filesystem::path parent = std::filesystem::path(m_sFolder).parent_path();
        parent.filename() == "zq7-editor")
        KeepPrivate(parent.string());
    // The description is rewritten only when no lock is held or it would say something else. A
    // failure ends the save, since FindLeftCopies does not return a copy without a description.
    if ((!IsHeld() || !m_tWritten.SaysTheSameAs(description)) && !WriteDescription(description, error))
        return false;
    const std::string path = GetCopyPath();
    if (!RemoveLink(path)) {
        *error = errno ? errno : EIO;
        return false;
    }
    CHfcFile file;
    bool saved = false;
    try {
        // The order matters: Commit runs only after the whole document is written, so a failed
        // save does not replace the copy before it.
        saved = file.Open(path.c_str(), 2) && CT2840AllData::SaveParts(&file, parts) && file.Commit();
    } catch (CEfException& e) {
        saved = false;
        // A conversion that lacked memory says so; a write that failed, why it failed.
        if (!file.GetLastError()) *error = ENOMEM;
    } catch (const std::bad_alloc&) {
        *error = ENOMEM;
    }
    // A failure that set no reason above takes the file's own, or EIO, so a false result comes
    // with a nonzero error.
    if (!saved && !*error) *error = file.GetLastError() ? file.GetLastError() : EIO;
    file.Close();
    return saved;
}

// Without the lock there is nothing of this object's to delete. Unlocking comes last, so no other
// editor can claim the files while they are being removed.
void CT2840RecoveryCopy::Remove() {
    if (!IsHeld()) return;
    std::error_code ec;
    std::filesystem::remove(GetCopyPath(), ec);
    std::filesystem::remove(GetDescriptionPath(), ec);
    m_cLock.Unlock();
    m_tWritten = tagT2840RecoveryDescription();
}

// Write then goes on under this stem and skips the description while it says the same. Files under
// the former stem are not deleted here.
void CT2840RecoveryCopy::Adopt(std::string stem, CHfcFileLock lock,
                               const tagT2840RecoveryDescription& description) {
    m_sStem = std::move(stem);
    m_cLock = std::move(lock);
    m_tWritten = description;
}

// A second call does nothing, since the lock is gone by then.
void CT2840RecoveryCopy::Discard(tagLeftCopy& copy) {
    if (!copy.lock.IsLocked()) return;
    std::error_code ec;
    std::filesystem::remove(copy.copyPath, ec);
    std::filesystem::remove(copy.descriptionPath, ec);
    copy.lock.Unlock();
}

std::vector<CT2840RecoveryCopy::tagLeftCopy> CT2840RecoveryCopy::FindLeftCopies(const std::string& folder) {
    std::vector<tagLeftCopy> left;
    std::set<std::string> descriptions, copies;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // A write under way, or one an end cut off (the next save there clears those of ended editors).
        if (name[0] == '.' && EndsWith(name, ".tmp")) continue;
        // Never followed: a link is no file an editor of ours left.
        if (IsLink(entry.path().string())) {
            Notice(entry.path().string(), "left alone: a symbolic link, not a recovery copy");
            continue;
        }
        if (EndsWith(name, kDescriptionExtension)) {
            descriptions.insert(
                name.substr(0, name.size() - std::char_traits<char>::length(kDescriptionExtension)));
        } else if (EndsWith(name, kCopyExtension)) {
            copies.insert(name.substr(0, name.size() - std::char_traits<char>::length(kCopyExtension)));
        } else {
            Notice(entry.path().string(), "left alone: not a recovery copy");
        }
    }
    for (const std::string& stem : descriptions) {
        const std::string descriptionPath = folder + "/" + stem + kDescriptionExtension;
        const std::string copyPath = folder + "/" + stem + kCopyExtension;
        // Erased even when the copy is passed over below, so the final loop does not report the
        // copy of a running editor as one without a description.
        const bool hasCopy = copies.erase(stem) > 0;
        tagLeftCopy found;
        if (!found.lock.TryLock(descriptionPath.c_str())) {
            // An editor that runs holds its own; one that just ended cleanly has removed it.
            if (errno != EWOULDBLOCK && errno != ENOENT)
                Notice(descriptionPath, "left alone: a recovery copy's description that can't be read");
            continue;
        }
        std::string text;
        if (!CHfcFile::ReadWholeFile(descriptionPath.c_str(), &text, kDescriptionLimit) ||
            !T2840ParseRecoveryDescription(text, &found.description)) {
            Notice(descriptionPath, "left alone: a damaged recovery copy's description");
            continue;
        }
        // A description alone holds no work to recover, so it is deleted without a notice.
        if (!hasCopy) {
            std::filesystem::remove(descriptionPath, ec);
            continue;
        }
        if (!ReadsWhole(copyPath)) {
            Notice(copyPath, "left alone: a damaged recovery copy");
            continue;
        }
        // The copy is renamed into place by every write, which sets its change time.
        tagHfcFileIdentity identity;
        // Stands in when the change time of the copy cannot be read.
        found.time = found.description.time;
        if (HfcGetFileIdentity(copyPath.c_str(), &identity)) {
            found.time = identity.m_nChangeSec;
            found.timeNanoseconds = identity.m_nChangeNsec;
        }
        found.stem = stem;
        found.copyPath = copyPath;
        found.descriptionPath = descriptionPath;
        try {
            // The lock moves into the list with its copy, so the caller can hand it to Adopt or
            // Discard.
            left.push_back(std::move(found));
        } catch (const std::bad_alloc&) {
            break;
        }
    }
    for (const std::string& stem : copies)
        Notice(folder + "/" + stem + kCopyExtension, "left alone: a recovery copy without its description");
    // Newest first, with the nanoseconds deciding within one second. Equal times keep the sorted
    // order in which the set gave the stems.
    std::stable_sort(left.begin(), left.end(), [](const tagLeftCopy& a, const tagLeftCopy& b) {
        return a.time != b.time ? a.time > b.time : a.timeNanoseconds > b.timeNanoseconds;
    });
    return left;
}
