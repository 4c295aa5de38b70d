// A save in place (a folder the user may not write, the file writable) stopped at any moment: the
// next command that opens the file finds it wholly the old or wholly the new content, the old put
// back from the rollback copy where the stop had left it half-written.
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/data/T2840AllData.h"
#include "app/data/T2840AllDataIO.h"
#include "platform/core/HfcBackends.h"
#include "tests/app/cli/CliTestUtil.h"
#include "tests/support/TempDir.h"

namespace {

// The document rod/doc.q7a in a folder nobody may not write, the file writable by all, and a state
// folder of nobody's own for the rollback copies. The commands run as nobody where the test runs as
// root, who may write anywhere.
class CliRollbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        HfcInstallHeadlessBackends();
        const struct passwd* nobody = getpwnam("nobody");
        ASSERT_TRUE(geteuid() != 0 || nobody) << "root needs the user nobody to run this";
        ASSERT_EQ(chmod(m_cDir.Path().c_str(), 0711), 0);
        WriteWave(Path("long.wav"), 48000, 48000 * 9);
        WriteWave(Path("short.wav"), 48000, 48000 * 2);
        for (const char* name : {"long.wav", "short.wav"}) ASSERT_EQ(chmod(Path(name).c_str(), 0644), 0);
        ASSERT_EQ(RunCliProcess({"import", Path("long.wav"), "--bank", "D", Path("old.q7a")}).status, 0);
        std::filesystem::copy_file(Path("old.q7a"), Path("new.q7a"));
        ASSERT_EQ(RunCliProcess({"import", Path("short.wav"), "--bank", "D", Path("new.q7a")}).status, 0);
        m_sOld = ReadFileBytes(Path("old.q7a"));
        m_sNew = ReadFileBytes(Path("new.q7a"));
        ASSERT_GT(m_sOld.size(), m_sNew.size() + (1 << 20)) << "an old tail to cut";
        ASSERT_EQ(mkdir(Path("rod").c_str(), 0755), 0);
        ASSERT_EQ(mkdir(Path("state").c_str(), 0700), 0);
        if (geteuid() == 0) {
            ASSERT_EQ(chown(Path("state").c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        }
        PutOld();
        ASSERT_EQ(chmod(Path("rod").c_str(), 0555), 0);
        m_mAsUser.asNobody = true;
        m_mAsUser.environment = {{"XDG_STATE_HOME", Path("state")}};
    }
    void TearDown() override {
        chmod(Path("rod").c_str(), 0755);
        CHfcBackend<CHfcEventLoop>::Install(nullptr);
    }

    std::string Path(const std::string& name) const { return m_cDir.PathOf(name); }
    std::string Doc() const { return Path("rod/doc.q7a"); }
    // The old content, written over the document in place (root may).
    void PutOld() {
        FILE* f = std::fopen(Doc().c_str(), "wb");
        ASSERT_TRUE(f);
        ASSERT_EQ(std::fwrite(m_sOld.data(), 1, m_sOld.size(), f), m_sOld.size());
        ASSERT_EQ(std::fclose(f), 0);
        ASSERT_EQ(chmod(Doc().c_str(), 0666), 0);
    }
    std::vector<std::string> Import() const { return {"import", Path("short.wav"), "--bank", "D", Doc()}; }
    std::vector<std::string> RollbackCopies() { return FolderEntries(Path("state/zq7-editor/rollback")); }

    CTestTempDir m_cDir{"zq7-cli-rollback"};
    std::string m_sOld, m_sNew;
    tagCliRunOptions m_mAsUser;
};

TEST_F(CliRollbackTest, AKillAtAnyMomentOfASaveInPlaceLeavesTheOldOrTheNewContentWhole) {
    // Every write of the save, counted once through to its end.
    tagCliRunOptions gated = m_mAsUser;
    gated.gateWrites = true;
    int writes = 0;
    {
        CCliProcess whole(Import(), gated);
        for (; whole.NextWrite(); ++writes) whole.PassWrite();
        const tagCliResult r = whole.Finish();
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_TRUE(ReadFileBytes(Doc()) == m_sNew);
        EXPECT_EQ(RollbackCopies(), std::vector<std::string>{});
    }
    // The copy's and the file's own: several of each.
    ASSERT_GE(writes, 5);

    std::mt19937 random(7);
    int putBack = 0;
    for (int kill = 0; kill < 20; ++kill) {
        PutOld();
        const int passed = int(random() % unsigned(writes));
        CCliProcess save(Import(), gated);
        for (int w = 0; w < passed; ++w) {
            ASSERT_TRUE(save.NextWrite()) << passed;
            save.PassWrite();
        }
        ASSERT_TRUE(save.NextWrite()) << passed;
        ASSERT_EQ(::kill(save.Pid(), SIGKILL), 0);
        EXPECT_EQ(save.Finish().status, 128 + SIGKILL);

        const tagCliResult info = RunCliProcess({"info", Doc()}, m_mAsUser);
        EXPECT_EQ(info.status, 0) << passed << ": " << info.err;
        const std::string left = ReadFileBytes(Doc());
        EXPECT_TRUE(left == m_sOld || left == m_sNew)
            << "killed after " << passed << " of " << writes << " writes";
        if (!info.err.empty()) {
            ++putBack;
            EXPECT_EQ(info.err,
                      "zq7-cli info: " + Doc() +
                          " was being saved when the program stopped; its previous content was put back.\n");
            EXPECT_TRUE(left == m_sOld);
        }
        EXPECT_EQ(RollbackCopies(), std::vector<std::string>{}) << passed;
    }
    EXPECT_GT(putBack, 0) << "no kill landed inside the writes over the file";
}

// No room for the copy of the old content (here the file-size limit, which the new content alone
// would pass): the save in place is refused as one that can't begin, the file as it was.
TEST_F(CliRollbackTest, ASaveInPlaceWithoutRoomForItsRollbackCopyIsRefused) {
    tagCliRunOptions limited = m_mAsUser;
    limited.fileSizeLimit = long(m_sNew.size()) + 4096;
    const tagCliResult r = RunCliProcess(Import(), limited);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.err.find("damaged"), std::string::npos) << r.err;
    EXPECT_TRUE(ReadFileBytes(Doc()) == m_sOld);
    EXPECT_EQ(RollbackCopies(), std::vector<std::string>{});
    // With room, the same save goes through.
    const tagCliResult done = RunCliProcess(Import(), m_mAsUser);
    EXPECT_EQ(done.status, 0) << done.err;
    EXPECT_TRUE(ReadFileBytes(Doc()) == m_sNew);
}

}  // namespace
