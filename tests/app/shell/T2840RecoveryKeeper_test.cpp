#include "app/shell/T2840RecoveryKeeper.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/core/T2840DialogFlag.h"
#include "app/data/T2840AllDataIO.h"
#include "app/data/T2840RecoveryCopy.h"
#include "app/data/T2840RecoveryDescription.h"
#include "app/data/T2840RecoveryWriter.h"
#include "app/data/T2840UndoHistory.h"
#include "app/shell/T2840RecoveryOffer.h"
#include "platform/core/HfcFile.h"
#include "platform/core/HfcPreferences.h"
#include "platform/ui/HfcWindowBackend.h"
#include "tests/app/data/SampleTestUtil.h"
#include "tests/app/screens/EditorTest.h"
#include "tests/support/CapturedStderr.h"
#include "tests/support/MemoryFile.h"
#include "tests/support/TempDir.h"

namespace {

using Bytes = std::vector<unsigned char>;
namespace fs = std::filesystem;

// The settling delay and the keeper's look at the time, at most every quarter of a second.
constexpr uint32_t kPastTheDelay = CT2840RecoveryKeeper::kSettleMs + 300;

Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

Bytes Saved(CT2840AllData& doc) {
    CTestMemoryFile file;
    EXPECT_TRUE(doc.SaveToFile(&file));
    return file.Bytes();
}

void SaveFile(CT2840AllData& doc, const std::string& path) {
    CHfcFile file;
    ASSERT_TRUE(file.Open(path.c_str(), 2));
    ASSERT_TRUE(doc.SaveToFile(&file) && file.Commit());
    file.Close();
}

void Setting(const char* key, int value) {
    CHfcPreferences store;
    store.Open(CT2840PreferencesData::kApplicationId);
    store.WriteInteger(key, value);
    store.Close();
}

// The whole editor with its keeper of the recovery copy, whose copies go to the tests' state folder.
class RecoveryKeeperTest : public EditorTest {
protected:
    void TearDown() override {
        EditorTest::TearDown();
        if (!m_sStateHome.empty()) setenv("XDG_STATE_HOME", m_sStateHome.c_str(), 1);
    }
    // The state folder in the environment, given back at the end.
    void SetStateHome(const std::string& folder) {
        if (m_sStateHome.empty()) m_sStateHome = std::getenv("XDG_STATE_HOME");
        setenv("XDG_STATE_HOME", folder.c_str(), 1);
    }

