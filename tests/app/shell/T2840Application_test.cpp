#include "app/shell/T2840Application.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/audio/T2840ExternalSampleImporter.h"
#include "app/core/T2840DialogFlag.h"
#include "app/core/T2840HostListener.h"
#include "app/core/T2840PreferencesData.h"
#include "app/core/T2840StringTable.h"
#include "app/data/T2840AllData.h"
#include "app/data/T2840AllDataIO.h"
#include "app/data/T2840GlobalData.h"
#include "app/data/T2840SaveRollback.h"
#include "app/screens/T2840MainWindow.h"
#include "app/screens/T2840MessageBox.h"
#include "app/shell/T2840Host.h"
#include "framework/core/EfFileList.h"
#include "framework/data/EfClipboardTypeManager.h"
#include "framework/ui/EfMenuBar.h"
#include "platform/core/HfcBackends.h"
#include "platform/core/HfcFile.h"
#include "platform/core/HfcFourCC.h"
#include "platform/core/HfcPreferences.h"
#include "platform/core/HfcRollbackCopy.h"
#include "platform/core/headless/HfcHeadlessEventLoop.h"
#include "platform/media/HfcMovieAudio.h"
#include "platform/media/HfcMovieModule.h"
#include "platform/media/headless/HfcHeadlessMovieAudio.h"
#if ZQ7_HAVE_FFMPEG
#include "platform/media/module/HfcModuleMovieAudio.h"
#endif
#include "platform/ui/HfcClipboardBackend.h"
#include "platform/ui/HfcDialogStack.h"
#include "platform/ui/HfcMenuBar.h"
#include "platform/ui/HfcMouse.h"
#include "platform/ui/HfcMouseListener.h"
#include "platform/ui/headless/HfcHeadlessDialogBackend.h"
#include "platform/ui/headless/HfcHeadlessDialogWindow.h"
#include "platform/ui/headless/HfcHeadlessMenuBackend.h"
#include "platform/ui/headless/HfcHeadlessWindowBackend.h"
#include "tests/app/audio/AudioFileTestUtil.h"
#include "tests/support/CapturedStderr.h"
#include "tests/support/ShownMessages.h"
#include "tests/support/TempDir.h"

namespace {

// The application with its later steps recorded: the menu bar, the documents it is offered.
class CRecordingApplication : public CT2840Application {
public:
    void LoadMenuBar() override {
        m_aLog.push_back("LoadMenuBar host=" + std::to_string(GetT2840Host() != nullptr));
    }
    void UnloadMenuBar() override {
        m_aLog.push_back("UnloadMenuBar host=" + std::to_string(GetT2840Host() != nullptr));
    }
    bool OnFileOpen(const char* path) override {
        m_aLog.push_back(std::string("path ") + Name(path));
        return Name(path) == "taken";
    }
    bool OnFileOpen(CHfcFile* file) override {
        char byte = 0;
        m_aLog.push_back(std::string("file ") + (file->Read(&byte, 1) == 1 ? std::string(1, byte) : "?"));
        return true;
    }
    bool OnCommandLineOption(char* option) override {
        m_aLog.push_back(std::string("option ") + option);
        return true;
    }
    static std::string Name(const char* path) {
        const std::string s = path;
        return s.substr(s.rfind('/') + 1);
    }
    std::vector<std::string> m_aLog;
};

class T2840ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        HfcInstallHeadlessBackends();
        m_pLoop = static_cast<CHfcHeadlessEventLoop*>(HfcGetEventLoop());
        ASSERT_NE(m_pLoop, nullptr);
    }
    CHfcHeadlessEventLoop* m_pLoop = nullptr;
};

constexpr uint32_t kCommands[] = {
    HfcFourCC("Zrad"), HfcFourCC("Ztad"), HfcFourCC("abou"), HfcFourCC("new "), HfcFourCC("open"),
    HfcFourCC("save"), HfcFourCC("svas"), HfcFourCC("pref"), HfcFourCC("quit"), HfcFourCC("cut "),
    HfcFourCC("copy"), HfcFourCC("past"), HfcFourCC("clea"), HfcFourCC("undo"), HfcFourCC("redo"),
};

TEST_F(T2840ApplicationTest, StartsAndStopsInOrder) {
    CRecordingApplication app;
    EXPECT_EQ(GetT2840Application(), &app);
    EXPECT_EQ(CHfcAppBase::GetInstance(), &app);
    ASSERT_TRUE(app.InitInstance());
    ASSERT_NE(GetT2840Host(), nullptr);
    EXPECT_EQ(app.GetT2840AppHost(), GetT2840Host());
    EXPECT_NE(GetT2840StringTable(), nullptr) << "the host's services run once the application started";
    EXPECT_EQ(GetTimerInterval(), 30);
    app.ExitInstance();
    EXPECT_EQ(GetT2840Host(), nullptr);
    EXPECT_EQ(GetT2840StringTable(), nullptr);
    EXPECT_EQ(GetTimerInterval(), 50);
    const std::vector<std::string> expected = {"LoadMenuBar host=1", "UnloadMenuBar host=1"};
    EXPECT_EQ(app.m_aLog, expected);
}

