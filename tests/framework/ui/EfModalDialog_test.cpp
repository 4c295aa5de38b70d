/*
 * Drives modal dialogs and alerts through the headless dialog backend and checks their answers,
 * their window stacking and the backend's log. A test queues a script or an alert answer first,
 * because Execute returns only after the run has ended; the script then plays the user on the open
 * window. Clicks come back to the dialog as commands in OnEvent, where Exit or Destroy ends the
 * run and settles the answer. The last tests use no script: timers and events posted to the event
 * loop reach the dialog instead, one of them from a second thread.
 */
#include "framework/ui/EfModalDialog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "framework/ui/EfAlert.h"
#include "platform/core/HfcEventLoop.h"
#include "platform/ui/HfcFileDialogListener.h"
#include "platform/ui/HfcOpenFileDialog.h"
#include "tests/support/HeadlessDialogs.h"

namespace {

constexpr uint32_t kZatd = 0x5A617464;
constexpr uint32_t kOk = 0x6F6B2020;

// A dialog over the shipped "Preferences" window that records its commands and ends on OK.
class CTestDialog : public CEfModalDialog {
public:
    const char* MacGetNibName() override { return m_pNib; }
    const char* GetDialogName() override { return m_pName; }
    void OnInitialize(void* userData) override {
        m_pSeenUserData = userData;
        // These calls already find the window's controls, since setup happens after the window is
        // created and before the run starts.
        SetItemCheck(0x54323834, 8002, true);  // the program's own change sends no command
        AddComboItem(0x54323834, 8000, "Not use MIDI In port");
        AddComboItem(0x54323834, 8000, "Port A");
        AddComboItem(0x54323834, 8000, "Port B");
        // The combo calls count entries from 0 while the control's own value counts from 1, so
        // selecting 0 here reads back as item value 1.
        SetComboSelected(0x54323834, 8000, 0);
        if (m_bDestroyAtStart) Destroy();
    }
    void OnEvent(unsigned int command, int, void*) override {
        // Recorded before anything can end the dialog, so the command that closes it is in the
        // list too.
        m_aCommands.push_back(command);
        // The value given to Exit is what Execute returns, here 7.
        if (command == kOk) Exit(7);
        if (command == kZatd && m_bDestroyOnZatd) Destroy();
    }

