// The host's user operations, each through its questions and answers to what it changes in the
// document, the remembered file, the modified mark and the messages sent.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/core/T2840DialogFlag.h"
#include "app/core/T2840HostListener.h"
#include "app/core/T2840PreferencesData.h"
#include "app/data/T2840AllData.h"
#include "app/data/T2840AllDataIO.h"
#include "app/data/T2840GlobalData.h"
#include "app/data/T2840GlobalDataIO.h"
#include "app/data/T2840ProgramMemoryData.h"
#include "app/data/T2840ProgramMemoryDataIO.h"
#include "app/data/T2840ProgramMemorySet.h"
#include "app/data/T2840SampleData.h"
#include "app/screens/T2840MessageBox.h"
#include "app/shell/T2840Host.h"
#include "framework/core/EfMessageManager.h"
#include "framework/data/EfClipboardTypeManager.h"
#include "framework/data/EfDataId.h"
#include "platform/core/HfcEventTarget.h"
#include "platform/core/HfcFourCC.h"
#include "platform/core/HfcRollbackCopy.h"
#include "platform/core/HfcUtil.h"
#include "platform/ui/HfcClipboardBackend.h"
#include "tests/app/audio/AudioFileTestUtil.h"
#include "tests/app/data/SampleTestUtil.h"
#include "tests/app/midi/MidiTransferFixture.h"
#include "tests/support/CapturedStderr.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FailingSystemCall.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/TempDir.h"

namespace {

// A two-button alert uses the same answer values as the save question: Yes is the default button
// like Save, and No is the cancel button like Cancel. The second pair of names only makes the
// tests read naturally.
constexpr int kAnswerSave = CHfcDialogBackend::kAlertDefault;
constexpr int kAnswerCancel = CHfcDialogBackend::kAlertCancel;
constexpr int kAnswerDontSave = CHfcDialogBackend::kAlertOther;
constexpr int kYes = CHfcDialogBackend::kAlertDefault;
constexpr int kNo = CHfcDialogBackend::kAlertCancel;

// Stands in for the main window: the message types it is told of.
class CMessageWindow : public CHfcEventTarget {
public:
    // The window must be an event target before the message manager is given it, because messages
    // reach it as events through OnHfcEvent.
    CMessageWindow() {
        RegisterEventTarget();
        GetMessageManager()->AddWindow(this);
    }
    // The null check lets the window be destroyed when there is no message manager left. While
    // there is one, the window has to leave its list, or the manager would keep a pointer to a
    // dead object.
    ~CMessageWindow() override {
        if (GetMessageManager()) GetMessageManager()->RemoveWindow(this);
    }
    // The event carries only an id; the message itself is fetched from the manager with it. A type
    // is recorded only when that fetch succeeds, so the zeroed message can't be mistaken for a
    // real message 0, which the tests look for.
    bool OnHfcEvent(const tagHfcEvent& event) override {
        tagEfMessage message{};
        if (GetMessageManager()->GetMessage(&message, nullptr, EfGetMessageEventId(event)))
            m_aTypes.push_back(message.m_iType);
        return true;
    }
    // The types delivered since the last call, message 4 (the modified mark) left out.
    std::vector<int> Take(CHfcEventLoop* loop) {
        // Messages arrive through the event loop and not at the moment they are sent, so the loop
        // has to run before the recorded types are read. Without this a test would see an empty
        // list and take it for silence.
        loop->ProcessMessage();
        std::vector<int> types;
        for (int t : m_aTypes)
            if (t != 4) types.push_back(t);
        // Clears message 4 along with the rest, so each call reports only what came after the call
        // before it.
        m_aTypes.clear();
        return types;
    }
    std::vector<int> m_aTypes;
};

// A file that can't be opened reads as an empty string, not as an error. Callers that compare two
// files therefore need another check that the file was there at all.
std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Returns a copy, so a block taken before an operation can still be compared after the document
// has changed.
std::vector<unsigned char> GlobalBlock(CT2840AllData& doc) {
    const tagT2840GlobalData& g = doc.GetGlobalData()->GetGlobalData();
    return {g.aucData, g.aucData + sizeof g.aucData};
}

// Changes one byte by copying the whole block, patching the copy and setting it back, since the
// document hands its block out as const. The index must lie within aucData; nothing here checks
// it.
void SetGlobalByte(CT2840AllData& doc, int at, unsigned char value) {
    tagT2840GlobalData g = doc.GetGlobalData()->GetGlobalData();
    g.aucData[at] = value;
    doc.GetGlobalData()->SetGlobalData(&g);
}

class HostOperationsTest : public HeadlessHostDialogTest {
protected:
    void SetUp() override {
        HeadlessHostDialogTest::SetUp();
        // The window registers itself as it is constructed, so the base's SetUp has to come first.
        // TearDown goes the other way round and destroys the window before the base takes the
        // host's surroundings down.
        m_pWindow = std::make_unique<CMessageWindow>();
        m_pDoc = m_pHost->GetAllData();
        ASSERT_NE(m_pDoc, nullptr);
    }
    void TearDown() override {
        m_pWindow.reset();
        HeadlessHostDialogTest::TearDown();
    }
    std::vector<int> Messages() { return m_pWindow->Take(m_pLoop); }
    std::string Path(const std::string& name) const { return m_cDir.PathOf(name); }
    // An all-data file whose global data carries a mark, saved from a document of its own.
    std::string AllDataFile(const std::string& name, unsigned char mark) {
        // Works on a document of its own, so neither the host's document nor its remembered file
        // is touched. The save does go through the shared dialog backend, though: it uses up one
        // queued chooser answer and adds one entry to the choosers shown, which tests that count
        // choosers must allow for.
        CT2840AllData doc;
        SetGlobalByte(doc, 20, mark);
        m_pDialogs->QueueFileChooserAnswer(Path(name));
        // In these tests 2 is the result of a file operation that succeeded. This is an EXPECT
        // because an ASSERT can't be used in a function that returns a value.
        EXPECT_EQ(CT2840AllDataIO().FileSaveAs(&doc, nullptr), 2);
        return Path(name);
    }
    void Modify() {
        // Byte 20 is also the one AllDataFile marks, so a single comparison tells the edited
        // document (0x5A) from one loaded from a file (0x11, 0x22 and so on). The messages the
        // change itself causes are taken and dropped, leaving only those of the operation under
        // test.
        SetGlobalByte(*m_pDoc, 20, 0x5A);
        m_pHost->SetModified(true);
        Messages();
    }
    size_t Choosers() const { return m_pDialogs->GetFileChoosers().size(); }
    // The save-changes questions asked so far.
    int Questions() const {
        // Recognises the question by its text, so error alerts and the changed-file question are
        // not counted. The count runs from the start of the test; it isn't reset between steps.
        int n = 0;
        for (const auto& a : m_pDialogs->GetAlerts())
            n += a.message.find("save the changes") != std::string::npos;
        return n;
    }

