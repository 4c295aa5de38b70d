#include "framework/data/EfFileIO.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/EfException.h"
#include "platform/core/HfcFile.h"
#include "platform/core/HfcWriteLock.h"
#include "platform/ui/HfcFileDialog.h"
#include "tests/support/HeadlessDialogs.h"
#include "tests/support/OtherWriter.h"
#include "tests/support/TempDir.h"

namespace {

// An exception that notes that it was shown.
class CShownException : public CEfException {
public:
    CShownException(int code, std::vector<std::string>* log) : CEfException(code), m_pLog(log) {}
    void DisplayErrorString() override { m_pLog->push_back("shown " + std::to_string(GetErrorCode())); }

private:
    std::vector<std::string>* m_pLog;
};

// A file kind of plain text: opening reads the text, saving writes it; each step can be made to
// fail, throw or be cancelled, and everything the base asks of it is logged.
class CTextIO : public CEfFileIO {
public:
    enum EMode { kWorks, kFails, kThrows, kCancels };

    bool OnFileFiltering(CHfcFile*, const char* name) override {
        const std::string n = name;
        return n.size() > 4 && n.compare(n.size() - 4, 4, ".txt") == 0;
    }
    bool OnFileOpen(CHfcFile* file, const char* name) override {
        m_aLog.push_back(std::string("open ") + name);
        if (m_eMode == kThrows) throw CShownException(6, &m_aLog);
        char buffer[256];
        const long n = file->Read(buffer, sizeof buffer);
        if (m_eMode == kWorks) m_sText.assign(buffer, size_t(n > 0 ? n : 0));
        return m_eMode == kWorks;
    }
    bool OnFileSave(CHfcFile* file, const char* name) override {
        m_aLog.push_back(std::string("save ") + name);
        if (m_eMode == kThrows) throw CShownException(3, &m_aLog);
        if (m_fDuringSave) m_fDuringSave();
        // Half the text first: a failed or cancelled save must not leave even that behind.
        file->Write(m_sText.data(), long(m_sText.size() / 2));
        if (m_eMode != kWorks) return false;
        return file->Write(m_sText.data() + m_sText.size() / 2, long(m_sText.size() - m_sText.size() / 2)) >=
               0;
    }
    bool OnIsSaveCanceled() override { return m_eMode == kCancels; }
    int32_t OnNeedFileOpenMode() override { return m_iOpenMode; }
    void OnFileError(int error) override { m_aLog.push_back("error " + std::to_string(error)); }
    bool OnConfirmSaveOverChangedFile() override {
        m_aLog.push_back("asked");
        return m_bSaveOver;
    }

