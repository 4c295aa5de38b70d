// The desktop's file types of the editor's files, as the desktop finds them: each kind written by
// the editor's own code is named by `xdg-mime query filetype`, by its extension and, renamed
// without one, by its header; the earlier model's files too; other files are not taken for ours.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/audio/T2840WaveExporter.h"
#include "app/audio/T2840ZQ7SampleExporter.h"
#include "app/core/T2840Version.h"
#include "app/data/T2840AllData.h"
#include "app/data/T2840AllDataIO.h"
#include "app/data/T2840GlobalDataIO.h"
#include "app/data/T2840ProgramMemoryDataIO.h"
#include "app/data/T2840SampleData.h"
#include "tests/app/data/SampleTestUtil.h"
#include "tests/support/TempDir.h"

namespace {

// The output of a shell command line, its last newline taken off; the status into *status.
std::string Output(const std::string& command, int* status) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 512> buffer;
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
    *status = pclose(pipe);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

std::string Quoted(const std::string& text) {
    std::string q = "'";
    for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

class DesktopFileTypes : public ::testing::Test {
protected:
    void SetUp() override {
        // A data folder of the desktop holding the editor's types alone, as an installation leaves it.
        const std::string packages = m_cDir.PathOf("data/mime/packages");
        std::filesystem::create_directories(packages);
        std::filesystem::copy_file(
            std::string(ZQ7_SOURCE_DIR) + "/desktop/" + T2840GetApplicationId() + ".xml",
            packages + "/types.xml");
        int status = -1;
        const std::string said =
            Output("XDG_DATA_HOME=" + Quoted(m_cDir.PathOf("data")) + " update-mime-database " +
                       Quoted(m_cDir.PathOf("data/mime")) + " 2>&1",
                   &status);
        ASSERT_EQ(status, 0) << said;
        ASSERT_EQ(said, "");
    }

    std::string TypeOf(const std::string& path) {
        int status = -1;
        const std::string type =
            Output("XDG_DATA_HOME=" + Quoted(m_cDir.PathOf("data")) +
                       " XDG_DATA_DIRS=/usr/share xdg-mime query filetype " + Quoted(path),
                   &status);
        EXPECT_EQ(status, 0) << "xdg-mime query filetype " << path << ": " << type;
        return type;
    }

    // The file again under another name, its header's magic changed to the earlier model's when
    // asked.
    std::string Copy(const std::string& from, const std::string& name, bool earlier) {
        std::ifstream in(from, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        if (earlier) bytes.replace(0, 4, "ZQ7+");
        const std::string to = m_cDir.PathOf(name);
        std::ofstream(to, std::ios::binary) << bytes;
        return to;
    }

    CTestTempDir m_cDir;
};

TEST_F(DesktopFileTypes, EachKindTheEditorWritesIsNamedByItsExtensionAndByItsHeader) {
    CT2840AllData doc;
    FillOneShot(*doc.GetSampleData(0), 1200, 48000);
    struct tagKind {
        const char* name;     // as written, and without extension
        const char* earlier;  // the earlier model's extension; null where it has none
        const char* type;
    };
    const tagKind kinds[] = {
        {"song.q7a", "zqa", "application/x-zq7-all-data"},
        {"bank.q7s", "zqs", "application/x-zq7-sample"},
        {"memories.q7p", nullptr, "application/x-zq7-program-memories"},
        {"global.q7g", "zqg", "application/x-zq7-global-data"},
    };
    CT2840AllDataIO all;
    ASSERT_EQ(all.SpecifiedFileSave(&doc, m_cDir.PathOf("song.q7a").c_str()), 2);
    CT2840ZQ7SampleExporter sample;
    ASSERT_EQ(sample.SpecifiedFileSave(doc.GetSampleData(0), m_cDir.PathOf("bank.q7s").c_str()), 2);
    CT2840ProgramMemoryDataIO memories;
    ASSERT_EQ(memories.SpecifiedFileSave(doc.GetProgramMemorySet(), m_cDir.PathOf("memories.q7p").c_str()),
              2);
    CT2840GlobalDataIO global;
    ASSERT_EQ(global.SpecifiedFileSave(doc.GetGlobalData(), m_cDir.PathOf("global.q7g").c_str()), 2);

    for (const tagKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const std::string written = m_cDir.PathOf(kind.name);
        EXPECT_EQ(TypeOf(written), kind.type);
        const std::string stem = std::filesystem::path(kind.name).stem().string();
        EXPECT_EQ(TypeOf(Copy(written, stem, false)), kind.type) << "found by the header alone";
        if (!kind.earlier) continue;
        EXPECT_EQ(TypeOf(Copy(written, stem + "-earlier." + kind.earlier, true)), kind.type);
        EXPECT_EQ(TypeOf(Copy(written, stem + "-earlier", true)), kind.type) << "the earlier model's header";
    }
}

TEST_F(DesktopFileTypes, OtherFilesAreNotTakenForTheEditors) {
    // An audio file, a header of the magic with counts no kind has, a short file of the magic.
    CT2840AllData doc;
    FillOneShot(*doc.GetSampleData(0), 1200, 48000);
    CT2840WaveExporter wave;
    ASSERT_EQ(wave.SpecifiedFileSave(doc.GetSampleData(0), m_cDir.PathOf("loop").c_str()), 2);
    std::string header = "ZQ7F";
    header += std::string("\x02\x00\x00\xFF", 4);
    header += std::string(504, '\xFF');
    std::ofstream(m_cDir.PathOf("odd"), std::ios::binary) << header;
    std::ofstream(m_cDir.PathOf("short"), std::ios::binary) << "ZQ7F";
    for (const char* name : {"loop", "odd", "short"}) {
        SCOPED_TRACE(name);
        const std::string type = TypeOf(m_cDir.PathOf(name));
        EXPECT_EQ(type.find("x-zq7"), std::string::npos) << type;
    }
}

}  // namespace