TEST_F(T2840ApplicationTest, CommandTable) {
    CRecordingApplication app;
    ASSERT_TRUE(app.InitInstance());
    {
        // While a dialog is shown every command is taken and nothing happens.
        CT2840DialogFlag dialog;
        ASSERT_TRUE(dialog.Show());
        for (uint32_t command : kCommands) {
            EXPECT_EQ(app.OnMacCommand(int(command)), CHfcAppBase::kHandled) << command;
        }
        EXPECT_FALSE(m_pLoop->IsQuitRequested());
    }
    for (uint32_t command : {HfcFourCC("clos"), HfcFourCC("sall"), HfcFourCC("none")}) {
        EXPECT_EQ(app.OnMacCommand(int(command)), CHfcAppBase::kNotHandled) << command;
    }
    // The window system's command event reaches the same table.
    EXPECT_EQ(app.OnMacEvent({HfcFourCC("cmds"), 1, HfcFourCC("quit")}), CHfcAppBase::kHandled);
    EXPECT_TRUE(m_pLoop->IsQuitRequested());
    EXPECT_EQ(app.OnMacEvent({HfcFourCC("cmds"), 2, HfcFourCC("quit")}), CHfcAppBase::kNotHandled);
    EXPECT_EQ(app.OnMacEvent({HfcFourCC("keyb"), 1, 0}), CHfcAppBase::kNotHandled);
    EXPECT_EQ(app.OnMacEvent({HfcFourCC("mous"), 1, 0}), CHfcAppBase::kNotHandled);
    app.ExitInstance();
}

// The menu bar is loaded at start-up and its items reach the host's operations through the
// command table, which ignores them while a dialog is shown; the close item is disabled meanwhile.
TEST_F(T2840ApplicationTest, MenuBarItemsRunTheHostsOperations) {
    CT2840Application app;
    ASSERT_TRUE(app.InitInstance());
    CHfcMenuBar* bar = app.GetMenuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(GetT2840Host()->GetMenuBar(), nullptr);
    EXPECT_TRUE(GetT2840Host()->GetMenuBar()->IsBound());
    {
        CT2840DialogFlag dialog;
        ASSERT_TRUE(dialog.Show());
        EXPECT_FALSE(CHfcHeadlessMenuBackend::IsCommandEnabled(bar, HfcFourCC("clos")));
        EXPECT_TRUE(CHfcHeadlessMenuBackend::ChooseCommand(bar, HfcFourCC("quit")));
        EXPECT_FALSE(m_pLoop->IsQuitRequested());
    }
    EXPECT_TRUE(CHfcHeadlessMenuBackend::IsCommandEnabled(bar, HfcFourCC("clos")));
    EXPECT_TRUE(bar->PressShortcut("q", 2));
    EXPECT_TRUE(m_pLoop->IsQuitRequested());

    // Unloaded, the bar leaves the host's menu bar object holding nothing of it.
    app.UnloadMenuBar();
    EXPECT_EQ(app.GetMenuBar(), nullptr);
    EXPECT_FALSE(GetT2840Host()->GetMenuBar()->IsBound());
    {
        CT2840DialogFlag dialog;
        EXPECT_TRUE(dialog.Show());
    }
    app.ExitInstance();
}

// The Edit items are enabled by the page and the clipboard when the menu opens and when their
// shortcut is pressed, and the commands go to the page shown.
TEST_F(T2840ApplicationTest, EditItemsFollowThePageWhenTheyAreUsed) {
    class CEditPage : public CT2840HostListener {
    public:
        explicit CEditPage(int page) : m_iPage(page) {}
        void OnHostMenuEditCut() override { m_aLog.push_back("cut"); }
        void OnHostMenuEditCopy() override { m_aLog.push_back("copy"); }
        void OnHostMenuEditPaste() override { m_aLog.push_back("paste"); }
        void OnHostMenuEditClear() override { m_aLog.push_back("clear"); }
        int GetHostMenuTarget() override { return m_iPage; }
        int m_iPage;
        std::vector<std::string> m_aLog;
    };
    CT2840Application app;
    ASSERT_TRUE(app.InitInstance());
    CT2840Host* host = GetT2840Host();
    CHfcMenuBar* bar = app.GetMenuBar();
    ASSERT_NE(bar, nullptr);
    // The Sample Librarian page of the main window carries out page 0's commands.
    CEditPage global(2);
    host->AddListener(&global);
    CHfcClipboardBackend* clipboard = HfcGetClipboardBackend();
    clipboard->Empty();

    EXPECT_FALSE(CHfcHeadlessMenuBackend::IsCommandEnabled(bar, HfcFourCC("past")));
    EXPECT_FALSE(bar->PressShortcut("v", 2)) << "nothing to paste";
    EXPECT_TRUE(bar->PressShortcut("c", 2));
    EXPECT_TRUE(clipboard->IsFormatAvailable(uint32_t(GetClipboardType("SampleData"))))
        << "the bank was copied";
    EXPECT_TRUE(bar->PressShortcut("v", 2)) << "the clipboard is looked at when the key comes";

    // The XY pad of the Global page has nothing to edit.
    host->SetCurrentPage(2);
    host->SetCurrentGlobalPage(1);
    host->SetCurrentExtCtrlPage(2);
    for (uint32_t command : {HfcFourCC("cut "), HfcFourCC("copy"), HfcFourCC("past"), HfcFourCC("clea")})
        EXPECT_FALSE(CHfcHeadlessMenuBackend::IsCommandEnabled(bar, command)) << command;
    EXPECT_FALSE(bar->PressShortcut("Delete", 0));
    host->SetCurrentExtCtrlPage(0);
    EXPECT_TRUE(bar->PressShortcut("Delete", 0));
    EXPECT_TRUE(CHfcHeadlessMenuBackend::ChooseCommand(bar, HfcFourCC("cut ")));
    EXPECT_EQ(global.m_aLog, (std::vector<std::string>{"clear", "cut"}));
    // Items other than the Edit ones are left as they are.
    EXPECT_TRUE(CHfcHeadlessMenuBackend::IsCommandEnabled(bar, HfcFourCC("open")));

    host->DeleteListener(&global);
    clipboard->Empty();
    app.ExitInstance();
}

