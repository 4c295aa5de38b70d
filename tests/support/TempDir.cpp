#include "tests/support/TempDir.h"

#include <stdlib.h>

#include <filesystem>

CTestTempDir::CTestTempDir(const char* prefix) {
    std::string tmpl = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (mkdtemp(tmpl.data())) m_sPath = tmpl;
}

CTestTempDir::~CTestTempDir() {
    std::error_code ec;
    if (!m_sPath.empty()) std::filesystem::remove_all(m_sPath, ec);
}