    const char* m_pNib = "main";
    const char* m_pName = "Preferences";
    bool m_bDestroyAtStart = false;
    bool m_bDestroyOnZatd = false;
    void* m_pSeenUserData = nullptr;
    std::vector<unsigned int> m_aCommands;
};

class EfModalDialogTest : public HeadlessDialogTest {};

TEST_F(EfModalDialogTest, ExecuteRunsUntilExitAndPassesCommands) {
    CTestDialog dialog;
    int user = 0;
    // Must be queued before Execute, which does not come back until something in this script ends
    // the run.
    m_pDialogs->QueueModalScript("Preferences", [&](CHfcHeadlessDialogWindow& w) {
        EXPECT_TRUE(w.IsShown());
        EXPECT_EQ(w.GetItemValue(kT284, 8002), 1);
        EXPECT_EQ(w.GetMenuItems(kT284, 8000).size(), 3u);
        EXPECT_EQ(w.GetItemValue(kT284, 8000), 1);  // the first entry, counted from 1
        EXPECT_EQ(dialog.GetComboSelected(kT284, 8000), 0);
        // Takes a position from 0 like the combo calls: 2 is "Port B", the third entry.
        EXPECT_TRUE(w.ChooseMenuItem(kT284, 8000, 2));
        EXPECT_EQ(dialog.GetComboSelected(kT284, 8000), 2);
        EXPECT_TRUE(w.Click(kT284, 8006));  // toggles the check box and sends 'Zatd'
        EXPECT_EQ(dialog.GetItemCheck(kT284, 8006), true);
        EXPECT_TRUE(w.Click(kT284, 8004));
    });
    EXPECT_EQ(dialog.Execute(static_cast<void*>(nullptr), &user), 7);
    EXPECT_EQ(dialog.m_pSeenUserData, &user);
    // Just the two clicks are recorded; neither the check set during setup nor the menu choice
    // sends a command.
    EXPECT_EQ(dialog.m_aCommands, (std::vector<unsigned int>{kZatd, kOk}));
    EXPECT_FALSE(dialog.HasWindow());
    EXPECT_EQ(m_pDialogs->FindWindow("Preferences"), nullptr);
    // The window is hidden and destroyed after the run has ended, so the dialog object outlives
    // its window and can still be asked for its result.
    const std::vector<std::string> expected = {"create Preferences", "show Preferences",
                                               "run Preferences",    "end Preferences",
                                               "hide Preferences",   "destroy Preferences"};
    EXPECT_EQ(m_pDialogs->GetLog(), expected);
}

TEST_F(EfModalDialogTest, CloseBoxAnswersMinusOneAndDestroyAnswersOne) {
    {
        CTestDialog dialog;
        m_pDialogs->QueueModalScript("Preferences", [](CHfcHeadlessDialogWindow& w) { w.PressCloseBox(); });
        EXPECT_EQ(dialog.Execute(static_cast<void*>(nullptr), nullptr), -1);
    }
    {
        CTestDialog dialog;
        dialog.m_bDestroyOnZatd = true;
        // The click sends 'Zatd', OnEvent answers it with Destroy, and a run ended that way
        // returns 1 rather than a value given to Exit.
        m_pDialogs->QueueModalScript("Preferences",
                                     [](CHfcHeadlessDialogWindow& w) { w.Click(0x54323834, 8006); });
        EXPECT_EQ(dialog.Execute(static_cast<void*>(nullptr), nullptr), 1);
        dialog.Destroy();  // after the run: nothing left to do
        EXPECT_FALSE(dialog.HasWindow());
        EXPECT_EQ(dialog.GetResult(), 1);
    }
    {
        // Destroyed while it is being set up, the run ends as soon as it starts.
        CTestDialog dialog;
        dialog.m_bDestroyAtStart = true;
        EXPECT_EQ(dialog.Execute(static_cast<void*>(nullptr), nullptr), 1);
    }
}

TEST_F(EfModalDialogTest, MissingNamesOrWindowEndTheRunWithZero) {
    struct Case {
        const char* nib;
        const char* name;
    };
    const Case cases[] = {
        {nullptr, "Preferences"}, {"main", nullptr}, {"main", "NoSuchWindow"}, {"nowhere", "Preferences"}};
    for (const Case& c : cases) {
        CTestDialog dialog;
        dialog.m_pNib = c.nib;
        dialog.m_pName = c.name;
        // Not reached when the case holds: no window opens to play it on. If one did open, the
        // close box would end the run with -1 and the check for 0 would fail.
        m_pDialogs->QueueModalScript("Preferences", [](CHfcHeadlessDialogWindow& w) { w.PressCloseBox(); });
        EXPECT_EQ(dialog.Execute(static_cast<void*>(nullptr), nullptr), 0);
        EXPECT_FALSE(dialog.ShowModalWindow(static_cast<void*>(nullptr), true, nullptr));
        EXPECT_FALSE(dialog.HasWindow());
        // Without a window the item calls still have to be harmless: a value reads as 0 and a
        // control as null.
        EXPECT_EQ(dialog.GetItemValue(kT284, 8002), 0);
        EXPECT_EQ(dialog.MacGetControl(kT284, 8002), nullptr);
    }
    // Not even a "create" entry: each case fails before the backend makes a window.
    EXPECT_TRUE(m_pDialogs->GetLog().empty());
}

TEST_F(EfModalDialogTest, ShownWindowStaysUntilDestroyedAndExitDestroysIt) {
    CTestDialog dialog;
    // Returns at once with the window left up. The answer is false here just as it is for a
    // missing nib, so success has to be read from the window itself.
    EXPECT_FALSE(dialog.ShowModalWindow(static_cast<void*>(nullptr), true, nullptr));
    CHfcHeadlessDialogWindow* w = m_pDialogs->FindWindow("Preferences");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->IsShown());
    EXPECT_TRUE(w->IsModal());
    // A second run of the same object while its window is up is refused.
    EXPECT_EQ(dialog.Execute(static_cast<void*>(nullptr), nullptr), 0);
    EXPECT_EQ(m_pDialogs->FindWindow("Preferences"), w);

    dialog.SetDialogTitle("Settings");
    EXPECT_EQ(w->GetTitle(), "Settings");
    EXPECT_TRUE(dialog.SetFocus(kT284, 8001));
    uint32_t signature = 0, id = 0;
    ASSERT_TRUE(dialog.GetFocus(&signature, &id));
    EXPECT_EQ(signature, kT284);
    EXPECT_EQ(id, 8001u);
    EXPECT_TRUE(dialog.SetItemEnable(kT284, 8000, false));
    EXPECT_FALSE(dialog.GetItemEnable(kT284, 8000));
    EXPECT_FALSE(w->ChooseMenuItem(kT284, 8000, 1));  // disabled
    EXPECT_TRUE(dialog.ClearComboItem(kT284, 8000));
    // With the entries gone there is no selection, told as -1, because 0 would mean the first
    // entry.
    EXPECT_EQ(dialog.GetComboSelected(kT284, 8000), -1);
    EXPECT_EQ(dialog.GetItemMaxValue(kT284, 8000), 0);

