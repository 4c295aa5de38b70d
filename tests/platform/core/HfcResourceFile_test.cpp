#include "platform/core/HfcResourceFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

class HfcResourceFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_sRoot.empty());
        fs::create_directories(m_sRoot + "/resources/sub");
        std::ofstream(m_sRoot + "/resources/table.txt") << "*Key\nvalue\n";
        std::ofstream(m_sRoot + "/resources/sub/inner.txt") << "inner";
        std::ofstream(m_sRoot + "/secret.txt") << "outside";
        HfcMacSetBundle((m_sRoot + "/resources").c_str());
    }
    void TearDown() override { HfcMacSetBundle(nullptr); }
    CTestTempDir m_mDir{"zq7-res"};
    const std::string& m_sRoot = m_mDir.Path();
};

TEST_F(HfcResourceFileTest, ReadsAResourceByName) {
    CHfcResourceFile file;
    ASSERT_TRUE(file.Open("STR", "table.txt", 1));
    char buffer[32] = {};
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 11);
    EXPECT_STREQ(buffer, "*Key\nvalue\n");
    EXPECT_EQ(file.Write("x", 1), 0);
    EXPECT_TRUE(file.SetPos(0, 2));
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.Close());
    EXPECT_EQ(file.Read(buffer, 4), 0);
    EXPECT_FALSE(file.SetPos(0, 2));
}

TEST_F(HfcResourceFileTest, NamesThatLeaveTheFolderAreRefused) {
    for (const char* name :
         {"../secret.txt", "sub/inner.txt", "..", ".", "", "/etc/passwd", "a\\b", "x\ny"}) {
        CHfcResourceFile file;
        EXPECT_FALSE(file.Open("STR", name, 1)) << name;
        std::string path;
        EXPECT_FALSE(HfcGetResourcePath(name, &path)) << name;
    }
    CHfcResourceFile file;
    EXPECT_FALSE(file.Open("STR", nullptr, 1));
    EXPECT_FALSE(file.Open("STR", "missing.txt", 1));
}

TEST_F(HfcResourceFileTest, WriteModeNeverChangesAResource) {
    CHfcResourceFile file;
    ASSERT_TRUE(file.Open("STR", "table.txt", 3));
    EXPECT_EQ(file.Write("changed", 7), 0);
    file.Close();
    std::ifstream in(m_sRoot + "/resources/table.txt");
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "*Key");
}

TEST_F(HfcResourceFileTest, FolderComesFromTheEnvironmentFirst) {
    HfcMacSetBundle(nullptr);
    setenv("ZQ7_RESOURCES", (m_sRoot + "/resources").c_str(), 1);
    EXPECT_EQ(HfcGetResourcesDirectory(), m_sRoot + "/resources");
    CHfcResourceFile file;
    EXPECT_TRUE(file.Open("STR", "table.txt", 1));
    unsetenv("ZQ7_RESOURCES");
    const std::string fallback = HfcGetResourcesDirectory();
    EXPECT_EQ(fallback.substr(fallback.size() - 9), "resources");
}

}  // namespace
