#pragma once

#include <string>

// A fresh folder under the system's temporary folder, removed with everything in it at the end of
// the object's life.
class CTestTempDir {
public:
    explicit CTestTempDir(const char* prefix = "zq7-test");
    ~CTestTempDir();
    CTestTempDir(const CTestTempDir&) = delete;
    CTestTempDir& operator=(const CTestTempDir&) = delete;

    const std::string& Path() const { return m_sPath; }
    std::string PathOf(const std::string& name) const { return m_sPath + "/" + name; }
    // Whether the folder's file system says where a file's holes are, asked of a small file with
    // one: empty when it does, else why not.
    std::string WhyHolesAreNotReported() const;

private:
    std::string m_sPath;
};