    CT2840RecoveryKeeper* Keeper() const { return m_pApp->GetRecoveryKeeper(); }
    static std::string Folder() { return CT2840RecoveryCopy::GetDefaultFolder(); }
    // The writer has done what it was asked: it runs on the real clock, the keeper on the test's.
    void Idle() {
        ASSERT_NE(Keeper(), nullptr);
        ASSERT_TRUE(Keeper()->GetWriter()->WaitIdle(60000));
    }
    void Wait(uint32_t ms) {
        Advance(ms);
        Idle();
    }
    // And the keeper has heard how it went.
    void Written() {
        Idle();
        Wait(300);
    }
    // What the folder holds, the writes' temporaries apart.
    static std::vector<std::string> Files() {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(Folder(), ec)) {
            const std::string name = entry.path().filename().string();
            if (name[0] != '.') names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::string CopyPath() {
        for (const std::string& name : Files())
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".q7a") == 0)
                return Folder() + "/" + name;
        return "";
    }
    static Bytes Copy() { return ReadBytes(CopyPath()); }
    // What a save of the document writes now, the document left as it is.
    Bytes SaveNow() const {
        CT2840AllData doc;
        EXPECT_TRUE(doc.Assign(Host()->GetAllData()));
        return Saved(doc);
    }
    // A change, a step of its own: bank A's level (a bank that holds a sample keeps its level).
    void Change(int level) {
        if (Bank(0)->GetLoadedSampleFrameLength() == 0) FillBank(Bank(0), 1000, 1);
        Bank(0)->SetSampleLevel(level);
        Host()->MarkChanged("Level", tagT2840Touched::Bank(0));
    }
    // Bank A's level in the copy.
    static int CopyLevel() {
        CT2840AllData doc;
        CHfcFile file;
        if (!file.MacOpen(CopyPath().c_str(), 1)) return -1;
        try {
            return doc.LoadFromFile(&file) ? doc.GetSampleData(0)->GetSampleLevel() : -1;
        } catch (...) {
            return -1;
        }
    }
    static tagT2840RecoveryDescription CopyDescription() {
        std::string text, path = CopyPath();
        tagT2840RecoveryDescription description;
        if (path.empty()) return description;
        path.replace(path.size() - 4, 4, ".recovery");
        EXPECT_TRUE(CHfcFile::ReadWholeFile(path.c_str(), &text));
        EXPECT_TRUE(T2840ParseRecoveryDescription(text, &description));
        return description;
    }
    // A copy an ended editor left of doc: written, its lock let go. Answers its time.
    static int64_t LeaveCopy(const std::string& stem, CT2840AllData& doc,
                             const tagT2840RecoveryDescription& said) {
        CT2840UndoHistory history;
        EXPECT_TRUE(history.Reset(&doc));
        tagT2840DocumentParts parts;
        EXPECT_TRUE(history.GetPresent(&parts));
        CT2840RecoveryCopy copy(Folder(), stem);
        EXPECT_TRUE(copy.Write(parts, said, nullptr));
        tagHfcFileIdentity identity;
        EXPECT_TRUE(HfcGetFileIdentity(copy.GetCopyPath().c_str(), &identity));
        return identity.m_nChangeSec;
    }
    // The alerts shown whose text begins so.
    std::vector<CHfcHeadlessDialogBackend::tagShownAlert> AlertsSaying(const std::string& start) const {
        std::vector<CHfcHeadlessDialogBackend::tagShownAlert> found;
        for (const auto& alert : m_pDialogs->GetAlerts())
            if (alert.informative.rfind(start, 0) == 0) found.push_back(alert);
        return found;
    }

    std::string m_sStateHome;
    CTestTempDir m_cDir;
};

// Nothing is written before a change; then a copy comes 5 s after the changes settle, and while
// they go on one comes at least every 10 s, far fewer times than they come. Each is what a Save
// would have written then.
TEST_F(RecoveryKeeperTest, ACopyComesWhenTheChangesSettleAndAtLeastEveryTenSeconds) {
    Wait(20000);
    EXPECT_TRUE(Files().empty()) << "nothing to keep before a change";
    Change(100);
    Wait(4800);
    EXPECT_TRUE(Files().empty()) << "not while the changes may still go on";
    Wait(300);
    ASSERT_EQ(Files().size(), 2u);
    EXPECT_EQ(Copy(), SaveNow());

    // A change every second, levels 1 to 30.
    std::set<uint64_t> copies;
    for (int level = 1; level <= 30; ++level) {
        Change(level);
        Wait(1000);
        const int held = CopyLevel();
        tagHfcFileIdentity identity;
        ASSERT_TRUE(HfcGetFileIdentity(CopyPath().c_str(), &identity));
        copies.insert(identity.m_uInode);
        // The oldest change the copy lacks came at most 10 s ago.
        const int oldestMissing = held == 100 ? 1 : held + 1;
        EXPECT_LE(level - oldestMissing, 10) << "at level " << level << " the copy holds " << held;
    }
    EXPECT_LE(copies.size(), 4u) << "not a copy for every change";
    Wait(kPastTheDelay);
    EXPECT_EQ(CopyLevel(), 30);
    EXPECT_EQ(Copy(), SaveNow());
}

