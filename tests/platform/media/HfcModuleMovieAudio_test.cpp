#if ZQ7_HAVE_FFMPEG
#include "platform/media/module/HfcModuleMovieAudio.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/media/HfcMovieModule.h"
#include "tests/support/TempDir.h"

namespace {

// The module beside the executable (the build tree) comes first, then the installed tree's
// lib/zq7-editor, both from the executable's folder wherever the tree was moved to.
TEST(HfcModuleMovieAudio, TheModuleIsFoundFromTheExecutablesFolder) {
    const CTestTempDir dir("zq7-module");
    const std::string bin = dir.PathOf("moved/bin"), lib = dir.PathOf("moved/lib/zq7-editor");
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(lib);
    EXPECT_EQ(CHfcModuleMovieAudio::FindModule(bin), "");
    EXPECT_EQ(CHfcModuleMovieAudio::FindModule(""), "");

    std::ofstream(lib + "/" + kHfcMovieModuleName) << "module";
    EXPECT_EQ(CHfcModuleMovieAudio::FindModule(bin), lib + "/" + kHfcMovieModuleName);
    std::ofstream(bin + "/" + kHfcMovieModuleName) << "module";
    EXPECT_EQ(CHfcModuleMovieAudio::FindModule(bin), bin + "/" + kHfcMovieModuleName);
    // A folder of the module's name is no module.
    std::filesystem::remove(bin + "/" + kHfcMovieModuleName);
    std::filesystem::create_directories(bin + "/" + kHfcMovieModuleName);
    EXPECT_EQ(CHfcModuleMovieAudio::FindModule(bin), lib + "/" + kHfcMovieModuleName);
}

}  // namespace
#endif
