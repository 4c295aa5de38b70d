#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/HfcBackends.h"

// A file of the desktop's list of recently used files.
struct tagHfcRecentFile {
    std::string m_sPath;      // a local file, by its whole path
    std::string m_sMimeType;  // as the program that added it said
    int64_t m_iTime = 0;      // when it was last added, in seconds since the epoch
};

// The desktop's list of recently used files, shared with the other programs of the desktop (their
// open dialogs and the file manager show it). One backend serves the process; main thread only.
class CHfcRecentFilesBackend {
public:
    CHfcRecentFilesBackend() = default;
    virtual ~CHfcRecentFilesBackend() = default;
    CHfcRecentFilesBackend(const CHfcRecentFilesBackend&) = delete;
    CHfcRecentFilesBackend& operator=(const CHfcRecentFilesBackend&) = delete;

    // Puts the file at the top of the list as this program's, of the MIME type: added, or made the
    // newest. A path not whole is taken from the current folder. False when the list refused it.
    virtual bool Add(const std::string& path, const std::string& mimeType) = 0;
    // The local files of the list, the newest first.
    virtual std::vector<tagHfcRecentFile> List() = 0;
    // Takes the file off the list; false when it was not on it or stays there.
    virtual bool Remove(const std::string& path) = 0;
};

// The list in use, or null: without one nothing is noted and no file is listed.
inline CHfcRecentFilesBackend* HfcGetRecentFilesBackend() {
    return CHfcBackend<CHfcRecentFilesBackend>::Get();
}