// What the copy holds is what a Save As would write at that moment: a field typed into on the
// page, a bank at 44.1 kHz converted as the Save converts it, while the document keeps its bank.
TEST_F(RecoveryKeeperTest, TheCopyHoldsWhatASaveAsWouldWrite) {
    FillBank(Bank(0), 2000, 5);
    Bank(0)->SetSampleType(1);
    FillSine(*Bank(2), 30000, 44100);
    Host()->SetModified(true);
    Page()->UpdateSampleInfo();
    Click("SampleTempo");
    Type("133");
    Return();
    Wait(kPastTheDelay);
    EXPECT_EQ(Bank(0)->GetOriginalTempo(), 133.0);
    EXPECT_EQ(Bank(2)->GetSamplesPerSec(), 44100) << "the document keeps its bank";
    EXPECT_EQ(Copy(), SaveNow());
    const tagT2840RecoveryDescription said = CopyDescription();
    EXPECT_EQ(said.title, "Untitled");
    EXPECT_EQ(said.path, "");
    EXPECT_EQ(said.process, int64_t(getpid()));
}

// The copy goes at each clean end: a Save As or a Save that succeeds, New and Open after their
// question, an undo back to the state saved, Don't Save at the close box's question. Cancel at that
// question, and an undo to a state never saved, keep it.
TEST_F(RecoveryKeeperTest, EveryCleanEndRemovesTheCopy) {
    const std::string song = m_cDir.PathOf("song.q7a");
    int level = 1;
    const struct Case {
        const char* what;
        std::function<void()> end;
        bool kept;
        bool modified;
    } cases[] = {
        {"Save As",
         [&] {
             m_pDialogs->QueueFileChooserAnswer(song);
             Host()->OnMenuFileSaveAs();
         },
         false, false},
        {"Save", [&] { Host()->OnMenuFileSave(); }, false, false},
        {"an undo back to the state saved", [&] { Host()->OnMenuEditUndo(); }, false, false},
        {"an undo to a state never saved",
         [&] {
             Change(++level);
             Host()->OnMenuEditUndo();
         },
         true, true},
        {"New after its question",
         [&] {
             m_pDialogs->QueueAlertAnswer(CHfcDialogBackend::kAlertOther);  // Don't Save
             Host()->OnMenuFileNew();
         },
         false, false},
        {"Open after its question",
         [&] {
             m_pDialogs->QueueAlertAnswer(CHfcDialogBackend::kAlertOther);
             m_pDialogs->QueueFileChooserAnswer(song);
             Host()->OnMenuFileOpen();
         },
         false, false},
        {"Cancel at the close box's question",
         [&] {
             m_pDialogs->QueueAlertAnswer(CHfcDialogBackend::kAlertCancel);
             Window()->OnClose();
         },
         true, true},
        {"Don't Save at the close box's question",
         [&] {
             m_pDialogs->QueueAlertAnswer(CHfcDialogBackend::kAlertOther);
             Window()->OnClose();
         },
         false, true},
    };
    for (const Case& c : cases) {
        Change(++level);
        Wait(kPastTheDelay);
        ASSERT_EQ(Files().size(), 2u) << c.what;
        c.end();
        Written();
        EXPECT_EQ(Files().size(), c.kept ? 2u : 0u) << c.what;
        EXPECT_EQ(Host()->IsModified(), c.modified) << c.what;
    }
    EXPECT_TRUE(m_pLoop->IsQuitRequested());
}

TEST_F(RecoveryKeeperTest, DontSaveAtTheQuitsQuestionRemovesTheCopy) {
    Change(7);
    Wait(kPastTheDelay);
    ASSERT_EQ(Files().size(), 2u);
    m_pDialogs->QueueAlertAnswer(CHfcDialogBackend::kAlertOther);
    Host()->OnMenuQuit();
    Written();
    EXPECT_TRUE(m_pLoop->IsQuitRequested());
    EXPECT_TRUE(Files().empty());
}