    // The pointer w is of no use after this click; the checks below ask the dialog and the backend
    // instead.
    w->Click(kT284, 8004);  // OK calls Exit(7), which in this form destroys the window
    EXPECT_EQ(dialog.GetResult(), 7);
    EXPECT_FALSE(dialog.HasWindow());
    EXPECT_EQ(m_pDialogs->FindWindow("Preferences"), nullptr);
}

// A dialog stands over the window it was opened over, and an alert, a file chooser or another dialog
// opened while it is up (from inside its run) stands over it; once it has gone, over the window again.
TEST_F(EfModalDialogTest, ADialogStandsOverItsParentAndWhatOpensMeanwhileOverTheDialog) {
    int mainWindow = 0;  // stands for the toolkit's window the dialog is opened over
    void* const parent = &mainWindow;
    CEfAlert alert;
    // The alert is given no parent, so the one recorded is what the framework picked from the
    // dialogs now open.
    auto alertParent = [&] {
        alert.Alert(nullptr, "message", 2, nullptr);
        return m_pDialogs->GetAlerts().back().parent;
    };
    struct CChooserListener : CHfcFileDialogListener {
    } listener;
    auto chooserParent = [&](void* over) {
        auto* chooser = new CHfcOpenFileDialog;
        chooser->Create(nullptr, &listener, nullptr);
        EXPECT_TRUE(chooser->GetOneFile());  // cancelled, and gone
        EXPECT_EQ(m_pDialogs->GetFileChoosers().back().parent, over);
    };

    CTestDialog dialog;
    void* outer = nullptr;
    void* inner = nullptr;
    m_pDialogs->QueueModalScript("Preferences", [&](CHfcHeadlessDialogWindow& w) {
        outer = &w;
        EXPECT_EQ(w.GetParentWindow(), parent);
        EXPECT_EQ(alertParent(), &w);
        chooserParent(&w);
        // Another dialog over this one, and an alert from inside that one's run over it.
        CTestDialog second;
        // Scripts are matched by window name, so this one can be queued while the outer script is
        // still running, as long as it comes before the inner Execute.
        m_pDialogs->QueueModalScript("DialogProgress", [&](CHfcHeadlessDialogWindow& p) {
            inner = p.GetParentWindow();
            EXPECT_EQ(alertParent(), &p);
            p.PressCloseBox();
        });
        second.m_pName = "DialogProgress";
        // The main window is passed as parent, yet the window recorded in inner must be the outer
        // dialog: an open dialog takes precedence over the argument.
        EXPECT_EQ(second.Execute(parent, nullptr), -1);
        EXPECT_EQ(alertParent(), &w);
        w.Click(kT284, 8004);
    });
    EXPECT_EQ(dialog.Execute(parent, nullptr), 7);
    // Both windows are gone by now, so the pointers are compared and not followed.
    EXPECT_EQ(inner, outer);
    EXPECT_EQ(alertParent(), nullptr);
    chooserParent(nullptr);

    // A window shown and left up is what the next alert stands over, until it is destroyed.
    dialog.ShowModalWindow(parent, true, nullptr);
    CHfcHeadlessDialogWindow* shown = m_pDialogs->FindWindow("Preferences");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetParentWindow(), parent);
    EXPECT_EQ(alertParent(), shown);
    dialog.Destroy();
    EXPECT_EQ(alertParent(), nullptr);
}

TEST_F(EfModalDialogTest, NoBackendShowsNothing) {
    RemoveDialogs();
    CTestDialog dialog;
    EXPECT_EQ(dialog.Execute(static_cast<void*>(nullptr), nullptr), 0);
    CEfAlert alert;
    // With nothing to show it on, style 2 answers 1 as if OK had been pressed. Style 12, which is
    // 0x0C with Yes and No, answers 0, which is neither Yes (2) nor No (3).
    EXPECT_EQ(alert.Alert(nullptr, "message", 2, nullptr), 1);
    EXPECT_EQ(alert.Alert(nullptr, "message", 12, nullptr), 0);
    EXPECT_EQ(alert.SaveAlert("Untitled", nullptr), 0);
}

class EfAlertTest : public HeadlessDialogTest {};

