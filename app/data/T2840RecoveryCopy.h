#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/data/T2840RecoveryDescription.h"
#include "platform/core/HfcFileLock.h"

struct tagT2840DocumentParts;

// One editor's recovery copy of its unsaved document: an all-data file "<stem>.q7a" in the
// recovery folder, and its description "<stem>.recovery" beside it, which the editor holds locked
// while it runs, so that an editor starting meanwhile leaves the copy alone. Both are written as
// the editor's saves are (a temporary, flushed and renamed into place), so that a copy is always
// whole: the one before it until the new one is in place. The description comes first and goes
// last: a copy is never there without one.
class CT2840RecoveryCopy {
public:
    static constexpr const char* kCopyExtension = ".q7a";
    static constexpr const char* kDescriptionExtension = ".recovery";

    // $XDG_STATE_HOME/zq7-editor/recovery, or ~/.local/state/zq7-editor/recovery when that is unset
    // or not an absolute path.
    static std::string GetDefaultFolder();
    // A stem no other editor uses: the machine, the process and the moment.
    static std::string MakeStem();

    CT2840RecoveryCopy(std::string folder, std::string stem);
    CT2840RecoveryCopy(const CT2840RecoveryCopy&) = delete;
    CT2840RecoveryCopy& operator=(const CT2840RecoveryCopy&) = delete;

    const std::string& GetFolder() const { return m_sFolder; }
    std::string GetCopyPath() const { return m_sFolder + "/" + m_sStem + kCopyExtension; }
    std::string GetDescriptionPath() const { return m_sFolder + "/" + m_sStem + kDescriptionExtension; }
    // Whether the copy's files are this editor's now (written, or adopted, and not removed since).
    bool IsHeld() const { return m_cLock.IsLocked(); }

    // Writes the copy of the parts, the description first when there is none yet or it says
    // something else (the folder is made, for its owner alone, when it is missing). False, with
    // the reason as an errno value, when the folder can't be made or a file can't be written; the
    // copy before it, if any, is then still whole.
    bool Write(const tagT2840DocumentParts& parts, const tagT2840RecoveryDescription& description,
               int* error);
    // Removes the copy, then its description, and lets go of the lock.
    void Remove();
    // The copy at stem is this one from now on: an ended editor's, whose lock the caller holds and
    // hands over, with what its description says.
    void Adopt(std::string stem, CHfcFileLock lock, const tagT2840RecoveryDescription& description);

    // A copy of an editor that no longer runs, its description's lock held while this lives.
    struct tagLeftCopy {
        std::string stem;
        std::string copyPath;
        std::string descriptionPath;
        tagT2840RecoveryDescription description;
        int64_t time = 0;             // when the copy was last written, seconds since the epoch
        int64_t timeNanoseconds = 0;  // and the nanoseconds within that second
        CHfcFileLock lock;
    };
    // The copies in folder whose editors no longer run (their locks free), each read whole as the
    // all-data file it is, the newest first. What else the folder holds is named on the standard
    // error and left alone: a damaged copy or description, anything not a recovery copy (the
    // temporaries of writes under way, or cut off by an end, are passed over). A description
    // whose copy is missing, left by an editor that ended before its first copy or in the middle
    // of removing it, is removed.
    static std::vector<tagLeftCopy> FindLeftCopies(const std::string& folder);
    // Removes a copy found so, then its description, and lets go of its lock.
    static void Discard(tagLeftCopy& copy);

private:
    bool WriteDescription(const tagT2840RecoveryDescription& description, int* error);

    std::string m_sFolder;
    std::string m_sStem;
    CHfcFileLock m_cLock;
    tagT2840RecoveryDescription m_tWritten;
};