// A command that comes while a control is dragged (it holds the mouse) is taken and does nothing.
TEST_F(T2840ApplicationTest, CommandsWaitWhileAControlHoldsTheMouse) {
    CRecordingApplication app;
    ASSERT_TRUE(app.InitInstance());
    CHfcMouse* mouse = CHfcMouse::GetInstance();
    ASSERT_NE(mouse, nullptr);
    CHfcMouseListener control;
    mouse->SetCapture(&control, nullptr);
    EXPECT_EQ(app.OnMacCommand(int(HfcFourCC("quit"))), CHfcAppBase::kHandled);
    EXPECT_FALSE(m_pLoop->IsQuitRequested());
    mouse->ReleaseCapture();
    EXPECT_EQ(app.OnMacCommand(int(HfcFourCC("quit"))), CHfcAppBase::kHandled);
    EXPECT_TRUE(m_pLoop->IsQuitRequested());
    app.ExitInstance();
}

// SIGINT, SIGTERM and SIGHUP run the quit command's path.
TEST_F(T2840ApplicationTest, QuitRequestRunsTheQuitCommand) {
    CRecordingApplication app;
    ASSERT_TRUE(app.InitInstance());
    m_pLoop->RequestQuit();
    EXPECT_TRUE(m_pLoop->IsQuitRequested());
    app.ExitInstance();
}

// The save-changes questions asked so far.
int SaveQuestions(const CHfcHeadlessDialogBackend& dialogs) {
    int n = 0;
    for (const auto& alert : dialogs.GetAlerts())
        n += alert.message.find("save the changes") != std::string::npos;
    return n;
}

// A quit request (a signal) that comes while any dialog is up waits until the last one has gone,
// then runs as one that came with none up: an unmodified document quits, a modified one is asked
// about first. The quit command itself stays ignored meanwhile.
TEST_F(T2840ApplicationTest, AQuitRequestDuringADialogWaitsForTheLastToGo) {
    auto* dialogs = static_cast<CHfcHeadlessDialogBackend*>(HfcGetDialogBackend());
    const auto request = [this](const CHfcHeadlessDialogBackend::tagShownAlert&) { m_pLoop->RequestQuit(); };
    const auto alert = [&] {
        dialogs->SetAlertHook(request);
        CT2840MessageBox().Execute(1, CT2840MessageBox::kStyleError, nullptr);
        dialogs->SetAlertHook(nullptr);
    };
    struct Case {
        const char* what;
        std::function<void(CT2840Application&)> show;
    } cases[] = {
        {"an operation's guard",
         [this](CT2840Application& app) {
             CT2840DialogFlag guard;
             ASSERT_TRUE(guard.Show());
             m_pLoop->RequestQuit();
             app.OnMacCommand(int(HfcFourCC("quit")));
             m_pLoop->ProcessMessage();
         }},
        {"an alert", [&](CT2840Application&) { alert(); }},
        {"an alert over an operation's guard",
         [&](CT2840Application&) {
             CT2840DialogFlag guard;
             ASSERT_TRUE(guard.Show());
             alert();
             m_pLoop->ProcessMessage();
         }},
        {"Preferences",
         [&](CT2840Application&) {
             dialogs->QueueModalScript("Preferences", [this](CHfcHeadlessDialogWindow& w) {
                 m_pLoop->RequestQuit();
                 m_pLoop->ProcessMessage();
                 w.Click(0x54323834, 8005);  // Cancel
             });
             GetT2840Host()->OnMenuPreferences();
         }},
        {"a transfer's error",
         [&](CT2840Application&) {
             GetT2840Host()->GetPreferencesData()->SetMidiInDeviceName("");
             dialogs->SetAlertHook(request);
             GetT2840Host()->OnMenuReceiveAllData();
             dialogs->SetAlertHook(nullptr);
         }},
        {"a menu being tracked",
         [this](CT2840Application&) {
             m_pLoop->BeginHold();
             m_pLoop->RequestQuit();
             m_pLoop->EndHold();
         }},
    };
    for (const Case& c : cases) {
        for (bool modified : {false, true}) {
            CT2840Application app;
            ASSERT_TRUE(app.InitInstance());
            CT2840Host* host = GetT2840Host();
            host->SetModified(modified);
            const int before = SaveQuestions(*dialogs);
            c.show(app);
            EXPECT_FALSE(m_pLoop->IsQuitRequested()) << c.what;
            EXPECT_EQ(SaveQuestions(*dialogs), before) << c.what;
            dialogs->QueueAlertAnswer(CHfcDialogBackend::kAlertOther);  // Don't Save
            m_pLoop->Advance(1);
            EXPECT_TRUE(m_pLoop->IsQuitRequested()) << c.what << " modified " << modified;
            EXPECT_EQ(SaveQuestions(*dialogs), before + (modified ? 1 : 0)) << c.what;
            if (m_pLoop->IsQuitRequested()) m_pLoop->Run();  // takes the quit
            m_pLoop->Advance(1);
            EXPECT_EQ(SaveQuestions(*dialogs), before + (modified ? 1 : 0)) << c.what << ": carried out once";
            app.ExitInstance();
        }
    }
}

