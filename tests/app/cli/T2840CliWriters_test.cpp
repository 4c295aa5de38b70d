// Two programs writing one document: the command-line program's read-modify-write commands take
// turns, each reading what the other wrote, as a script running them in parallel expects.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/audio/T2840ExternalSampleImporter.h"
#include "app/data/T2840AllData.h"
#include "app/data/T2840AllDataIO.h"
#include "platform/core/HfcBackends.h"
#include "tests/app/cli/CliTestUtil.h"
#include "tests/support/OtherWriter.h"
#include "tests/support/TempDir.h"

namespace {

class CliWritersTest : public ::testing::Test {
protected:
    void SetUp() override {
        HfcInstallHeadlessBackends();
        WriteWave(Path("a.wav"), 48000, 2400);
        WriteWave(Path("b.wav"), 48000, 3600);
        WriteWave(Path("c.wav"), 48000, 1200);
        CT2840AllData doc;
        doc.Initialize();
        ASSERT_EQ(CT2840AllDataIO().SpecifiedFileSave(&doc, Path("empty.q7a").c_str()), 2);
    }
    void TearDown() override { CHfcBackend<CHfcEventLoop>::Install(nullptr); }

    std::string Path(const std::string& name) const { return m_cDir.PathOf(name); }
    void Fresh(const std::string& name) {
        std::filesystem::copy_file(Path("empty.q7a"), Path(name),
                                   std::filesystem::copy_options::overwrite_existing);
    }

    CTestTempDir m_cDir{"zq7-cli-writers"};
};

TEST_F(CliWritersTest, TwoImportsAtOnceIntoOneDocumentBothLandEveryTime) {
    // What the two give one after the other.
    Fresh("expected.q7a");
    ASSERT_EQ(RunCliProcess({"import", Path("a.wav"), "--bank", "B", Path("expected.q7a")}).status, 0);
    ASSERT_EQ(RunCliProcess({"import", Path("b.wav"), "--bank", "C", Path("expected.q7a")}).status, 0);
    const std::string expected = ReadFileBytes(Path("expected.q7a"));
    tagCliRunOptions options;
    int wrong = 0;
    for (int round = 0; round < 50; ++round) {
        Fresh("doc.q7a");
        CCliProcess first({"import", Path("a.wav"), "--bank", "B", Path("doc.q7a")}, options);
        CCliProcess second({"import", Path("b.wav"), "--bank", "C", Path("doc.q7a")}, options);
        const tagCliResult one = first.Finish();
        const tagCliResult two = second.Finish();
        EXPECT_EQ(one.status, 0) << round << one.err;
        EXPECT_EQ(two.status, 0) << round << two.err;
        if (ReadFileBytes(Path("doc.q7a")) != expected) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "rounds of 50 that lost a bank";
}

// The other program is a child holding the lock; it saves bank A anew once the import says that it
// waits. The import then reads that and adds its own bank; --no-wait gives up at once.
TEST_F(CliWritersTest, AnImportWaitsForAnotherWriterSayingSoOnceThenReadsWhatItWrote) {
    Fresh("doc.q7a");
    const std::string doc = Path("doc.q7a");
    const std::string before = ReadFileBytes(doc);
    // Its own read-modify-write, inside its lock.
    COtherWriter other(doc, [&] {
        CT2840AllData data;
        CT2840AllDataIO io;
        if (io.SpecifiedFileOpen(&data, doc.c_str()) != 2 ||
            CT2840ExternalSampleImporter().SpecifiedFileOpen(data.GetSampleData(0), Path("c.wav").c_str()) !=
                2)
            return 2;
        return io.FileSave(&data, nullptr) == 2 ? 0 : 3;
    });
    ASSERT_TRUE(other.IsHolding());

    const tagCliResult refused =
        RunCliProcess({"import", "--no-wait", Path("b.wav"), "--bank", "C", doc}, tagCliRunOptions());
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err,
              "zq7-cli import: " + doc + ": another program is writing it; nothing was written\n");
    EXPECT_TRUE(ReadFileBytes(doc) == before);

    CCliProcess waiting({"import", Path("b.wav"), "--bank", "C", doc}, tagCliRunOptions());
    ASSERT_TRUE(waiting.WaitErr("\n")) << waiting.Finish().err;
    EXPECT_TRUE(ReadFileBytes(doc) == before) << "written while the other held it";
    EXPECT_EQ(other.Finish(), 0);
    const tagCliResult done = waiting.Finish();
    EXPECT_EQ(done.status, 0) << done.err;
    EXPECT_EQ(done.err, "zq7-cli import: waiting for another program writing " + doc + "\n");

    // Both changes are there: the other's bank A and the import's bank C.
    Fresh("expected.q7a");
    ASSERT_EQ(RunCliProcess({"import", Path("c.wav"), "--bank", "A", Path("expected.q7a")}).status, 0);
    ASSERT_EQ(RunCliProcess({"import", Path("b.wav"), "--bank", "C", Path("expected.q7a")}).status, 0);
    EXPECT_TRUE(ReadFileBytes(doc) == ReadFileBytes(Path("expected.q7a")));
}

}  // namespace
