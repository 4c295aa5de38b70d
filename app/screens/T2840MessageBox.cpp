/*
 * Looks up a key's text, runs it through the dialog backend and turns the button pressed into the
 * caller's answer. The overload without texts forwards to the full one with an empty list, and the
 * exception hook ends there too, so the alerts raised here share one path. Messages with a lone OK
 * go to the file list first, which can keep them off the screen.
 */
#include "app/screens/T2840MessageBox.h"

#include <string>

#include "app/core/T2840Exception.h"
#include "app/core/T2840HostState.h"
#include "framework/core/EfFileList.h"
#include "framework/ui/EfAlert.h"
#include "platform/ui/HfcDialogBackend.h"
#include "platform/ui/HfcWindow.h"

int CT2840MessageBox::Execute(unsigned int key, unsigned int style, CHfcWindow* parent) {
    return Execute(key, style, parent, {});
}

int CT2840MessageBox::Execute(unsigned int key, unsigned int style, CHfcWindow* parent,
                              const std::vector<std::string>& fill) {
    if (key >= kNumKeys) return -1;
    const std::string text = GetMessageText(key, fill);
    // An error while a list of files opens is that file's reason, and is shown once for the list.
    constexpr unsigned kButtonsOk = 2;
    // The low four bits pick the buttons: 0x22 and 0x82 both give 2 and enter here, while the
    // confirmation 0x8C gives 12 and goes straight to the alert.
    if ((style & 0xF) == kButtonsOk) {
        CEfFileList::Refuse("not opened: " + text.substr(0, text.find('\n')));
        if (!CEfFileList::ShowError(int(key)))
            return CEfAlert::AnswerForButton(int(style), CHfcDialogBackend::kAlertDefault, -1);
    }
    tagHfcAlertParam alert;
    CEfAlert::MakeAlertParam(int(style), &alert);
    alert.parentWindow = HfcToolkitWindowOf(parent);
    alert.message = "ZQ7+ Editor";
    alert.informative = text.c_str();
    CHfcDialogBackend* backend = HfcGetDialogBackend();
    int button = CHfcDialogBackend::kAlertNotShown;
    if (backend) {
        backend->Beep();
        button = backend->RunAlert(alert);
    }
    return CEfAlert::AnswerForButton(int(style), button, -1);
}

namespace {
void ShowExceptionMessage(int key, int style) {
    CT2840HostState* host = GetT2840HostState();
    CT2840MessageBox box;
    // A negative key becomes a huge unsigned one, so Execute returns -1 and shows nothing.
    box.Execute(unsigned(key), unsigned(style), host ? host->GetDialogParent() : nullptr);
}
}  // namespace

void CT2840MessageBox::InstallExceptionDisplay() {
    CT2840Exception::SetDisplayHook(ShowExceptionMessage);
}