// With nothing to lose (the document not modified), a quit request closes every dialog up as its
// Cancel would, and any that comes up before the quit is carried out, and the quit follows at once:
// no answer of the user's is waited for.
TEST_F(T2840ApplicationTest, AQuitRequestWithNothingToLoseClosesTheDialogsAndQuitsAtOnce) {
    auto* dialogs = static_cast<CHfcHeadlessDialogBackend*>(HfcGetDialogBackend());
    const auto request = [this](const CHfcHeadlessDialogBackend::tagShownAlert&) { m_pLoop->RequestQuit(); };
    // Preferences, a check box changed, then what else happens meanwhile (the request, unless
    // told); the window is left to the program. Were it left open, Cancel would end it after
    // five seconds, and a failure say so.
    const auto preferences = [this, dialogs](std::function<void()> meanwhile) {
        dialogs->QueueModalScript("Preferences", [this, meanwhile](CHfcHeadlessDialogWindow& w) {
            w.Click(0x54323834, 8002);  // Warn before transmitting
            meanwhile ? meanwhile() : m_pLoop->RequestQuit();
        });
        const uint64_t start = m_pLoop->GetNowMs();
        const uint32_t watchdog = m_pLoop->InstallTimer(100, [this, dialogs, start] {
            CHfcHeadlessDialogWindow* w = dialogs->FindWindow("Preferences");
            if (m_pLoop->GetNowMs() - start < 5000 || !w || !w->IsRunningModal()) return;
            ADD_FAILURE() << "Preferences stayed open";
            w->Click(0x54323834, 8005);  // Cancel
        });
        GetT2840Host()->OnMenuPreferences();
        m_pLoop->RemoveTimer(watchdog);
    };
    struct Case {
        const char* what;
        std::function<void()> show;
        std::vector<int> answers;  // of the alerts shown meanwhile, as the program closed them
    } cases[] = {
        // A question's close is its cancel button, though the user would have said yes.
        {"a question",
         [&] {
             dialogs->QueueAlertAnswer(CHfcDialogBackend::kAlertDefault);
             dialogs->SetAlertHook(request);
             CT2840MessageBox().Execute(1, CT2840MessageBox::kStyleConfirmation, nullptr);
         },
         {CHfcDialogBackend::kAlertCancel}},
        {"an error",
         [&] {
             dialogs->SetAlertHook(request);
             CT2840MessageBox().Execute(1, CT2840MessageBox::kStyleError, nullptr);
         },
         {CHfcDialogBackend::kAlertDefault}},
        {"Preferences", [&] { preferences(nullptr); }, {}},
        {"an alert over Preferences",
         [&] {
             preferences([&] {
                 dialogs->QueueAlertAnswer(CHfcDialogBackend::kAlertDefault);
                 dialogs->SetAlertHook(request);
                 CT2840MessageBox().Execute(1, CT2840MessageBox::kStyleConfirmation, nullptr);
             });
         },
         {CHfcDialogBackend::kAlertCancel}},
        // An operation holds the request; the alerts it shows before its end close as they come.
        {"an operation's alerts after the request",
         [&] {
             CT2840DialogFlag guard;
             ASSERT_TRUE(guard.Show());
             m_pLoop->RequestQuit();
             dialogs->QueueAlertAnswer(CHfcDialogBackend::kAlertDefault);
             CT2840MessageBox().Execute(1, CT2840MessageBox::kStyleConfirmation, nullptr);
             CT2840MessageBox().Execute(1, CT2840MessageBox::kStyleError, nullptr);
         },
         {CHfcDialogBackend::kAlertCancel, CHfcDialogBackend::kAlertDefault}},
        // A menu being tracked holds the request; a dialog window opened from it closes once it runs.
        {"a dialog window after the request",
         [&] {
             m_pLoop->BeginHold();
             m_pLoop->RequestQuit();
             preferences([] {});
             m_pLoop->EndHold();
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CT2840Application app;
        ASSERT_TRUE(app.InitInstance());
        CT2840Host* host = GetT2840Host();
        const bool warn = host->GetPreferencesData()->GetWarnBeforeTransmit();
        const size_t before = dialogs->GetAlerts().size();
        c.show();
        dialogs->SetAlertHook(nullptr);
        std::vector<int> answers;
        for (size_t i = before; i < dialogs->GetAlerts().size(); ++i)
            answers.push_back(dialogs->GetAlerts()[i].answer);
        EXPECT_EQ(answers, c.answers);
        EXPECT_EQ(host->GetPreferencesData()->GetWarnBeforeTransmit(), warn) << "Preferences stored nothing";
        m_pLoop->Advance(1);
        EXPECT_TRUE(m_pLoop->IsQuitRequested());
        EXPECT_EQ(SaveQuestions(*dialogs), 0);
        if (m_pLoop->IsQuitRequested()) m_pLoop->Run();
        // Once the quit is under way the program's dialogs show as ever.
        EXPECT_FALSE(CHfcDialogStack::IsDismissing());
        app.ExitInstance();
    }

    // Modified, a dialog stays until the user answers it, and the request waits for it.
    CT2840Application app;
    ASSERT_TRUE(app.InitInstance());
    GetT2840Host()->SetModified(true);
    dialogs->QueueAlertAnswer(CHfcDialogBackend::kAlertDefault);
    dialogs->SetAlertHook(request);
    CT2840MessageBox().Execute(1, CT2840MessageBox::kStyleConfirmation, nullptr);
    dialogs->SetAlertHook(nullptr);
    EXPECT_EQ(dialogs->GetAlerts().back().answer, CHfcDialogBackend::kAlertDefault);
    dialogs->QueueAlertAnswer(CHfcDialogBackend::kAlertCancel);  // to the save question
    m_pLoop->Advance(1);
    EXPECT_EQ(SaveQuestions(*dialogs), 1);
    EXPECT_FALSE(m_pLoop->IsQuitRequested());
    app.ExitInstance();
}

// A quit request that comes while the save question of a quit under way is up (the quit command's
// or the close box's) belongs to that quit: Cancel drops both and nothing asks again. One that
// comes during another operation's question (New's) asks again once that has gone.
TEST_F(T2840ApplicationTest, AQuitRequestDuringAQuitsQuestionIsThatQuits) {
    // Each editor here ends with its document unsaved, and the next would be offered its recovery
    // copy: another test's matter.
    CHfcPreferences settings;
    settings.Open(CT2840PreferencesData::kApplicationId);
    settings.WriteInteger("RecoveryCopies", 0);
    settings.Close();
    auto* dialogs = static_cast<CHfcHeadlessDialogBackend*>(HfcGetDialogBackend());
    const std::vector<std::function<void(CT2840Application&)>> quits = {
        [](CT2840Application& app) { app.OnMacCommand(int(HfcFourCC("quit"))); },
        [](CT2840Application&) { GetT2840Host()->GetMainWindow()->OnClose(); },
    };
    for (const auto& quit : quits) {
        CT2840Application app;
        ASSERT_TRUE(app.InitInstance());
        ASSERT_NE(GetT2840Host()->GetMainWindow(), nullptr);
        GetT2840Host()->SetModified(true);
        const int before = SaveQuestions(*dialogs);
        dialogs->SetAlertHook(
            [this](const CHfcHeadlessDialogBackend::tagShownAlert&) { m_pLoop->RequestQuit(); });
        dialogs->QueueAlertAnswer(CHfcDialogBackend::kAlertCancel);
        quit(app);
        dialogs->SetAlertHook(nullptr);
        m_pLoop->Advance(10);
        EXPECT_FALSE(m_pLoop->IsQuitRequested());
        EXPECT_EQ(SaveQuestions(*dialogs), before + 1) << "nothing asks again";
        EXPECT_TRUE(GetT2840Host()->IsModified());
        app.ExitInstance();
    }

    CT2840Application app;
    ASSERT_TRUE(app.InitInstance());
    GetT2840Host()->SetModified(true);
    const int before = SaveQuestions(*dialogs);
    dialogs->SetAlertHook(
        [this](const CHfcHeadlessDialogBackend::tagShownAlert&) { m_pLoop->RequestQuit(); });
    dialogs->QueueAlertAnswer(CHfcDialogBackend::kAlertCancel);
    app.OnMacCommand(int(HfcFourCC("new ")));
    dialogs->SetAlertHook(nullptr);
    EXPECT_EQ(SaveQuestions(*dialogs), before + 1);
    dialogs->QueueAlertAnswer(CHfcDialogBackend::kAlertOther);
    m_pLoop->Advance(1);
    EXPECT_EQ(SaveQuestions(*dialogs), before + 2) << "the signal's own question";
    EXPECT_TRUE(m_pLoop->IsQuitRequested());
    app.ExitInstance();
}

TEST_F(T2840ApplicationTest, RunEndsWithTheQuitCommand) {
    CRecordingApplication app;
    m_pLoop->InstallTimer(1, [&app] { app.OnMacCommand(int(HfcFourCC("quit"))); });
    EXPECT_EQ(app.Run({}), 0);
    EXPECT_EQ(GetT2840Host(), nullptr) << "the application shut down after the loop";
    EXPECT_EQ(app.m_aLog.back(), "UnloadMenuBar host=1");
}

// Command-line documents go one by one, once the loop runs: by path first, under the name given,
// then as an open file; a path naming nothing, or naming what is no regular file, is offered by its
// path only, and the documents after it still go.
TEST_F(T2840ApplicationTest, OpensCommandLineDocuments) {
    CTestTempDir dir("zq7-app");
    std::ofstream(dir.PathOf("taken")) << "T";
    std::ofstream(dir.PathOf("first")) << "1";
    std::ofstream(dir.PathOf("second")) << "2";
    std::ofstream(dir.PathOf("after")) << "A";
    ASSERT_EQ(mkfifo(dir.PathOf("pipe").c_str(), 0600), 0);
    ASSERT_EQ(symlink(dir.PathOf("second").c_str(), dir.PathOf("linked").c_str()), 0);

    CRecordingApplication app;
    app.SetArguments({dir.PathOf("taken"), "-psn_0", dir.PathOf("missing"), dir.PathOf("first"), "--", "-",
                      dir.PathOf("linked"), dir.PathOf("nowhere/second"), dir.PathOf("pipe"),
                      dir.PathOf("after")});
    ASSERT_TRUE(app.InitInstance());
    const size_t before = app.m_aLog.size();
    EXPECT_EQ(app.m_aLog.back(), "option -psn_0") << "options are read at start-up";
    CTestCapturedStderr notices;
    m_pLoop->Advance(10);
    // Each file that could not be opened is named with its reason; the others go on.
    EXPECT_EQ(notices.PassOnAllBut({"missing: could not be opened: No such file or directory",
                                    "-: could not be opened: No such file or directory",
                                    "nowhere/second: could not be opened: No such file or directory",
                                    "pipe: could not be opened: it is not a regular file"}),
              (std::vector<std::string>{
                  "zq7-editor: " + dir.PathOf("missing") + ": could not be opened: No such file or directory",
                  "zq7-editor: -: could not be opened: No such file or directory",
                  "zq7-editor: " + dir.PathOf("nowhere/second") +
                      ": could not be opened: No such file or directory",
                  "zq7-editor: " + dir.PathOf("pipe") + ": could not be opened: it is not a regular file"}));
    const std::vector<std::string> opened(app.m_aLog.begin() + before, app.m_aLog.end());
    const std::vector<std::string> expected = {"path taken", "path missing", "path first", "file 1",
                                               "path -",     "path linked",  "file 2",     "path second",
                                               "path pipe",  "path after",   "file A"};
    EXPECT_EQ(opened, expected);
    m_pLoop->Advance(10);
    EXPECT_EQ(app.m_aLog.size(), before + expected.size()) << "offered once";
    app.ExitInstance();
}

// A save in place that a kill stopped half-way left its rollback copy: the editor's start puts the
// old content back and says so, before anything else is shown.
TEST_F(T2840ApplicationTest, AtItsStartAFileThatASaveInPlaceLeftHalfWrittenIsPutBack) {
    CTestTempDir dir("zq7-app");
    const std::string path = dir.PathOf("doc.q7a");
    const std::string oldText(70000, 'o');
    std::ofstream(path, std::ios::binary) << oldText;
    {
        CHfcRollbackCopy::SetFolder(T2840GetRollbackFolder());
        const int file = open(path.c_str(), O_RDWR);
        const int content = memfd_create("new", 0);
        ASSERT_EQ(write(content, "new", 3), 3);
        CHfcRollbackCopy copy;
        ASSERT_TRUE(copy.Keep(file, path, content, 3));
        ASSERT_EQ(pwrite(file, "new", 3, 0), 3);
        close(file);
        close(content);
        CHfcRollbackCopy::SetFolder("");
    }
    auto* dialogs = static_cast<CHfcHeadlessDialogBackend*>(HfcGetDialogBackend());
    const size_t shown = dialogs->GetAlerts().size();
    CRecordingApplication app;
    ASSERT_TRUE(app.InitInstance());
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == oldText);
    ASSERT_EQ(dialogs->GetAlerts().size(), shown + 1);
    const auto& alert = dialogs->GetAlerts()[shown];
    EXPECT_EQ(alert.message + alert.informative,
              path + " was being saved when the program stopped; its previous content was put back.");
    app.ExitInstance();
    EXPECT_EQ(CHfcRollbackCopy::PutBackLeftCopies(), std::vector<std::string>{}) << "the copy is gone";
}

// A document whose global data holds mark, saved at path as an all-data file, or as a global data
// file only.
bool SaveMarked(const std::string& path, uint8_t mark, bool globalOnly) {
    CT2840AllData doc;
    tagT2840GlobalData global = doc.GetGlobalData()->GetGlobalData();
    global.aucData[40] = mark;
    doc.GetGlobalData()->SetGlobalData(&global);
    CHfcFile file;
    if (!file.Open(path.c_str(), 2)) return false;
    const bool saved =
        (globalOnly ? doc.GetGlobalData()->SaveToFile(&file) : doc.SaveToFile(&file)) && file.Commit();
    file.Close();
    return saved;
}

// The program's own handling of command-line documents: each goes to the host by its kind.
TEST_F(T2840ApplicationTest, ADataFileNamedOnTheCommandLineOpensAsTheDocument) {
    CTestTempDir dir("zq7-app");
    ASSERT_TRUE(SaveMarked(dir.PathOf("song.q7a"), 0x77, false));
    CT2840Application app;
    app.SetArguments({dir.PathOf("song.q7a")});
    ASSERT_TRUE(app.InitInstance());
    m_pLoop->Advance(10);
    CT2840Host* host = GetT2840Host();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->GetAllData()->GetGlobalData()->GetGlobalData().aucData[40], 0x77);
    EXPECT_STREQ(host->GetFileName(), "song.q7a");
    EXPECT_FALSE(host->IsModified());
    app.ExitInstance();
}