TEST_F(EfAlertTest, StyleChoosesButtonsIconAndAnswer) {
    const int kDefault = CHfcDialogBackend::kAlertDefault, kCancel = CHfcDialogBackend::kAlertCancel,
              kOther = CHfcDialogBackend::kAlertOther, kNone = CHfcDialogBackend::kAlertNotShown;
    struct Case {
        int style;
        int button;
        int answer;
        std::vector<std::string> buttons;
        EHfcAlertIcon icon;
    };
    // Rows 0x8C and 0x0C share their buttons and differ in the icon, so the low four bits pick the
    // buttons and the high four the icon. The answer depends on the style as well as the button:
    // kAlertCancel gives 0 for 0x13 but 3 for 0x8C and 0x4D, where 0 comes from kAlertOther.
    const Case cases[] = {
        {0x22, kDefault, 1, {"OK"}, EHfcAlertIcon::kStop},
        {0x22, kNone, 1, {}, EHfcAlertIcon::kStop},
        {0x13, kDefault, 1, {"OK", "Cancel"}, EHfcAlertIcon::kNone},
        {0x13, kCancel, 0, {"OK", "Cancel"}, EHfcAlertIcon::kNone},
        {0x8C, kDefault, 2, {"Yes", "No"}, EHfcAlertIcon::kCaution},
        {0x8C, kCancel, 3, {"Yes", "No"}, EHfcAlertIcon::kCaution},
        {0x4D, kDefault, 2, {"Yes", "Cancel", "No"}, EHfcAlertIcon::kNote},
        {0x4D, kCancel, 3, {"Yes", "Cancel", "No"}, EHfcAlertIcon::kNote},
        {0x4D, kOther, 0, {"Yes", "Cancel", "No"}, EHfcAlertIcon::kNote},
        {0x47, kDefault, 0, {"OK"}, EHfcAlertIcon::kNote},
        {0x0C, kDefault, 2, {"Yes", "No"}, EHfcAlertIcon::kNote},
    };
    for (const Case& c : cases) {
        // A new backend for each row, so the alert at index 0 belongs to this row and no earlier
        // answer is left in the queue.
        CHfcHeadlessDialogBackend& backend = FreshDialogs();
        backend.QueueAlertAnswer(c.button);
        CEfAlert alert;
        EXPECT_EQ(alert.Alert("explanation", "message", c.style, nullptr), c.answer)
            << c.style << " " << c.button;
        // An alert that was not shown leaves no record, so there is nothing to index and the row's
        // empty button list is not compared.
        if (c.button == kNone) {
            EXPECT_TRUE(backend.GetAlerts().empty());
            continue;
        }
        ASSERT_EQ(backend.GetAlerts().size(), 1u);
        const auto& shown = backend.GetAlerts()[0];
        EXPECT_EQ(shown.message, "message");
        EXPECT_EQ(shown.informative, "explanation");
        EXPECT_EQ(shown.buttons, c.buttons) << c.style;
        EXPECT_EQ(shown.icon, c.icon) << c.style;
    }
    FreshDialogs();
    CEfAlert alert;
    alert.Alert(nullptr, "no explanation", 2, nullptr);
    ASSERT_EQ(m_pDialogs->GetAlerts().size(), 1u);
    // A null explanation is passed on as absent, which the backend keeps apart from an empty text.
    EXPECT_FALSE(m_pDialogs->GetAlerts()[0].hasInformative);
}

TEST_F(EfAlertTest, SaveQuestionNamesTheDocument) {
    struct Case {
        int button;
        int answer;
    };
    // The mapping is the reverse of style 0x4D above: here kAlertOther gives 3 and kAlertCancel
    // gives 0. An alert that cannot be shown counts as Cancel, so the caller neither saves nor
    // discards.
    const Case cases[] = {{CHfcDialogBackend::kAlertDefault, 2},
                          {CHfcDialogBackend::kAlertOther, 3},
                          {CHfcDialogBackend::kAlertCancel, 0},
                          {CHfcDialogBackend::kAlertNotShown, 0}};
    // Answers are used up in order, one for each SaveAlert, so both loops must go through the
    // cases in the same sequence.
    for (const Case& c : cases) m_pDialogs->QueueAlertAnswer(c.button);
    CEfAlert alert;
    for (const Case& c : cases) EXPECT_EQ(alert.SaveAlert("Untitled", nullptr), c.answer) << c.button;
    // Four questions but three records, since the kAlertNotShown one is not logged.
    ASSERT_EQ(m_pDialogs->GetAlerts().size(), 3u);
    const auto& shown = m_pDialogs->GetAlerts()[0];
    EXPECT_NE(shown.message.find("\"Untitled\""), std::string::npos) << shown.message;
    EXPECT_EQ(shown.buttons, (std::vector<std::string>{"Save", "Cancel", "Don't Save"}));

    // A long name is cut to 255 characters.
    alert.SaveAlert(std::string(400, 'x').c_str(), nullptr);
    const std::string& message = m_pDialogs->GetAlerts().back().message;
    // The closing quote right after the 255th character shows that the name was cut and the rest
    // of the message kept.
    EXPECT_NE(message.find(std::string(255, 'x') + "\""), std::string::npos);
    EXPECT_EQ(message.find(std::string(256, 'x')), std::string::npos);
}

}  // namespace

