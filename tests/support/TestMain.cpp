// The main of every test binary: each test process gets a configuration folder and a home folder of
// its own, so no test ever reads or writes the user's preferences, and finds the resources the build
// made. Both folders are emptied before every test, so that no test sees what another one left
// there, whatever order they run in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The process's temporary folder, once made.
std::string& TempFolder() {
    static std::string s_sFolder;
    return s_sFolder;
}

// Removes what a folder holds and keeps the folder.
void EmptyFolder(const std::string& folder) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        std::filesystem::remove_all(entry.path(), ec);
}

class FreshFoldersListener : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        if (TempFolder().empty()) return;
        EmptyFolder(TempFolder() + "/config");
        EmptyFolder(TempFolder() + "/home");
        // The toolkit's list of recent files is written where its first use found the data folder,
        // for the rest of the process: that folder stays, empty.
        std::error_code ec;
        std::filesystem::create_directories(TempFolder() + "/home/.local/share", ec);
    }
};

class TempConfigEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zq7-test-XXXXXX").string();
        if (char* dir = mkdtemp(tmpl.data())) {
            m_sDir = dir;
            TempFolder() = m_sDir;
            setenv("XDG_CONFIG_HOME", (m_sDir + "/config").c_str(), 1);
            setenv("HOME", (m_sDir + "/home").c_str(), 1);
            // The desktop's list of recent files among them: never the user's own.
            setenv("XDG_DATA_HOME", (m_sDir + "/home/.local/share").c_str(), 1);
            std::filesystem::create_directories(m_sDir + "/config");
            std::filesystem::create_directories(m_sDir + "/home/.local/share");
        }
        if (!getenv("ZQ7_RESOURCES")) setenv("ZQ7_RESOURCES", ZQ7_BUILD_RESOURCES, 1);
    }
    void TearDown() override {
        if (!m_sDir.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(m_sDir, ec);
            TempFolder().clear();
        }
    }

private:
    std::string m_sDir;
};

}  // namespace

// Under the leak checker: what the font configuration library keeps for the life of the process
// (the system font of the draw context's text loads it) is not the program's.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new TempConfigEnvironment);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshFoldersListener);
    return RUN_ALL_TESTS();
}