// A sound of no frames named on the command line is refused as the Import refuses it: the bank and
// the document as they were, the document not marked changed.
TEST_F(T2840ApplicationTest, AnAudioFileOfNoFramesOnTheCommandLineLeavesTheDocumentAsItWas) {
    CTestTempDir dir("zq7-app");
    audiotest::WriteFile(dir.PathOf("zero.wav"),
                         audiotest::Riff(audiotest::Bytes()
                                             .Raw(audiotest::WaveFormat(1, 1, 48000, 16).v)
                                             .Raw(audiotest::Chunk("data", {}).v)
                                             .v));
    CT2840Application app;
    app.SetArguments({dir.PathOf("zero.wav")});
    ASSERT_TRUE(app.InitInstance());
    CT2840Host* host = GetT2840Host();
    ASSERT_NE(host, nullptr);
    auto* dialogs = static_cast<CHfcHeadlessDialogBackend*>(HfcGetDialogBackend());
    m_pLoop->Advance(10);
    EXPECT_EQ(ShownMessageKeys(*dialogs), std::vector<int>{int(CT2840MessageBox::kKeyFileNoAudio)});
    EXPECT_FALSE(host->IsModified());
    EXPECT_EQ(host->GetAllData()->GetSampleData(0)->GetLoadedSampleFrameLength(), 0);
    app.ExitInstance();
}

