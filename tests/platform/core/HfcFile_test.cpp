#include "platform/core/HfcFile.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/HfcUtil.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FailingSystemCall.h"
#include "tests/support/ListeningSocket.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

class HfcFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(m_mDir.Path().empty()); }

    std::string PathOf(const std::string& name) const { return m_mDir.PathOf(name); }
    void WriteFile(const std::string& name, const std::string& bytes) const {
        std::ofstream(PathOf(name), std::ios::binary) << bytes;
    }
    std::string ReadFile(const std::string& name) const {
        std::ifstream in(PathOf(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Every entry of the folder: a discarded save must leave no temporary behind.
    size_t CountEntries() const {
        return static_cast<size_t>(std::distance(fs::directory_iterator(m_sDir), {}));
    }

    // The hidden entries of the folder: the temporaries of saves.
    std::vector<std::string> Hidden() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_sDir)) {
            const std::string name = entry.path().filename().string();
            if (name[0] == '.') names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    CTestTempDir m_mDir{"zq7-file"};
    const std::string& m_sDir = m_mDir.Path();
};

TEST_F(HfcFileTest, ReadOnlyOpenOfMissingFileFailsAndCreatesNothing) {
    CHfcFile file;
    EXPECT_FALSE(file.Open(PathOf("missing").c_str(), 1));
    EXPECT_FALSE(file.Open(PathOf("missing").c_str(), 9));
    EXPECT_FALSE(file.IsOpened());
    EXPECT_FALSE(fs::exists(PathOf("missing")));
    EXPECT_FALSE(file.MacOpen(PathOf("missing").c_str(), 2));
    EXPECT_EQ(CountEntries(), 0u);
}

TEST_F(HfcFileTest, WriteOpenOfMissingFileCreatesItOnCommit) {
    CHfcFile file;
    ASSERT_TRUE(file.Open(PathOf("new.bin").c_str(), 2));
    EXPECT_EQ(file.Write("abc", 3), 3);
    EXPECT_FALSE(fs::exists(PathOf("new.bin")));  // nothing replaces the target before the commit
    EXPECT_TRUE(file.Commit());
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(ReadFile("new.bin"), "abc");
    EXPECT_EQ(CountEntries(), 1u);
}

TEST_F(HfcFileTest, ShortReadAtTheEnd) {
    WriteFile("data", std::string(50, 'x'));
    CHfcFile file;
    ASSERT_TRUE(file.Open(PathOf("data").c_str(), 1));
    char buffer[100];
    ASSERT_TRUE(file.SetPos(-10, CHfcFile::kFromEnd));
    EXPECT_EQ(file.Read(buffer, 100), 10);
    EXPECT_EQ(file.Read(buffer, 100), 0);
    EXPECT_EQ(file.Write("y", 1), 0);  // opened for reading only
    EXPECT_TRUE(file.Close());
}

TEST_F(HfcFileTest, TheStoredBytesAndTheHolesOfASparseFileAreFound) {
    if (const std::string why = m_mDir.WhyHolesAreNotReported(); !why.empty()) GTEST_SKIP() << why;
    // Stored bytes, a hole of 1 GiB, stored bytes, a hole to the end at 2 GiB.
    constexpr long kGiB = 1L << 30;
    {
        std::ofstream out(PathOf("sparse"), std::ios::binary);
        out << std::string(4096, 'a');
        out.seekp(kGiB);
        out << std::string(4096, 'b');
    }
    ASSERT_EQ(truncate(PathOf("sparse").c_str(), 2 * kGiB), 0);
    CHfcFile file;
    ASSERT_TRUE(file.Open(PathOf("sparse").c_str(), 1));
    ASSERT_TRUE(file.SetPos(100, CHfcFile::kFromStart));
    long at = -1;
    ASSERT_TRUE(file.GetNextHolePos(0, &at));
    EXPECT_GE(at, 4096);
    EXPECT_LE(at, kGiB);
    ASSERT_TRUE(file.GetNextDataPos(at, &at));
    EXPECT_EQ(at, kGiB);
    ASSERT_TRUE(file.GetNextHolePos(kGiB, &at));
    EXPECT_GE(at, kGiB + 4096);
    EXPECT_LT(at, 2 * kGiB);
    ASSERT_TRUE(file.GetNextDataPos(at, &at));
    EXPECT_EQ(at, 2 * kGiB) << "only a hole follows: the end";
    ASSERT_TRUE(file.GetNextHolePos(3 * kGiB, &at));
    EXPECT_EQ(at, 2 * kGiB) << "past the end: the end";
    long here = -1;
    ASSERT_TRUE(file.GetPos(&here));
    EXPECT_EQ(here, 100) << "the position stays";
}

TEST_F(HfcFileTest, SetPosOrigins) {
    WriteFile("data", "0123456789");
    CHfcFile file;
    ASSERT_TRUE(file.Open(PathOf("data").c_str(), 1));
    using O = CHfcFile::EOrigin;
    struct Case {
        long offset;
        int origin;
        bool ok;
        long position;  // after the call
    } cases[] = {
        {0, CHfcFile::kFromEnd, true, 10},      // the file's length
        {-4, CHfcFile::kFromCurrent, true, 6},  // four bytes back
        {3, CHfcFile::kFromStart, true, 3},     //
        {2, CHfcFile::kFromCurrent, true, 5},   // forwards
        {1, 3, false, 5},                       // unknown origins leave the position alone
        {1, -1, false, 5},                      //
        {-1, CHfcFile::kFromStart, false, 5},   // before the start
    };
    // The values themselves have never changed.
    static_assert(CHfcFile::kFromCurrent == 0 && CHfcFile::kFromEnd == 1 && CHfcFile::kFromStart == 2);
    for (const Case& c : cases) {
        EXPECT_EQ(file.SetPos(c.offset, static_cast<O>(c.origin)), c.ok) << c.offset << "," << c.origin;
        long position = -1;
        ASSERT_TRUE(file.GetPos(&position));
        EXPECT_EQ(position, c.position) << c.offset << "," << c.origin;
    }
    char byte = 0;
    EXPECT_EQ(file.Read(&byte, 1), 1);
    EXPECT_EQ(byte, '5');
    file.Close();
}

TEST_F(HfcFileTest, NothingOpenAnswersFalseAndZero) {
    CHfcFile file;
    char buffer[4];
    long position;
    EXPECT_EQ(file.Read(buffer, 4), 0);
    EXPECT_EQ(file.Write(buffer, 4), 0);
    EXPECT_FALSE(file.SetPos(0, CHfcFile::kFromStart));
    EXPECT_FALSE(file.GetPos(&position));
    EXPECT_FALSE(file.Close());
    EXPECT_FALSE(file.Commit());
}

TEST_F(HfcFileTest, FoldersAreNotFiles) {
    fs::create_directory(PathOf("folder"));
    CHfcFile file;
    EXPECT_FALSE(file.Open(PathOf("folder").c_str(), 1));
    EXPECT_FALSE(file.Open(PathOf("folder").c_str(), 2));
    EXPECT_FALSE(file.MacCreateOpen(m_sDir.c_str(), "folder", 2, 0, 0));
    unsigned long long size = 0;
    EXPECT_FALSE(CHfcFile::GetFileSize(PathOf("folder").c_str(), &size));
    EXPECT_FALSE(CHfcFile::GetFileSize(PathOf("missing").c_str(), &size));
    WriteFile("five", "12345");
    EXPECT_TRUE(CHfcFile::GetFileSize(PathOf("five").c_str(), &size));
    EXPECT_EQ(size, 5u);
}

// Pipes and devices are not files: every way of opening refuses them at once, where a plain open
// of a pipe would wait for a writer for ever and a device would be read without end. A save alone
// writes into them (below); into a pipe that no program reads it is refused at once as well.
TEST_F(HfcFileTest, PipesAndDevicesNeverOpenAsFiles) {
    ASSERT_EQ(mkfifo(PathOf("pipe").c_str(), 0666), 0);
    for (const std::string& path : {PathOf("pipe"), std::string("/dev/zero"), std::string("/dev/null")}) {
        for (int mode : {0, 1, 3, 9}) {
            CHfcFile file;
            EXPECT_FALSE(file.Open(path.c_str(), mode)) << path << " mode " << mode;
            EXPECT_FALSE(file.MacOpen(path.c_str(), mode)) << path << " mode " << mode;
        }
        EXPECT_FALSE(CHfcFile::IsReadable(path.c_str())) << path;
    }
    CHfcFile save;
    EXPECT_FALSE(save.Open(PathOf("pipe").c_str(), 2));
    EXPECT_EQ(save.GetLastError(), ENXIO);
    EXPECT_FALSE(save.MacCreateOpen(m_mDir.Path().c_str(), "pipe", 2, 0, 0));
    EXPECT_EQ(save.GetLastError(), ENXIO);
    struct stat st;
    ASSERT_EQ(lstat(PathOf("pipe").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "a save refused over a pipe leaves it";
}

// A save into what is no file of a folder: a device, a pipe and a socket are written into and stay
// what they were; a name of an open descriptor writes through it, at its place; a folder and a
// block device are refused. Device nodes are made here (root may).
TEST_F(HfcFileTest, ASaveIntoADevicePipeSocketOrDescriptorWritesIntoItAndNeverReplacesIt) {
    const std::string content = "the saved content";
    auto save = [&](const std::string& path, bool* committed) {
        CHfcFile file;
        *committed = false;
        if (!file.Open(path.c_str(), 2)) return file.GetLastError() ? file.GetLastError() : -1;
        *committed =
            file.Write(content.data(), long(content.size())) == long(content.size()) && file.Commit();
        const int error = file.GetLastError();
        file.Close();
        return error;
    };
    auto kind = [](const std::string& path) {
        struct stat st;
        return lstat(path.c_str(), &st) == 0 ? st.st_mode & S_IFMT : 0;
    };
    bool committed = false;
    // A pipe with a reader: the reader has the content.
    ASSERT_EQ(mkfifo(PathOf("pipe").c_str(), 0666), 0);
    const int reader = open(PathOf("pipe").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(save(PathOf("pipe"), &committed), 0);
    EXPECT_TRUE(committed);
    std::string got(100, '\0');
    got.resize(size_t(std::max<ssize_t>(read(reader, got.data(), got.size()), 0)));
    EXPECT_EQ(got, content);
    // Its reader gone before the commit is a failure, never the end of the program (SIGPIPE).
    CHfcFile left;
    ASSERT_TRUE(left.Open(PathOf("pipe").c_str(), 2));
    close(reader);
    ASSERT_EQ(left.Write(content.data(), long(content.size())), long(content.size()));
    EXPECT_FALSE(left.Commit());
    EXPECT_EQ(left.GetLastError(), EPIPE);
    left.Close();
    EXPECT_EQ(kind(PathOf("pipe")), unsigned(S_IFIFO));

    // A socket that a program listens on.
    CListeningSocket listening(PathOf("socket"));
    ASSERT_TRUE(listening.IsListening());
    EXPECT_EQ(save(PathOf("socket"), &committed), 0);
    EXPECT_TRUE(committed);
    EXPECT_EQ(listening.Heard(), content);
    EXPECT_EQ(kind(PathOf("socket")), unsigned(S_IFSOCK));

    // A regular file open as a descriptor, named by its number: written at its place, the file
    // that the descriptor is, never one put at its path.
    const int open = ::open(PathOf("opened").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(open, 0);
    ASSERT_EQ(write(open, "before:", 7), 7);
    struct stat was;
    ASSERT_EQ(fstat(open, &was), 0);
    for (const std::string& name :
         {"/proc/self/fd/" + std::to_string(open), "/dev/fd/" + std::to_string(open)}) {
        EXPECT_EQ(save(name, &committed), 0) << name;
        EXPECT_TRUE(committed) << name;
    }
    close(open);
    EXPECT_EQ(ReadFile("opened"), "before:" + content + content);
    struct stat now;
    ASSERT_EQ(stat(PathOf("opened").c_str(), &now), 0);
    EXPECT_EQ(now.st_ino, was.st_ino);

    if (geteuid() != 0) return;  // the device nodes below are root's to make
    // A character device: written into (null takes it all, full refuses it), and still itself.
    ASSERT_EQ(mknod(PathOf("null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    ASSERT_EQ(mknod(PathOf("full").c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
    ASSERT_EQ(symlink(PathOf("full").c_str(), PathOf("to-full").c_str()), 0);
    EXPECT_EQ(save(PathOf("null"), &committed), 0);
    EXPECT_TRUE(committed);
    EXPECT_EQ(save(PathOf("to-full"), &committed), ENOSPC);
    EXPECT_FALSE(committed);
    EXPECT_EQ(kind(PathOf("full")), unsigned(S_IFCHR));
    EXPECT_EQ(kind(PathOf("to-full")), unsigned(S_IFLNK));
    // A block device is refused, as a folder is.
    ASSERT_EQ(mknod(PathOf("block").c_str(), S_IFBLK | 0600, makedev(7, 0)), 0);
    EXPECT_NE(save(PathOf("block"), &committed), 0);
    EXPECT_FALSE(committed);
    EXPECT_EQ(kind(PathOf("block")), unsigned(S_IFBLK));
}

// A link to nothing is written through, making the file it names, only when it is the user's own:
// another's, in a folder shared with them, is the way to make the user write where they did not
// mean to.
TEST_F(HfcFileTest, ASaveThroughALinkToNothingMakesItsFileOnlyWhenTheLinkIsTheUsersOwn) {
    ASSERT_EQ(symlink("made", PathOf("own").c_str()), 0);
    CHfcFile file;
    ASSERT_TRUE(file.MacCreateOpen(m_mDir.Path().c_str(), "own", 2, 0, 0));
    ASSERT_EQ(file.Write("x", 1), 1);
    ASSERT_TRUE(file.Commit());
    file.Close();
    EXPECT_EQ(ReadFile("made"), "x");
    struct stat st;
    ASSERT_EQ(lstat(PathOf("own").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));

    const struct passwd* nobody = getpwnam("nobody");
    if (geteuid() != 0 || !nobody) return;  // a link of another user's is root's to make here
    ASSERT_EQ(symlink("planted", PathOf("theirs").c_str()), 0);
    ASSERT_EQ(lchown(PathOf("theirs").c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    EXPECT_FALSE(file.MacCreateOpen(m_mDir.Path().c_str(), "theirs", 2, 0, 0));
    EXPECT_EQ(file.GetLastError(), EACCES);
    EXPECT_FALSE(file.Open(PathOf("theirs").c_str(), 2));
    EXPECT_EQ(access(PathOf("planted").c_str(), F_OK), -1);
}

// Another program may put a pipe where the file was between the check of the name and the open.
// The open never waits for it: a watchdog that finds the opening loop stuck gives the pipe a
// writer, which frees the open, and fails the test.
TEST_F(HfcFileTest, AFileSwappedForAPipeWhileOpeningNeverBlocks) {
    const std::string target = PathOf("song.q7a");
    const std::string other = PathOf("other");
    WriteFile("song.q7a", "content");
    ASSERT_EQ(mkfifo(other.c_str(), 0666), 0);
    std::atomic<bool> done{false};
    std::atomic<bool> blocked{false};
    std::atomic<long> opens{0};
    std::thread swapper([&] {
        while (!done) renameat2(AT_FDCWD, target.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE);
    });
    std::thread watchdog([&] {
        long seen = -1;
        while (!done) {
            std::this_thread::sleep_for(std::chrono::seconds(2));
            if (done || opens != seen) {
                seen = opens;
                continue;
            }
            blocked = true;
            for (const std::string& path : {target, other}) {
                const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) close(fd);
            }
        }
    });
    int regular = 0;
    for (int i = 0; i < 20000 && !blocked; ++i, ++opens) {
        CHfcFile file;
        if (file.Open(target.c_str(), 1)) {
            char text[16] = {};
            EXPECT_EQ(file.Read(text, sizeof text), 7);
            ++regular;
            file.Close();  // the open files would otherwise outnumber a user's descriptors
        }
    }
    done = true;
    swapper.join();
    watchdog.join();
    EXPECT_FALSE(blocked) << "an open waited on the pipe";
    EXPECT_GT(regular, 0);
}

TEST_F(HfcFileTest, ReadWriteOpenChangesInPlaceWithoutTruncating) {
    WriteFile("data", "0123456789");
    CHfcFile file;
    ASSERT_TRUE(file.Open(PathOf("data").c_str(), 3));
    EXPECT_FALSE(file.IsSaving());
    ASSERT_TRUE(file.SetPos(2, CHfcFile::kFromStart));
    EXPECT_EQ(file.Write("ab", 2), 2);
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(ReadFile("data"), "01ab456789");
}

// A save over an existing file replaces it whole: the old, longer content leaves no tail.
TEST_F(HfcFileTest, CommittedSaveReplacesTheOldFileWhole) {
    WriteFile("doc.q7a", std::string(1000, 'o'));
    chmod(PathOf("doc.q7a").c_str(), 0640);
    for (int viaCreate = 0; viaCreate < 2; ++viaCreate) {
        CHfcFile file;
        ASSERT_TRUE(viaCreate ? file.MacCreateOpen(m_sDir.c_str(), "doc.q7a", 10, HfcFourCC("ZQ7E"),
                                                   HfcFourCC("ZQ7A"))
                              : file.Open(PathOf("doc.q7a").c_str(), 10));
        EXPECT_EQ(ReadFile("doc.q7a").size(), 1000u) << "the old file stays until the commit";
        EXPECT_EQ(file.Write("new", 3), 3);
        ASSERT_TRUE(file.Commit());
        EXPECT_TRUE(file.Close());
        EXPECT_EQ(ReadFile("doc.q7a"), "new");
        EXPECT_EQ(CountEntries(), 1u);
        WriteFile("doc.q7a", std::string(1000, 'o'));
    }
    struct stat st;
    ASSERT_EQ(stat(PathOf("doc.q7a").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "a save keeps the file's permissions";
}

// A large file that a save replaces is released after the save (its blocks are freed on a thread
// of its own): the save is complete at once, and the replaced file is not kept open for long.
TEST_F(HfcFileTest, ALargeReplacedFileIsReleasedAfterTheSave) {
    auto openFiles = [] { return std::distance(fs::directory_iterator("/proc/self/fd"), {}); };
    const std::string big(3 << 20, 'o');
    WriteFile("doc.q7a", big);
    const auto before = openFiles();
    CHfcFile file;
    ASSERT_TRUE(file.Open(PathOf("doc.q7a").c_str(), 2));
    ASSERT_EQ(file.Write("new", 3), 3);
    ASSERT_TRUE(file.Commit());
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(ReadFile("doc.q7a"), "new");
    EXPECT_EQ(CountEntries(), 1u);
    // Only a lost descriptor waits this long. The count that ends the wait is the verdict: a file
    // the runtime holds open for a moment afterwards (seen under the sanitizers) is not ours.
    bool released = false;
    for (int i = 0; i < 1000 && !(released = openFiles() <= before); ++i) usleep(10000);
    EXPECT_TRUE(released) << openFiles() << " files open, " << before << " before the save";
}

TEST_F(HfcFileTest, CreatedFileIsEmptyWithTypeAndCreator) {
    WriteFile("bank.q7s", std::string(1000, 'o'));
    CHfcFile file;
    ASSERT_TRUE(file.MacCreateOpen(m_sDir.c_str(), "bank.q7s", 2, HfcFourCC("ZQ7E"), HfcFourCC("ZQ7S")));
    ASSERT_TRUE(file.Commit());
    file.Close();
    EXPECT_EQ(ReadFile("bank.q7s"), "");
    uint32_t type = 0, creator = 0;
    // Only where the file system keeps user attributes (tmpfs and ext4 do).
    if (CHfcFile::MacGetType(PathOf("bank.q7s").c_str(), &type)) {
        EXPECT_EQ(type, uint32_t(HfcFourCC("ZQ7S")));
        ASSERT_TRUE(CHfcFile::MacGetCreator(PathOf("bank.q7s").c_str(), &creator));
        EXPECT_EQ(creator, uint32_t(HfcFourCC("ZQ7E")));
        // A later save into the same file keeps them.
        ASSERT_TRUE(file.Open(PathOf("bank.q7s").c_str(), 2));
        ASSERT_TRUE(file.Commit());
        file.Close();
        EXPECT_TRUE(CHfcFile::MacGetType(PathOf("bank.q7s").c_str(), &type));
        EXPECT_EQ(type, uint32_t(HfcFourCC("ZQ7S")));
    }
}

TEST_F(HfcFileTest, AbandonedSaveLeavesTheOldFileWhole) {
    const std::string old = "the previous content";
    WriteFile("doc", old);
    {
        CHfcFile file;  // closed without a commit
        ASSERT_TRUE(file.Open(PathOf("doc").c_str(), 2));
        file.Write("partial", 7);
        EXPECT_TRUE(file.Close());
    }
    {
        CHfcFile file;  // abandoned explicitly
        ASSERT_TRUE(file.MacCreateOpen(m_sDir.c_str(), "doc", 2, 0, 0));
        file.Write("partial", 7);
        file.Discard();
        EXPECT_FALSE(file.IsOpened());
    }
    {
        CHfcFile file;  // dropped while saving
        ASSERT_TRUE(file.MacCreateOpen(m_sDir.c_str(), "doc", 2, 0, 0));
        file.Write("partial", 7);
    }
    EXPECT_EQ(ReadFile("doc"), old);
    EXPECT_EQ(CountEntries(), 1u);
}

TEST_F(HfcFileTest, ASaveToldToStopFailsAndLeavesTheOldFileButOneInPlaceGoesOn) {
    const std::string old = "the previous content";
    WriteFile("doc", old);
    std::atomic<int> stop{0};
    CHfcFile::SetSaveStopFlag(&stop);
    // Stopped between two writes, and before the commit: neither reaches the file.
    for (bool beforeCommit : {false, true}) {
        CHfcFile file;
        ASSERT_TRUE(file.MacCreateOpen(m_sDir.c_str(), "doc", 2, 0, 0));
        EXPECT_EQ(file.Write("new ", 4), 4);
        if (!beforeCommit) stop = SIGINT;
        EXPECT_EQ(file.Write("content", 7), beforeCommit ? 7 : 0);
        stop = SIGINT;
        EXPECT_FALSE(file.Commit());
        file.Close();
        stop = 0;
        EXPECT_EQ(ReadFile("doc"), old);
        EXPECT_EQ(CountEntries(), 1u);
    }
    // A read-and-write open changes the file in place and is no save: it is never stopped.
    {
        stop = SIGTERM;
        CHfcFile file;
        ASSERT_TRUE(file.Open(PathOf("doc").c_str(), 3));
        EXPECT_EQ(file.Write("THE", 3), 3);
        EXPECT_TRUE(file.Commit());
        file.Close();
        EXPECT_EQ(ReadFile("doc"), "THE previous content");
    }
    CHfcFile::SetSaveStopFlag(nullptr);
}

TEST_F(HfcFileTest, FailedWriteDiscardsTheSave) {
    const std::string old(100, 'o');
    WriteFile("doc", old);
    // A file-size limit makes the second write fail as a full disk would; gathered, the one that
    // fills the first piece.
    const std::string piece(5000, 'p');
    for (bool gathered : {false, true}) {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit saved;
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        struct rlimit limit = saved;
        limit.rlim_cur = 16;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        CHfcFile file;
        ASSERT_TRUE(file.MacCreateOpen(m_sDir.c_str(), "doc", 2, 0, 0));
        if (gathered) {
            ASSERT_TRUE(file.GatherWrites(4096));
        }
        EXPECT_EQ(file.Write("0123456789", 10), 10);
        if (gathered) {
            EXPECT_EQ(file.Write("0123456789", 10), 10) << "still gathered";
            EXPECT_LT(file.Write(piece.data(), 5000), 5000);
        } else {
            EXPECT_LT(file.Write("0123456789", 10), 10);
        }
        EXPECT_FALSE(file.Commit());
        EXPECT_FALSE(file.IsOpened());
        file.Close();
        setrlimit(RLIMIT_FSIZE, &saved);
        EXPECT_EQ(ReadFile("doc"), old);
        EXPECT_EQ(CountEntries(), 1u);
    }
}

TEST_F(HfcFileTest, GatheredWritesGoOutInWholePiecesAndTheRestWhenTheGatheringEnds) {
    WriteFile("doc", "old");
    std::string bytes(300003, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31 + (i >> 9));
    CHfcFile file;
    ASSERT_TRUE(file.MacCreateOpen(m_sDir.c_str(), "doc", 2, 0, 0));
    EXPECT_FALSE(file.GatherWrites(1000)) << "not whole pages";
    ASSERT_TRUE(file.GatherWrites(64 * 1024));
    auto written = [&] {
        struct stat st;
        return fstat(file.GetReference(), &st) == 0 ? static_cast<long>(st.st_size) : -1L;
    };
    EXPECT_EQ(file.Write(bytes.data(), 3), 3);
    EXPECT_EQ(written(), 0);
    for (size_t at = 3; at < bytes.size(); at += 10007) {
        const long n = static_cast<long>(std::min<size_t>(10007, bytes.size() - at));
        ASSERT_EQ(file.Write(bytes.data() + at, n), n);
    }
    EXPECT_EQ(written(), 4 * 64 * 1024) << "only whole pieces so far";
    EXPECT_TRUE(file.Commit());
    file.Close();
    EXPECT_EQ(ReadFile("doc"), bytes);

    // In place, from where the file is: a move writes what is gathered first and ends the
    // gathering, and so does the close.
    WriteFile("small", "0123456789");
    CHfcFile inPlace;
    ASSERT_TRUE(inPlace.Open(PathOf("small").c_str(), 3));
    ASSERT_TRUE(inPlace.SetPos(1, CHfcFile::kFromStart));
    ASSERT_TRUE(inPlace.GatherWrites(4096));
    EXPECT_EQ(inPlace.Write("ab", 2), 2);
    ASSERT_TRUE(inPlace.SetPos(5, CHfcFile::kFromStart));
    EXPECT_EQ(inPlace.Write("X", 1), 1);
    ASSERT_TRUE(inPlace.GatherWrites(4096));
    EXPECT_EQ(inPlace.Write("yz", 2), 2);
    EXPECT_EQ(ReadFile("small"), "0ab34X6789");
    EXPECT_TRUE(inPlace.Close());
    EXPECT_EQ(ReadFile("small"), "0ab34Xyz89");
}

TEST_F(HfcFileTest, ASaveBeyondTheFileSizeLimitFailsInsteadOfEndingTheProgram) {
    const std::string old(100, 'o');
    WriteFile("doc", old);
    // In a child: the limit and the signal's default action stay there.
    const int status = RunInChildProcess([this] {
        signal(SIGXFSZ, SIG_DFL);
        struct rlimit limit;
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 16;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
        CHfcFile file;
        if (!file.MacCreateOpen(m_sDir.c_str(), "doc", 2, 0, 0)) return 11;
        if (file.Write("0123456789", 10) != 10) return 12;
        if (file.Write("0123456789", 10) >= 10) return 13;
        if (file.Commit()) return 14;
        file.Close();
        return 0;
    });
    EXPECT_EQ(status, 0) << "a negative status is the signal that ended the save";
    EXPECT_EQ(ReadFile("doc"), old);
    EXPECT_EQ(CountEntries(), 1u);
}

TEST_F(HfcFileTest, ASaveRemovesTheTemporariesOfSavesWhoseProcessHasEnded) {
    // Saves of processes that still run: this one's, and a child's that waits on a pipe.
    CHfcFile open;
    ASSERT_TRUE(open.MacCreateOpen(m_sDir.c_str(), "doc", 2, 0, 0));
    int toChild[2], fromChild[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(fromChild), 0);
    const pid_t waiting = fork();
    ASSERT_GE(waiting, 0);
    if (waiting == 0) {
        // Ends when told, or when the test ends without telling.
        close(toChild[1]);
        CHfcFile file;
        const char ready = file.MacCreateOpen(m_sDir.c_str(), "doc", 2, 0, 0) ? 'y' : 'n';
        (void)!write(fromChild[1], &ready, 1);
        char done;
        (void)!read(toChild[0], &done, 1);
        _exit(0);
    }
    char ready = 0;
    ASSERT_EQ(read(fromChild[0], &ready, 1), 1);
    ASSERT_EQ(ready, 'y');
    const std::vector<std::string> live = Hidden();
    ASSERT_EQ(live.size(), 2u);

    // Two saves killed in the middle, as by SIGKILL or a crash.
    const int status = RunInChildProcess([this] {
        CHfcFile doc, other;
        if (!doc.MacCreateOpen(m_sDir.c_str(), "doc", 2, 0, 0) || !other.Open(PathOf("other").c_str(), 2))
            return 1;
        doc.Write("partial", 7);
        kill(getpid(), SIGKILL);
        return 2;
    });
    ASSERT_EQ(status, -SIGKILL);
    std::vector<std::string> stale;
    for (const std::string& name : Hidden()) {
        if (std::find(live.begin(), live.end(), name) == live.end()) stale.push_back(name);
    }
    ASSERT_EQ(stale.size(), 2u);

    // Names like those of the ended saves that are no temporary of ours: another pattern, another
    // machine's save (the same process number in a shared folder), not a plain file.
    const std::string like = stale[0];
    const size_t suffix = like.rfind('.', like.size() - 5) + 1;  // machine-process-count-time
    auto withLastDigit = [&like](char a, char b) {
        std::string name = like;
        name[name.size() - 5] = name[name.size() - 5] == a ? b : a;
        return name;
    };
    std::string otherMachine = like;
    otherMachine.replace(suffix, 8, like.compare(suffix, 8, "00000000") ? "00000000" : "11111111");
    const std::string lookAlikes[] = {like.substr(1),
                                      like + ".bak",
                                      like.substr(0, like.size() - 4) + "x.tmp",
                                      like.substr(0, suffix) + like.substr(suffix + 9),
                                      otherMachine,
                                      "..tmp",
                                      ".a.1-2-3.tmp"};
    for (const std::string& name : lookAlikes) WriteFile(name, "not ours");
    const std::string asFolder = withLastDigit('a', 'b');
    const std::string asLink = withLastDigit('c', 'd');
    fs::create_directory(PathOf(asFolder));
    fs::create_symlink(PathOf("doc"), PathOf(asLink));

    CHfcFile file;
    ASSERT_TRUE(file.Open(PathOf("third").c_str(), 2));
    ASSERT_TRUE(file.Commit());
    file.Close();
    for (const std::string& name : stale) EXPECT_FALSE(fs::exists(PathOf(name))) << name;
    for (const std::string& name : live)
        EXPECT_TRUE(fs::exists(PathOf(name))) << name << " belongs to a running save";
    for (const std::string& name : lookAlikes) EXPECT_EQ(ReadFile(name), "not ours") << name;
    EXPECT_TRUE(fs::is_directory(PathOf(asFolder)));
    EXPECT_TRUE(fs::is_symlink(PathOf(asLink)));

    (void)!write(toChild[1], "x", 1);
    int ended = 0;
    waitpid(waiting, &ended, 0);
    for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) close(fd);
    open.Discard();
}

// Every way of opening a file to change it, on a file that must not change.
int WriteOpensThatSucceed(const std::string& folder, const std::string& name) {
    const std::string path = folder + "/" + name;
    int opened = 0;
    for (int way = 0; way < 4; ++way) {
        CHfcFile file;
        const bool ok = way == 0   ? file.Open(path.c_str(), 2)
                        : way == 1 ? file.MacOpen(path.c_str(), 2)
                        : way == 2 ? file.MacCreateOpen(folder.c_str(), name.c_str(), 2, 0, 0)
                                   : file.Open(path.c_str(), 3);
        if (ok) {
            ++opened;
            file.Write("new", 3);
            file.Commit();
            file.Close();
        }
    }
    return opened;
}

TEST_F(HfcFileTest, ASaveOverAFileWithoutWritePermissionFailsAndLeavesItAsItWas) {
    // Whoever runs the test, root too: the mode's write bits decide.
    for (mode_t mode : {0444, 0400, 0555, 0000}) {
        WriteFile("locked", "the old content");
        ASSERT_EQ(chmod(PathOf("locked").c_str(), mode), 0);
        EXPECT_EQ(WriteOpensThatSucceed(m_sDir, "locked"), 0) << std::oct << mode;
        struct stat st;
        ASSERT_EQ(stat(PathOf("locked").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
        chmod(PathOf("locked").c_str(), 0600);
        EXPECT_EQ(ReadFile("locked"), "the old content");
        EXPECT_EQ(CountEntries(), 1u);
        // Reading is still allowed, and a file that may be written is saved as ever.
        CHfcFile file;
        EXPECT_TRUE(file.Open(PathOf("locked").c_str(), 1));
        file.Close();
        EXPECT_EQ(WriteOpensThatSucceed(m_sDir, "locked"), 4);
        fs::remove(PathOf("locked"));
    }
    // With neither bit the file opens for reading only.
    WriteFile("locked", "x");
    chmod(PathOf("locked").c_str(), 0444);
    CHfcFile file;
    ASSERT_TRUE(file.Open(PathOf("locked").c_str(), 0));
    EXPECT_LT(file.Write("y", 1), 1);
    file.Close();
    EXPECT_EQ(ReadFile("locked"), "x");
}

TEST_F(HfcFileTest, AnUnprivilegedUserCannotSaveOverAFileItMayNotWrite) {
    const struct passwd* nobody = getpwnam("nobody");
    if (geteuid() != 0 || !nobody) GTEST_SKIP() << "needs root to become the user nobody";
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    // A folder the user may write, inside one it may pass through.
    ASSERT_EQ(chmod(m_sDir.c_str(), 0711), 0);
    const std::string folder = PathOf("nobody");
    fs::create_directory(folder);
    ASSERT_EQ(chown(folder.c_str(), uid, gid), 0);
    struct Case {
        const char* name;
        bool ownedByUser;
        mode_t mode;
        int opens;  // of WriteOpensThatSucceed's four
    };
    const Case cases[] = {
        {"own-locked", true, 0444, 0},
        {"roots", false, 0644, 0},      // the user may not write it, though the folder is its own
        {"roots-all", false, 0666, 4},  // anyone may write it
        {"own", true, 0644, 4},
    };
    for (const Case& c : cases) {
        const std::string path = folder + "/" + c.name;
        std::ofstream(path) << "the old content";
        ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
        if (c.ownedByUser) {
            ASSERT_EQ(chown(path.c_str(), uid, gid), 0);
        }
    }
    // Answers a bit for each case whose opens came out otherwise.
    const int status = RunInChildProcess([&] {
        if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) return 100;
        int wrong = 0;
        for (size_t i = 0; i < std::size(cases); ++i) {
            if (WriteOpensThatSucceed(folder, cases[i].name) != cases[i].opens) wrong |= 1 << i;
        }
        return wrong;
    });
    ASSERT_NE(status, 100) << "could not become nobody";
    EXPECT_EQ(status, 0) << "cases opened otherwise than they should, as bits";
    for (const Case& c : cases) {
        std::ifstream in(folder + "/" + c.name);
        const std::string text(std::istreambuf_iterator<char>(in), {});
        EXPECT_EQ(text == "the old content", c.opens == 0) << c.name;
        struct stat st;
        ASSERT_EQ(stat((folder + "/" + c.name).c_str(), &st), 0);
        if (c.opens == 0) {
            EXPECT_EQ(st.st_uid, c.ownedByUser ? uid : 0u) << c.name << " changed hands";
        }
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 4) << "a temporary was left";
}

// A folder the user may not write holds a file it may: no temporary can be made beside it, and the
// save writes the file in place, whole, with nothing of a longer old content left at its end. Run
// by root, whom no folder's mode stops, it is run as the user nobody in a child.
TEST_F(HfcFileTest, ASaveInAFolderTheUserMayNotWriteWritesTheFileInPlace) {
    const std::string folder = PathOf("locked");
    fs::create_directory(folder);
    const std::string path = folder + "/doc.q7a";
    const bool asNobody = geteuid() == 0;
    const struct passwd* nobody = getpwnam("nobody");
    ASSERT_TRUE(!asNobody || nobody) << "root needs the user nobody to run this";
    std::ofstream(path) << "the old content, longer than the new";
    chmod(path.c_str(), 0644);
    if (asNobody) {
        ASSERT_EQ(chown(path.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        ASSERT_EQ(chmod(m_sDir.c_str(), 0711), 0);
    }
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    // Each way writes a shorter content than the one before, its first byte put right last.
    // Answers a bit for each way of saving that failed.
    auto save = [&] {
        const std::string texts[] = {"second, shorter", "third", "4th"};
        int failed = 0;
        for (int way = 0; way < 3; ++way) {
            const std::string& text = texts[way];
            CHfcFile file;
            const bool ok = way == 0   ? file.Open(path.c_str(), 2)
                            : way == 1 ? file.MacOpen(path.c_str(), 10)
                                       : file.MacCreateOpen(folder.c_str(), "doc.q7a", 2, 0, 0);
            std::string wrong = text;
            wrong[0] = 'x';
            const bool saved = ok && file.Write(wrong.data(), long(wrong.size())) == long(wrong.size()) &&
                               file.SetPos(0, CHfcFile::kFromStart) && file.Write(text.data(), 1) == 1 &&
                               file.SetPos(0, CHfcFile::kFromEnd) && file.Commit() && file.Close();
            std::ifstream in(path);
            if (!saved || std::string(std::istreambuf_iterator<char>(in), {}) != text) failed |= 1 << way;
        }
        return failed;
    };
    int failed;
    if (asNobody) {
        failed = RunInChildProcess([&] {
            if (setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)
                return 100;
            return save();
        });
    } else {
        failed = save();
    }
    chmod(folder.c_str(), 0755);
    ASSERT_NE(failed, 100) << "could not become nobody";
    EXPECT_EQ(failed, 0) << "saves that failed, as bits (Open, MacOpen, MacCreateOpen)";
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1) << "a temporary was left";
    // A file this user may not write is still refused there.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    const int opens = asNobody ? RunInChildProcess([&] {
        if (setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)
            return 100;
        return WriteOpensThatSucceed(folder, "doc.q7a");
    })
                               : WriteOpensThatSucceed(folder, "doc.q7a");
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(opens, 0);
}

// A save in place changes nothing of its file before its commit, and the commit writes it only once
// the whole new length is to be had: a save refused there (by the file-size limit, as by a full
// disk or a quota), stopped or abandoned leaves the file as it was; one whose writing fails after
// its first byte says that the file may be damaged. As the user nobody, as above.
TEST_F(HfcFileTest, ASaveInPlaceWritesItsFileOnlyWhenItCanWriteItWhole) {
    const std::string folder = PathOf("locked");
    fs::create_directory(folder);
    const std::string path = folder + "/doc.q7a";
    const std::string old = "the old content";
    std::ofstream(path) << old;
    const bool asNobody = geteuid() == 0;
    const struct passwd* nobody = getpwnam("nobody");
    ASSERT_TRUE(!asNobody || nobody) << "root needs the user nobody to run this";
    if (asNobody) {
        ASSERT_EQ(chown(path.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        ASSERT_EQ(chmod(m_sDir.c_str(), 0711), 0);
    }
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    const std::string longer(5000, 'n');
    // Answers a bit for each check that failed.
    const int wrong = RunInChildProcess([&] {
        if (asNobody &&
            (setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0))
            return 100;
        auto unchanged = [&] {
            std::ifstream in(path);
            return std::string(std::istreambuf_iterator<char>(in), {}) == old;
        };
        int failed = 0;
        {
            CHfcFile file;
            if (!file.Open(path.c_str(), 2) || file.Write(longer.data(), 5000) != 5000) return 99;
            if (!unchanged()) failed |= 1;
            struct rlimit saved;
            getrlimit(RLIMIT_FSIZE, &saved);
            struct rlimit limit = saved;
            limit.rlim_cur = 1000;
            setrlimit(RLIMIT_FSIZE, &limit);
            if (file.Commit() || file.MayBeDamaged()) failed |= 2;
            file.Close();
            setrlimit(RLIMIT_FSIZE, &saved);
            if (!unchanged()) failed |= 4;
        }
        std::atomic<int> stop{0};
        for (bool stopped : {true, false}) {
            CHfcFile file;
            if (!file.MacCreateOpen(folder.c_str(), "doc.q7a", 2, 0, 0) || file.Write("new", 3) != 3)
                return 98;
            if (stopped) {
                stop = SIGTERM;
                CHfcFile::SetSaveStopFlag(&stop);
                if (file.Commit()) failed |= 8;
                CHfcFile::SetSaveStopFlag(nullptr);
            }
            file.Close();
            if (!unchanged()) failed |= 16;
        }
        if (!FailSystemCall(SYS_ftruncate, EIO)) return 97;
        CHfcFile file;
        if (!file.MacOpen(path.c_str(), 2) || file.Write(longer.data(), 5000) != 5000) return 96;
        if (file.Commit() || !file.MayBeDamaged()) failed |= 32;
        return failed;
    });
    chmod(folder.c_str(), 0755);
    ASSERT_NE(wrong, 100) << "could not become nobody";
    EXPECT_EQ(wrong, 0) << "checks that failed, as bits";
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1) << "a temporary was left";
}

// A folder the user may write but not list still takes a save by a temporary renamed over the file.
TEST_F(HfcFileTest, ASaveInAFolderTheUserMayWriteButNotListReplacesTheFile) {
    const std::string folder = PathOf("unlisted");
    fs::create_directory(folder);
    const std::string path = folder + "/doc.q7a";
    std::ofstream(path) << "old";
    const bool asNobody = geteuid() == 0;
    const struct passwd* nobody = getpwnam("nobody");
    ASSERT_TRUE(!asNobody || nobody) << "root needs the user nobody to run this";
    if (asNobody) {
        ASSERT_EQ(chmod(m_sDir.c_str(), 0711), 0);
        ASSERT_EQ(chown(folder.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        ASSERT_EQ(chown(path.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }
    ASSERT_EQ(chmod(folder.c_str(), 0333), 0);
    auto save = [&] {
        CHfcFile file;
        const bool saved =
            file.Open(path.c_str(), 2) && file.Write("new", 3) == 3 && file.Commit() && file.Close();
        return saved ? 0 : 1;
    };
    const int failed = asNobody ? RunInChildProcess([&] {
        if (setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)
            return 100;
        return save();
    })
                                : save();
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(ReadFile("unlisted/doc.q7a"), "new");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1) << "a temporary was left";
}

// A save to a symbolic link writes the file it names, by every way of opening one: the link stays,
// the file keeps its mode. A link to a folder is no file to save over.
TEST_F(HfcFileTest, ASaveThroughALinkWritesTheFileItNames) {
    fs::create_directory(PathOf("real"));
    fs::create_directory(PathOf("real/folder"));
    for (int way = 0; way < 3; ++way) {
        WriteFile("real/doc", "old");
        ASSERT_EQ(chmod(PathOf("real/doc").c_str(), 0640), 0);
        fs::remove(PathOf("link"));
        fs::create_symlink(PathOf("real/doc"), PathOf("link"));
        const std::string text = "new by way " + std::to_string(way);
        CHfcFile file;
        ASSERT_TRUE(way == 0   ? file.MacCreateOpen(m_sDir.c_str(), "link", 2, 0, 0)
                    : way == 1 ? file.Open(PathOf("link").c_str(), 2)
                               : file.MacOpen(PathOf("link").c_str(), 10))
            << way;
        EXPECT_EQ(file.Write(text.data(), long(text.size())), long(text.size()));
        EXPECT_TRUE(file.Commit());
        file.Close();
        EXPECT_TRUE(fs::is_symlink(PathOf("link"))) << way;
        EXPECT_EQ(ReadFile("real/doc"), text) << way;
        struct stat st;
        ASSERT_EQ(stat(PathOf("real/doc").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0640u) << way;
    }
    fs::create_symlink(PathOf("real/folder"), PathOf("to-folder"));
    CHfcFile file;
    EXPECT_FALSE(file.MacCreateOpen(m_sDir.c_str(), "to-folder", 2, 0, 0));
    EXPECT_TRUE(fs::is_symlink(PathOf("to-folder")));
}

// Paths are allowed up to the system's limit, by every call: a name deep in folders whose whole
// path is PATH_MAX - 1 bytes long is created, saved over and read.
TEST_F(HfcFileTest, PathsUpToTheSystemsLimitAreSavedAndRead) {
    std::string folder = m_sDir;
    const std::string name = "deep.q7a";
    // Folders of up to 200 bytes, the last of the length that makes the path whole.
    for (size_t left = PATH_MAX - 1 - folder.size() - 1 - name.size(); left > 0;) {
        const size_t length = left <= 201 ? left - 1 : left == 202 ? 199 : 200;
        folder.append(1, '/').append(length, 'f');
        left -= 1 + length;
    }
    const std::string path = folder + "/" + name;
    ASSERT_EQ(path.size(), size_t(PATH_MAX) - 1);
    ASSERT_TRUE(CHfcFile::MakeDirectoryRecursively(folder.c_str()));
    for (int way = 0; way < 3; ++way) {
        CHfcFile file;
        ASSERT_TRUE(way == 0   ? file.MacCreateOpen(folder.c_str(), name.c_str(), 2, 0, 0)
                    : way == 1 ? file.Open(path.c_str(), 2)
                               : file.MacOpen(path.c_str(), 3))
            << way;
        const std::string text = "content " + std::to_string(way);
        EXPECT_EQ(file.Write(text.data(), long(text.size())), long(text.size()));
        EXPECT_TRUE(file.Commit());
        file.Close();
        CHfcFile read;
        ASSERT_TRUE(read.MacOpen(path.c_str(), 1));
        char back[32] = {};
        EXPECT_EQ(read.Read(back, sizeof back), long(text.size()));
        EXPECT_EQ(std::string(back), text);
    }
    // One byte more is beyond what the system takes, and fails as any bad path does.
    CHfcFile file;
    EXPECT_FALSE(file.MacCreateOpen(folder.c_str(), (name + "x").c_str(), 2, 0, 0));
}

// A save by root of a file another user owns leaves it that user's, group and mode included.
TEST_F(HfcFileTest, ASaveKeepsTheFilesOwnerAndGroup) {
    const struct passwd* nobody = getpwnam("nobody");
    if (geteuid() != 0 || !nobody) GTEST_SKIP() << "only root may give a file to another user";
    const gid_t group = nobody->pw_gid;
    for (int viaCreate = 0; viaCreate < 2; ++viaCreate) {
        WriteFile("theirs.q7a", "old");
        ASSERT_EQ(chown(PathOf("theirs.q7a").c_str(), nobody->pw_uid, group), 0);
        ASSERT_EQ(chmod(PathOf("theirs.q7a").c_str(), 02664), 0);
        CHfcFile file;
        ASSERT_TRUE(viaCreate ? file.MacCreateOpen(m_sDir.c_str(), "theirs.q7a", 2, 0, 0)
                              : file.Open(PathOf("theirs.q7a").c_str(), 2));
        EXPECT_EQ(file.Write("new", 3), 3);
        ASSERT_TRUE(file.Commit());
        file.Close();
        struct stat st;
        ASSERT_EQ(stat(PathOf("theirs.q7a").c_str(), &st), 0);
        EXPECT_EQ(ReadFile("theirs.q7a"), "new");
        EXPECT_EQ(st.st_uid, nobody->pw_uid);
        EXPECT_EQ(st.st_gid, group);
        EXPECT_EQ(st.st_mode & 07777, 02664u) << "the set-group bit survives the change of owner";
    }
}

TEST_F(HfcFileTest, CreateRefusesNamesOutsideTheFolder) {
    fs::create_directory(PathOf("inner"));
    const std::string inner = PathOf("inner");
    const std::string longName(256, 'n');
    for (const char* name : {"", ".", "..", "../escape", "a/b", longName.c_str()}) {
        CHfcFile file;
        EXPECT_FALSE(file.MacCreateOpen(inner.c_str(), name, 2, 0, 0)) << name;
    }
    CHfcFile file;
    EXPECT_FALSE(file.MacCreateOpen(PathOf("no-such-folder").c_str(), "x", 2, 0, 0));
    EXPECT_TRUE(file.MacCreateOpen(inner.c_str(), std::string(255, 'n').c_str(), 2, 0, 0));
    EXPECT_TRUE(file.Commit());
    file.Close();
    EXPECT_EQ(CountEntries(), 1u);  // only the inner folder, nothing escaped
    EXPECT_EQ(std::distance(fs::directory_iterator(inner), {}), 1);
}

// A file's identity tells it from a file put in its place and from itself written since, by any
// program, and stays the same while nobody touches it.
TEST_F(HfcFileTest, AFilesIdentityChangesWithEveryWriteAndReplacement) {
    tagHfcFileIdentity none;
    none.m_bValid = true;
    EXPECT_FALSE(HfcGetFileIdentity(PathOf("missing").c_str(), &none));
    EXPECT_FALSE(none.m_bValid) << "a failed look clears what was there";
    EXPECT_FALSE(HfcGetFileIdentity(nullptr, &none));
    EXPECT_FALSE(HfcGetOpenFileIdentity(-1, &none));
    EXPECT_FALSE(HfcSameFileIdentity(none, none)) << "two unknown files are not the same file";

    WriteFile("doc", "0123456789");
    ASSERT_EQ(symlink(PathOf("doc").c_str(), PathOf("link").c_str()), 0);
    tagHfcFileIdentity first, again, viaLink, opened;
    ASSERT_TRUE(HfcGetFileIdentity(PathOf("doc").c_str(), &first));
    EXPECT_TRUE(first.m_bValid);
    EXPECT_EQ(first.m_nSize, 10);
    {
        // Reading changes nothing.
        CHfcFile file;
        ASSERT_TRUE(file.MacOpen(PathOf("doc").c_str(), 1));
        char bytes[4];
        EXPECT_EQ(file.Read(bytes, 4), 4);
        ASSERT_TRUE(HfcGetOpenFileIdentity(file.GetReference(), &opened));
    }
    ASSERT_TRUE(HfcGetFileIdentity(PathOf("doc").c_str(), &again));
    ASSERT_TRUE(HfcGetFileIdentity(PathOf("link").c_str(), &viaLink));
    EXPECT_TRUE(HfcSameFileIdentity(first, again));
    EXPECT_TRUE(HfcSameFileIdentity(first, opened));
    EXPECT_TRUE(HfcSameFileIdentity(first, viaLink)) << "a link is followed to its file";

    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"replaced by rename, same content",
         [&] {
             WriteFile("doc.new", "0123456789");
             ASSERT_EQ(rename(PathOf("doc.new").c_str(), PathOf("doc").c_str()), 0);
         }},
        {"replaced by our own save",
         [&] {
             CHfcFile file;
             ASSERT_TRUE(file.Open(PathOf("doc").c_str(), 2));
             ASSERT_EQ(file.Write("0123456789", 10), 10);
             ASSERT_TRUE(file.Commit());
         }},
        {"appended to", [&] { std::ofstream(PathOf("doc"), std::ios::app) << "x"; }},
        {"written in place, same size",
         [&] {
             // Past the tick of the coarse clock the system stamps change times with.
             std::this_thread::sleep_for(std::chrono::milliseconds(30));
             std::fstream(PathOf("doc"), std::ios::in | std::ios::out | std::ios::binary) << "abc";
         }},
        {"its permissions changed",
         [&] {
             std::this_thread::sleep_for(std::chrono::milliseconds(30));
             ASSERT_EQ(chmod(PathOf("doc").c_str(), 0600), 0);
         }},
    };
    for (const Change& change : changes) {
        tagHfcFileIdentity before, after;
        ASSERT_TRUE(HfcGetFileIdentity(PathOf("doc").c_str(), &before)) << change.what;
        change.make();
        ASSERT_TRUE(HfcGetFileIdentity(PathOf("doc").c_str(), &after)) << change.what;
        EXPECT_FALSE(HfcSameFileIdentity(before, after)) << change.what;
    }
}

TEST_F(HfcFileTest, ExtensionHelpers) {
    char out[8];
    EXPECT_TRUE(CHfcFile::GetExtension("dir/bank.q7abc", out, sizeof out));
    EXPECT_STREQ(out, ".q7abc");
    EXPECT_TRUE(CHfcFile::GetExtension("a.verylongext", out, 4));
    EXPECT_STREQ(out, ".ve");
    EXPECT_FALSE(CHfcFile::GetExtension(".hidden", out, sizeof out));
    EXPECT_FALSE(CHfcFile::GetExtension("plain", out, sizeof out));

    char path[16] = "song.wav";
    EXPECT_TRUE(CHfcFile::ReplaceExtension(path, sizeof path, ".aiff"));
    EXPECT_STREQ(path, "song.aiff");
    EXPECT_FALSE(CHfcFile::AddExtension(path, sizeof path, ".toolong"));
    EXPECT_STREQ(path, "song.aiff");
    char noDot[8] = ".x";
    EXPECT_FALSE(CHfcFile::RemoveExtension(noDot));

    const std::string deep = PathOf("a/b/c");
    EXPECT_TRUE(CHfcFile::MakeDirectoryRecursively(deep.c_str()));
    EXPECT_TRUE(fs::is_directory(deep));
    EXPECT_FALSE(CHfcFile::MakeDirectoryRecursively(""));
}

}  // namespace
