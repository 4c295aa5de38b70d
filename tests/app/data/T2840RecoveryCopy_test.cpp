#include "app/data/T2840RecoveryCopy.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/data/T2840AllData.h"
#include "app/data/T2840DocumentParts.h"
#include "app/data/T2840GlobalData.h"
#include "app/data/T2840ProgramMemoryData.h"
#include "app/data/T2840RecoveryDescription.h"
#include "app/data/T2840RecoveryWriter.h"
#include "app/data/T2840SampleData.h"
#include "app/data/T2840UndoHistory.h"
#include "platform/core/HfcFile.h"
#include "platform/core/HfcFileLock.h"
#include "tests/app/data/DataFileTestUtil.h"
#include "tests/app/data/DocumentTestUtil.h"
#include "tests/app/data/SampleTestUtil.h"
#include "tests/support/CapturedStderr.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/MemoryFile.h"
#include "tests/support/TempDir.h"

namespace {

using Bytes = std::vector<unsigned char>;
namespace fs = std::filesystem;

Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
}

Bytes Saved(CT2840AllData& doc) {
    CTestMemoryFile file;
    EXPECT_TRUE(doc.SaveToFile(&file));
    return file.Bytes();
}

// The document as the history shares it.
tagT2840DocumentParts PartsOf(CT2840AllData& doc) {
    CT2840UndoHistory history;
    EXPECT_TRUE(history.Reset(&doc));
    tagT2840DocumentParts parts;
    EXPECT_TRUE(history.GetPresent(&parts));
    return parts;
}

Bytes SavedParts(const tagT2840DocumentParts& parts) {
    CTestMemoryFile file;
    EXPECT_TRUE(CT2840AllData::SaveParts(&file, parts));
    return file.Bytes();
}

tagT2840RecoveryDescription Description(const std::string& title, const std::string& path = "") {
    return T2840DescribeDocument(path, title, tagHfcFileIdentity());
}

// The names a folder holds.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Every name, however odd, reads back as it was written; so do the numbers and the identity.
TEST(RecoveryDescription, ReadsBackWhatItWrote) {
    tagHfcFileIdentity identity;
    identity.m_uDevice = 2049;
    identity.m_uInode = 18446744073709551615ull;
    identity.m_nSize = 11010560;
    identity.m_nChangeSec = 1717243200;
    identity.m_nChangeNsec = 999999999;
    identity.m_bValid = true;
    const struct Case {
        const char* what;
        std::string path, title;
        bool identified;
    } cases[] = {
        {"a plain file", "/home/u/song.q7a", "song.q7a", true},
        {"untitled", "", "Untitled", false},
        {"a line break, a backslash and an equals sign", "/tmp/a\nb\\c = d.q7a", "a\nb\\c = d.q7a", true},
        {"control bytes and a byte that is no UTF-8", std::string("/tmp/\x01\x1f\x7f\xff.q7a"),
         std::string("\x01\x1f\x7f\xff.q7a"), true},
        {"an escape's look-alike", "/tmp/\\x41\\n.q7a", "\\x41\\n.q7a", false},
        {"a long path", "/" + std::string(4000, 'p') + ".q7a", std::string(255, 't'), true},
    };
    for (const Case& c : cases) {
        tagT2840RecoveryDescription written =
            T2840DescribeDocument(c.path, c.title, c.identified ? identity : tagHfcFileIdentity());
        const std::string text = T2840FormatRecoveryDescription(written);
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 7) << c.what << ": one line a value";
        tagT2840RecoveryDescription read;
        ASSERT_TRUE(T2840ParseRecoveryDescription(text, &read)) << c.what;
        EXPECT_EQ(read.path, c.path) << c.what;
        EXPECT_EQ(read.title, c.title) << c.what;
        EXPECT_EQ(read.time, written.time) << c.what;
        EXPECT_EQ(read.process, int64_t(getpid())) << c.what;
        EXPECT_EQ(read.host, written.host) << c.what;
        EXPECT_EQ(read.identity.m_bValid, c.identified) << c.what;
        EXPECT_EQ(HfcSameFileIdentity(read.identity, identity), c.identified) << c.what;
        EXPECT_TRUE(read.SaysTheSameAs(written)) << c.what;
    }
}