// A document given as a local file URI, as a launcher's %u and the recent list give it, opens as
// its path does; a URI of another machine's file is no path here.
TEST_F(T2840ApplicationTest, AFileUriOnTheCommandLineOpensAsItsPath) {
    CTestTempDir dir("zq7-app");
    ASSERT_TRUE(SaveMarked(dir.PathOf("my song.q7a"), 0x55, false));
    for (const std::string& uri :
         {"file://" + dir.PathOf("my%20song.q7a"), "file://localhost" + dir.PathOf("my%20song.q7a")}) {
        CT2840Application app;
        app.SetArguments({uri});
        ASSERT_TRUE(app.InitInstance());
        m_pLoop->Advance(10);
        CT2840Host* host = GetT2840Host();
        ASSERT_NE(host, nullptr);
        EXPECT_EQ(host->GetAllData()->GetGlobalData()->GetGlobalData().aucData[40], 0x55) << uri;
        EXPECT_STREQ(host->GetFileName(), "my song.q7a");
        EXPECT_EQ(host->GetAllDataIO()->GetFilePath(), dir.PathOf("my song.q7a"));
        app.ExitInstance();
    }
    CT2840Application app;
    const std::string remote = "file://elsewhere" + dir.PathOf("my%20song.q7a");
    app.SetArguments({remote});
    ASSERT_TRUE(app.InitInstance());
    CTestCapturedStderr capture;
    m_pLoop->Advance(10);
    EXPECT_NE(capture.Text().find(remote + ": could not be opened"), std::string::npos) << capture.Text();
    EXPECT_STREQ(GetT2840Host()->GetFileName(), "Untitled");
    app.ExitInstance();
}