    EMode m_eMode = kWorks;
    bool m_bSaveOver = false;
    int32_t m_iOpenMode = 8;  // 1: a Save writes the file in place
    std::string m_sText;
    std::vector<std::string> m_aLog;
    std::function<void()> m_fDuringSave;  // what another program does while the save is written
};

std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class EfFileIOTest : public HeadlessDialogTest {
protected:
    std::string Make(const std::string& name, const std::string& text) {
        const std::string path = m_cDir.PathOf(name);
        std::ofstream(path) << text;
        return path;
    }
    // Another program's save of path: a new file put in its place.
    void SaveElsewhere(const std::string& path, const std::string& text) {
        std::ofstream(path + ".other") << text;
        ASSERT_EQ(std::rename((path + ".other").c_str(), path.c_str()), 0);
    }
    CTestTempDir m_cDir;
    CTextIO m_cIO;
};

TEST_F(EfFileIOTest, OpenReadsTheChosenFileAndRemembersIt) {
    const std::string path = Make("notes.txt", "hello");
    Make("other.dat", "x");
    EXPECT_STREQ(m_cIO.GetFileName(), "Untitled");
    m_pDialogs->QueueFileChooserAnswer(path);
    EXPECT_EQ(m_cIO.FileOpen(nullptr, true), 2);
    EXPECT_EQ(m_cIO.m_sText, "hello");
    EXPECT_TRUE(m_cIO.HasFile());
    EXPECT_EQ(m_cIO.GetFilePath(), path);
    EXPECT_STREQ(m_cIO.GetFileName(), "notes.txt");
    const auto& shown = m_pDialogs->GetFileChoosers().back();
    EXPECT_EQ(shown.title, "Open");
    EXPECT_EQ(shown.listed, (std::vector<std::string>{"notes.txt"}));

    // Without remember the file is read but not kept.
    CTextIO once;
    m_pDialogs->QueueFileChooserAnswer(Make("second.txt", "two"));
    EXPECT_EQ(once.FileOpen(nullptr, false), 2);
    EXPECT_FALSE(once.HasFile());
    EXPECT_STREQ(once.GetFileName(), "Untitled");
}

TEST_F(EfFileIOTest, OpenOutcomes) {
    const std::string good = Make("good.txt", "text");
    struct Case {
        const char* what;
        std::function<void()> answer;
        CTextIO::EMode mode;
        int result;
        std::vector<std::string> log;
    };
    const std::string vanished = m_cDir.PathOf("gone.txt");
    const Case cases[] = {
        {"cancel", [this] { m_pDialogs->QueueFileChooserCancel(); }, CTextIO::kWorks, 0, {}},
        {"no chooser", [this] { m_pDialogs->QueueFileChooserFailure(); }, CTextIO::kWorks, 0, {}},
        // The chooser may answer a folder, or a file removed since it was listed: said, not hidden.
        {"a folder",
         [this] { m_pDialogs->QueueFileChooserAnswer(m_cDir.Path()); },
         CTextIO::kWorks,
         1,
         {"error 0"}},
        {"vanished", [&] { m_pDialogs->QueueFileChooserAnswer(vanished); }, CTextIO::kWorks, 1, {"error 0"}},
        {"hook fails",
         [&] { m_pDialogs->QueueFileChooserAnswer(good); },
         CTextIO::kFails,
         1,
         {"open good.txt"}},
        {"hook throws",
         [&] { m_pDialogs->QueueFileChooserAnswer(good); },
         CTextIO::kThrows,
         1,
         {"open good.txt", "shown 6"}},
    };
    for (const Case& c : cases) {
        CTextIO io;
        io.m_eMode = c.mode;
        c.answer();
        EXPECT_EQ(io.FileOpen(nullptr, true), c.result) << c.what;
        EXPECT_EQ(io.m_aLog, c.log) << c.what;
        EXPECT_FALSE(io.HasFile()) << c.what;
    }
}

TEST_F(EfFileIOTest, SaveAsWritesTheNewFileAndSaveGoesBackToIt) {
    m_cIO.m_sText = "first version";
    m_pDialogs->QueueFileChooserAnswer(m_cDir.PathOf("out.txt"));
    EXPECT_EQ(m_cIO.FileSave(nullptr, true), 2) << "without a file, Save asks";
    EXPECT_EQ(Read(m_cDir.PathOf("out.txt")), "first version");
    const auto& asked = m_pDialogs->GetFileChoosers().back();
    EXPECT_TRUE(asked.save);
    EXPECT_EQ(asked.title, "Save");
    EXPECT_EQ(asked.defaultName, "Untitled.txt");
    EXPECT_EQ(asked.startFolder, "") << "no file yet: the current folder";

    m_cIO.m_sText = "second";
    const size_t choosers = m_pDialogs->GetFileChoosers().size();
    EXPECT_EQ(m_cIO.FileSave(nullptr, true), 2);
    EXPECT_EQ(m_pDialogs->GetFileChoosers().size(), choosers) << "Save with a file asks nothing";
    // The whole new content, nothing of the longer old one behind it.
    EXPECT_EQ(Read(m_cDir.PathOf("out.txt")), "second");
    EXPECT_EQ(m_cIO.m_aLog, (std::vector<std::string>{"save out.txt", "save out.txt"}));

    // Both dialogs start where the remembered file is.
    m_pDialogs->QueueFileChooserCancel();
    m_cIO.FileSaveAs(nullptr, true);
    EXPECT_EQ(m_pDialogs->GetFileChoosers().back().startFolder, m_cDir.Path());
    m_pDialogs->QueueFileChooserCancel();
    m_cIO.FileOpen(nullptr, true);
    EXPECT_EQ(m_pDialogs->GetFileChoosers().back().startFolder, m_cDir.Path());
}

TEST_F(EfFileIOTest, AFailedOrCancelledSaveLeavesTheOldFileAsItWas) {
    const std::string path = Make("keep.txt", "old content");
    m_pDialogs->QueueFileChooserAnswer(path);
    ASSERT_EQ(m_cIO.FileOpen(nullptr, true), 2);
    m_cIO.m_sText = "new content that never lands";
    struct Case {
        CTextIO::EMode mode;
        int result;
        const char* last;
    };
    for (const Case& c :
         {Case{CTextIO::kFails, 1, "save keep.txt"}, Case{CTextIO::kCancels, 0, "save keep.txt"},
          Case{CTextIO::kThrows, 1, "shown 3"}}) {
        m_cIO.m_eMode = c.mode;
        m_cIO.m_aLog.clear();
        EXPECT_EQ(m_cIO.FileSave(nullptr, true), c.result) << c.mode;
        EXPECT_EQ(m_cIO.m_aLog.back(), c.last) << c.mode;
        EXPECT_EQ(Read(path), "old content") << c.mode;
        m_pDialogs->QueueFileChooserAnswer(path);
        EXPECT_EQ(m_cIO.FileSaveAs(nullptr, true), c.result) << c.mode;
        EXPECT_EQ(Read(path), "old content") << c.mode;
    }
    // No temporary is left in the folder.
    m_pDialogs->QueueFileChooserCancel(m_cDir.Path());
    m_cIO.FileOpen(nullptr, true);
    EXPECT_EQ(m_pDialogs->GetFileChoosers().back().listed, (std::vector<std::string>{"keep.txt"}));
}

TEST_F(EfFileIOTest, SaveTargetsThatCannotBeMadeAreFailuresTheUserHearsOf) {
    m_cIO.m_sText = "text";
    mkdir(m_cDir.PathOf("taken.txt").c_str(), 0755);
    const std::string targets[] = {
        m_cDir.PathOf("taken.txt"),         // a folder of that name
        m_cDir.PathOf("missing/file.txt"),  // a folder that is not there
        m_cDir.Path() + "/",                // no name at all
    };
    for (const std::string& target : targets) {
        m_cIO.m_aLog.clear();
        m_pDialogs->QueueFileChooserAnswer(target);
        EXPECT_EQ(m_cIO.FileSaveAs(nullptr, true), 1) << target;
        EXPECT_EQ(m_cIO.m_aLog, (std::vector<std::string>{"error 0"})) << target;
        EXPECT_FALSE(m_cIO.HasFile());
    }
}

// A remembered file removed meanwhile holds nothing a Save could lose: it is written anew, unasked,
// where its folder still is, and Save As is offered where the folder went with it.
TEST_F(EfFileIOTest, SaveOfAFileRemovedMeanwhileWritesItAnewOrAsksWhereItsFolderWent) {
    mkdir(m_cDir.PathOf("sub").c_str(), 0755);
    const std::string path = m_cDir.PathOf("sub/doc.txt");
    m_cIO.m_sText = "first";
    m_pDialogs->QueueFileChooserAnswer(path);
    ASSERT_EQ(m_cIO.FileSaveAs(nullptr, true), 2);
    ASSERT_EQ(unlink(path.c_str()), 0);
    m_cIO.m_aLog.clear();
    m_cIO.m_sText = "anew";
    EXPECT_EQ(m_cIO.FileSave(nullptr, true), 2);
    EXPECT_EQ(m_cIO.m_aLog, (std::vector<std::string>{"save doc.txt"}));
    EXPECT_EQ(Read(path), "anew");
    EXPECT_EQ(m_cIO.GetFilePath(), path);
    // The file made is the one remembered: the next Save asks nothing either.
    m_cIO.m_sText = "again";
    EXPECT_EQ(m_cIO.FileSave(nullptr, true), 2);
    EXPECT_EQ(Read(path), "again");
    EXPECT_EQ(std::count(m_cIO.m_aLog.begin(), m_cIO.m_aLog.end(), "asked"), 0);

    // The folder gone as well: the user chooses where, here into the temporary folder.
    ASSERT_EQ(unlink(path.c_str()), 0);
    ASSERT_EQ(rmdir(m_cDir.PathOf("sub").c_str()), 0);
    const size_t shown = m_pDialogs->GetFileChoosers().size();
    m_cIO.m_aLog.clear();
    m_pDialogs->QueueFileChooserAnswer(m_cDir.PathOf("moved.txt"));
    EXPECT_EQ(m_cIO.FileSave(nullptr, true), 2);
    ASSERT_EQ(m_pDialogs->GetFileChoosers().size(), shown + 1);
    EXPECT_TRUE(m_pDialogs->GetFileChoosers().back().save);
    EXPECT_EQ(m_pDialogs->GetFileChoosers().back().startFolder, "") << "not in the folder that went";
    EXPECT_EQ(m_cIO.m_aLog, (std::vector<std::string>{"save moved.txt"}));
    EXPECT_EQ(Read(m_cDir.PathOf("moved.txt")), "again");
    EXPECT_EQ(m_cIO.GetFilePath(), m_cDir.PathOf("moved.txt"));
}

TEST_F(EfFileIOTest, TheRememberedPathIsKeptWhole) {
    std::string deep = m_cDir.Path();
    while (deep.size() < 400) {
        deep += "/" + std::string(120, 'd');
        ASSERT_EQ(mkdir(deep.c_str(), 0755), 0);
    }
    m_cIO.m_sText = "deep";
    m_pDialogs->QueueFileChooserAnswer(deep + "/file.txt");
    ASSERT_EQ(m_cIO.FileSaveAs(nullptr, true), 2);
    EXPECT_EQ(m_cIO.GetFilePath(), deep + "/file.txt");
    m_cIO.m_sText = "deeper";
    ASSERT_EQ(m_cIO.FileSave(nullptr, true), 2);
    EXPECT_EQ(Read(deep + "/file.txt"), "deeper");
}

TEST_F(EfFileIOTest, SpecifiedFileOpenUsesTheObjectsRememberFlag) {
    const std::string path = Make("given.txt", "given");
    EXPECT_EQ(m_cIO.SpecifiedFileOpen(path.c_str(), false), 2);
    EXPECT_TRUE(m_cIO.HasFile()) << "the object's own flag (true) decides, not the argument";
    EXPECT_EQ(m_cIO.m_sText, "given");
    EXPECT_EQ(m_cIO.SpecifiedFileOpen(m_cDir.PathOf("none.txt").c_str(), true), 1);
    EXPECT_EQ(m_cIO.m_aLog.back(), "error 0");
    EXPECT_EQ(m_cIO.SpecifiedFileOpen(nullptr, true), 1);
    EXPECT_TRUE(m_pDialogs->GetFileChoosers().empty());
}

// Two programs with the same file: a Save never writes over the other's save unasked.
TEST_F(EfFileIOTest, ASaveOverAFileAnotherProgramChangedAsksFirst) {
    const std::string path = Make("shared.txt", "as opened");
    m_pDialogs->QueueFileChooserAnswer(path);
    ASSERT_EQ(m_cIO.FileOpen(nullptr, true), 2);
    m_cIO.m_sText = "ours";
    SaveElsewhere(path, "theirs");

    // No saves nothing, and asks again next time.
    m_cIO.m_bSaveOver = false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        m_cIO.m_aLog.clear();
        EXPECT_EQ(m_cIO.FileSave(nullptr, true), 0);
        EXPECT_EQ(m_cIO.m_aLog, (std::vector<std::string>{"asked"}));
        EXPECT_EQ(Read(path), "theirs");
    }
    // Yes writes over it; our own save is then the file remembered, and the next Save asks nothing.
    m_cIO.m_bSaveOver = true;
    m_cIO.m_aLog.clear();
    EXPECT_EQ(m_cIO.FileSave(nullptr, true), 2);
    EXPECT_EQ(Read(path), "ours");
    m_cIO.m_sText = "ours again";
    EXPECT_EQ(m_cIO.FileSave(nullptr, true), 2);
    EXPECT_EQ(Read(path), "ours again");
    EXPECT_EQ(m_cIO.m_aLog, (std::vector<std::string>{"asked", "save shared.txt", "save shared.txt"}));

