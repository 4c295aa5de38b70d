#include "platform/ui/HfcDialogStack.h"

#include <algorithm>

#include "platform/core/HfcBackends.h"
#include "platform/core/HfcEventLoop.h"

namespace {

bool g_bDismissing = false;

}  // namespace

std::vector<CHfcDialogStack::tagEntry>& CHfcDialogStack::Dialogs() {
    static std::vector<tagEntry> dialogs;
    return dialogs;
}

void* CHfcDialogStack::ParentFor(void* window) {
    const std::vector<tagEntry>& dialogs = Dialogs();
    return dialogs.empty() ? window : dialogs.back().dialog;
}

void CHfcDialogStack::Push(void* dialog, std::function<void()> dismiss) {
    if (!dialog || IsUp(dialog)) return;
    try {
        Dialogs().push_back({dialog, std::move(dismiss)});
    } catch (...) {
        // Without room the dialog stands over the window it was asked to: the worst is a misplacement.
        return;
    }
    CHfcEventLoop* loop = HfcGetEventLoop();
    if (loop) loop->BeginQuitHold();
    // Its run begins after this: the loop's next pass is inside it.
    if (g_bDismissing && loop) loop->CallBeforeWait([dialog] { DismissOne(dialog); });
}

void CHfcDialogStack::Remove(void* dialog) {
    std::vector<tagEntry>& dialogs = Dialogs();
    const auto gone = std::remove_if(dialogs.begin(), dialogs.end(),
                                     [dialog](const tagEntry& e) { return e.dialog == dialog; });
    if (gone == dialogs.end()) return;
    dialogs.erase(gone, dialogs.end());
    if (CHfcEventLoop* loop = HfcGetEventLoop()) loop->EndQuitHold();
}

bool CHfcDialogStack::IsUp(void* dialog) {
    const std::vector<tagEntry>& dialogs = Dialogs();
    return dialog && std::any_of(dialogs.begin(), dialogs.end(),
                                 [dialog](const tagEntry& e) { return e.dialog == dialog; });
}

void CHfcDialogStack::DismissOne(void* dialog) {
    for (const tagEntry& e : Dialogs()) {
        if (e.dialog != dialog || !e.dismiss) continue;
        // A copy: closing may take the dialog off the stack at once.
        const std::function<void()> dismiss = e.dismiss;
        dismiss();
        return;
    }
}

void CHfcDialogStack::DismissAll() {
    g_bDismissing = true;
    // The dialogs up now, as closing one may take others off the stack or bring new ones up.
    std::vector<void*> up;
    try {
        for (const tagEntry& e : Dialogs()) up.push_back(e.dialog);
    } catch (...) {
        up.clear();
        if (!Dialogs().empty()) up.push_back(Dialogs().back().dialog);  // the one in front, at least
    }
    for (auto it = up.rbegin(); it != up.rend(); ++it) DismissOne(*it);
}

void CHfcDialogStack::StopDismissing() {
    g_bDismissing = false;
}

bool CHfcDialogStack::IsDismissing() {
    return g_bDismissing;
}