// A file named on the command line that is not there, cannot be reached or is no regular file is
// refused as its kind's open refuses it, with the message that it could not be opened, once for
// the whole list, and a line on the standard error for each; the document stays as it was, and the
// files after one that is not there still open.
TEST_F(T2840ApplicationTest, AFileNamedOnTheCommandLineThatCannotBeOpenedSaysSo) {
    CTestTempDir dir("zq7-app");
    std::ofstream(dir.PathOf("notes")) << "x";
    ASSERT_EQ(symlink("/dev/zero", dir.PathOf("zero.wav").c_str()), 0);
    ASSERT_TRUE(SaveMarked(dir.PathOf("good.q7g"), 0x66, true));
    CT2840Application app;
    app.SetArguments({dir.PathOf("missing.wav"), dir.PathOf("nowhere/song.q7a"), dir.PathOf("notes/set.q7p"),
                      dir.PathOf("good.q7g"), dir.PathOf("zero.wav")});
    ASSERT_TRUE(app.InitInstance());
    CT2840Host* host = GetT2840Host();
    ASSERT_NE(host, nullptr);
    auto* dialogs = static_cast<CHfcHeadlessDialogBackend*>(HfcGetDialogBackend());
    CTestCapturedStderr capture;
    m_pLoop->Advance(10);
    const std::string said = capture.Text();
    // Four that could not be opened, told once; the good one in between loaded.
    EXPECT_EQ(ShownMessageKeys(*dialogs), std::vector<int>(1, 1));
    for (const char* name : {"missing.wav", "nowhere/song.q7a", "notes/set.q7p", "zero.wav"})
        EXPECT_NE(said.find(dir.PathOf(name) + ": could not be opened: "), std::string::npos) << name << said;
    EXPECT_NE(said.find(dir.PathOf("missing.wav") + ": could not be opened: No such file or directory\n"),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("good.q7g"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 4) << said;
    EXPECT_EQ(host->GetAllData()->GetGlobalData()->GetGlobalData().aucData[40], 0x66);
    EXPECT_EQ(host->GetAllData()->GetSampleData(0)->GetLoadedSampleFrameLength(), 0);
    EXPECT_EQ(host->GetCurrentPage(), 2) << "the global data's page, not the sample's";
    EXPECT_STREQ(host->GetFileName(), "Untitled");
    app.ExitInstance();
}

// Whatever comes before a sample on the command line (a device, a folder, a file of no kind the
// program opens, one of a known kind that is damaged) leaves the sample to be imported; each of them
// is named on the standard error with why, and the one damaged file's message is shown.
TEST_F(T2840ApplicationTest, FilesLeftAloneOnTheCommandLineLeaveTheNextToOpen) {
    using namespace audiotest;
    CTestTempDir dir("zq7-app");
    ASSERT_EQ(mkdir(dir.PathOf("samples").c_str(), 0700), 0);
    std::ofstream(dir.PathOf("notes.txt")) << "x";
    std::ofstream(dir.PathOf("broken.wav")) << "RIFF";
    std::ofstream(dir.PathOf("broken.aif")) << "FORM";
    Bytes frames;
    for (int i = 0; i < 480; ++i) frames.Le16(uint32_t(i * 64)).Le16(uint32_t(-i * 64));
    WriteFile(dir.PathOf("small.wav"), Riff(WaveFormat(1, 2, 48000, 16).Raw(Chunk("data", frames.v).v).v));
    CT2840Application app;
    app.SetArguments({"/dev/zero", dir.PathOf("samples") + "/", dir.PathOf("notes.txt"),
                      dir.PathOf("broken.wav"), dir.PathOf("broken.aif"), dir.PathOf("small.wav")});
    ASSERT_TRUE(app.InitInstance());
    CT2840Host* host = GetT2840Host();
    ASSERT_NE(host, nullptr);
    host->SetCurrentSampleBank(1);
    auto* dialogs = static_cast<CHfcHeadlessDialogBackend*>(HfcGetDialogBackend());
    CTestCapturedStderr capture;
    m_pLoop->Advance(10);
    const std::string said = capture.Text();
    EXPECT_EQ(host->GetAllData()->GetSampleData(1)->GetLoadedSampleFrameLength(), 480);
    EXPECT_TRUE(host->IsModified());
    const std::vector<int> keys = ShownMessageKeys(*dialogs);
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(std::set<int>(keys.begin(), keys.end()).size(), keys.size()) << "each message once";
    const std::string lines[] = {
        "zq7-editor: /dev/zero: could not be opened: it is not a regular file\n",
        "zq7-editor: " + dir.PathOf("samples") + "/: could not be opened: it is a folder\n",
        "zq7-editor: " + dir.PathOf("notes.txt") + ": left alone: not a kind of file the editor opens\n",
        "zq7-editor: " + dir.PathOf("broken.wav") + ": not opened: ",
        "zq7-editor: " + dir.PathOf("broken.aif") + ": not opened: ",
    };
    size_t at = 0;
    for (const std::string& line : lines) {
        const size_t found = said.find(line, at);
        EXPECT_NE(found, std::string::npos) << line << "\nin\n" << said;
        if (found != std::string::npos) at = found;
    }
    EXPECT_EQ(said.find("small.wav"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 5) << said;
    app.ExitInstance();
}

// A name is written on the standard error as one line whatever it holds.
TEST(T2840ApplicationNames, AFileNameCannotMakeALineOfItsOwn) {
    EXPECT_EQ(CEfFileList::Line("a\nzq7-editor: b\x7F\xC3\xA9.wav", "why"),
              "a\\x0Azq7-editor: b\\x7F\xC3\xA9.wav: why");
}

// The movie framework is entered when there is a movie import to enter.
TEST_F(T2840ApplicationTest, TheMovieFrameworkIsThereWithADecoder) {
    for (bool decoder : {false, true}) {
        CHfcBackend<CHfcMovieAudio>::Install(decoder ? std::make_unique<CHfcHeadlessMovieAudio>() : nullptr);
        CRecordingApplication app;
        ASSERT_TRUE(app.InitInstance());
        EXPECT_EQ(GetT2840Host()->IsMovieFrameworkEntered(), decoder);
        EXPECT_EQ(CT2840ExternalSampleImporter::CheckExtension("a.mp3"), decoder ? 3 : -1);
        app.ExitInstance();
    }
    CHfcBackend<CHfcMovieAudio>::Install(nullptr);
    // The program's own backends have one exactly when the build has FFmpeg and the import's
    // module is found; the build leaves it beside the program.
    HfcInstallRealBackends();
#if ZQ7_HAVE_FFMPEG
    EXPECT_EQ(HfcGetMovieAudio() != nullptr, !CHfcModuleMovieAudio::FindModule().empty());
    const std::string editor = ZQ7_EDITOR_PATH;
    struct stat st;
    EXPECT_EQ(stat(editor.substr(0, editor.rfind('/') + 1).append(kHfcMovieModuleName).c_str(), &st), 0);
#else
    EXPECT_EQ(HfcGetMovieAudio(), nullptr);
#endif
    HfcInstallHeadlessBackends();
}

TEST(T2840ApplicationPlacement, MainWindowStaysOnTheDisplay) {
    struct Case {
        tagHfcRect display;
        int menuBar, x, y, placedX, placedY;
    } cases[] = {
        {{0, 0, 1440, 900}, 0, 2000, 2000, 740, 374},
        {{0, 0, 1440, 900}, 0, -30, 10, 0, 10},
        {{0, 0, 600, 400}, 0, 50, 50, 0, 0},  // a display smaller than the window
        {{0, 0, 1440, 900}, 0, 100, 200, 100, 200},
        // The menu bar above the content is part of the window.
        {{0, 0, 1440, 900}, 25, 2000, 2000, 740, 900 - 526 - 25},
        {{0, 0, 1440, 900}, 25, 100, 900 - 526, 100, 900 - 526 - 25},
        // A work area that does not start at the origin (a panel above, a second monitor).
        {{100, 30, 1380, 1024}, 25, -300, -40, 100, 30},
        {{100, 30, 1380, 1024}, 25, 5000, 5000, 1380 - 700, 1024 - 526 - 25},
        {{100, 30, 1380, 1024}, 25, 200, 100, 200, 100},
    };
    for (const Case& c : cases) {
        int x = c.x, y = c.y;
        CT2840Application::PlaceMainWindow(c.display, c.menuBar, &x, &y);
        EXPECT_EQ(x, c.placedX) << c.x << "," << c.y << " bar " << c.menuBar;
        EXPECT_EQ(y, c.placedY) << c.x << "," << c.y << " bar " << c.menuBar;
    }
}

// A window left on a second monitor starts there again, not pulled onto the main display; one
// left where no monitor is any more comes onto the nearest.
TEST_F(T2840ApplicationTest, TheMainWindowComesBackOnTheMonitorItWasLeftOn) {
    auto* screen = static_cast<CHfcHeadlessWindowBackend*>(HfcGetWindowBackend());
    screen->AddMonitor({1440, 0, 2720, 1024});
    struct Case {
        int x, y, placedX, placedY;
    } cases[] = {
        {2000, 300, 2000, 300},
        {2600, 900, 2720 - 700, 1024 - 526},
        {5000, 200, 2720 - 700, 200},
    };
    for (const Case& c : cases) {
        {
            CRecordingApplication app;
            ASSERT_TRUE(app.InitInstance());
            static_cast<CHfcHeadlessWindow*>(app.GetT2840AppHost()->GetMainWindow()->GetPlatformWindow())
                ->MoveTo(c.x, c.y);
            app.ExitInstance();
        }
        CRecordingApplication app;
        ASSERT_TRUE(app.InitInstance());
        const tagHfcWindowParam& made =
            static_cast<CHfcHeadlessWindow*>(app.GetT2840AppHost()->GetMainWindow()->GetPlatformWindow())
                ->GetParam();
        EXPECT_EQ(made.x, c.placedX) << c.x << "," << c.y;
        EXPECT_EQ(made.y, c.placedY) << c.x << "," << c.y;
        app.ExitInstance();
    }
}

TEST_F(T2840ApplicationTest, EmptyDocumentListDoesNothing) {
    CRecordingApplication app;
    EXPECT_EQ(app.OnMacAppleEvent({}), 0);
    EXPECT_TRUE(app.m_aLog.empty());
}

}  // namespace