    // A change in place (no new file) is seen as well.
    std::ofstream(path, std::ios::app) << " and theirs";
    m_cIO.m_bSaveOver = false;
    m_cIO.m_aLog.clear();
    EXPECT_EQ(m_cIO.FileSave(nullptr, true), 0);
    EXPECT_EQ(m_cIO.m_aLog, (std::vector<std::string>{"asked"}));
    EXPECT_EQ(Read(path), "ours again and theirs");

    // Save As onto the same file is the chooser's question alone, and remembers our save.
    m_cIO.m_aLog.clear();
    m_pDialogs->QueueFileChooserAnswer(path);
    EXPECT_EQ(m_cIO.FileSaveAs(nullptr, true), 2);
    EXPECT_EQ(Read(path), "ours again");
    EXPECT_EQ(m_cIO.FileSave(nullptr, true), 2);
    EXPECT_EQ(m_cIO.m_aLog, (std::vector<std::string>{"save shared.txt", "save shared.txt"}));
}

// The other program's save may land while ours is being written: the user is asked before ours
// goes in place, and No leaves theirs and nothing of ours.
TEST_F(EfFileIOTest, AChangeWhileTheSaveIsWrittenIsAskedAboutBeforeItGoesInPlace) {
    const std::string path = Make("shared.txt", "as opened");
    m_pDialogs->QueueFileChooserAnswer(path);
    ASSERT_EQ(m_cIO.FileOpen(nullptr, true), 2);
    m_cIO.m_sText = "ours";
    m_cIO.m_fDuringSave = [&] { SaveElsewhere(path, "theirs"); };
    EXPECT_EQ(m_cIO.FileSave(nullptr, true), 0);
    EXPECT_EQ(m_cIO.m_aLog, (std::vector<std::string>{"open shared.txt", "save shared.txt", "asked"}));
    EXPECT_EQ(Read(path), "theirs");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_cDir.Path()), {}), 1)
        << "no temporary left";

    // Asked once before and said yes: theirs again meanwhile is asked about again.
    m_cIO.m_bSaveOver = true;
    m_cIO.m_aLog.clear();
    EXPECT_EQ(m_cIO.FileSave(nullptr, true), 2);
    EXPECT_EQ(m_cIO.m_aLog, (std::vector<std::string>{"asked", "save shared.txt", "asked"}));
    EXPECT_EQ(Read(path), "ours");
}