    std::unique_ptr<CMessageWindow> m_pWindow;
    // The host's document, not owned here. Tests keep reading through this pointer after New, Open
    // and Receive, so they rely on the host refilling the same object instead of replacing it.
    CT2840AllData* m_pDoc = nullptr;
    CTestTempDir m_cDir;
};

TEST_F(HostOperationsTest, NewAsksWhenModifiedAndStartsAFreshDocument) {
    const std::string file = AllDataFile("song.q7a", 0x11);
    ASSERT_EQ(m_pHost->GetAllDataIO()->SpecifiedFileOpen(m_pDoc, file.c_str()), 2);
    ASSERT_STREQ(m_pHost->GetFileName(), "song.q7a");

    // Cancel: nothing changes and nothing is sent.
    Modify();
    m_pDialogs->QueueAlertAnswer(kAnswerCancel);
    m_pHost->OnMenuFileNew();
    EXPECT_EQ(Questions(), 1);
    EXPECT_TRUE(m_pHost->IsModified());
    EXPECT_STREQ(m_pHost->GetFileName(), "song.q7a");
    EXPECT_EQ(GlobalBlock(*m_pDoc)[20], 0x5A);
    EXPECT_TRUE(Messages().empty());

    // Save: the document goes into its file first, then the fresh one comes.
    m_pDialogs->QueueAlertAnswer(kAnswerSave);
    m_pHost->OnMenuFileNew();
    EXPECT_EQ(Questions(), 2);
    // The file is read back into a second document to prove the order. Had the document been reset
    // before the save, byte 20 of the file would hold the default value and not 0x5A.
    CT2840AllData check;
    ASSERT_EQ(CT2840AllDataIO().SpecifiedFileOpen(&check, file.c_str()), 2);
    EXPECT_EQ(GlobalBlock(check)[20], 0x5A);
    CT2840AllData defaults;
    EXPECT_EQ(GlobalBlock(*m_pDoc), GlobalBlock(defaults));
    EXPECT_FALSE(m_pHost->IsModified());
    EXPECT_STREQ(m_pHost->GetFileName(), "Untitled");
    EXPECT_EQ(Messages(), (std::vector<int>{0}));

    // Don't Save, and a document that is not modified: no file is written, no question for the latter.
    Modify();
    m_pDialogs->QueueAlertAnswer(kAnswerDontSave);
    m_pHost->OnMenuFileNew();
    EXPECT_EQ(GlobalBlock(*m_pDoc), GlobalBlock(defaults));
    // The New just before left the document unmodified, so this one asks nothing: the questions
    // stop at 3 (Cancel, Save, Don't Save) while both News send their message 0.
    m_pHost->OnMenuFileNew();
    EXPECT_EQ(Questions(), 3);
    EXPECT_EQ(Messages(), (std::vector<int>{0, 0}));
}

TEST_F(HostOperationsTest, ASaveThatDoesNotHappenAbandonsTheOperationThatAsked) {
    // Done once, before the loop: each round needs the modified document that the round before
    // must have left alone.
    Modify();
    // Save chosen, but the name is never given: New, Open and Quit all stay where they are.
    for (int op = 0; op < 3; ++op) {
        m_pDialogs->QueueAlertAnswer(kAnswerSave);
        m_pDialogs->QueueFileChooserCancel();
        // The backend's list grows over the rounds, so each is measured against its own start. Had
        // Open gone on after the abandoned save, it would have shown a second chooser and the
        // count would be 2 higher, not 1.
        const size_t choosers = Choosers();
        if (op == 0) m_pHost->OnMenuFileNew();
        if (op == 1) m_pHost->OnMenuFileOpen();
        if (op == 2) m_pHost->OnMenuQuit();
        EXPECT_EQ(Choosers(), choosers + 1) << op << ": only the save's name was asked for";
        EXPECT_TRUE(m_pHost->IsModified()) << op;
        EXPECT_EQ(GlobalBlock(*m_pDoc)[20], 0x5A) << op;
        EXPECT_FALSE(m_pLoop->IsQuitRequested()) << op;
        EXPECT_FALSE(m_pHost->GetFileLock()) << op;
        EXPECT_FALSE(m_pHost->IsDialogShown()) << op;
    }
    EXPECT_TRUE(Messages().empty());
}

TEST_F(HostOperationsTest, OpenReplacesTheDocumentOnlyWhenTheFileLoaded) {
    const std::string good = AllDataFile("good.q7a", 0x22);
    std::ofstream(Path("bad.q7a")) << "not a data file";
    struct Case {
        std::string answer;  // empty: cancelled
        bool replaced;
    };
    Modify();
    // The good file has to come last. The first two rounds leave the document modified, which the
    // next round needs for its question to be asked; loading the good file clears the mark.
    for (const Case& c : {Case{"", false}, Case{Path("bad.q7a"), false}, Case{good, true}}) {
        m_pDialogs->QueueAlertAnswer(kAnswerDontSave);
        if (c.answer.empty()) {
            m_pDialogs->QueueFileChooserCancel();
        } else {
            m_pDialogs->QueueFileChooserAnswer(c.answer);
        }
        m_pHost->OnMenuFileOpen();
        EXPECT_EQ(m_pDialogs->GetFileChoosers().back().title, "Open ZQ7+ All Data File");
        EXPECT_EQ(GlobalBlock(*m_pDoc)[20], c.replaced ? 0x22 : 0x5A) << c.answer;
        EXPECT_EQ(m_pHost->IsModified(), !c.replaced) << c.answer;
        EXPECT_EQ(Messages(), c.replaced ? std::vector<int>{0} : std::vector<int>{}) << c.answer;
        EXPECT_STREQ(m_pHost->GetFileName(), c.replaced ? "good.q7a" : "Untitled");
        EXPECT_FALSE(m_pHost->GetFileLock());
    }
    // The four entries in order: the cancelled round asks its question (-1), the bad file's round
    // asks (-1) and then shows error 3, and the good file's round only asks (-1).
    EXPECT_EQ(Keys(), (std::vector<int>{-1, -1, 3, -1}));  // questions, and the short file's error

    // Not modified: no question. An earlier model's file comes in unnamed, so Save asks.
    ASSERT_EQ(rename(good.c_str(), Path("good.zqa").c_str()), 0);
    m_pDialogs->QueueFileChooserAnswer(Path("good.zqa"));
    m_pHost->OnMenuFileOpen();
    EXPECT_FALSE(m_pHost->IsModified());
    EXPECT_STREQ(m_pHost->GetFileName(), "Untitled");
    EXPECT_EQ(Messages(), (std::vector<int>{0}));
    // A chooser coming up on Save is the evidence that no file was remembered. Cancelling it keeps
    // the test from writing anything.
    const size_t choosers = Choosers();
    m_pDialogs->QueueFileChooserCancel();
    m_pHost->OnMenuFileSave();
    EXPECT_EQ(Choosers(), choosers + 1);
    EXPECT_EQ(Questions(), 3);
}

TEST_F(HostOperationsTest, SaveAndSaveAsClearTheModifiedMark) {
    Modify();
    m_pDialogs->QueueFileChooserAnswer(Path("first.q7a"));
    m_pHost->OnMenuFileSave();
    EXPECT_FALSE(m_pHost->IsModified());
    EXPECT_STREQ(m_pHost->GetFileName(), "first.q7a");
    // No answer is queued for the next Save. It must write straight to first.q7a, and the
    // unchanged chooser count shows that it did.
    const size_t choosers = Choosers();
    Modify();
    m_pHost->OnMenuFileSave();
    EXPECT_EQ(Choosers(), choosers) << "the remembered file";
    EXPECT_FALSE(m_pHost->IsModified());

    // Save As under a new name; cancelled, the mark stays.
    Modify();
    m_pDialogs->QueueFileChooserCancel();
    m_pHost->OnMenuFileSaveAs();
    EXPECT_EQ(m_pDialogs->GetFileChoosers().back().defaultName, "first.q7a");
    EXPECT_TRUE(m_pHost->IsModified());
    m_pDialogs->QueueFileChooserAnswer(Path("second.q7a"));
    m_pHost->OnMenuFileSaveAs();
    EXPECT_FALSE(m_pHost->IsModified());
    EXPECT_STREQ(m_pHost->GetFileName(), "second.q7a");
    EXPECT_TRUE(Keys().empty());
}

// The document's file deleted behind the editor's back: Save writes it anew where its folder still
// is, asking nothing; with the folder gone, Save As proposes the document's name.
TEST_F(HostOperationsTest, ASaveOfTheDocumentsFileDeletedMeanwhileWritesItAnewOrAsksWhere) {
    ASSERT_EQ(mkdir(Path("songs").c_str(), 0755), 0);
    const std::string file = AllDataFile("songs/gone.q7a", 0x11);
    ASSERT_EQ(m_pHost->GetAllDataIO()->SpecifiedFileOpen(m_pDoc, file.c_str()), 2);
    Modify();
    ASSERT_EQ(unlink(file.c_str()), 0);
    // Both counts are taken after the setup, whose own save already used a chooser, so that any
    // question Save asks would show up as a difference.
    const size_t alerts = m_pDialogs->GetAlerts().size(), choosers = Choosers();
    m_pHost->OnMenuFileSave();
    EXPECT_EQ(m_pDialogs->GetAlerts().size(), alerts) << "neither the changed-file question nor an error";
    EXPECT_EQ(Choosers(), choosers);
    EXPECT_FALSE(m_pHost->IsModified());
    CT2840AllData written;
    ASSERT_EQ(CT2840AllDataIO().SpecifiedFileOpen(&written, file.c_str()), 2);
    EXPECT_EQ(GlobalBlock(written)[20], 0x5A);

    Modify();
    // The file has to go first, as rmdir removes only an empty folder. That it succeeds also shows
    // that the save above left no other file behind in the folder.
    ASSERT_EQ(unlink(file.c_str()), 0);
    ASSERT_EQ(rmdir(Path("songs").c_str()), 0);
    m_pDialogs->QueueFileChooserAnswer(Path("found.q7a"));
    m_pHost->OnMenuFileSave();
    // Asserted, not just expected: if no chooser had been shown, back() below would look at the
    // wrong entry.
    ASSERT_EQ(Choosers(), choosers + 1);
    EXPECT_TRUE(m_pDialogs->GetFileChoosers().back().save);
    EXPECT_EQ(m_pDialogs->GetFileChoosers().back().defaultName, "gone.q7a");
    EXPECT_EQ(m_pDialogs->GetAlerts().size(), alerts);
    EXPECT_FALSE(m_pHost->IsModified());
    EXPECT_STREQ(m_pHost->GetFileName(), "found.q7a");
}

// Two editors with one file: the other saved it since this one opened it. Each save over the
// document's own file asks first, and No saves nothing and keeps everything where it was.
TEST_F(HostOperationsTest, ASaveOverTheDocumentsFileAnotherEditorSavedAsksFirst) {
    const std::string file = AllDataFile("shared.q7a", 0x11);
    ASSERT_EQ(m_pHost->GetAllDataIO()->SpecifiedFileOpen(m_pDoc, file.c_str()), 2);
    Modify();
    AllDataFile("shared.q7a", 0x77);  // the other editor's save
    // Reads the mark from the disk with a document and an IO object of its own. Using the host's
    // would make it remember the file as it is now, and the changed-file question under test would
    // no longer be due.
    auto fileMark = [&] {
        CT2840AllData check;
        EXPECT_EQ(CT2840AllDataIO().SpecifiedFileOpen(&check, file.c_str()), 2);
        return GlobalBlock(check)[20];
    };
    const int key = int(CT2840MessageBox::kKeyFileChangedOnDisk);
    // Save, then the Save of the save question of New, Open and Quit; each answered No.
    for (int op = 0; op < 4; ++op) {
        // Save alone takes one answer, No to the changed-file question. New, Open and Quit take
        // two: Save to their own question, then No. Hence one new alert for op 0 and two for the
        // others. The document stays modified throughout, so the next round can ask again.
        const size_t alerts = m_pDialogs->GetAlerts().size(), choosers = Choosers();
        if (op > 0) m_pDialogs->QueueAlertAnswer(kAnswerSave);
        m_pDialogs->QueueAlertAnswer(kNo);
        if (op == 0) m_pHost->OnMenuFileSave();
        if (op == 1) m_pHost->OnMenuFileNew();
        if (op == 2) m_pHost->OnMenuFileOpen();
        if (op == 3) m_pHost->OnMenuQuit();
        ASSERT_EQ(m_pDialogs->GetAlerts().size(), alerts + (op > 0 ? 2 : 1)) << op;
        const auto& asked = m_pDialogs->GetAlerts().back();
        EXPECT_EQ(Keys().back(), key) << op;
        EXPECT_EQ(asked.informative,
                  "The file has been changed by another program since it was opened. Save over it?");
        EXPECT_EQ(asked.buttons, (std::vector<std::string>{"Yes", "No"})) << op;
        EXPECT_EQ(asked.icon, EHfcAlertIcon::kCaution) << op;
        EXPECT_EQ(Choosers(), choosers) << op << ": no chooser, no file opened";
        EXPECT_EQ(fileMark(), 0x77) << op;
        EXPECT_TRUE(m_pHost->IsModified()) << op;
        EXPECT_EQ(GlobalBlock(*m_pDoc)[20], 0x5A) << op;
        EXPECT_STREQ(m_pHost->GetFileName(), "shared.q7a") << op;
        EXPECT_FALSE(m_pLoop->IsQuitRequested()) << op;
        EXPECT_FALSE(m_pHost->GetFileLock()) << op;
    }
    EXPECT_TRUE(Messages().empty());

    // Yes writes over it, and the next save, over our own, asks nothing.
    m_pDialogs->QueueAlertAnswer(kYes);
    m_pHost->OnMenuFileSave();
    EXPECT_EQ(fileMark(), 0x5A);
    EXPECT_FALSE(m_pHost->IsModified());
    // After the Yes, the file as this editor wrote it is what later saves are measured against, so
    // a further save must add no alert to this count.
    const size_t alerts = m_pDialogs->GetAlerts().size();
    Modify();
    m_pHost->OnMenuFileSave();
    EXPECT_EQ(m_pDialogs->GetAlerts().size(), alerts);
    EXPECT_FALSE(m_pHost->IsModified());

    // Save As onto the same file after another save: the chooser's question alone.
    AllDataFile("shared.q7a", 0x77);
    Modify();
    // Naming the file in the chooser is already a decision to write over it, so no answer is
    // queued for a second question and the alert count must stay as it was.
    m_pDialogs->QueueFileChooserAnswer(file);
    m_pHost->OnMenuFileSaveAs();
    EXPECT_EQ(m_pDialogs->GetAlerts().size(), alerts);
    EXPECT_EQ(fileMark(), 0x5A);
    EXPECT_FALSE(m_pHost->IsModified());
}

// The document's file in a folder its user may not write, the file itself writable: Save writes it
// in place, whole, as Save As elsewhere writes it, when longer or shorter than before. On a disk
// too full for it the file stays as it was and the write error is shown; a write that fails after
// its first byte says the file may be damaged. In a child, as the user nobody where the test runs
// as root; each check a bit of the child's status.
TEST_F(HostOperationsTest, ASaveInAFolderTheUserMayNotWriteWritesTheFileWholeOrLeavesIt) {
    // Execute permission for others lets the user nobody pass through the test's folder to the
    // paths named below, without being able to list it.
    ASSERT_EQ(chmod(m_cDir.Path().c_str(), 0711), 0);
    for (const char* folder : {"rod", "free", "small"}) {
        ASSERT_EQ(mkdir(Path(folder).c_str(), 0755), 0);
        // The mode given to mkdir is cut down by the process's umask, while chmod sets it exactly.
        // Nobody has to be able to create files in these folders.
        ASSERT_EQ(chmod(Path(folder).c_str(), 0777), 0);
    }
    const std::string doc = AllDataFile("rod/doc.q7a", 0x11);
    ASSERT_EQ(chmod(doc.c_str(), 0666), 0);
    // Write permission is taken from the folder only once the file is in it, as creating the file
    // needed that permission. From here the file can be rewritten but nothing can be created or
    // renamed beside it.
    ASSERT_EQ(chmod(Path("rod").c_str(), 0555), 0);
    // Looked up before the child starts, which then only uses the ids. Run by an ordinary user the
    // result may be null: the child changes its user only when it is root.
    const struct passwd* nobody = getpwnam("nobody");
    ASSERT_TRUE(geteuid() != 0 || nobody) << "root needs the user nobody to run this";
    // The old content is kept aside while it is written over, as the editor keeps it: in a state
    // folder of the user's own.
    ASSERT_EQ(mkdir(Path("state").c_str(), 0755), 0);
    ASSERT_EQ(chmod(Path("state").c_str(), 0777), 0);
    // The folder is set for the whole process, so the one in use before is remembered. It is
    // changed before the children start because they have to work with the new one.
    const std::string rollbackWas = CHfcRollbackCopy::GetFolder();
    CHfcRollbackCopy::SetFolder(Path("state/rollback"));
    // Opens path, fills bank D with frames (none: cleared) and saves it.
    auto saveWith = [&](const std::string& path, int frames) {
        if (m_pHost->GetAllDataIO()->SpecifiedFileOpen(m_pDoc, path.c_str()) != 2) return false;
        m_pDoc->GetSampleData(3)->Clear();
        if (frames) FillOneShot(*m_pDoc->GetSampleData(3), frames, 48000);
        m_pHost->SetModified(true);
        m_pHost->OnMenuFileSave();
        return true;
    };
    // Checks made in the child report through its return value. Codes from 100 up mean that the
    // setup failed and nothing was tested; smaller values are sums of the bits, so 3 would mean
    // that both the save and the bytes were wrong.
    const int status = RunInChildProcess([&] {
        // The order matters: setuid comes last, because once root is given up the process may no
        // longer change its groups. Leaving the groups as they were could let the child write
        // where nobody may not.
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0))
            return 100;
        int wrong = 0;
        size_t before = ReadFileBytes(doc).size();
        // First longer, then shorter than the file was. With 200000 frames the file must grow;
        // with 0 it must shrink again, which catches a save in place that leaves the old tail
        // behind the new content.
        for (int frames : {200000, 0}) {
            if (!saveWith(doc, frames) || m_pHost->IsModified()) wrong |= 1;
            // The same document saved into a folder that may be written gives the bytes to compare
            // with. It is saved after the document's own file, so both hold the same state.
            if (CT2840AllDataIO().SpecifiedFileSave(m_pDoc, Path("free/doc.q7a").c_str()) != 2) return 101;
            const std::string written = ReadFileBytes(Path("free/doc.q7a"));
            if (ReadFileBytes(doc) != written) wrong |= 2;
            if ((written.size() > before) != (frames > 0)) wrong |= 4;
            before = written.size();
        }
        return wrong;
    });
    ASSERT_NE(status, 100) << "could not become nobody";
    EXPECT_EQ(status, 0) << "checks that failed, as bits (1 saved, 2 the bytes, 4 the length)";
    // The document must be the only entry in its folder: no temporary or kept-aside copy may be
    // left there.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Path("rod")), {}), 1);

    // The child's last save was the short one, with bank D cleared, so this content is small
    // enough to be copied onto the small file system and still be far shorter than the save tried
    // there.
    const std::string old = ReadFileBytes(doc);
    const std::string small = Path("small/rod/doc.q7a");
    // A file system of 4 << 20 bytes, that is 4194304. The folder and the document are created
    // inside the callback because they have to lie on it.
    const int full = RunOnSmallFileSystem(Path("small"), 4 << 20, [&] {
        if (mkdir(Path("small/rod").c_str(), 0755) != 0) return 100;
        std::filesystem::copy_file(doc, small);
        chmod(Path("small/rod").c_str(), 0555);
        struct statvfs fs;
        if (statvfs(Path("small").c_str(), &fs) != 0) return 101;
        // Fills the disk to all but 64 << 10 = 65536 bytes, too few for the 200000 frames saved
        // next. The stream is a temporary and closes at the end of the statement, so the space is
        // really taken before the save starts.
        std::ofstream(Path("small/filler"))
            << std::string(size_t(fs.f_bavail * fs.f_bsize) - (64 << 10), 'f');
        int wrong = 0;
        const size_t alerts = m_pDialogs->GetAlerts().size();
        if (!saveWith(small, 200000)) return 102;
        if (m_pDialogs->GetAlerts().size() != alerts + 1) return 104;
        // Copied, as the save further down adds another alert and could move the list's elements.
        const auto alert = m_pDialogs->GetAlerts().back();
        // On the full disk the file must be untouched, byte for byte, and the document must still
        // count as modified, so the user can save it elsewhere.
        if (ReadFileBytes(small) != old || !m_pHost->IsModified()) wrong |= 1;
        if (alert.informative != CT2840MessageBox::GetMessageText(4) || alert.icon != EHfcAlertIcon::kStop)
            wrong |= 2;
        // With the filler gone, lack of space can't be the reason for the next failure; it has to
        // come from ftruncate, made to fail with EIO. The document isn't opened again: it still
        // holds the 200000 frames and its modified mark from the save that failed.
        std::remove(Path("small/filler").c_str());
        if (!FailSystemCall(SYS_ftruncate, EIO)) return 103;
        m_pHost->OnMenuFileSave();
        if (m_pDialogs->GetAlerts().size() != alerts + 2) return 105;
        const auto damaged = m_pDialogs->GetAlerts().back();
        if (damaged.informative != "The file could not be written completely; it may be damaged." ||
            damaged.icon != EHfcAlertIcon::kCaution || !m_pHost->IsModified())
            wrong |= 4;
        return wrong;
    });
    // Comes before the skip below, which leaves the test at once.
    CHfcRollbackCopy::SetFolder(rollbackWas);
    if (full == kNoSmallFileSystem) GTEST_SKIP() << "no process may have a file system of its own here";
    EXPECT_EQ(full, 0) << "checks that failed, as bits (1, 2: the full disk; 4: the failed write)";
}

