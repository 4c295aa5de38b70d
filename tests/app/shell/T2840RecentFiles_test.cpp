// The File menu's Open Recent on the desktop's list of recent files: every all-data file the editor
// opens or saves goes on it, the menu shows the ten newest all-data files there are (another
// program's too), each by its name, and its folder where two names are alike; choosing one opens
// it as Open does; Clear Recent takes the all-data files off the list and nothing else.
#include "app/shell/T2840RecentFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/core/T2840DialogFlag.h"
#include "app/data/T2840AllData.h"
#include "app/data/T2840GlobalData.h"
#include "app/data/T2840ProgramMemoryDataIO.h"
#include "app/shell/T2840Host.h"
#include "framework/data/EfDataId.h"
#include "platform/core/HfcFile.h"
#include "platform/core/HfcFourCC.h"
#include "platform/ui/HfcDialogBackend.h"
#include "platform/ui/HfcMenuBar.h"
#include "platform/ui/headless/HfcHeadlessRecentFiles.h"
#include "tests/app/screens/EditorTest.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int kCancel = CHfcDialogBackend::kAlertCancel;
constexpr int kDontSave = CHfcDialogBackend::kAlertOther;
const tagEfDataId kMark = EfMakeId(2, -1, -1, -1, -1);
constexpr const char* kAllData = CT2840RecentFiles::kMimeType;

class RecentFilesTest : public EditorTest {
protected:
    CHfcHeadlessRecentFiles* List() const {
        return static_cast<CHfcHeadlessRecentFiles*>(HfcGetRecentFilesBackend());
    }
    CHfcMenuBar* Bar() const { return m_pApp->GetMenuBar(); }
    // The File menu and its Open Recent item.
    CHfcMenu* FileMenu() const { return Bar()->GetMenuBarHandle()->GetSubMenu(0); }
    int RecentItem() const {
        for (int i = 0; i < FileMenu()->GetNumItems(); ++i)
            if (FileMenu()->GetItem(i)->m_sText == "Open R_ecent") return i;
        return -1;
    }
    // What the user sees opening the File menu: Open Recent's files, or nothing when it is out of
    // reach.
    std::vector<std::string> Shown() const {
        Bar()->OnTrackingBegins();
        std::vector<std::string> texts;
        if (!FileMenu()->IsItemEnabled(RecentItem())) return texts;
        const CHfcMenu* recent = FileMenu()->GetSubMenu(RecentItem());
        for (int i = 0; i < recent->GetNumItems() && !recent->GetItem(i)->m_bSeparator; ++i)
            texts.push_back(recent->GetItem(i)->m_sText);
        return texts;
    }
    // A document saved at path, its mark telling it apart.
    static std::string Saved(const std::string& path, int mark) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        return SaveMarkedDocument(path, mark);
    }
    int Mark() const { return Host()->GetAllData()->GetGlobalData()->GetParameter(kMark); }

    CTestTempDir m_cDir;
};

TEST_F(RecentFilesTest, EveryAllDataFileOpenedOrSavedGoesOnTheDesktopsList) {
    const std::string first = Saved(m_cDir.PathOf("first.q7a"), 1);
    const std::string second = Saved(m_cDir.PathOf("second.q7a"), 2);
    const std::string renamed = m_cDir.PathOf("renamed.q7a");
    const std::string earlier = m_cDir.PathOf("old.zqa");
    std::filesystem::copy_file(first, earlier);
    // Named on the command line (or dropped), chosen in Open, saved under a new name and again.
    ASSERT_TRUE(Host()->OnOpenFile(first.c_str()));
    m_pDialogs->QueueFileChooserAnswer(second);
    ASSERT_TRUE(CHfcHeadlessMenuBackend::ChooseCommand(Bar(), HfcFourCC("open")));
    m_pDialogs->QueueFileChooserAnswer(renamed);
    ASSERT_TRUE(CHfcHeadlessMenuBackend::ChooseCommand(Bar(), HfcFourCC("svas")));
    Host()->SetModified(true);
    ASSERT_TRUE(CHfcHeadlessMenuBackend::ChooseCommand(Bar(), HfcFourCC("save")));
    // The earlier model's all-data file too, though its next Save asks for a new name.
    ASSERT_TRUE(Host()->OnOpenFile(earlier.c_str()));
    // The save of the save-changes question.
    Host()->SetModified(true);
    m_pDialogs->QueueAlertAnswer(CHfcDialogBackend::kAlertDefault);
    m_pDialogs->QueueFileChooserAnswer(renamed);
    ASSERT_TRUE(Host()->OnOpenFile(first.c_str()));
    // Not the other kinds of file, nor a failed open.
    const std::string memories = m_cDir.PathOf("memories.q7p");
    CT2840ProgramMemoryDataIO io;
    ASSERT_EQ(io.SpecifiedFileSave(Host()->GetAllData()->GetProgramMemorySet(), memories.c_str()), 2);
    EXPECT_TRUE(Host()->OnOpenFile(memories.c_str()));
    Host()->SetModified(false);
    EXPECT_FALSE(Host()->OnOpenFile(m_cDir.PathOf("gone.q7a").c_str()));
    EXPECT_EQ(List()->GetAdded(),
              (std::vector<std::string>{first, second, renamed, renamed, earlier, renamed, first}));
    for (const tagHfcRecentFile& file : List()->List()) EXPECT_EQ(file.m_sMimeType, kAllData) << file.m_sPath;
    EXPECT_EQ(Shown(), (std::vector<std::string>{"first.q7a", "renamed.q7a", "old.zqa", "second.q7a"}));
}

