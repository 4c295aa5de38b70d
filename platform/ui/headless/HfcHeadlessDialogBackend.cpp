/*
 * Stands in for the user of dialogs: alerts and file choosers take their answers from the front of
 * queues filled beforehand, and what was shown is recorded for reading back. Windows are built
 * from a description file and kept as plain pointers in creation order, until Forget takes them
 * out. Scripts for modal runs wait by window name until TakeScript hands them over. An empty queue
 * gives the default button for an alert and a cancel for a chooser.
 */
#include "platform/ui/headless/HfcHeadlessDialogBackend.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

CHfcHeadlessDialogBackend::~CHfcHeadlessDialogBackend() {
    // Windows that outlive the backend must not report to it.
    for (CHfcHeadlessDialogWindow* w : m_aWindows) w->m_pBackend = nullptr;
}

CHfcDialogWindow* CHfcHeadlessDialogBackend::CreateDialogWindow(const char* nib, const char* window,
                                                                EHfcDialogFailure* failure) {
    if (failure) *failure = EHfcDialogFailure::kNone;
    std::string path;
    CHfcDialogDescription description;
    if (!CHfcDialogDescription::FindFile(nib, path) || !description.Load(path.c_str())) {
        if (failure) *failure = EHfcDialogFailure::kNoDescription;
        return nullptr;
    }
    const tagHfcDialogWindowDescription* found = description.GetWindow(window);
    if (!found) {
        if (failure) *failure = EHfcDialogFailure::kNoWindow;
        return nullptr;
    }
    CHfcHeadlessDialogWindow* made = MakeWindow(*found);
    m_aWindows.push_back(made);
    Record("create " + made->GetName());
    return made;
}

int CHfcHeadlessDialogBackend::RunAlert(const tagHfcAlertParam& alert) {
    tagShownAlert shown;
    shown.message = alert.message ? alert.message : "";
    // The flag keeps a null text apart from an empty one, since both are recorded as "".
    shown.hasInformative = alert.informative != nullptr;
    shown.informative = alert.informative ? alert.informative : "";
    shown.buttons.push_back(alert.defaultButton ? alert.defaultButton : "");
    shown.hasCancel = alert.cancelButton != nullptr;
    if (alert.cancelButton) shown.buttons.push_back(alert.cancelButton);
    shown.hasOther = alert.otherButton != nullptr;
    if (alert.otherButton) shown.buttons.push_back(alert.otherButton);
    shown.icon = alert.icon;
    shown.parent = CHfcDialogStack::ParentFor(alert.parentWindow);
    int answer = kAlertDefault;
    if (!m_aAlertAnswers.empty()) {
        answer = m_aAlertAnswers.front();
        m_aAlertAnswers.pop_front();
    }
    // A script cannot press a button the alert does not have.
    if ((answer == kAlertCancel && !shown.hasCancel) || (answer == kAlertOther && !shown.hasOther)) {
        answer = kAlertDefault;
    }
    // The queued answer is used up, but the alert is not recorded and the hook does not run.
    if (answer == kAlertNotShown) return answer;
    // Closed by the program (while it is up, or as it comes) as by its close box.
    const int closed = shown.hasCancel ? kAlertCancel : kAlertDefault;
    if (CHfcDialogStack::IsDismissing()) answer = closed;
    shown.answer = answer;
    m_aAlerts.push_back(shown);
    const size_t index = m_aAlerts.size() - 1;  // the hook may show alerts of its own
    if (m_fAlertHook && !CHfcDialogStack::IsDismissing()) {
        bool dismissed = false;
        {
            // The entry is known by the address of the local record, which stays put while nested
            // alerts make m_aAlerts grow. The inner block ends the entry before dismissed is read.
            CHfcDialogStack::CEntry up(&shown, [&dismissed] { dismissed = true; });
            m_fAlertHook(shown);
        }
        // Recorded before the hook ran, so the stored answer has to be corrected too. It is
        // reached by index because nested alerts may have moved the elements.
        if (dismissed) answer = m_aAlerts[index].answer = closed;
    }
    return answer;
}

void CHfcHeadlessDialogBackend::QueueFileChooserAnswer(const std::string& path,
                                                       const std::string& browseFolder, bool replace) {
    std::string folder = browseFolder;
    if (folder.empty()) {
        const size_t slash = path.rfind('/');
        // "/tmp/a.txt" gives "/tmp", "/a.txt" gives "/" and "a.txt" gives ".".
        folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    }
    m_aChooserAnswers.push_back({kChooserAccepted, path, folder, replace});
}