TEST_F(HostOperationsTest, FileOperationsWaitForTheGuardAndTheFileLock) {
    const std::string file = AllDataFile("a.q7a", 0x33);
    Modify();
    // The first round holds the dialog guard, the second the file lock. The guard object lives
    // inside the loop body, so it is gone before the lock is tried alone.
    for (int blocker = 0; blocker < 2; ++blocker) {
        CT2840DialogFlag other;
        if (blocker == 0) {
            ASSERT_TRUE(other.Show());
        } else {
            m_pHost->SetFileLock(true);
        }
        m_pHost->OnMenuFileNew();
        m_pHost->OnMenuFileOpen();
        m_pHost->OnMenuFileSave();
        m_pHost->OnMenuFileSaveAs();
        EXPECT_FALSE(m_pHost->OnOpenFile(file.c_str()));
        m_pHost->SetFileLock(false);
    }
    // The document is modified and has no file, so New, Open and the all-data file would each have
    // asked about the changes, and Save and Save As would have shown a chooser. No alert and no
    // new chooser means that none of them got as far as its first question.
    EXPECT_TRUE(m_pDialogs->GetAlerts().empty());
    EXPECT_TRUE(m_pDialogs->GetFileChoosers().size() == 1u) << "only the fixture's own save";
    EXPECT_EQ(GlobalBlock(*m_pDoc)[20], 0x5A);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(HostOperationsTest, FilesOpenedByNameGoWhereTheirKindBelongs) {
    using namespace audiotest;
    ASSERT_EQ(Sox("-n -r 48000 -c 2 -b 16 " + Path("loop.wav") + " synth 0.25 sine 440"), 0);
    CT2840AllData source;
    SetGlobalByte(source, 30, 0x44);
    m_pDialogs->QueueFileChooserAnswer(Path("set.q7g"));
    ASSERT_EQ(CT2840GlobalDataIO().FileSaveAs(source.GetGlobalData(), nullptr), 2);
    tagT2840ProgramMemoryData memory = source.GetProgramMemoryData(3)->GetProgramMemoryData();
    // Flipping all eight bits guarantees a byte that differs from the default document's, whatever
    // that holds, so finding it later proves that the file was loaded.
    memory.aucData[100] ^= 0xFF;
    source.GetProgramMemoryData(3)->SetProgramMemoryData(&memory);
    m_pDialogs->QueueFileChooserAnswer(Path("set.q7p"));
    ASSERT_EQ(CT2840ProgramMemoryDataIO().FileSaveAs(source.GetProgramMemorySet(), nullptr), 2);
    std::ofstream(Path("notes.txt")) << "text";

    // A bank other than the first, so that a sample put into bank 0 regardless of the current bank
    // would be noticed.
    m_pHost->SetCurrentSampleBank(2);
    EXPECT_TRUE(m_pHost->OnOpenFile(Path("loop.wav").c_str()));
    // 0.25 seconds at 48000 frames per second give 12000 frames.
    EXPECT_EQ(m_pDoc->GetSampleData(2)->GetLoadedSampleFrameLength(), 12000);
    EXPECT_EQ(m_pDoc->GetSampleData(0)->GetLoadedSampleFrameLength(), 0);
    EXPECT_TRUE(m_pHost->IsModified());
    EXPECT_EQ(m_pHost->GetCurrentPage(), 0);
    EXPECT_EQ(Messages(), (std::vector<int>{0}));

    // Each kind of file also brings its page forward: the global file page 2, and the program
    // memory file below page 1. Both differ from the page current before them, so the change can
    // be seen.
    EXPECT_TRUE(m_pHost->OnOpenFile(Path("set.q7g").c_str()));
    EXPECT_EQ(GlobalBlock(*m_pDoc)[30], 0x44);
    EXPECT_EQ(m_pHost->GetCurrentPage(), 2);
    EXPECT_TRUE(m_pHost->OnOpenFile(Path("set.q7p").c_str()));
    EXPECT_EQ(m_pDoc->GetProgramMemoryData(3)->GetProgramMemoryData().aucData[100], memory.aucData[100]);
    EXPECT_EQ(m_pHost->GetCurrentPage(), 1);
    EXPECT_EQ(Messages(), (std::vector<int>{0, 0}));

    // A kind the program does not know, or a file of a known kind that fails: refused, nothing sent.
    m_pHost->SetModified(false);
    Messages();
    std::ofstream(Path("broken.q7g")) << "broken";
    EXPECT_FALSE(m_pHost->OnOpenFile(Path("notes.txt").c_str()));
    EXPECT_FALSE(m_pHost->OnOpenFile(Path("broken.q7g").c_str()));
    EXPECT_FALSE(m_pHost->OnOpenFile(nullptr));
    EXPECT_FALSE(m_pHost->IsModified());
    EXPECT_EQ(m_pHost->GetCurrentPage(), 1);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Questions(), 0) << "only an all-data file asks about the changes";

    // An all-data file asks first, when the document is modified.
    const std::string all = AllDataFile("other.q7a", 0x66);
    Modify();
    m_pDialogs->QueueAlertAnswer(kAnswerCancel);
    EXPECT_FALSE(m_pHost->OnOpenFile(all.c_str()));
    EXPECT_EQ(Questions(), 1);
    m_pDialogs->QueueAlertAnswer(kAnswerDontSave);
    EXPECT_TRUE(m_pHost->OnOpenFile(all.c_str()));
    EXPECT_EQ(GlobalBlock(*m_pDoc)[20], 0x66);
    EXPECT_FALSE(m_pHost->IsModified());
    EXPECT_STREQ(m_pHost->GetFileName(), "other.q7a");
    EXPECT_EQ(Messages(), (std::vector<int>{0}));
    EXPECT_FALSE(m_pHost->GetFileLock());
}

