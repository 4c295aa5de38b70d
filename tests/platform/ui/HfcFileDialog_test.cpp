/*
 * Runs the open and save file dialogs against a headless backend and checks what they report to
 * their listener. Each test creates a dialog, queues the chooser's answer and calls GetOneFile,
 * which makes both reports before it returns: first the action, then the end. The end report
 * deletes the dialog, so the dialogs are made with new, and afterwards the tests read only the
 * listener's log and the backend's record of the choosers shown. When GetOneFile returns false
 * there is no report, and the dialog still belongs to the caller.
 */
#include "platform/ui/HfcFileDialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/ui/HfcFileDialogListener.h"
#include "platform/ui/HfcOpenFileDialog.h"
#include "platform/ui/HfcSaveFileDialog.h"
#include "tests/support/HeadlessDialogs.h"
#include "tests/support/TempDir.h"

namespace {

// Records what the dialog reports, in order, and answers the filter by a rule of its own. The end
// report goes to the default handling, which deletes the dialog.
class CRecordingListener : public CHfcFileDialogListener {
public:
    // Puts all that the dialog would answer at this moment into one line, since it is gone once
    // GetOneFile returns. MacGetItemFSRef gives 0 and a path, or an error number that is logged in
    // the path's place, such as "item -50" after a cancel. " user" is added only when Create was
    // given this listener as its user pointer.
    void OnHfcFileDialogAction(CHfcFileDialog* dialog, int action, void* user) override {
        std::string item;
        const int found = dialog->MacGetItemFSRef(0, &item);
        m_aLog.push_back("action " + std::to_string(action) + " count " +
                         std::to_string(dialog->GetSelectedItemCount()) + " item " +
                         (found == 0 ? item : std::to_string(found)) + " name " + dialog->GetSaveFileName() +
                         (user == this ? " user" : ""));
    }
    // The entry comes before the call to the base class, because the dialog must not be touched
    // after it.
    void OnHfcFileDialogTerminate(CHfcFileDialog* dialog, void* user) override {
        m_aLog.push_back("terminate");
        CHfcFileDialogListener::OnHfcFileDialogTerminate(dialog, user);
    }
    bool OnHfcFileDialogBrowseFilterFSRef(CHfcFileDialog*, const char* path, bool isFolder, void*) override {
        const std::string p = path;
        // A path without a slash is kept whole: rfind gives npos, and adding 1 wraps it to 0.
        m_aFiltered.push_back(p.substr(p.rfind('/') + 1) + (isFolder ? "/" : ""));
        // Folders and ".keep" files are listed.
        return isFolder || (p.size() > 5 && p.compare(p.size() - 5, 5, ".keep") == 0);
    }
    std::vector<std::string> m_aLog;
    std::vector<std::string> m_aFiltered;
};

// An open dialog that says when it is deleted.
class CWatchedDialog : public CHfcOpenFileDialog {
public:
    // The flag must outlive the dialog and start as false, as only the destructor writes it.
    explicit CWatchedDialog(bool* deleted) : m_pDeleted(deleted) {}
    ~CWatchedDialog() override { *m_pDeleted = true; }

private:
    bool* m_pDeleted;
};

class HfcFileDialogTest : public HeadlessDialogTest {
protected:
    void SetUp() override {
        HeadlessDialogTest::SetUp();
        // Each temporary stream closes at the end of its statement, so the files are complete
        // before a dialog lists the folder.
        for (const char* name : {"a.keep", "b.drop", "c.keep"}) std::ofstream(m_cDir.PathOf(name)) << "x";
        mkdir(m_cDir.PathOf("sub").c_str(), 0755);
    }
    CTestTempDir m_cDir;
};

TEST_F(HfcFileDialogTest, CancelReportsActionZeroThenTheEndWhichDeletesTheDialog) {
    bool deleted = false;
    CRecordingListener listener;
    auto* dialog = new CWatchedDialog(&deleted);
    // The listener is passed a second time as the user pointer, which is why " user" ends the
    // expected action line. The save name before it is empty, hence the two spaces.
    ASSERT_TRUE(dialog->Create(nullptr, &listener, &listener));
    dialog->SetTitle("Pick");
    m_pDialogs->QueueFileChooserCancel(m_cDir.Path());
    EXPECT_TRUE(dialog->GetOneFile());
    EXPECT_TRUE(deleted);
    EXPECT_EQ(listener.m_aLog,
              (std::vector<std::string>{"action 0 count 0 item -50 name  user", "terminate"}));
    ASSERT_EQ(m_pDialogs->GetFileChoosers().size(), 1u);
    const auto& shown = m_pDialogs->GetFileChoosers()[0];
    EXPECT_FALSE(shown.save);
    EXPECT_EQ(shown.title, "Pick");
    // Every item went through the filter; only what it let through was listed.
    EXPECT_EQ(listener.m_aFiltered, (std::vector<std::string>{"a.keep", "b.drop", "c.keep", "sub/"}));
    EXPECT_EQ(shown.listed, (std::vector<std::string>{"a.keep", "c.keep", "sub/"}));
}

TEST_F(HfcFileDialogTest, AcceptedOpenHandsTheWholePathOfTheOneFile) {
    // A path longer than any single name, as the file system allows.
    std::string deep = m_cDir.Path();
    // mkdir makes one level at a time. Three levels of 101 characters with their slashes, plus the
    // 12 of "/chosen.keep", give 315 beyond the test's folder.
    for (int i = 0; i < 3; ++i) {
        deep += "/" + std::string(100, char('p' + i));
        ASSERT_EQ(mkdir(deep.c_str(), 0755), 0);
    }
    const std::string file = deep + "/chosen.keep";
    std::ofstream(file) << "x";
    ASSERT_GT(file.size(), 300u);
    CRecordingListener listener;
    auto* dialog = new CHfcOpenFileDialog;
    ASSERT_TRUE(dialog->Create(nullptr, &listener, nullptr));
    m_pDialogs->QueueFileChooserAnswer(file);
    EXPECT_TRUE(dialog->GetOneFile());
    EXPECT_EQ(listener.m_aLog,
              (std::vector<std::string>{"action 1 count 1 item " + file + " name ", "terminate"}));
}

TEST_F(HfcFileDialogTest, SaveAnswersTheFolderAndTheTypedNameAndIsNotFiltered) {
    CRecordingListener listener;
    auto* dialog = new CHfcSaveFileDialog;
    ASSERT_TRUE(dialog->Create(nullptr, &listener, nullptr));
    dialog->SetTitle("Keep");
    dialog->SetFilePath("Untitled.keep");
    // A save splits the answer: the item is the folder, and the typed name comes from
    // GetSaveFileName.
    m_pDialogs->QueueFileChooserAnswer(m_cDir.PathOf("new name.keep"));
    EXPECT_TRUE(dialog->GetOneFile());
    EXPECT_EQ(listener.m_aLog,
              (std::vector<std::string>{"action 1 count 1 item " + m_cDir.Path() + " name new name.keep",
                                        "terminate"}));
    const auto& shown = m_pDialogs->GetFileChoosers().back();
    EXPECT_TRUE(shown.save);
    EXPECT_EQ(shown.defaultName, "Untitled.keep");
    EXPECT_TRUE(listener.m_aFiltered.empty());
    // All four entries of the folder are listed, "b.drop" too, which the filter would have held
    // back in an open dialog.
    EXPECT_EQ(shown.listed.size(), 4u);
}

TEST_F(HfcFileDialogTest, ASaveWritesTheNameEndingInItsRequiredExtensionAndAsksAboutThatOne) {
    struct Case {
        std::string typed;  // in the test's folder
        const char* extension;
        bool replace;  // the answer to a question before replacing
        std::string log;
        const char* asked;
    };
    const std::string dir = m_cDir.Path();
    // The extension is added, not exchanged ("x.drop" becomes "x.drop.keep"), and letter case does
    // not matter when looking for it. For "d. " the space goes first, then the dot serves as the
    // extension's own, giving "d.keep". A name of spaces alone keeps them. An empty last column
    // means that no question was asked.
    const Case cases[] = {
        {"noext", ".keep", true, "action 1 count 1 item " + dir + " name noext.keep", ""},
        {"x.drop", ".keep", true, "action 1 count 1 item " + dir + " name x.drop.keep", ""},
        {"x.KEEP", ".keep", true, "action 1 count 1 item " + dir + " name x.KEEP", ""},
        {"sub/noext", ".keep", true, "action 1 count 1 item " + dir + "/sub name noext.keep", ""},
        {"b.drop", "", true, "action 1 count 1 item " + dir + " name b.drop", "b.drop"},
        // "a.keep" is there: the question is about it, and a no cancels.
        {"a", ".keep", true, "action 1 count 1 item " + dir + " name a.keep", "a.keep"},
        {"a", ".keep", false, "action 0 count 0 item -50 name ", "a.keep"},
        // The spaces a name ends in are not written; a dot it ends in is the extension's own.
        {"song.keep  ", ".keep", true, "action 1 count 1 item " + dir + " name song.keep", ""},
        {"d.", ".keep", true, "action 1 count 1 item " + dir + " name d.keep", ""},
        {"d. ", ".keep", true, "action 1 count 1 item " + dir + " name d.keep", ""},
        {"c.", ".keep", false, "action 0 count 0 item -50 name ", "c.keep"},
        {"a ", ".keep", false, "action 0 count 0 item -50 name ", "a.keep"},
        {"b.drop ", "", true, "action 1 count 1 item " + dir + " name b.drop", "b.drop"},
        {"d.", "", true, "action 1 count 1 item " + dir + " name d.", ""},
        {"  ", ".keep", true, "action 1 count 1 item " + dir + " name   .keep", ""},
    };
    // The dialogs only report a name and write no file: "d.keep" comes up twice and is never asked
    // about. So the rows do not affect each other.
    for (const Case& c : cases) {
        CRecordingListener listener;
        auto* dialog = new CHfcSaveFileDialog;
        ASSERT_TRUE(dialog->Create(nullptr, &listener, nullptr));
        dialog->SetRequiredExtension(c.extension);
        m_pDialogs->QueueFileChooserAnswer(m_cDir.PathOf(c.typed), "", c.replace);
        EXPECT_TRUE(dialog->GetOneFile());
        EXPECT_EQ(listener.m_aLog, (std::vector<std::string>{c.log, "terminate"})) << c.typed;
        // The backend's record grows with each row, so the last entry is this row's chooser.
        EXPECT_EQ(m_pDialogs->GetFileChoosers().back().replaceAsked, c.asked) << c.typed;
    }
}

TEST_F(HfcFileDialogTest, AChooserThatCannotBeShownLeavesTheDialogToTheCaller) {
    CRecordingListener listener;
    bool deleted = false;
    auto* dialog = new CWatchedDialog(&deleted);
    ASSERT_TRUE(dialog->Create(nullptr, &listener, nullptr));
    m_pDialogs->QueueFileChooserFailure();
    EXPECT_FALSE(dialog->GetOneFile());
    EXPECT_FALSE(deleted);
    EXPECT_TRUE(listener.m_aLog.empty());
    // No end report came, so nothing else has deleted the dialog.
    delete dialog;

    // Without a dialog backend, or before Create, nothing runs either.
    RemoveDialogs();
    // This one can live on the stack only because GetOneFile fails both times; an end report would
    // delete it.
    CHfcOpenFileDialog alone;
    EXPECT_FALSE(alone.GetOneFile());
    ASSERT_TRUE(alone.Create(nullptr, &listener, nullptr));
    EXPECT_FALSE(alone.GetOneFile());
    char buffer[8];
    EXPECT_FALSE(alone.GetItemPath(buffer, sizeof buffer));
    EXPECT_TRUE(listener.m_aLog.empty());
}

}  // namespace