// Another program that holds the lock of a writer of the file (a command reading and writing it
// back) is waited for before our content goes in place; its save is then asked about as any other.
// The other program is a child that takes the lock, and saves once our Save says it waits.
TEST_F(EfFileIOTest, ASaveWaitsForAnotherProgramWritingTheFileThenAsksAboutItsChange) {
    const std::string path = Make("shared.txt", "as opened");
    m_pDialogs->QueueFileChooserAnswer(path);
    ASSERT_EQ(m_cIO.FileOpen(nullptr, true), 2);
    m_cIO.m_sText = "ours";
    COtherWriter other(path, [&] {
        SaveElsewhere(path, "theirs");
        return 0;
    });
    ASSERT_TRUE(other.IsHolding());
    static std::string s_sSeenWaiting;
    static COtherWriter* s_pOther = nullptr;
    s_pOther = &other;
    s_sSeenWaiting.clear();
    CHfcWriteLock::SetWaitingHook([](const char* waited) {
        // The file is untouched while the other program holds it.
        s_sSeenWaiting = std::string(waited) + ": " + Read(waited);
        s_pOther->Go();
    });
    m_cIO.m_bSaveOver = false;
    m_cIO.m_aLog.clear();
    EXPECT_EQ(m_cIO.FileSave(nullptr, true), 0);
    EXPECT_EQ(other.Finish(), 0);
    EXPECT_EQ(s_sSeenWaiting, path + ": as opened");
    EXPECT_EQ(m_cIO.m_aLog, (std::vector<std::string>{"save shared.txt", "asked"}));
    EXPECT_EQ(Read(path), "theirs");

    // Once it is free, a yes writes ours over theirs, with no wait.
    m_cIO.m_bSaveOver = true;
    s_sSeenWaiting.clear();
    m_cIO.m_aLog.clear();
    EXPECT_EQ(m_cIO.FileSave(nullptr, true), 2);
    EXPECT_EQ(Read(path), "ours");
    EXPECT_EQ(s_sSeenWaiting, "");
    CHfcWriteLock::SetWaitingHook(nullptr);
}