// A page that carries out the Edit commands of one page.
class CEditPage : public CT2840HostListener {
public:
    // The log is held by reference and shared between pages, so one list shows which page got a
    // command and in what order. It must outlive the pages.
    CEditPage(int page, std::vector<std::string>& log) : m_iPage(page), m_rLog(log) {}
    void OnHostMenuEditCut() override { m_rLog.push_back(std::to_string(m_iPage) + " cut"); }
    void OnHostMenuEditCopy() override { m_rLog.push_back(std::to_string(m_iPage) + " copy"); }
    void OnHostMenuEditPaste() override { m_rLog.push_back(std::to_string(m_iPage) + " paste"); }
    void OnHostMenuEditClear() override { m_rLog.push_back(std::to_string(m_iPage) + " clear"); }
    // Tells the host which page this listener serves. The host sends an Edit command to the
    // listener whose number is that of the current page.
    int GetHostMenuTarget() override { return m_iPage; }

private:
    int m_iPage;
    std::vector<std::string>& m_rLog;
};

TEST_F(HostOperationsTest, EditCommandsGoToTheCurrentPageAndAreEnabledByItsState) {
    std::vector<std::string> log;
    CEditPage sample(0, log), global(2, log);
    m_pHost->AddListener(&sample);
    m_pHost->AddListener(&global);
    // The starting page is 0, so the sample page gets this one. The Copy on page 1 reaches neither
    // listener and leaves no entry, which is why the log goes from "0 cut" straight to "2 paste".
    m_pHost->OnMenuEditCut();
    m_pHost->SetCurrentPage(1);  // no page answers for the Program Memory page yet
    m_pHost->OnMenuEditCopy();
    m_pHost->SetCurrentPage(2);
    m_pHost->OnMenuEditPaste();
    m_pHost->OnMenuEditClear();
    EXPECT_EQ(log, (std::vector<std::string>{"0 cut", "2 paste", "2 clear"}));

    const uint32_t cut = HfcFourCC("cut "), copy = HfcFourCC("copy"), paste = HfcFourCC("past"),
                   clear = HfcFourCC("clea");
    struct Case {
        int page, global, ext;
        const char* clipboard;  // the type on the clipboard, or null
        bool others, paste;
    };
    // Paste needs what the other commands need and also a clipboard type that fits the page. On
    // page 2 the subpages count too: with global 0, or with global 1 and ext 2, everything is off
    // even though ExtCtrlData is on the clipboard, while ext 0 and 1 allow it.
    const Case cases[] = {
        {0, 1, 0, nullptr, true, false},         {0, 1, 0, "SampleData", true, true},
        {0, 1, 0, "ProgramMemory", true, false}, {1, 1, 0, "ProgramMemory", true, true},
        {1, 1, 0, "SampleData", true, false},    {2, 0, 0, "ExtCtrlData", false, false},
        {2, 1, 2, "ExtCtrlData", false, false},  {2, 1, 0, "ExtCtrlData", true, true},
        {2, 1, 1, "ExtCtrlData", true, true},    {2, 1, 1, "SampleData", true, false},
    };
    for (const Case& c : cases) {
        // Emptied in each round, or the type left by the row before would decide a row that wants
        // an empty clipboard.
        CHfcClipboardBackend* clipboard = HfcGetClipboardBackend();
        clipboard->Empty();
        if (c.clipboard) {
            // One byte is enough content: enabling Paste goes by the type on the clipboard, and
            // the data is never pasted here.
            const char byte = 1;
            clipboard->SetData(uint32_t(GetClipboardType(c.clipboard)), &byte, 1);
        }
        m_pHost->SetCurrentGlobalPage(c.global);
        m_pHost->SetCurrentExtCtrlPage(c.ext);
        m_pHost->SetCurrentPage(c.page);
        for (uint32_t command : {cut, copy, clear})
            EXPECT_EQ(m_pHost->IsEditCommandEnabled(command), c.others) << c.page << c.global << c.ext;
        EXPECT_EQ(m_pHost->IsEditCommandEnabled(paste), c.paste)
            << c.page << c.global << c.ext << c.clipboard;
    }
    // A command that isn't one of the Edit commands is answered with false.
    EXPECT_FALSE(m_pHost->IsEditCommandEnabled(HfcFourCC("open")));
    // The pages are locals and the host outlives them, so they have to leave its list before they
    // are destroyed.
    m_pHost->DeleteListener(&sample);
    m_pHost->DeleteListener(&global);
}