// A request to stop (SIGTERM, SIGINT, SIGHUP) writes the copy at once, before the quit's question,
// and while a dialog holds the quit; what is being typed is committed into it first.
TEST_F(RecoveryKeeperTest, ARequestToStopWritesTheCopyAtOnce) {
    Change(11);
    Advance(1000);
    m_pDialogs->QueueAlertAnswer(CHfcDialogBackend::kAlertCancel);
    m_pLoop->RequestQuit();
    Written();
    EXPECT_EQ(CopyLevel(), 11) << "before the question";

    {
        CT2840DialogFlag dialog;
        ASSERT_TRUE(dialog.Show());
        Change(12);
        m_pLoop->RequestQuit();
        Written();
        EXPECT_EQ(CopyLevel(), 12) << "while a dialog holds the quit";
    }
    m_pDialogs->QueueAlertAnswer(CHfcDialogBackend::kAlertCancel);
    Advance(30);

    FillBank(Bank(0), 2000, 5);
    Bank(0)->SetSampleType(1);
    Page()->UpdateSampleInfo();
    Host()->SetModified(true);
    Wait(kPastTheDelay);
    Click("SampleTempo");
    Type("150");
    ASSERT_TRUE(Host()->IsTextEditing());
    m_pDialogs->QueueAlertAnswer(CHfcDialogBackend::kAlertCancel);
    m_pLoop->RequestQuit();
    Written();
    EXPECT_EQ(Bank(0)->GetOriginalTempo(), 150.0);
    EXPECT_EQ(Copy(), SaveNow()) << "the typed tempo is in the copy";
    EXPECT_FALSE(m_pLoop->IsQuitRequested()) << "the quit was cancelled";
}

// The display lost (the window system's handler runs, and the process ends after it): the copy of
// what was committed is written before the handler returns, from the history, not from the live
// document, which may be in the middle of a change.
TEST_F(RecoveryKeeperTest, TheDisplayLostWritesWhatWasCommittedBeforeTheEnd) {
    Change(21);
    Advance(1000);
    ASSERT_TRUE(Files().empty()) << "not yet due";
    const Bytes committed = SaveNow();
    Bank(0)->SetSampleLevel(99);  // a change under way, not committed
    HfcRunDisplayLostHandler();
    EXPECT_EQ(CopyLevel(), 21);
    EXPECT_EQ(Copy(), committed);
    EXPECT_TRUE(Keeper()->GetWriter()->IsIdle());
}

// A history of no steps still keeps the document's copies for the recovery copy.
class RecoveryKeeperWithoutHistory : public RecoveryKeeperTest {
protected:
    void BeforeStart() override { Setting("UndoHistorySteps", 0); }
};

TEST_F(RecoveryKeeperWithoutHistory, ACopyIsWrittenAllTheSame) {
    EXPECT_FALSE(Host()->GetUndoHistory()->IsEnabled());
    Change(21);
    Wait(kPastTheDelay);
    EXPECT_EQ(CopyLevel(), 21);
    Change(22);
    Wait(kPastTheDelay);
    EXPECT_EQ(CopyLevel(), 22);
    EXPECT_FALSE(Host()->IsUndoEnabled(false));
}

// "RecoveryCopies" 0: no copy is written, and none of an ended editor is offered.
class RecoveryKeeperTurnedOff : public RecoveryKeeperTest {
protected:
    void BeforeStart() override {
        Setting("RecoveryCopies", 0);
        CT2840AllData doc;
        LeaveCopy("copy-left", doc, T2840DescribeDocument("", "left.q7a", tagHfcFileIdentity()));
    }
};

TEST_F(RecoveryKeeperTurnedOff, NothingIsWrittenAndNothingOffered) {
    EXPECT_EQ(Keeper(), nullptr);
    Change(3);
    Advance(20000);
    const std::vector<std::string> left = {"copy-left.q7a", "copy-left.recovery"};
    EXPECT_EQ(Files(), left);
    EXPECT_TRUE(m_pDialogs->GetAlerts().empty());
}