TEST(RecoveryDescription, AnythingElseIsRefused) {
    const std::string good = T2840FormatRecoveryDescription(Description("song.q7a", "/tmp/song.q7a"));
    const auto without = [&](const std::string& key) {
        const size_t at = good.find("\n" + key + " = ");
        return good.substr(0, at + 1) + good.substr(good.find('\n', at + 1) + 1);
    };
    const auto with = [&](const std::string& key, const std::string& value) {
        const size_t at = good.find("\n" + key + " = ") + key.size() + 4;
        return good.substr(0, at) + value + good.substr(good.find('\n', at));
    };
    const struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"nothing", ""},
        {"another first line", "ZQ7+ Editor settings\n" + good.substr(good.find('\n') + 1)},
        {"cut short", good.substr(0, good.size() - 3)},
        {"a line without a value", good + "junk\n"},
        {"no path", without("path")},
        {"no identity", without("identity")},
        {"an unknown escape", with("path", "/tmp/\\q")},
        {"an escape cut short", with("title", "x\\x4")},
        {"a time that is no number", with("time", "12:30")},
        {"a process past its number", with("process", "12x")},
        {"an identity of four numbers", with("identity", "1 2 3 4")},
        {"an identity with more after it", with("identity", "1 2 3 4 5 6")},
    };
    for (const Case& c : cases) {
        tagT2840RecoveryDescription read;
        EXPECT_FALSE(T2840ParseRecoveryDescription(c.text, &read)) << c.what;
    }
    // A key of a later editor is passed over.
    tagT2840RecoveryDescription read;
    EXPECT_TRUE(T2840ParseRecoveryDescription(good + "colour = blue\n", &read));
}

// The copy written from the history's shared parts is, byte for byte, what a Save of the document
// writes at that moment, its banks at 44.1 kHz converted as the Save converts them; the document
// and the shared copies are left as they were.
TEST(RecoveryCopy, ACopyOfTheSharedPartsIsWhatASaveWrites) {
    const struct Case {
        const char* what;
        void (*fill)(CT2840AllData&);
    } cases[] = {
        {"the empty document", [](CT2840AllData&) {}},
        {"every part", [](CT2840AllData& doc) { FillDocument(doc, 7); }},
        {"banks at 44.1 kHz, a loop among them",
         [](CT2840AllData& doc) {
             FillDocument(doc, 8);
             FillSine(*doc.GetSampleData(1), 44100, 44100);
             FillOneShot(*doc.GetSampleData(2), 30000, 44100);
             doc.GetSampleData(2)->SetSampleType(1);
             doc.GetSampleData(2)->SetOriginalTempo(180.0);
         }},
        {"a full bank",
         [](CT2840AllData& doc) { FillOneShot(*doc.GetSampleData(3), CT2840SampleData::kMaxFrames, 48000); }},
    };
    for (const Case& c : cases) {
        CT2840AllData doc;
        c.fill(doc);
        const tagT2840DocumentParts parts = PartsOf(doc);
        std::vector<int> rates;
        std::vector<Bytes> audio;
        for (const auto& bank : parts.banks) {
            rates.push_back(bank.audio->GetSamplesPerSec());
            audio.emplace_back(bank.audio->GetAudioDataPtr(),
                               bank.audio->GetAudioDataPtr() + bank.audio->GetAudioMemorySize());
        }
        const Bytes copy = SavedParts(parts);
        for (int b = 0; b < 4; ++b) {
            EXPECT_EQ(doc.GetSampleData(b)->GetSamplesPerSec(), rates[size_t(b)])
                << c.what << ": the document keeps its bank";
            const CEfAudioData& shared = *parts.banks[b].audio;
            EXPECT_EQ(shared.GetSamplesPerSec(), rates[size_t(b)]) << c.what;
            EXPECT_TRUE(
                std::equal(audio[size_t(b)].begin(), audio[size_t(b)].end(), shared.GetAudioDataPtr()))
                << c.what << ": the shared copy is only read";
        }
        EXPECT_EQ(copy, Saved(doc)) << c.what;
    }
}