TEST_F(HostOperationsTest, QuitAsksAboutTheChangesFirst) {
    m_pHost->OnMenuQuit();
    EXPECT_TRUE(m_pLoop->IsQuitRequested()) << "nothing to save: no question";
    EXPECT_EQ(Questions(), 0);
    // Without this the first request would still be standing, and the check after the cancelled
    // Quit would see it.
    m_pLoop->Run();  // takes the request

    Modify();
    m_pDialogs->QueueAlertAnswer(kAnswerCancel);
    m_pHost->OnMenuQuit();
    EXPECT_FALSE(m_pLoop->IsQuitRequested());
    m_pDialogs->QueueAlertAnswer(kAnswerSave);
    m_pDialogs->QueueFileChooserAnswer(Path("kept.q7a"));
    m_pHost->OnMenuQuit();
    EXPECT_TRUE(m_pLoop->IsQuitRequested());
    EXPECT_FALSE(m_pHost->IsModified());
    EXPECT_EQ(Questions(), 2);
    // The question was asked before the save gave the document its name, so it still says
    // "Untitled" although the file is kept.q7a by now.
    const auto& question = m_pDialogs->GetAlerts().back();
    EXPECT_NE(question.message.find("\"Untitled\""), std::string::npos) << question.message;
    EXPECT_EQ(question.buttons, (std::vector<std::string>{"Save", "Cancel", "Don't Save"}));
    CT2840AllData check;
    EXPECT_EQ(CT2840AllDataIO().SpecifiedFileOpen(&check, Path("kept.q7a").c_str()), 2);
    EXPECT_EQ(GlobalBlock(check)[20], 0x5A);
}

