// The desktop's list of recent files through the toolkit's recent manager, as another program reads
// the list's file: each addition is written at once, with its type and the program that opens it;
// the newest comes first; a removal goes at once too; a damaged list is written whole again by the
// next addition. (The toolkit keeps one list for the process: the files of other cases of the same
// run may be on it.)
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/gtk/HfcGtkRecentFiles.h"
#include "tests/support/CapturedStderr.h"
#include "tests/support/RecentFilesListed.h"
#include "tests/support/TempDir.h"

namespace {

constexpr const char* kType = "application/x-zq7-all-data";

TEST(GtkRecentFiles, AdditionsAndRemovalsAreWrittenAtOnceAndADamagedListIsWrittenWholeAgain) {
    const std::string xbel = std::string(g_get_user_data_dir()) + "/recently-used.xbel";
    std::ofstream(xbel) << "<?xml version=\"1.0\"?>\n<xbel version=\"1.0\"><bookmark href=\"file:///x";
    // The toolkit says so when it reads the list first.
    CTestCapturedStderr told;
    CHfcGtkRecentFiles list;
    ASSERT_TRUE(list.Create()) << "no display";
    list.List();
    told.PassOnAllBut({"recently used resources file", "parser failed"});

    CTestTempDir dir;
    const std::string older = dir.PathOf("older.q7a"), newer = dir.PathOf("newer.q7a");
    std::ofstream(older) << "1";
    std::ofstream(newer) << "2";
    ASSERT_TRUE(list.Add(older, kType));
    // Written before the loop has run once: a program that ends now has it on the list.
    EXPECT_EQ(ListedRecentFile(older).type, kType);
    EXPECT_EQ(ListedRecentFile(older).exec, "zq7-editor file://" + older);
    // The list keeps its times in seconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    ASSERT_TRUE(list.Add(newer, kType));
    std::vector<std::string> paths;
    for (const tagHfcRecentFile& file : list.List()) {
        if (file.m_sPath.rfind(dir.Path(), 0) != 0) continue;
        paths.push_back(file.m_sPath);
        EXPECT_EQ(file.m_sMimeType, kType);
    }
    EXPECT_EQ(paths, (std::vector<std::string>{newer, older}));

    ASSERT_TRUE(list.Remove(older));
    EXPECT_FALSE(ListedRecentFile(older).listed);
    EXPECT_TRUE(ListedRecentFile(newer).listed);
    EXPECT_FALSE(list.Remove(older)) << "no longer on it";
    EXPECT_FALSE(list.Add("", kType));
}

}  // namespace
