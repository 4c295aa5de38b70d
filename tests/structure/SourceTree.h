#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

// What the structure checks share: a small tree of files to check a check on, and their report.

// A fresh folder under the temporary one holding the files (path -> text); removed with them.
class CTestSourceTree {
public:
    CTestSourceTree(const char* name, const std::map<std::string, std::string>& files)
        : m_mRoot(std::filesystem::temp_directory_path() /
                  (std::string(name) + "-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(m_mRoot);
        for (const auto& [path, text] : files) {
            std::filesystem::create_directories((m_mRoot / path).parent_path());
            std::ofstream(m_mRoot / path) << text;
        }
    }
    ~CTestSourceTree() {
        std::error_code ec;
        std::filesystem::remove_all(m_mRoot, ec);
    }
    CTestSourceTree(const CTestSourceTree&) = delete;
    CTestSourceTree& operator=(const CTestSourceTree&) = delete;

    const std::filesystem::path& Root() const { return m_mRoot; }

private:
    std::filesystem::path m_mRoot;
};

// The lines of a report, one under the other.
inline std::string JoinedLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}