TEST_F(EfFileIOTest, TheRememberedFilesIdentityFollowsOpensSavesAndOtherPrograms) {
    EXPECT_FALSE(m_cIO.HasFileChangedOnDisk()) << "no file";
    EXPECT_FALSE(m_cIO.RememberFileIdentityOnDisk());
    const std::string path = Make("doc.txt", "text");
    EXPECT_EQ(m_cIO.SpecifiedFileOpen(path.c_str(), true), 2);
    tagHfcFileIdentity onDisk;
    ASSERT_TRUE(HfcGetFileIdentity(path.c_str(), &onDisk));
    EXPECT_TRUE(HfcSameFileIdentity(m_cIO.GetFileIdentity(), onDisk));
    EXPECT_FALSE(m_cIO.HasFileChangedOnDisk());

    SaveElsewhere(path, "text");
    EXPECT_TRUE(m_cIO.HasFileChangedOnDisk());
    EXPECT_TRUE(m_cIO.RememberFileIdentityOnDisk());
    EXPECT_FALSE(m_cIO.HasFileChangedOnDisk());
    m_cIO.m_aLog.clear();
    EXPECT_EQ(m_cIO.FileSave(nullptr, true), 2) << "the file's present state was taken as known";
    EXPECT_EQ(m_cIO.m_aLog, (std::vector<std::string>{"save doc.txt"}));

    // A save written in place changes the file by our own writes: that is no other program's.
    m_cIO.m_iOpenMode = 1;
    m_cIO.m_fDuringSave = [] { std::this_thread::sleep_for(std::chrono::milliseconds(30)); };
    m_cIO.m_sText = "text written in place";
    m_cIO.m_aLog.clear();
    EXPECT_EQ(m_cIO.FileSave(nullptr, true), 2);
    EXPECT_EQ(Read(path), "text written in place");
    EXPECT_FALSE(m_cIO.HasFileChangedOnDisk());
    EXPECT_EQ(m_cIO.m_aLog, (std::vector<std::string>{"save doc.txt"}));

    ASSERT_EQ(unlink(path.c_str()), 0);
    EXPECT_TRUE(m_cIO.HasFileChangedOnDisk()) << "a removed file is not the one remembered";
    m_cIO.ForgetFile();
    EXPECT_FALSE(m_cIO.HasFileChangedOnDisk());
    EXPECT_FALSE(m_cIO.GetFileIdentity().m_bValid);
}

TEST(EfFileNames, ExtractFileNameAndExtension) {
    struct Case {
        const char* path;
        const char* name;
    };
    for (const Case& c : {Case{"/a/b/song.q7a", "song.q7a"}, Case{"song", "song"}, Case{"/a/dir/", "dir"},
                          Case{"/", "Untitled"}, Case{"", "Untitled"}, Case{nullptr, "Untitled"}}) {
        EXPECT_EQ(ExtractFileName(c.path), c.name) << (c.path ? c.path : "null");
    }
    struct Ext {
        const char* name;
        const char* extension;
    };
    for (const Ext& e : {Ext{"a.wav", "wav"}, Ext{"a.b.aiff", "aiff"}, Ext{"noext", nullptr},
                         Ext{".hidden", nullptr}, Ext{"end.", ""}}) {
        const char* found = ExtractExtension(e.name);
        if (e.extension) {
            ASSERT_NE(found, nullptr) << e.name;
            EXPECT_STREQ(found, e.extension);
        } else {
            EXPECT_EQ(found, nullptr) << e.name;
        }
    }
}

}  // namespace