TEST_F(RecentFilesTest, TheMenuShowsTheTenNewestAllDataFilesByNameAndTheFolderOfNamesAlike) {
    const std::string home = std::getenv("HOME");
    int64_t time = 100;
    auto other = [&](const std::string& path) {
        List()->AddFromOtherProgram(path, "application/octet-stream", ++time);
        return path;
    };
    // Another program's, older than the editor's: a text, a sound, a song in the home folder and
    // one of the same name elsewhere, a folder, a file that is gone, an all-data file in capitals.
    other(Saved(m_cDir.PathOf("notes.txt"), 0));
    other(Saved(home + "/gigs/song.q7a", 1));
    other(Saved(m_cDir.PathOf("elsewhere/song.q7a"), 2));
    other(Saved(m_cDir.PathOf("OLD.Q7A"), 3));
    ASSERT_EQ(mkdir(m_cDir.PathOf("folder.q7a").c_str(), 0755), 0);
    other(m_cDir.PathOf("folder.q7a"));
    other(m_cDir.PathOf("gone.q7a"));
    // A pipe of the name is no file to open, and looking at it waits for no writer.
    ASSERT_EQ(mkfifo(m_cDir.PathOf("pipe.q7a").c_str(), 0644), 0);
    other(m_cDir.PathOf("pipe.q7a"));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"OLD.Q7A", "song.q7a — " + m_cDir.PathOf("elsewhere"),
                                                 "song.q7a — ~/gigs"}));
    // The editor's own nine, newer: the ten newest are shown, the newest first.
    for (int i = 1; i <= 9; ++i)
        List()->Add(Saved(m_cDir.PathOf("take" + std::to_string(i) + ".q7a"), i), kAllData);
    EXPECT_EQ(Shown(),
              (std::vector<std::string>{"take9.q7a", "take8.q7a", "take7.q7a", "take6.q7a", "take5.q7a",
                                        "take4.q7a", "take3.q7a", "take2.q7a", "take1.q7a", "OLD.Q7A"}));
    // A file gone since is left out, and the next one comes in.
    std::filesystem::remove(m_cDir.PathOf("take5.q7a"));
    // Alike no more among those shown, its name alone.
    EXPECT_EQ(Shown().back(), "song.q7a");
    // Each item's command and its file.
    for (int i = 0; i < CT2840RecentFiles::kMaxShown; ++i)
        EXPECT_EQ(FileMenu()->GetSubMenu(RecentItem())->GetItemCommand(i), CT2840RecentFiles::OpenCommand(i));
    EXPECT_EQ(Host()->GetRecentFiles().PathOfCommand(CT2840RecentFiles::OpenCommand(0)),
              m_cDir.PathOf("take9.q7a"));
    EXPECT_EQ(Host()->GetRecentFiles().PathOfCommand(HfcFourCC("open")), "");
}