// A copy that can't be written is told once on the standard error and once in an alert, however
// often it fails; editing and saving go on. The next copy that can be written is written without a
// word; a failure after it is told again.
class RecoveryKeeperBlocked : public RecoveryKeeperTest {
protected:
    void BeforeStart() override {
        // A file where the state folder should be.
        std::ofstream(m_cDir.PathOf("state")) << "x";
        SetStateHome(m_cDir.PathOf("state"));
    }
};

TEST_F(RecoveryKeeperBlocked, ACopyThatCantBeWrittenIsToldOnceAndEditingGoesOn) {
    const std::string folder = m_cDir.PathOf("state/zq7-editor/recovery");
    const std::string told =
        "zq7-editor: recovery copies can't be written in " + folder + ": Not a directory";
    const std::string alert = CT2840MessageBox::GetMessageText(CT2840MessageBox::kKeyRecoveryCopyFailed,
                                                               {folder, "Not a directory"});
    CTestCapturedStderr err;
    for (int level = 1; level <= 3; ++level) {
        Change(level);
        Wait(12000);
    }
    std::vector<std::string> lines = err.PassOnAllBut({"recovery copies"});
    EXPECT_EQ(lines, std::vector<std::string>{told});
    std::vector<CHfcHeadlessDialogBackend::tagShownAlert> alerts = AlertsSaying("Recovery copies");
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].informative, alert);
    EXPECT_EQ(alerts[0].icon, EHfcAlertIcon::kStop);
    EXPECT_TRUE(Host()->IsModified());

    // The way made clear: the next copy is written, without a word.
    fs::remove(m_cDir.PathOf("state"));
    CTestCapturedStderr quiet;
    Change(4);
    Wait(kPastTheDelay);
    Written();
    EXPECT_EQ(quiet.Text(), "");
    EXPECT_EQ(CopyLevel(), 4);
    EXPECT_EQ(AlertsSaying("Recovery copies").size(), 1u);

    // Blocked again: told again, once.
    fs::rename(m_cDir.PathOf("state"), m_cDir.PathOf("moved"));
    std::ofstream(m_cDir.PathOf("state")) << "x";
    CTestCapturedStderr again;
    for (int level = 5; level <= 6; ++level) {
        Change(level);
        Wait(12000);
    }
    lines = again.PassOnAllBut({"recovery copies"});
    EXPECT_EQ(lines, std::vector<std::string>{told});
    EXPECT_EQ(AlertsSaying("Recovery copies").size(), 2u);

    // The work is saved as ever.
    m_pDialogs->QueueFileChooserAnswer(m_cDir.PathOf("kept.q7a"));
    Host()->OnMenuFileSaveAs();
    EXPECT_FALSE(Host()->IsModified());
    EXPECT_EQ(ReadBytes(m_cDir.PathOf("kept.q7a")), SaveNow());
}

// A copy whose write failed, the document saved before the keeper heard of it: what it then keeps
// of the saved document is nothing, the way made clear or not.
TEST_F(RecoveryKeeperBlocked, AFailedCopyFollowedByASaveWritesNoCopyOfTheSavedDocument) {
    Wait(1000);  // the start's offer made: nothing keeps the keeper's timer
    CTestCapturedStderr err;
    Change(7);
    // To the look that asks for the copy, and no look after it: the failure waits to be heard.
    Advance(CT2840RecoveryKeeper::kSettleMs);
    Idle();
    m_pDialogs->QueueFileChooserAnswer(m_cDir.PathOf("saved.q7a"));
    Host()->OnMenuFileSaveAs();
    ASSERT_FALSE(Host()->IsModified());
    fs::remove(m_cDir.PathOf("state"));
    Wait(12000);
    Written();
    EXPECT_EQ(err.PassOnAllBut({"recovery copies"}).size(), 1u) << "the copy was asked for, and failed";
    EXPECT_TRUE(Files().empty());
}