TEST_F(HostOperationsTest, PreferencesWithDetectionFillThePortCache) {
    CT2840PreferencesData* prefs = m_pHost->GetPreferencesData();
    // Values that no detection would produce, so it can be told whether the cache was left alone
    // (Cancel) or filled anew (OK).
    prefs->SetAutoDetect(false);
    prefs->SetCacheMidiInDeviceName("stale");
    prefs->SetCacheMidiInDeviceIndex(7);
    // Cancel stores nothing; OK with detection on and no unit anywhere: nothing found.
    m_pDialogs->QueueModalScript("Preferences",
                                 [](CHfcHeadlessDialogWindow& w) { w.Click(0x54323834, 8005); });
    m_pHost->OnMenuPreferences();
    EXPECT_FALSE(prefs->GetAutoDetect());
    EXPECT_STREQ(prefs->GetCacheMidiInDeviceName(), "stale");
    m_pDialogs->QueueModalScript("Preferences", [](CHfcHeadlessDialogWindow& w) {
        // 8006 turns detection on, from the false set above, and 8004 is OK. The script is queued
        // before the menu command because the dialog is modal: it has to be answered while that
        // call is still running.
        w.Click(0x54323834, 8006);
        w.Click(0x54323834, 8004);
    });
    m_pHost->OnMenuPreferences();
    EXPECT_TRUE(prefs->GetAutoDetect());
    // A port not found is stored as an empty name with index -2, replacing "stale" and 7. It is
    // not simply left as it was.
    EXPECT_STREQ(prefs->GetCacheMidiInDeviceName(), "");
    EXPECT_EQ(prefs->GetCacheMidiInDeviceIndex(), -2);
    EXPECT_STREQ(prefs->GetCacheMidiOutDeviceName(), "");
    EXPECT_EQ(prefs->GetCacheMidiOutDeviceIndex(), -2);
    EXPECT_FALSE(m_pHost->IsDialogShown());

    // While another dialog is up, Preferences does not open.
    CT2840DialogFlag other;
    ASSERT_TRUE(other.Show());
    m_pHost->OnMenuPreferences();
    EXPECT_EQ(m_pDialogs->FindWindow("Preferences"), nullptr);
    const auto& log = m_pDialogs->GetLog();
    // The two windows are those of the Cancel and the OK above; the third call created none.
    EXPECT_EQ(std::count(log.begin(), log.end(), "create Preferences"), 2);
}