TEST(RecoveryCopy, APartMissingOrOfAnotherSizeWritesNothing) {
    CT2840AllData doc;
    const tagT2840DocumentParts whole = PartsOf(doc);
    tagT2840DocumentParts noGlobal = whole, shortMemory = whole, noAudio = whole;
    noGlobal.global = nullptr;
    shortMemory.memories[5] = std::make_shared<const Bytes>(100, 0);
    noAudio.banks[2].audio = nullptr;
    for (const tagT2840DocumentParts* parts : {&noGlobal, &shortMemory, &noAudio}) {
        CTestMemoryFile file;
        EXPECT_FALSE(CT2840AllData::SaveParts(&file, *parts));
        EXPECT_TRUE(file.Bytes().empty());
    }
}

class RecoveryCopyFiles : public ::testing::Test {
protected:
    std::string Folder() const { return m_cDir.PathOf("state/zq7-editor/recovery"); }
    // A copy that an editor which then ended wrote: its lock let go.
    std::string Left(const std::string& stem, CT2840AllData& doc, const std::string& title) {
        CT2840RecoveryCopy copy(Folder(), stem);
        int error = 0;
        EXPECT_TRUE(copy.Write(PartsOf(doc), Description(title), &error)) << std::strerror(error);
        return copy.GetCopyPath();
    }
    CTestTempDir m_cDir;
};

// A copy is held by its editor's lock while it runs: another editor finds nothing to offer until
// it ends; then it finds the copy, takes its lock and so keeps a third from offering it too.
TEST_F(RecoveryCopyFiles, ACopyIsItsEditorsUntilThatEnds) {
    CT2840AllData doc;
    FillDocument(doc, 3);
    auto copy = std::make_unique<CT2840RecoveryCopy>(Folder(), CT2840RecoveryCopy::MakeStem());
    int error = 0;
    ASSERT_TRUE(copy->Write(PartsOf(doc), Description("song.q7a", "/tmp/song.q7a"), &error))
        << std::strerror(error);
    struct stat st;
    ASSERT_EQ(stat(Folder().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "the folder is its owner's alone";
    EXPECT_EQ(ReadBytes(copy->GetCopyPath()), Saved(doc));
    EXPECT_TRUE(CT2840RecoveryCopy::FindLeftCopies(Folder()).empty()) << "its editor runs";
    CHfcFileLock other;
    EXPECT_FALSE(other.TryLock(copy->GetDescriptionPath().c_str()));

    // Written again with what the description already says: the description stays, and held.
    tagHfcFileIdentity before;
    ASSERT_TRUE(HfcGetFileIdentity(copy->GetDescriptionPath().c_str(), &before));
    FillDocument(doc, 4);
    ASSERT_TRUE(copy->Write(PartsOf(doc), Description("song.q7a", "/tmp/song.q7a"), &error));
    tagHfcFileIdentity after;
    ASSERT_TRUE(HfcGetFileIdentity(copy->GetDescriptionPath().c_str(), &after));
    EXPECT_TRUE(HfcSameFileIdentity(before, after));
    // Once it says something else it is written anew, and the new one is held as the old was.
    ASSERT_TRUE(copy->Write(PartsOf(doc), Description("other.q7a", "/tmp/other.q7a"), &error));
    ASSERT_TRUE(HfcGetFileIdentity(copy->GetDescriptionPath().c_str(), &after));
    EXPECT_FALSE(HfcSameFileIdentity(before, after));
    EXPECT_FALSE(other.TryLock(copy->GetDescriptionPath().c_str()));
    EXPECT_TRUE(CT2840RecoveryCopy::FindLeftCopies(Folder()).empty());

    copy.reset();  // its editor ends
    std::vector<CT2840RecoveryCopy::tagLeftCopy> left = CT2840RecoveryCopy::FindLeftCopies(Folder());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].description.title, "other.q7a");
    EXPECT_EQ(left[0].description.path, "/tmp/other.q7a");
    EXPECT_EQ(ReadBytes(left[0].copyPath), Saved(doc));
    EXPECT_TRUE(CT2840RecoveryCopy::FindLeftCopies(Folder()).empty()) << "the first to find it holds it";
    CT2840RecoveryCopy::Discard(left[0]);
    EXPECT_TRUE(Names(Folder()).empty());
}