// Copies ended editors left: the newest is offered first; Discard removes it and offers the
// next; Later ends the offers and keeps the copies for the next start.
class RecoveryOffers : public RecoveryKeeperTest {
protected:
    void BeforeStart() override {
        CT2840AllData doc;
        for (const char* title : {"first.q7a", "second.q7a", "third.q7a"}) {
            doc.GetSampleData(0)->SetSampleLevel(int(std::strlen(title)));
            m_aTimes.push_back(LeaveCopy(std::string("copy-") + title[0], doc,
                                         T2840DescribeDocument("", title, tagHfcFileIdentity())));
        }
        m_pDialogs->QueueAlertAnswer(CHfcDialogBackend::kAlertOther);   // Discard
        m_pDialogs->QueueAlertAnswer(CHfcDialogBackend::kAlertCancel);  // Later
    }
    std::vector<int64_t> m_aTimes;
};

TEST_F(RecoveryOffers, TheNewestIsOfferedFirstDiscardOffersTheNextAndLaterEnds) {
    Advance(1000);
    const std::vector<CHfcHeadlessDialogBackend::tagShownAlert> offers = AlertsSaying("The editor ended");
    ASSERT_EQ(offers.size(), 2u);
    EXPECT_EQ(offers[0].informative, CT2840RecoveryOffer::Text("third.q7a", m_aTimes[2]));
    EXPECT_EQ(offers[1].informative, CT2840RecoveryOffer::Text("second.q7a", m_aTimes[1]));
    const std::vector<std::string> buttons = {"Recover", "Later", "Discard"};
    EXPECT_EQ(offers[0].buttons, buttons);
    EXPECT_EQ(offers[0].icon, EHfcAlertIcon::kCaution);
    EXPECT_EQ(offers[0].parent, HfcToolkitWindowOf(Window())) << "over the main window";
    const std::vector<std::string> left = {"copy-f.q7a", "copy-f.recovery", "copy-s.q7a", "copy-s.recovery"};
    EXPECT_EQ(Files(), left);
    EXPECT_FALSE(Host()->IsModified());
    EXPECT_EQ(AlertsSaying("The editor ended").size(), 2u) << "offered once a start";
    // The next start finds them.
    const std::vector<CT2840RecoveryCopy::tagLeftCopy> next = CT2840RecoveryCopy::FindLeftCopies(Folder());
    ASSERT_EQ(next.size(), 2u);
    EXPECT_EQ(next[0].description.title, "second.q7a");
}

// Recover opens the copy as the document, modified, titled and saving to the document's own file,
// and makes it this editor's copy: held, written over as changes go on, removed by the Save.
class RecoveryOfARecover : public RecoveryKeeperTest {
protected:
    void BeforeStart() override {
        CT2840AllData doc;
        SaveFile(doc, Song());
        HfcGetFileIdentity(Song().c_str(), &m_tIdentity);
        FillOneShot(*doc.GetSampleData(1), 3000, 48000);
        doc.GetSampleData(1)->SetSampleLevel(64);
        m_aRecovered = Saved(doc);
        if (ChangeTheFile()) SaveFile(doc, Song());
        LeaveCopy("copy-song", doc, T2840DescribeDocument(Song(), "song.q7a", m_tIdentity));
        // The offer is answered Recover, its default.
    }
    virtual bool ChangeTheFile() const { return false; }
    std::string Song() const { return m_cDir.PathOf("song.q7a"); }
    tagHfcFileIdentity m_tIdentity;
    Bytes m_aRecovered;
};