// OK in Preferences whose settings could not be saved says so in one error alert, whatever the
// number of settings it stores; Cancel stores nothing and says nothing.
TEST_F(HostOperationsTest, AnOkWhoseSettingsCouldNotBeSavedSaysSoOnce) {
    CT2840PreferencesData* prefs = m_pHost->GetPreferencesData();
    const std::string path = CT2840PreferencesData::GetStorePath();
    // Made unwritable only now, after the settings were read.
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    // Each call flips the warning setting (8002) and then presses OK (8004), so three calls leave
    // it opposite to the start. If it began true it goes false, true, false, and the file finally
    // saved holds WarnBeforeTransmit=0.
    auto ok = [this] {
        m_pDialogs->QueueModalScript("Preferences", [](CHfcHeadlessDialogWindow& w) {
            w.Click(0x54323834, 8002);
            w.Click(0x54323834, 8004);
        });
        m_pHost->OnMenuPreferences();
    };
    const bool warn = prefs->GetWarnBeforeTransmit();
    // Has to be in place before the first OK, so that the notices of both failed saves are caught.
    CTestCapturedStderr notices;
    ok();
    ASSERT_EQ(m_pDialogs->GetAlerts().size(), 1u);
    const auto& alert = m_pDialogs->GetAlerts()[0];
    EXPECT_EQ(alert.informative, "The settings could not be saved in " + path + ": it is a folder.");
    EXPECT_EQ(alert.icon, EHfcAlertIcon::kStop);
    EXPECT_EQ(alert.buttons, (std::vector<std::string>{"OK"}));
    EXPECT_NE(prefs->GetWarnBeforeTransmit(), warn) << "the choice holds for this session";
    ok();
    // One more alert for one more OK: the error is told once for each press, not once for each
    // setting stored and not only the first time.
    EXPECT_EQ(m_pDialogs->GetAlerts().size(), 2u);
    m_pDialogs->QueueModalScript("Preferences",
                                 [](CHfcHeadlessDialogWindow& w) { w.Click(0x54323834, 8005); });
    m_pHost->OnMenuPreferences();
    EXPECT_EQ(m_pDialogs->GetAlerts().size(), 2u);
    // Each failed save is also said on stderr, with the file.
    EXPECT_FALSE(notices.PassOnAllBut({path + ": the settings could not be saved: it is a folder"}).empty());
    // Once the file can be written, OK saves everything quietly.
    std::filesystem::remove_all(path);
    ok();
    EXPECT_EQ(m_pDialogs->GetAlerts().size(), 2u);
    std::ifstream in(path);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    EXPECT_NE(text.find(std::string("WarnBeforeTransmit=") + (warn ? "0" : "1")), std::string::npos) << text;
}

TEST_F(HostOperationsTest, AboutShowsNothingYet) {
    m_pHost->OnMenuAbout();
    EXPECT_TRUE(m_pDialogs->GetAlerts().empty());
    // The log also records windows being created, so this rules out a window as well as an alert.
    EXPECT_TRUE(m_pDialogs->GetLog().empty());
    EXPECT_FALSE(m_pHost->IsDialogShown());
}

// The transfers of all data, with the simulated unit on the virtual wire.
class HostTransferTest : public MidiTransferTest {
protected:
    void SetUp() override {
        MidiTransferTest::SetUp();
        m_pWindow = std::make_unique<CMessageWindow>();
        // The questions asked depend on the system version. Setting it to 0 keeps the machine
        // running the tests from deciding them, and a case that needs a version sets its own.
        // TearDown sets it back for the tests that follow.
        HfcSetSystemVersion(0);
    }
    void TearDown() override {
        HfcSetSystemVersion(0);
        // A hook may hold references to a test's local variables, so it must not stay with the
        // backend after the test.
        m_pDialogs->SetAlertHook(nullptr);
        m_pWindow.reset();
        MidiTransferTest::TearDown();
    }
    CT2840AllData& Doc() { return *m_pHost->GetAllData(); }
    std::vector<int> Messages() { return m_pWindow->Take(HfcGetEventLoop()); }
    // Sets the MIDI filter switch whose 0 stops the unit taking System Exclusive data.
    void SetSysExFilter(int value) {
        Doc().GetGlobalData()->SetParameter(EfMakeId(5, -1, -1, -1, -1), value);
    }

