#include "platform/ui/HfcDialogStack.h"

#include <algorithm>

#include "platform/core/HfcBackends.h"
#include "platform/core/HfcEventLoop.h"

std::vector<void*>& CHfcDialogStack::Dialogs() {
    static std::vector<void*> dialogs;
    return dialogs;
}

void* CHfcDialogStack::ParentFor(void* window) {
    const std::vector<void*>& dialogs = Dialogs();
    return dialogs.empty() ? window : dialogs.back();
}

void CHfcDialogStack::Push(void* dialog) {
    if (!dialog || IsUp(dialog)) return;
    try {
        Dialogs().push_back(dialog);
    } catch (...) {
        // Without room the dialog stands over the window it was asked to: the worst is a misplacement.
        return;
    }
    if (CHfcEventLoop* loop = HfcGetEventLoop()) loop->BeginQuitHold();
}

void CHfcDialogStack::Remove(void* dialog) {
    std::vector<void*>& dialogs = Dialogs();
    const auto gone = std::remove(dialogs.begin(), dialogs.end(), dialog);
    if (gone == dialogs.end()) return;
    dialogs.erase(gone, dialogs.end());
    if (CHfcEventLoop* loop = HfcGetEventLoop()) loop->EndQuitHold();
}

bool CHfcDialogStack::IsUp(void* dialog) {
    const std::vector<void*>& dialogs = Dialogs();
    return dialog && std::find(dialogs.begin(), dialogs.end(), dialog) != dialogs.end();
}
