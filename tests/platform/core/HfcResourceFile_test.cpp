#include "platform/core/HfcResourceFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/CapturedStderr.h"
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
        if (const char* folder = std::getenv("ZQ7_RESOURCES")) m_sEnvironment = folder;
    }
    // The environment's folder is the other tests' too: it is given back as it was.
    void TearDown() override {
        HfcMacSetBundle(nullptr);
        if (m_sEnvironment.empty())
            unsetenv("ZQ7_RESOURCES");
        else
            setenv("ZQ7_RESOURCES", m_sEnvironment.c_str(), 1);
    }
    std::string m_sEnvironment;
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
    EXPECT_TRUE(file.SetPos(0, CHfcFile::kFromStart));
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.Close());
    EXPECT_EQ(file.Read(buffer, 4), 0);
    EXPECT_FALSE(file.SetPos(0, CHfcFile::kFromStart));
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

// The environment's folder alone when it is set; else the build tree's beside the executable, then
// the installed tree's, each from the executable's folder wherever that lies.
TEST(HfcResourceFolders, TheEnvironmentsFolderOrThoseOfTheExecutablesTree) {
    using Folders = std::vector<std::string>;
    EXPECT_EQ(HfcListResourcesFolders("/chosen", "/opt/moved/bin"), Folders{"/chosen"});
    EXPECT_EQ(HfcListResourcesFolders("", "/opt/moved/bin"),
              (Folders{"/opt/moved/bin/resources", "/opt/moved/share/zq7-editor/resources"}));
    EXPECT_EQ(HfcListResourcesFolders(nullptr, "/bin"),
              (Folders{"/bin/resources", "/share/zq7-editor/resources"}));
    EXPECT_EQ(HfcListResourcesFolders(nullptr, ""), Folders{});
    EXPECT_EQ(HfcGetInstalledPath("/opt/tree/bin", "../lib/zq7-editor/x.so"),
              "/opt/tree/lib/zq7-editor/x.so");
    EXPECT_EQ(HfcGetInstalledPath("", "resources"), "");
    EXPECT_TRUE(fs::is_directory(HfcGetExecutableDirectory()));
}

// What a caller asks to have is looked at without being opened (a pipe would hold the start up),
// and each one missing is named with its reason, in the order asked.
TEST_F(HfcResourceFileTest, MissingResourcesAreNamedWithTheirReasons) {
    const std::string folder = m_sRoot + "/resources";
    ASSERT_EQ(mkfifo((folder + "/pipe.ui").c_str(), 0644), 0);
    const std::vector<std::string> names = {"gone.png", "table.txt", "sub", "pipe.ui", "../secret.txt"};
    const std::vector<tagHfcMissingResource> missing = HfcFindMissingResources(names);
    std::vector<std::string> seen;
    for (const tagHfcMissingResource& m : missing) seen.push_back(m.m_sPath + ": " + m.m_sReason);
    EXPECT_EQ(seen, (std::vector<std::string>{folder + "/gone.png: No such file or directory",
                                              folder + "/sub: not a file", folder + "/pipe.ui: not a file",
                                              "../secret.txt: not a resource's name"}));
    EXPECT_TRUE(HfcFindMissingResources({"table.txt"}).empty());
    EXPECT_TRUE(HfcFindMissingResources({}).empty());

    // Said on the standard error, a line for each.
    CTestCapturedStderr capture;
    const bool allThere = HfcCheckResources({"table.txt", "gone.png"});
    const bool noneAsked = HfcCheckResources({});
    EXPECT_EQ(capture.Text(),
              "zq7-editor: missing resource: " + folder + "/gone.png: No such file or directory\n");
    EXPECT_FALSE(allThere);
    EXPECT_TRUE(noneAsked);

    // Without any folder, each is missing for want of one.
    HfcMacSetBundle(nullptr);
    setenv("ZQ7_RESOURCES", (m_sRoot + "/missing").c_str(), 1);
    ASSERT_EQ(HfcFindMissingResources({"table.txt"}).size(), 1u);
    EXPECT_EQ(HfcFindMissingResources({"table.txt"})[0].m_sReason, "no resources folder");
}

TEST_F(HfcResourceFileTest, TheFirstFolderThatExistsIsTheOneUsed) {
    HfcMacSetBundle(nullptr);
    setenv("ZQ7_RESOURCES", (m_sRoot + "/resources").c_str(), 1);
    EXPECT_EQ(HfcGetResourcesDirectory(), m_sRoot + "/resources");
    CHfcResourceFile file;
    EXPECT_TRUE(file.Open("STR", "table.txt", 1));
    file.Close();
    // A folder named that is not there is not stood in for by another: nothing is found.
    setenv("ZQ7_RESOURCES", (m_sRoot + "/missing").c_str(), 1);
    EXPECT_EQ(HfcGetResourcesDirectory(), "");
    EXPECT_FALSE(file.Open("STR", "table.txt", 1));
    // Without one, neither folder of this binary's tree is there.
    unsetenv("ZQ7_RESOURCES");
    EXPECT_EQ(HfcGetResourcesDirectory(), "");
}

}  // namespace
