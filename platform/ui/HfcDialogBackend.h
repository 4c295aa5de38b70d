#pragma once

#include <cstdint>

#include "platform/core/HfcBackends.h"
#include "platform/ui/HfcDialogWindow.h"

// The icon of a standard alert.
enum class EHfcAlertIcon { kNone, kStop, kNote, kCaution };

// A standard alert: a message, an informative text below it and up to three buttons. The default
// button is always there; the cancel button (answered by the Escape key) and the other button
// may be missing.
struct tagHfcAlertParam {
    const char* message = nullptr;
    const char* informative = nullptr;  // null for none
    const char* defaultButton = "OK";
    const char* cancelButton = nullptr;
    const char* otherButton = nullptr;
    EHfcAlertIcon icon = EHfcAlertIcon::kNote;
};

// Why a dialog window could not be made.
enum class EHfcDialogFailure { kNone, kNoDescription, kNoWindow };

// The platform's dialogs: windows made from the interface description, standard alerts and the
// system beep. One backend serves the process, installed in the backend registry: the program's
// on the toolkit, the tests' headless.
class CHfcDialogBackend {
public:
    virtual ~CHfcDialogBackend() = default;

    // Button numbers answered by RunAlert.
    enum { kAlertNotShown = -1, kAlertDefault = 1, kAlertCancel = 2, kAlertOther = 3 };

    // A new hidden window `window` of the interface description `nib` ("main"), owned by the
    // caller; null on failure, with the reason in *failure.
    virtual CHfcDialogWindow* CreateDialogWindow(const char* nib, const char* window,
                                                 EHfcDialogFailure* failure) = 0;
    // Shows the alert application-modally and answers the button pressed.
    virtual int RunAlert(const tagHfcAlertParam& alert) = 0;
    virtual void Beep() = 0;
};

// The installed dialog backend, or null: without one no dialog can be shown.
inline CHfcDialogBackend* HfcGetDialogBackend() {
    return CHfcBackend<CHfcDialogBackend>::Get();
}