void CHfcHeadlessDialogBackend::QueueFileChooserCancel(const std::string& browseFolder) {
    // With an empty folder RunFileChooser reads no directory, so the record lists nothing.
    m_aChooserAnswers.push_back({kChooserCanceled, "", browseFolder});
}

void CHfcHeadlessDialogBackend::QueueFileChooserFailure() {
    m_aChooserAnswers.push_back({kChooserNotShown, "", ""});
}

int CHfcHeadlessDialogBackend::RunFileChooser(const tagHfcFileChooserParam& chooser, std::string* path) {
    tagChooserAnswer answer{kChooserCanceled, "", ""};
    if (!m_aChooserAnswers.empty()) {
        answer = m_aChooserAnswers.front();
        m_aChooserAnswers.pop_front();
    }
    // A null path counts as a chooser that cannot be shown. Either way the queued answer is
    // already spent and nothing is recorded.
    if (answer.answer == kChooserNotShown || !path) return kChooserNotShown;
    tagShownFileChooser shown;
    shown.save = chooser.save;
    shown.title = chooser.title ? chooser.title : "";
    shown.hasDefaultName = chooser.defaultName != nullptr;
    shown.defaultName = chooser.defaultName ? chooser.defaultName : "";
    shown.folder = answer.folder;
    shown.startFolder = chooser.folder ? chooser.folder : "";
    shown.answer = answer.answer;
    shown.parent = CHfcDialogStack::ParentFor(chooser.parentWindow);
    // What the list shows of the folder, asked of the filter as the toolkit would.
    if (!answer.folder.empty()) {
        if (DIR* dir = opendir(answer.folder.c_str())) {
            std::vector<std::string> names;
            while (dirent* entry = readdir(dir)) {
                const std::string name = entry->d_name;
                if (name != "." && name != "..") names.push_back(name);
            }
            closedir(dir);
            // readdir promises no order, so sorting keeps the recorded list the same from run to
            // run.
            std::sort(names.begin(), names.end());
            for (const std::string& name : names) {
                const std::string item = answer.folder + "/" + name;
                struct stat st;
                // stat follows links, so a link to a folder counts as a folder. An item that stat
                // fails on, such as a broken link, is offered to the filter as a file.
                const bool folder = stat(item.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
                if (!chooser.filter || chooser.filter(item.c_str(), folder))
                    shown.listed.push_back(folder ? name + "/" : name);
            }
        }
    }
    std::string chosen = answer.path;
    if (answer.answer == kChooserAccepted && chooser.save) {
        // As the toolkit's chooser: the name written, and the question when it is there already.
        chosen = chooser.SavedPath(answer.path);
        struct stat st;
        if (stat(chosen.c_str(), &st) == 0) {
            // Only the last part of the path is recorded: "/tmp/a.txt" gives "a.txt". Without a
            // slash, npos + 1 wraps to 0 and the whole name is kept.
            shown.replaceAsked = chosen.substr(chosen.rfind('/') + 1);
            // Both answers change together, so the record and the returned value agree and the
            // caller's path stays untouched.
            if (!answer.replace) shown.answer = answer.answer = kChooserCanceled;
        }
    }
    m_aChoosers.push_back(shown);
    if (answer.answer == kChooserAccepted) *path = chosen;
    return answer.answer;
}

void CHfcHeadlessDialogBackend::QueueModalScript(const char* windowName, ModalScript script) {
    m_aScripts.emplace_back(windowName ? windowName : "", std::move(script));
}

CHfcHeadlessDialogWindow* CHfcHeadlessDialogBackend::FindWindow(const char* name) const {
    // Searched from the back because new windows are appended, so the newest of several with the
    // same name wins.
    for (auto it = m_aWindows.rbegin(); it != m_aWindows.rend(); ++it) {
        if (name && (*it)->GetName() == name) return *it;
    }
    return nullptr;
}

// Takes the oldest script queued for that name, so several for one window are used in the order
// they were queued, while those for other names keep their places. False leaves *script as it was.
bool CHfcHeadlessDialogBackend::TakeScript(const std::string& name, ModalScript* script) {
    auto it =
        std::find_if(m_aScripts.begin(), m_aScripts.end(), [&](const auto& s) { return s.first == name; });
    if (it == m_aScripts.end()) return false;
    *script = std::move(it->second);
    // The script was moved out first, so the caller holds it on its own and may queue more while
    // it runs.
    m_aScripts.erase(it);
    return true;
}

// Only drops the pointer from the list and deletes nothing; a window that is not in the list
// changes nothing.
void CHfcHeadlessDialogBackend::Forget(CHfcHeadlessDialogWindow* window) {
    m_aWindows.erase(std::remove(m_aWindows.begin(), m_aWindows.end(), window), m_aWindows.end());
}
