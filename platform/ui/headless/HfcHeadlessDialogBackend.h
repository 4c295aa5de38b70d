#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/HfcDialogBackend.h"
#include "platform/ui/headless/HfcHeadlessDialogWindow.h"

// The dialogs without a display: windows live in memory, alerts answer from a script, and
// everything shown is recorded for the test to read back.
class CHfcHeadlessDialogBackend : public CHfcDialogBackend {
public:
    // What the user does while a window runs modally; it gets the window and acts on it.
    using ModalScript = std::function<void(CHfcHeadlessDialogWindow&)>;

    struct tagShownAlert {
        std::string message;
        std::string informative;
        std::vector<std::string> buttons;  // default, then cancel and other when present
        EHfcAlertIcon icon = EHfcAlertIcon::kNone;
        bool hasInformative = false;
        bool hasCancel = false;
        bool hasOther = false;
        int answer = 0;
        void* parent = nullptr;  // the window it stood over
    };

    // A file chooser as it was shown: what it asked, and the items of the folder the user looked
    // into that its filter let through, in name order (folders with a '/' after their name).
    struct tagShownFileChooser {
        bool save = false;
        std::string title;
        std::string defaultName;
        bool hasDefaultName = false;
        std::string folder;
        std::string startFolder;  // where the chooser was told to start; empty for the current one
        std::vector<std::string> listed;
        int answer = 0;
        // The name a save asked about before replacing the file of that name; empty when it asked
        // nothing (the name written was not there yet).
        std::string replaceAsked;
        void* parent = nullptr;  // the window it stood over
    };

    ~CHfcHeadlessDialogBackend() override;

    CHfcDialogWindow* CreateDialogWindow(const char* nib, const char* window,
                                         EHfcDialogFailure* failure) override;
    int RunAlert(const tagHfcAlertParam& alert) override;
    int RunFileChooser(const tagHfcFileChooserParam& chooser, std::string* path) override;
    void Beep() override { ++m_iBeeps; }

    // The answers of the next alerts, oldest first: a button number (kAlertDefault, kAlertCancel,
    // kAlertOther) or kAlertNotShown for an alert that cannot be made. Without an answer queued an
    // alert is answered with its default button.
    void QueueAlertAnswer(int button) { m_aAlertAnswers.push_back(button); }
    // Called with every alert while it is up, before it is answered: what else the user tries
    // meanwhile (the alert is the newest dialog up meanwhile, by the address of what the hook is
    // given). Null for nothing.
    void SetAlertHook(std::function<void(const tagShownAlert&)> hook) { m_fAlertHook = std::move(hook); }
    // Queues what the user does in the next modal run of a window of that name. A run whose
    // script leaves the window open waits in the event loop until the program ends it.
    void QueueModalScript(const char* windowName, ModalScript script);

    // The answers of the next file choosers, oldest first. The user looks into the folder of the
    // path (or into browseFolder when one is given) and accepts the path: for a save, the folder
    // and the typed name. A save then writes the name the chooser makes of it (its extension
    // appended), asking first when a file of that name is there: replace answers the question, and
    // no to it cancels the chooser. A chooser without an answer queued is cancelled.
    void QueueFileChooserAnswer(const std::string& path, const std::string& browseFolder = "",
                                bool replace = true);
    void QueueFileChooserCancel(const std::string& browseFolder = "");
    // The next chooser cannot be shown.
    void QueueFileChooserFailure();

    const std::vector<tagShownAlert>& GetAlerts() const { return m_aAlerts; }
    const std::vector<tagShownFileChooser>& GetFileChoosers() const { return m_aChoosers; }
    int GetBeepCount() const { return m_iBeeps; }
    // "create <name>", "show <name>", "modal <name>", "run <name>", "end <name>", "hide <name>",
    // "title <name> <title>", "destroy <name>", in the order they happened.
    const std::vector<std::string>& GetLog() const { return m_aLog; }
    // The newest window of that name that still exists, or null.
    CHfcHeadlessDialogWindow* FindWindow(const char* name) const;
    // Every window shown so far, by name, with the window it stood over (null for none).
    struct tagShownWindow {
        std::string name;
        void* parent = nullptr;
    };
    const std::vector<tagShownWindow>& GetShownWindows() const { return m_aShownWindows; }

protected:
    // A new window of the description; a backend that reports what its windows show makes its own.
    virtual CHfcHeadlessDialogWindow* MakeWindow(const tagHfcDialogWindowDescription& description) {
        return new CHfcHeadlessDialogWindow(this, description);
    }

private:
    friend class CHfcHeadlessDialogWindow;
    void Record(const std::string& entry) { m_aLog.push_back(entry); }
    bool TakeScript(const std::string& name, ModalScript* script);
    void Forget(CHfcHeadlessDialogWindow* window);

    struct tagChooserAnswer {
        int answer;
        std::string path;
        std::string folder;
        bool replace = true;
    };

    std::function<void(const tagShownAlert&)> m_fAlertHook;
    std::deque<int> m_aAlertAnswers;
    std::deque<tagChooserAnswer> m_aChooserAnswers;
    std::vector<tagShownFileChooser> m_aChoosers;
    std::deque<std::pair<std::string, ModalScript>> m_aScripts;
    std::vector<tagShownAlert> m_aAlerts;
    std::vector<std::string> m_aLog;
    std::vector<tagShownWindow> m_aShownWindows;
    std::vector<CHfcHeadlessDialogWindow*> m_aWindows;
    int m_iBeeps = 0;
};
