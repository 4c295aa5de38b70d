#include "platform/ui/headless/HfcHeadlessDialogBackend.h"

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
    auto* made = new CHfcHeadlessDialogWindow(this, *found);
    m_aWindows.push_back(made);
    Record("create " + made->GetName());
    return made;
}

int CHfcHeadlessDialogBackend::RunAlert(const tagHfcAlertParam& alert) {
    tagShownAlert shown;
    shown.message = alert.message ? alert.message : "";
    shown.hasInformative = alert.informative != nullptr;
    shown.informative = alert.informative ? alert.informative : "";
    shown.buttons.push_back(alert.defaultButton ? alert.defaultButton : "");
    shown.hasCancel = alert.cancelButton != nullptr;
    if (alert.cancelButton) shown.buttons.push_back(alert.cancelButton);
    shown.hasOther = alert.otherButton != nullptr;
    if (alert.otherButton) shown.buttons.push_back(alert.otherButton);
    shown.icon = alert.icon;
    int answer = kAlertDefault;
    if (!m_aAlertAnswers.empty()) {
        answer = m_aAlertAnswers.front();
        m_aAlertAnswers.pop_front();
    }
    // A script cannot press a button the alert does not have.
    if ((answer == kAlertCancel && !shown.hasCancel) || (answer == kAlertOther && !shown.hasOther)) {
        answer = kAlertDefault;
    }
    if (answer == kAlertNotShown) return answer;
    shown.answer = answer;
    m_aAlerts.push_back(shown);
    return answer;
}

void CHfcHeadlessDialogBackend::QueueModalScript(const char* windowName, ModalScript script) {
    m_aScripts.emplace_back(windowName ? windowName : "", std::move(script));
}

CHfcHeadlessDialogWindow* CHfcHeadlessDialogBackend::FindWindow(const char* name) const {
    for (auto it = m_aWindows.rbegin(); it != m_aWindows.rend(); ++it) {
        if (name && (*it)->GetName() == name) return *it;
    }
    return nullptr;
}

bool CHfcHeadlessDialogBackend::TakeScript(const std::string& name, ModalScript* script) {
    auto it =
        std::find_if(m_aScripts.begin(), m_aScripts.end(), [&](const auto& s) { return s.first == name; });
    if (it == m_aScripts.end()) return false;
    *script = std::move(it->second);
    m_aScripts.erase(it);
    return true;
}

void CHfcHeadlessDialogBackend::Forget(CHfcHeadlessDialogWindow* window) {
    m_aWindows.erase(std::remove(m_aWindows.begin(), m_aWindows.end(), window), m_aWindows.end());
}