namespace {

// A dialog that nobody answers: it ends itself from what reaches it through the event loop, as
// the sample-dump dialog does.
class CSelfEndingDialog : public CEfModalDialog {
public:
    static constexpr uint32_t kDone = HfcFourCC("Tdon");
    const char* MacGetNibName() override { return "main"; }
    const char* GetDialogName() override { return "DialogProgress"; }
    void OnInitialize(void*) override {
        // The exit value carries the tick count: with m_iEndAfterTicks at 3 the third tick calls
        // Exit(43). The default of -1 matches no tick, as the count starts at 1.
        m_uTimer = HfcGetEventLoop()->InstallTimer(5, [this] {
            if (++m_iTicks == m_iEndAfterTicks) Exit(40 + m_iTicks);
        });
        // Set last, because the posting thread takes it as the sign that the dialog's event handle
        // can be asked for.
        m_bInitialised = true;
    }
    int OnMacEvent(void*, const tagEfDialogEvent& event, void*) override {
        // Other event classes are handed back as not handled and leave the run going. The null
        // check comes before the parameter is read below.
        if (event.eventClass != kDone || !event.platformEvent) return kEventNotHandled;
        Exit(int(event.platformEvent->m_aiParam[0]));
        return 0;
    }
    ~CSelfEndingDialog() override {
        // The timer's callback holds this object's address, so it must be removed before the
        // object goes. The id is still 0 if OnInitialize did not run.
        if (m_uTimer) HfcGetEventLoop()->RemoveTimer(m_uTimer);
    }
    uint32_t m_uTimer = 0;
    int m_iTicks = 0;
    int m_iEndAfterTicks = -1;
    // Atomic because the thread running the dialog writes it while the posting thread polls it.
    std::atomic<bool> m_bInitialised{false};
};

TEST_F(EfModalDialogTest, UnscriptedRunEndsOnlyByItsOwnTimersAndEvents) {
    {
        CSelfEndingDialog dialog;
        dialog.m_iEndAfterTicks = 3;
        EXPECT_EQ(dialog.Execute(static_cast<void*>(nullptr), nullptr), 43);
    }
    {
        // Another thread posts the outcome to the dialog's handle while the run waits.
        CSelfEndingDialog dialog;
        // Started before Execute, which blocks this thread until the posted event arrives.
        std::thread poster([&] {
            while (!dialog.m_bInitialised) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const uint64_t target = dialog.GetEventTargetHandle();
            HfcGetEventLoop()->PostEvent(HfcMakeEvent(HfcFourCC("Tzzz"), 1, target));  // not the dialog's
            // The final argument becomes the event's first parameter, which OnMacEvent hands to
            // Exit, so Execute returns 3.
            HfcGetEventLoop()->PostEvent(HfcMakeEvent(CSelfEndingDialog::kDone, 2, target, 3));
        });
        EXPECT_EQ(dialog.Execute(static_cast<void*>(nullptr), nullptr), 3);
        // The thread refers to the local dialog, so it is joined before the dialog leaves scope.
        poster.join();
        EXPECT_GT(dialog.m_iTicks, 0);  // the timers went on during the run
    }
}

// An event still queued for a dialog whose window has gone reaches nobody.
TEST_F(EfModalDialogTest, LateEventsFindNoDialog) {
    CSelfEndingDialog dialog;
    dialog.ShowModalWindow(static_cast<void*>(nullptr), false, nullptr);
    // Taken while the window is up, so that the event below is addressed to a target that did
    // exist.
    const uint64_t target = dialog.GetEventTargetHandle();
    ASSERT_NE(target, 0u);
    dialog.Destroy();
    HfcGetEventLoop()->PostEvent(HfcMakeEvent(CSelfEndingDialog::kDone, 2, target, 9));
    m_pLoop->ProcessMessage();
    // Had the event reached OnMacEvent, Exit would have made the result 9.
    EXPECT_EQ(dialog.GetResult(), 0);
}

}  // namespace
