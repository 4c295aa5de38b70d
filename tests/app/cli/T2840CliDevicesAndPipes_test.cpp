// What the commands write into and read from that is no file of a folder: devices, pipes,
// sockets, the standard streams and the names of open descriptors; and links to nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/data/T2840AllData.h"
#include "app/data/T2840AllDataIO.h"
#include "platform/core/HfcBackends.h"
#include "tests/app/cli/CliTestUtil.h"
#include "tests/support/ListeningSocket.h"
#include "tests/support/TempDir.h"

namespace {

class CliDevicesAndPipesTest : public ::testing::Test {
protected:
    void SetUp() override {
        HfcInstallHeadlessBackends();
        WriteWave(Path("a.wav"), 48000, 2400);
        ASSERT_EQ(RunCliProcess({"import", Path("a.wav"), "--bank", "A", Path("doc.q7a")}).status, 0);
        ASSERT_EQ(RunCliProcess({"export", Path("doc.q7a"), "--bank", "A", Path("bank.wav")}).status, 0);
        m_sWave = ReadFileBytes(Path("bank.wav"));
        ASSERT_GT(m_sWave.size(), 1000u);
    }
    void TearDown() override { CHfcBackend<CHfcEventLoop>::Install(nullptr); }

    std::string Path(const std::string& name) const { return m_cDir.PathOf(name); }
    std::vector<std::string> Export(const std::string& out) const {
        return {"export", Path("doc.q7a"), "--bank", "A", out, "--kind", "wav"};
    }
    static unsigned KindOf(const std::string& path) {
        struct stat st;
        return lstat(path.c_str(), &st) == 0 ? st.st_mode & S_IFMT : 0;
    }

    CTestTempDir m_cDir{"zq7-cli-special"};
    std::string m_sWave;
};

TEST_F(CliDevicesAndPipesTest, AnExportIntoAPipeOrASocketReachesItsReaderAndLeavesTheNode) {
    // A pipe, read by a program; then with none reading it, refused at once.
    ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0644), 0);
    // Read from before the export starts, and held open for writing until it ended, so that the
    // reader sees the end only once the export is done.
    const int readEnd = open(Path("pipe").c_str(), O_RDONLY | O_NONBLOCK);
    const int heldEnd = open(Path("pipe").c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(readEnd, 0);
    ASSERT_GE(heldEnd, 0);
    ASSERT_EQ(fcntl(readEnd, F_SETFL, 0), 0);
    std::string read;
    std::thread reader([&] {
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(readEnd, buffer, sizeof buffer)) > 0) read.append(buffer, size_t(n));
    });
    const tagCliResult piped = RunCliProcess(Export(Path("pipe")));
    close(heldEnd);
    reader.join();
    close(readEnd);
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_TRUE(read == m_sWave);
    EXPECT_EQ(KindOf(Path("pipe")), unsigned(S_IFIFO));
    const tagCliResult unread = RunCliProcess(Export(Path("pipe")));
    EXPECT_EQ(unread.status, 1);
    EXPECT_EQ(unread.err, "zq7-cli export: " + Path("pipe") + ": no program reads it\n");
    EXPECT_EQ(KindOf(Path("pipe")), unsigned(S_IFIFO));

    // A socket a program listens on.
    CListeningSocket listening(Path("socket"));
    ASSERT_TRUE(listening.IsListening());
    const tagCliResult sent = RunCliProcess(Export(Path("socket")));
    EXPECT_EQ(sent.status, 0) << sent.err;
    EXPECT_TRUE(listening.Heard() == m_sWave);
    EXPECT_EQ(KindOf(Path("socket")), unsigned(S_IFSOCK));
}

