#pragma once

#include <string>
#include <vector>

#include "platform/ui/HfcRecentFilesBackend.h"

// The list of recent files in memory, on a clock of its own that ticks a second at each addition,
// so the order is the order of the additions; a test adds other programs' files at any time.
class CHfcHeadlessRecentFiles : public CHfcRecentFilesBackend {
public:
    bool Add(const std::string& path, const std::string& mimeType) override;
    std::vector<tagHfcRecentFile> List() override;
    bool Remove(const std::string& path) override;

    // Another program's file, added at that time (which may lie before this program's).
    void AddFromOtherProgram(const std::string& path, const std::string& mimeType, int64_t time);
    // What this program added, in the order it did.
    const std::vector<std::string>& GetAdded() const { return m_aAdded; }
    // How often the list was read.
    int GetListCount() const { return m_iListCount; }

private:
    void Put(const tagHfcRecentFile& file);

    std::vector<tagHfcRecentFile> m_aFiles;
    std::vector<std::string> m_aAdded;
    int64_t m_iClock = 1000;
    int m_iListCount = 0;
};