    std::unique_ptr<CMessageWindow> m_pWindow;
};

TEST_F(HostTransferTest, TransmitAllDataAsksItsQuestionsAndNoAtAnyOneSendsNothing) {
    struct Case {
        uint32_t system;
        bool warn;
        int filter;
        std::vector<int> answers;
        std::vector<int> asked;  // message keys
        bool sent;
    };
    // The questions come in a fixed order, each with its own cause: 34 for system 0x1074 but not
    // 0x1068, 32 when the warning is on, 33 when the filter is 0. The first No ends the sequence:
    // in the third row 34 is answered Yes and 32 No, so 33 is never asked and nothing is sent.
    const Case cases[] = {
        {0x1074, true, 0, {kYes, kYes, kYes}, {34, 32, 33}, true},
        {0x1074, true, 0, {kNo}, {34}, false},
        {0x1074, true, 0, {kYes, kNo}, {34, 32}, false},
        {0x1074, true, 0, {kYes, kYes, kNo}, {34, 32, 33}, false},
        {0x1068, true, 1, {kYes}, {32}, true},
        {0, false, 1, {}, {}, true},
        {0, false, 0, {kNo}, {33}, false},
    };
    for (const Case& c : cases) {
        // Each row compares the complete list of alerts and everything the unit received, so
        // nothing of the row before may remain.
        Fresh();
        HfcSetSystemVersion(c.system);
        Prefs()->SetWarnBeforeTransmit(c.warn);
        // On in each row, so that question 34 varies with the system version and not with this
        // setting.
        Prefs()->SetWarnBeforeTransmitMacOSX7(true);
        SetSysExFilter(c.filter);
        for (int a : c.answers) m_pDialogs->QueueAlertAnswer(a);
        m_pHost->OnMenuTransmitAllData();
        std::vector<int> asked;
        for (int key : ShownMessageKeys(*m_pDialogs)) asked.push_back(key);
        EXPECT_EQ(asked, c.asked) << c.system << " " << c.warn << " " << c.filter;
        EXPECT_EQ(!m_pUnit->Received().empty(), c.sent);
        // Message 7 goes with a transmission that really took place. A refused one must send
        // nothing at all.
        EXPECT_EQ(Messages(), c.sent ? std::vector<int>{7} : std::vector<int>{});
        EXPECT_FALSE(m_pHost->IsDialogShown());
        ExpectAllClosed("transmit");
        if (!c.sent) continue;
        const tagT2840GlobalData& global = Doc().GetGlobalData()->GetGlobalData();
        EXPECT_EQ(m_pUnit->GetGlobal(), Bytes(global.aucData, global.aucData + 256));
    }
}

TEST_F(HostTransferTest, NothingReplacesTheDocumentWhileItsTransmissionIsAsked) {
    CTestTempDir dir;
    CT2840AllData other;
    m_pDialogs->QueueFileChooserAnswer(dir.PathOf("other.q7a"));
    ASSERT_EQ(CT2840AllDataIO().FileSaveAs(&other, nullptr), 2);
    SetSysExFilter(0);
    Prefs()->SetWarnBeforeTransmit(true);
    // Two questions are due: 32 because the warning is on, answered Yes, and 33 because the filter
    // is 0, answered No. The hook runs for each, hence 2, and the final No means that the unit
    // receives nothing in the whole test.
    int tried = 0;
    m_pDialogs->SetAlertHook([&](const CHfcHeadlessDialogBackend::tagShownAlert&) {
        // A file dropped, or another command, while each question is up.
        EXPECT_TRUE(m_pHost->IsDialogShown());
        EXPECT_FALSE(m_pHost->OnOpenFile(dir.PathOf("other.q7a").c_str()));
        ++tried;
    });
    m_pDialogs->QueueAlertAnswer(kYes);
    m_pDialogs->QueueAlertAnswer(kNo);
    m_pHost->OnMenuTransmitAllData();
    EXPECT_EQ(tried, 2);

    // The two confirmations on their own answer false without asking while another dialog is up.
    m_pDialogs->SetAlertHook(nullptr);
    const size_t alerts = AlertCount();
    CT2840DialogFlag flag;
    ASSERT_TRUE(flag.Show());
    // Both return false here, the same as a No, so a caller that can't ask doesn't transmit.
    EXPECT_FALSE(m_pHost->isTransmitAllData());
    EXPECT_FALSE(m_pHost->isTransmitMacOSX7());
    m_pHost->OnMenuTransmitAllData();
    m_pHost->OnMenuReceiveAllData();
    EXPECT_EQ(AlertCount(), alerts);
    EXPECT_TRUE(m_pUnit->Received().empty());
}

TEST_F(HostTransferTest, ReceiveAllDataReplacesTheDocumentWithoutAsking) {
    Bytes global = Pattern(256, 3);
    m_pUnit->SetGlobal(global);
    // Starts from an unmodified document with no messages waiting, so the mark and the messages
    // seen below can only come from the receive.
    m_pHost->SetModified(false);
    Messages();
    m_pHost->OnMenuReceiveAllData();
    EXPECT_EQ(AlertCount(), 0u);
    // A reference, not a copy: after the failed receive further down it shows the document as it
    // is then, and the comparison there proves that nothing was half replaced.
    const tagT2840GlobalData& got = Doc().GetGlobalData()->GetGlobalData();
    EXPECT_EQ(Bytes(got.aucData, got.aucData + 256), global);
    EXPECT_TRUE(m_pHost->IsModified());
    // Message 7 comes from the transfer and 0 from the document having been replaced. The failed
    // receive below sends the 7 alone.
    EXPECT_EQ(Messages(), (std::vector<int>{7, 0}));

    // A receive that fails: its error, and the document as it was.
    m_pHost->SetModified(false);
    m_pUnit->SetSilent(true);
    ShortWaits();  // nothing is to come
    m_pHost->OnMenuReceiveAllData();
    EXPECT_EQ(ShownMidiCode(), CT2840MidiException::kTimeout);
    EXPECT_EQ(Bytes(got.aucData, got.aucData + 256), global);
    EXPECT_FALSE(m_pHost->IsModified());
    EXPECT_EQ(Messages(), (std::vector<int>{7}));
    ExpectAllClosed("receive");
}

}  // namespace