TEST_F(RecentFilesTest, AFileChosenOpensAsOpenDoesAfterTheSaveQuestion) {
    const std::string older = Saved(m_cDir.PathOf("older.q7a"), 4);
    const std::string newer = Saved(m_cDir.PathOf("newer.q7a"), 5);
    List()->Add(older, kAllData);
    List()->Add(newer, kAllData);
    ASSERT_EQ(Shown(), (std::vector<std::string>{"newer.q7a", "older.q7a"}));
    // The document has changes: Cancel to the question keeps it.
    const int before = Mark();
    Host()->SetModified(true);
    m_pDialogs->QueueAlertAnswer(kCancel);
    ASSERT_TRUE(CHfcHeadlessMenuBackend::ChooseCommand(Bar(), CT2840RecentFiles::OpenCommand(1)));
    EXPECT_EQ(Mark(), before);
    EXPECT_TRUE(Host()->IsModified());
    // Don't Save opens the file; it becomes the newest.
    m_pDialogs->QueueAlertAnswer(kDontSave);
    ASSERT_TRUE(CHfcHeadlessMenuBackend::ChooseCommand(Bar(), CT2840RecentFiles::OpenCommand(1)));
    EXPECT_EQ(Mark(), 4);
    EXPECT_FALSE(Host()->IsModified());
    Tick();
    EXPECT_EQ(Title(), "older.q7a - ZQ7+ Editor");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"older.q7a", "newer.q7a"}));
    // A file that went after the menu showed it is not opened, and the user is told why.
    ASSERT_EQ(Shown().size(), 2u);
    std::filesystem::remove(newer);
    const size_t told = Keys().size();
    EXPECT_EQ(m_pApp->OnMacCommand(int(CT2840RecentFiles::OpenCommand(1))), CHfcAppBase::kHandled);
    EXPECT_EQ(Mark(), 4);
    ASSERT_EQ(Keys().size(), told + 1);
    EXPECT_EQ(Keys().back(), 1) << "the file could not be opened";
    // Nothing is opened while a dialog is up.
    {
        CT2840DialogFlag guard;
        ASSERT_TRUE(guard.Show());
        EXPECT_EQ(m_pApp->OnMacCommand(int(CT2840RecentFiles::OpenCommand(0))), CHfcAppBase::kHandled);
    }
    EXPECT_EQ(Mark(), 4);
}

TEST_F(RecentFilesTest, ClearRecentTakesOnlyTheAllDataFilesOffTheList) {
    const std::string notes = Saved(m_cDir.PathOf("notes.txt"), 0);
    const std::string loop = m_cDir.PathOf("loop.wav");
    List()->AddFromOtherProgram(notes, "text/plain", 10);
    List()->AddFromOtherProgram(loop, "audio/x-wav", 11);
    List()->AddFromOtherProgram(m_cDir.PathOf("gone.q7a"), kAllData, 12);
    List()->Add(Saved(m_cDir.PathOf("song.q7a"), 1), kAllData);
    List()->Add(Saved(m_cDir.PathOf("old.zqa"), 2), kAllData);
    ASSERT_EQ(Shown(), (std::vector<std::string>{"old.zqa", "song.q7a"}));
    EXPECT_TRUE(CHfcHeadlessMenuBackend::IsCommandEnabled(Bar(), CT2840RecentFiles::kClearCommand));
    ASSERT_TRUE(CHfcHeadlessMenuBackend::ChooseCommand(Bar(), CT2840RecentFiles::kClearCommand));
    std::vector<std::string> left;
    for (const tagHfcRecentFile& file : List()->List()) left.push_back(file.m_sPath);
    EXPECT_EQ(left, (std::vector<std::string>{loop, notes}));
    // With no file to show, Open Recent and Clear Recent are out of reach.
    EXPECT_EQ(Shown(), std::vector<std::string>{});
    EXPECT_FALSE(FileMenu()->IsItemEnabled(RecentItem()));
    EXPECT_FALSE(CHfcHeadlessMenuBackend::IsCommandEnabled(Bar(), CT2840RecentFiles::kClearCommand));
    // A file saved brings them back.
    m_pDialogs->QueueFileChooserAnswer(m_cDir.PathOf("again.q7a"));
    ASSERT_TRUE(CHfcHeadlessMenuBackend::ChooseCommand(Bar(), HfcFourCC("svas")));
    EXPECT_EQ(Shown(), std::vector<std::string>{"again.q7a"});
    EXPECT_TRUE(CHfcHeadlessMenuBackend::IsCommandEnabled(Bar(), CT2840RecentFiles::kClearCommand));
}

// The list is read for a menu that opens, not for each shortcut (a held Ctrl+Z repeats its own).
TEST_F(RecentFilesTest, TheListIsReadWhenTheMenuOpensNotAtEachShortcut) {
    List()->Add(SaveMarkedDocument(m_cDir.PathOf("song.q7a"), 1), kAllData);
    Host()->SetModified(true);
    const int reads = List()->GetListCount();
    for (int i = 0; i < 3; ++i) Bar()->PressShortcut("z", 2);
    EXPECT_EQ(List()->GetListCount(), reads);
    EXPECT_EQ(Shown(), std::vector<std::string>{"song.q7a"});
    EXPECT_EQ(List()->GetListCount(), reads + 1);
}

}  // namespace