TEST_F(RecoveryCopyFiles, RemovingACopyLeavesNothing) {
    CT2840AllData doc;
    CT2840RecoveryCopy copy(Folder(), CT2840RecoveryCopy::MakeStem());
    copy.Remove();  // nothing written yet: nothing to do
    ASSERT_TRUE(copy.Write(PartsOf(doc), Description("Untitled"), nullptr));
    EXPECT_EQ(Names(Folder()).size(), 2u);
    copy.Remove();
    EXPECT_FALSE(copy.IsHeld());
    EXPECT_TRUE(Names(Folder()).empty());
    // Written again afterwards, it is held again.
    ASSERT_TRUE(copy.Write(PartsOf(doc), Description("Untitled"), nullptr));
    CHfcFileLock other;
    EXPECT_FALSE(other.TryLock(copy.GetDescriptionPath().c_str()));
}

// The copies of ended editors are found newest first; what else the folder holds is named once on
// the standard error and left as it is, but for a description whose copy never came, which goes;
// the temporaries of writes are passed over without a word.
TEST_F(RecoveryCopyFiles, WhatElseTheFolderHoldsIsNamedAndLeftAlone) {
    CT2840AllData doc;
    const std::string older = Left("copy-a", doc, "older.q7a");
    FillDocument(doc, 5);
    const std::string newer = Left("copy-b", doc, "newer.q7a");
    const std::string damaged = Left("copy-c", doc, "damaged.q7a");
    const Bytes whole = ReadBytes(damaged);
    WriteBytes(damaged, CutBytes(whole, whole.size() / 2));
    Left("copy-d", doc, "garbled.q7a");
    WriteBytes(Folder() + "/copy-d.recovery", RandomBytes(300, 1));
    Left("copy-e", doc, "never.q7a");
    fs::remove(Folder() + "/copy-e.q7a");
    Left("copy-f", doc, "alone.q7a");
    fs::remove(Folder() + "/copy-f.recovery");
    ASSERT_EQ(mkfifo((Folder() + "/copy-g.recovery").c_str(), 0600), 0);
    WriteBytes(Folder() + "/notes.txt", {'h', 'i'});
    WriteBytes(Folder() + "/.copy-h.q7a.0badcafe-99999-0-1.tmp", {1, 2, 3});
    // Links to a copy and its description elsewhere, which are never opened through them.
    Left("copy-i", doc, "linked.q7a");
    fs::create_directory(m_cDir.PathOf("elsewhere"));
    for (const char* extension : {".q7a", ".recovery"}) {
        const std::string name = std::string("copy-i") + extension;
        fs::rename(Folder() + "/" + name, m_cDir.PathOf("elsewhere/" + name));
        fs::create_symlink(m_cDir.PathOf("elsewhere/" + name), Folder() + "/" + name);
    }

    CTestCapturedStderr err;
    std::vector<CT2840RecoveryCopy::tagLeftCopy> left = CT2840RecoveryCopy::FindLeftCopies(Folder());
    const std::vector<std::string> named = err.PassOnAllBut({"left alone"});
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].description.title, "newer.q7a");
    EXPECT_EQ(left[1].description.title, "older.q7a");
    EXPECT_EQ(left[1].copyPath, older);
    const std::vector<std::string> expected = {
        Folder() + "/copy-c.q7a: left alone: a damaged recovery copy",
        Folder() + "/copy-d.recovery: left alone: a damaged recovery copy's description",
        Folder() + "/copy-f.q7a: left alone: a recovery copy without its description",
        Folder() + "/copy-g.recovery: left alone: a recovery copy's description that can't be read",
        Folder() + "/copy-i.q7a: left alone: a symbolic link, not a recovery copy",
        Folder() + "/copy-i.recovery: left alone: a symbolic link, not a recovery copy",
        Folder() + "/notes.txt: left alone: not a recovery copy",
    };
    std::vector<std::string> lines;
    for (const std::string& line : named) lines.push_back(line.substr(line.find(": ") + 2));
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, expected);
    const std::vector<std::string> kept = {".copy-h.q7a.0badcafe-99999-0-1.tmp",
                                           "copy-a.q7a",
                                           "copy-a.recovery",
                                           "copy-b.q7a",
                                           "copy-b.recovery",
                                           "copy-c.q7a",
                                           "copy-c.recovery",
                                           "copy-d.q7a",
                                           "copy-d.recovery",
                                           "copy-f.q7a",
                                           "copy-g.recovery",
                                           "copy-i.q7a",
                                           "copy-i.recovery",
                                           "notes.txt"};
    EXPECT_EQ(Names(Folder()), kept);
    EXPECT_EQ(ReadBytes(newer), Saved(doc));
    CHfcFileLock lock;
    EXPECT_TRUE(lock.TryLock(m_cDir.PathOf("elsewhere/copy-i.recovery").c_str()))
        << "not taken through the link";
}