// Device nodes made here, never the system's: a character device is written into (full refuses
// it, through a link too) and stays; a block device and a folder are refused with their reason.
TEST_F(CliDevicesAndPipesTest, AnExportIntoADeviceWritesIntoItOrIsRefusedAndNeverReplacesIt) {
    if (geteuid() != 0) GTEST_SKIP() << "device nodes are root's to make";
    ASSERT_EQ(mknod(Path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    ASSERT_EQ(mknod(Path("full").c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
    ASSERT_EQ(mknod(Path("block").c_str(), S_IFBLK | 0600, makedev(7, 0)), 0);
    ASSERT_EQ(symlink(Path("full").c_str(), Path("to-full").c_str()), 0);
    ASSERT_EQ(mkdir(Path("folder.wav").c_str(), 0755), 0);
    struct {
        const char* name;
        int status;
        const char* reason;  // null: the editor's own message
        unsigned kind;
    } cases[] = {
        {"null", 0, "", S_IFCHR},
        {"to-full", 1, nullptr, S_IFLNK},
        {"block", 1, "a block device: never written", S_IFBLK},
        {"folder.wav", 1, "a folder", S_IFDIR},
    };
    for (const auto& c : cases) {
        const tagCliResult r = RunCliProcess(Export(Path(c.name)));
        EXPECT_EQ(r.status, c.status) << c.name << r.err;
        if (c.reason && *c.reason) {
            EXPECT_EQ(r.err, "zq7-cli export: " + Path(c.name) + ": " + c.reason + "\n") << c.name;
        }
        if (!c.reason) {
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.name << r.err;
        }
        EXPECT_EQ(KindOf(Path(c.name)), c.kind) << c.name;
    }
    EXPECT_EQ(KindOf(Path("full")), unsigned(S_IFCHR));
}

// "-" and the names of the standard output's descriptor write through it, never to a file put at
// the path it resolves to; "-" as the file read is the standard input, its kind told by content.
TEST_F(CliDevicesAndPipesTest, TheStandardStreamsAreWrittenAndReadThroughTheirDescriptors) {
    const tagCliResult dash = RunCliProcess(Export("-"));
    EXPECT_EQ(dash.status, 0) << dash.err;
    EXPECT_TRUE(dash.out == m_sWave);
    const tagCliResult noKind = RunCliProcess({"export", Path("doc.q7a"), "--bank", "A", "-"});
    EXPECT_EQ(noKind.status, 2);
    EXPECT_EQ(noKind.out, "");

    for (const char* name : {"/dev/stdout", "/proc/self/fd/1", "/dev/fd/1"}) {
        std::FILE* f = std::fopen(Path("redirected").c_str(), "wb");
        ASSERT_TRUE(f);
        std::fclose(f);
        struct stat before;
        ASSERT_EQ(stat(Path("redirected").c_str(), &before), 0);
        tagCliRunOptions options;
        const std::string out = Path("redirected");
        options.outPath = out.c_str();
        const tagCliResult r = RunCliProcess(Export(name), options);
        EXPECT_EQ(r.status, 0) << name << r.err;
        EXPECT_TRUE(ReadFileBytes(out) == m_sWave) << name;
        struct stat after;
        ASSERT_EQ(stat(out.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << name << ": the file the stream is, not a new one";
    }

    // Read from the standard input: info, import and a convert to the standard output.
    tagCliRunOptions fromDoc;
    fromDoc.beforeStart = [this] {
        const int in = open(Path("doc.q7a").c_str(), O_RDONLY);
        if (in < 0 || dup2(in, 0) < 0) _exit(127);
    };
    const tagCliResult info = RunCliProcess({"info", "-"}, fromDoc);
    EXPECT_EQ(info.status, 0) << info.err;
    EXPECT_EQ(info.out.rfind("-: all data\n", 0), 0u) << info.out;
    const std::string named = RunCliProcess({"info", Path("doc.q7a")}).out;
    EXPECT_EQ(info.out.substr(info.out.find('\n')), named.substr(named.find('\n')));
    tagCliRunOptions fromWave;
    fromWave.beforeStart = [this] {
        const int in = open(Path("a.wav").c_str(), O_RDONLY);
        if (in < 0 || dup2(in, 0) < 0) _exit(127);
    };
    std::filesystem::copy_file(Path("doc.q7a"), Path("piped.q7a"));
    ASSERT_EQ(RunCliProcess({"import", "-", "--bank", "B", Path("piped.q7a")}, fromWave).status, 0);
    std::filesystem::copy_file(Path("doc.q7a"), Path("named.q7a"));
    ASSERT_EQ(RunCliProcess({"import", Path("a.wav"), "--bank", "B", Path("named.q7a")}).status, 0);
    EXPECT_TRUE(ReadFileBytes(Path("piped.q7a")) == ReadFileBytes(Path("named.q7a")));
}

// A link to nothing as the file to write makes the file it names when it is the user's own; one of
// another user's is refused, the file it names never made.
TEST_F(CliDevicesAndPipesTest, ALinkToNothingIsWrittenThroughOnlyWhenItIsTheUsersOwn) {
    ASSERT_EQ(symlink("made.wav", Path("own.wav").c_str()), 0);
    const tagCliResult own = RunCliProcess({"export", Path("doc.q7a"), "--bank", "A", Path("own.wav")});
    EXPECT_EQ(own.status, 0) << own.err;
    EXPECT_TRUE(ReadFileBytes(Path("made.wav")) == m_sWave);
    EXPECT_EQ(KindOf(Path("own.wav")), unsigned(S_IFLNK));

    const struct passwd* nobody = getpwnam("nobody");
    if (geteuid() != 0 || !nobody) GTEST_SKIP() << "a link of another user's is root's to make";
    ASSERT_EQ(symlink("planted.wav", Path("theirs.wav").c_str()), 0);
    ASSERT_EQ(lchown(Path("theirs.wav").c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    const tagCliResult theirs = RunCliProcess({"export", Path("doc.q7a"), "--bank", "A", Path("theirs.wav")});
    EXPECT_EQ(theirs.status, 1);
    EXPECT_EQ(theirs.err, "zq7-cli export: " + Path("theirs.wav") +
                              ": a link of another user's to a file that is not there: not followed\n");
    EXPECT_FALSE(FileExists(Path("planted.wav")));
}

}  // namespace
