/*
 * Holds the recent files in a vector with one entry for a path, in order of arrival, and sorts a
 * copy by time when the list is asked for.
 */
#include "platform/ui/headless/HfcHeadlessRecentFiles.h"

#include <algorithm>
#include <filesystem>

void CHfcHeadlessRecentFiles::Put(const tagHfcRecentFile& file) {
    Remove(file.m_sPath);
    m_aFiles.push_back(file);
}

bool CHfcHeadlessRecentFiles::Add(const std::string& path, const std::string& mimeType) {
    if (path.empty()) return false;
    std::error_code ec;
    // Different spellings become one path: in /home, "a/../b.txt" gives "/home/b.txt".
    const std::string whole = std::filesystem::absolute(path, ec).lexically_normal().string();
    if (ec) return false;
    // The clock ticks before use, so the first addition gets 1001.
    Put({whole, mimeType, ++m_iClock});
    m_aAdded.push_back(whole);
    return true;
}

void CHfcHeadlessRecentFiles::AddFromOtherProgram(const std::string& path, const std::string& mimeType,
                                                  int64_t time) {
    // The path is kept as given and the clock stands still.
    Put({path, mimeType, time});
}

std::vector<tagHfcRecentFile> CHfcHeadlessRecentFiles::List() {
    ++m_iListCount;
    // Starting from the newest arrival makes the stable sort list the later one first when times
    // are equal.
    std::vector<tagHfcRecentFile> files(m_aFiles.rbegin(), m_aFiles.rend());
    std::stable_sort(files.begin(), files.end(), [](const tagHfcRecentFile& a, const tagHfcRecentFile& b) {
        return a.m_iTime > b.m_iTime;
    });
    return files;
}

bool CHfcHeadlessRecentFiles::Remove(const std::string& path) {
    const size_t before = m_aFiles.size();
    m_aFiles.erase(std::remove_if(m_aFiles.begin(), m_aFiles.end(),
                                  [&](const tagHfcRecentFile& f) { return f.m_sPath == path; }),
                   m_aFiles.end());
    return m_aFiles.size() != before;
}
