// The main of every test binary: each test process gets a configuration folder of its own, so no
// test ever reads or writes the user's preferences, and finds the resources the build made.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class TempConfigEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zq7-test-XXXXXX").string();
        if (char* dir = mkdtemp(tmpl.data())) {
            m_sDir = dir;
            setenv("XDG_CONFIG_HOME", (m_sDir + "/config").c_str(), 1);
            setenv("HOME", (m_sDir + "/home").c_str(), 1);
            std::filesystem::create_directories(m_sDir + "/config");
            std::filesystem::create_directories(m_sDir + "/home");
        }
        if (!getenv("ZQ7_RESOURCES")) setenv("ZQ7_RESOURCES", ZQ7_BUILD_RESOURCES, 1);
    }
    void TearDown() override {
        if (!m_sDir.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(m_sDir, ec);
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
    return RUN_ALL_TESTS();
}