TEST_F(RecoveryOfARecover, TheCopyIsTheDocumentModifiedAndSavesToItsFile) {
    Advance(1000);
    ASSERT_EQ(AlertsSaying("The editor ended").size(), 1u);
    EXPECT_EQ(SaveNow(), m_aRecovered);
    EXPECT_TRUE(Host()->IsModified());
    EXPECT_EQ(Title(), "song.q7a * - ZQ7+ Editor");
    EXPECT_EQ(Host()->GetAllDataIO()->GetFilePath(), Song());
    EXPECT_FALSE(Host()->IsUndoEnabled(false)) << "the history starts from the recovered document";
    EXPECT_TRUE(CT2840RecoveryCopy::FindLeftCopies(Folder()).empty()) << "this editor's own now";

    Change(90);
    Wait(kPastTheDelay);
    const std::vector<std::string> held = {"copy-song.q7a", "copy-song.recovery"};
    EXPECT_EQ(Files(), held);
    EXPECT_EQ(Copy(), SaveNow());
    EXPECT_EQ(CopyDescription().process, int64_t(getpid()));

    Host()->OnMenuFileSave();
    Written();
    EXPECT_TRUE(AlertsSaying("The file has been changed").empty()) << "the file is as the copy knew it";
    EXPECT_EQ(ReadBytes(Song()), SaveNow());
    EXPECT_FALSE(Host()->IsModified());
    EXPECT_TRUE(Files().empty());
}

class RecoveryOfAChangedFile : public RecoveryOfARecover {
protected:
    bool ChangeTheFile() const override { return true; }
};

TEST_F(RecoveryOfAChangedFile, ItsSaveAsksFirst) {
    Advance(1000);
    ASSERT_TRUE(Host()->IsModified());
    const Bytes other = ReadBytes(Song());
    m_pDialogs->QueueAlertAnswer(CHfcDialogBackend::kAlertCancel);  // No
    Host()->OnMenuFileSave();
    EXPECT_EQ(AlertsSaying("The file has been changed").size(), 1u);
    EXPECT_EQ(ReadBytes(Song()), other);
    EXPECT_TRUE(Host()->IsModified());
}

// An untitled copy stays untitled; a damaged one is named on the standard error, never offered,
// and the start goes on.
class RecoveryOfAnUntitledCopy : public RecoveryKeeperTest {
protected:
    void BeforeStart() override {
        m_pErr = std::make_unique<CTestCapturedStderr>();
        CT2840AllData doc;
        FillOneShot(*doc.GetSampleData(3), 2000, 48000);
        doc.GetSampleData(3)->SetSampleLevel(5);
        LeaveCopy("copy-damaged", doc, T2840DescribeDocument("", "damaged.q7a", tagHfcFileIdentity()));
        const Bytes whole = ReadBytes(Folder() + "/copy-damaged.q7a");
        std::ofstream(Folder() + "/copy-damaged.q7a", std::ios::binary)
            .write(reinterpret_cast<const char*>(whole.data()), long(whole.size() / 2));
        LeaveCopy("copy-untitled", doc, T2840DescribeDocument("", "Untitled", tagHfcFileIdentity()));
    }
    std::unique_ptr<CTestCapturedStderr> m_pErr;
};

TEST_F(RecoveryOfAnUntitledCopy, StaysUntitledAndTheDamagedOneIsNamed) {
    Advance(1000);
    const std::vector<std::string> named = m_pErr->PassOnAllBut({"left alone"});
    EXPECT_EQ(named, std::vector<std::string>{"zq7-editor: " + Folder() +
                                              "/copy-damaged.q7a: left alone: a damaged recovery copy"});
    const std::vector<CHfcHeadlessDialogBackend::tagShownAlert> offers = AlertsSaying("The editor ended");
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_NE(offers[0].informative.find("“Untitled”"), std::string::npos);
    EXPECT_EQ(Bank(3)->GetSampleLevel(), 5);
    EXPECT_EQ(Title(), "Untitled * - ZQ7+ Editor");
    m_pDialogs->QueueFileChooserCancel();
    Host()->OnMenuFileSave();
    EXPECT_EQ(m_pDialogs->GetFileChoosers().size(), 1u) << "its Save asks for a name";
    EXPECT_TRUE(Host()->IsModified());
}

}  // namespace