// A write follows no link put where its copy or description goes (a file elsewhere would be written
// over), and makes the folders it writes in the user's alone, whoever made them wider before.
TEST_F(RecoveryCopyFiles, AWriteFollowsNoLinkAndKeepsItsFoldersPrivate) {
    ASSERT_TRUE(CHfcFile::MakeDirectoryRecursively(Folder().c_str(), 0755));
    ASSERT_EQ(chmod(Folder().c_str(), 0755), 0);
    ASSERT_EQ(chmod(m_cDir.PathOf("state/zq7-editor").c_str(), 0775), 0);
    CT2840AllData doc;
    FillDocument(doc, 6);
    CT2840RecoveryCopy copy(Folder(), "copy-j");
    const Bytes victim = {'m', 'i', 'n', 'e'};
    for (const std::string& path : {copy.GetCopyPath(), copy.GetDescriptionPath()}) {
        const std::string target = m_cDir.PathOf("victim" + fs::path(path).extension().string());
        WriteBytes(target, victim);
        fs::create_symlink(target, path);
    }
    int error = 0;
    ASSERT_TRUE(copy.Write(PartsOf(doc), Description("song.q7a"), &error)) << std::strerror(error);
    EXPECT_EQ(ReadBytes(m_cDir.PathOf("victim.q7a")), victim);
    EXPECT_EQ(ReadBytes(m_cDir.PathOf("victim.recovery")), victim);
    EXPECT_FALSE(fs::is_symlink(copy.GetCopyPath()));
    EXPECT_FALSE(fs::is_symlink(copy.GetDescriptionPath()));
    EXPECT_EQ(ReadBytes(copy.GetCopyPath()), Saved(doc));
    for (const std::string& folder : {Folder(), m_cDir.PathOf("state/zq7-editor")}) {
        struct stat st;
        ASSERT_EQ(stat(folder.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
    }
}

// A copy that can't be written says why, as the errno of the failure, and leaves the copy before
// it whole, with no temporary beside it.
TEST_F(RecoveryCopyFiles, ACopyThatCantBeWrittenSaysWhyAndKeepsTheOneBefore) {
    CT2840AllData doc;
    // A file where a folder of the path should be.
    fs::create_directories(m_cDir.PathOf("state"));
    WriteBytes(m_cDir.PathOf("state/zq7-editor"), {'x'});
    {
        CT2840RecoveryCopy copy(Folder(), "copy-a");
        int error = 0;
        EXPECT_FALSE(copy.Write(PartsOf(doc), Description("Untitled"), &error));
        EXPECT_EQ(error, ENOTDIR);
        EXPECT_FALSE(copy.IsHeld());
    }
    fs::remove(m_cDir.PathOf("state/zq7-editor"));

    // The disk full for a larger document: in a child, whose file size limit stays there.
    const std::string folder = Folder();
    const int status = RunInChildProcess([&folder] {
        CT2840AllData small;
        CT2840RecoveryCopy copy(folder, "copy-b");
        int error = 0;
        if (!copy.Write(PartsOf(small), Description("Untitled"), &error)) return 10;
        struct rlimit limit;
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 64 * 1024;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 11;
        CT2840AllData large;
        FillOneShot(*large.GetSampleData(0), 100000, 48000);
        if (copy.Write(PartsOf(large), Description("Untitled"), &error)) return 12;
        return error == EFBIG ? 0 : 13;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadBytes(Folder() + "/copy-b.q7a"), Saved(doc));
    const std::vector<std::string> left = {"copy-b.q7a", "copy-b.recovery"};
    EXPECT_EQ(Names(Folder()), left);

    // A folder this user may not write: as the user nobody, in a child.
    const struct passwd* nobody = getpwnam("nobody");
    if (geteuid() != 0 || !nobody) GTEST_SKIP() << "needs root to become the user nobody";
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    const int refused = RunInChildProcess([&folder, uid, gid] {
        if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) return 100;
        CT2840AllData any;
        CT2840RecoveryCopy copy(folder, "copy-c");
        int error = 0;
        if (copy.Write(PartsOf(any), Description("Untitled"), &error)) return 101;
        return error == EACCES ? 0 : error;
    });
    EXPECT_EQ(refused, 0);
}

// The writer carries out in order what it is asked, on its own thread: the newest write takes the
// place of one that waits, a removal drops the writes that wait before it, and an ended editor's
// copy is taken over, this editor's own removed first. A failed write's outcome says why.
TEST_F(RecoveryCopyFiles, TheWriterWritesTheNewestAndRemovesInOrder) {
    CT2840AllData doc;
    FillOneShot(*doc.GetSampleData(0), CT2840SampleData::kMaxFrames, 48000);
    CT2840RecoveryWriter writer(Folder(), "copy-own");
    for (int i = 0; i < 20; ++i) {
        FillDocument(doc, uint32_t(i));
        writer.Write(PartsOf(doc), Description("Untitled"));
    }
    ASSERT_TRUE(writer.WaitIdle(60000));
    CT2840RecoveryWriter::tagOutcome outcome;
    ASSERT_TRUE(writer.TakeOutcome(&outcome));
    EXPECT_TRUE(outcome.written);
    EXPECT_FALSE(writer.TakeOutcome(&outcome)) << "an outcome is taken once";
    EXPECT_EQ(ReadBytes(Folder() + "/copy-own.q7a"), Saved(doc)) << "the last written is the newest";

    for (int i = 0; i < 5; ++i) writer.Write(PartsOf(doc), Description("Untitled"));
    writer.Remove();
    ASSERT_TRUE(writer.WaitIdle(60000));
    EXPECT_TRUE(Names(Folder()).empty());

    // Another editor's copy, left when it ended, taken over: written there from now on.
    CT2840AllData other;
    Left("copy-ended", other, "ended.q7a");
    std::vector<CT2840RecoveryCopy::tagLeftCopy> left = CT2840RecoveryCopy::FindLeftCopies(Folder());
    ASSERT_EQ(left.size(), 1u);
    writer.Write(PartsOf(doc), Description("Untitled"));
    ASSERT_TRUE(writer.WaitIdle(60000));
    writer.Adopt(left[0].stem, std::move(left[0].lock), left[0].description);
    ASSERT_TRUE(writer.WaitIdle(60000));
    const std::vector<std::string> adopted = {"copy-ended.q7a", "copy-ended.recovery"};
    EXPECT_EQ(Names(Folder()), adopted) << "its own copy goes";
    EXPECT_TRUE(CT2840RecoveryCopy::FindLeftCopies(Folder()).empty()) << "held by this editor now";
    writer.Write(PartsOf(doc), Description("Untitled"));
    ASSERT_TRUE(writer.WaitIdle(60000));
    EXPECT_EQ(ReadBytes(Folder() + "/copy-ended.q7a"), Saved(doc));
    tagT2840RecoveryDescription said;
    std::string text;
    ASSERT_TRUE(CHfcFile::ReadWholeFile((Folder() + "/copy-ended.recovery").c_str(), &text));
    ASSERT_TRUE(T2840ParseRecoveryDescription(text, &said));
    EXPECT_EQ(said.title, "Untitled");

    writer.Stop();
    writer.Write(PartsOf(doc), Description("after"));  // nothing is taken once stopped
    EXPECT_TRUE(writer.IsIdle());

    CT2840RecoveryWriter failing(m_cDir.PathOf("notes.txt/recovery"), "copy-x");
    WriteBytes(m_cDir.PathOf("notes.txt"), {'x'});
    failing.Write(PartsOf(doc), Description("Untitled"));
    ASSERT_TRUE(failing.WaitIdle(60000));
    ASSERT_TRUE(failing.TakeOutcome(&outcome));
    EXPECT_FALSE(outcome.written);
    EXPECT_EQ(outcome.error, ENOTDIR);
}

}  // namespace
