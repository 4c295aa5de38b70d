/*
 * Turns a packed style number into the buttons and icon of a platform alert, runs it, and turns
 * the pressed button back into an answer code. Alert relies on MakeAlertParam and AnswerForButton
 * switching on the same low four bits, so a new style needs a case in both. SaveAlert only words
 * its text and passes it to Question, which takes button names directly and maps the answers
 * itself.
 */
#include "framework/ui/EfAlert.h"

#include <string>

#include "platform/ui/HfcWindow.h"

bool CEfAlert::MakeAlertParam(int style, tagHfcAlertParam* alert) {
    // The two halves of the style are read separately: 0x83 gives the caution icon with OK and
    // Cancel, while 0x43 matches no icon case and gets the note icon.
    switch (style & 0xF0) {
        case 0x10:
            alert->icon = EHfcAlertIcon::kNone;
            break;
        case 0x20:
            alert->icon = EHfcAlertIcon::kStop;
            break;
        case 0x80:
            alert->icon = EHfcAlertIcon::kCaution;
            break;
        default:
            alert->icon = EHfcAlertIcon::kNote;
            break;
    }
    alert->defaultButton = "OK";
    alert->cancelButton = nullptr;
    alert->otherButton = nullptr;
    switch (style & 0xF) {
        case 2:
            return true;
        case 3:
            alert->cancelButton = "Cancel";
            return true;
        case 12:
            alert->defaultButton = "Yes";
            alert->cancelButton = "No";
            return true;
        case 13:
            alert->defaultButton = "Yes";
            alert->cancelButton = "Cancel";
            alert->otherButton = "No";
            return true;
        default:
            // The icon and a lone OK button are already filled in by now, so the alert can still
            // be shown; Alert does that and ignores this result.
            return false;
    }
}

int CEfAlert::AnswerForButton(int style, int button, int unexpected) {
    switch (style & 0xF) {
        case 2:
            // With one button the number is not looked at, so even kAlertNotShown is answered as
            // OK.
            return kAnswerOk;
        case 3:
            if (button == CHfcDialogBackend::kAlertDefault) return kAnswerOk;
            if (button == CHfcDialogBackend::kAlertCancel) return kAnswerNone;
            return unexpected;
        case 12:
        case 13:
            if (button == CHfcDialogBackend::kAlertDefault) return kAnswerDefault;
            if (button == CHfcDialogBackend::kAlertCancel) return kAnswerAlternate;
            if ((style & 0xF) == 13 && button == CHfcDialogBackend::kAlertOther) return kAnswerNone;
            return unexpected;
        default:
            return unexpected;
    }
}

int CEfAlert::Alert(const char* explanation, const char* message, int style, CHfcWindow* parent) {
    CHfcDialogBackend* backend = HfcGetDialogBackend();
    tagHfcAlertParam alert;
    MakeAlertParam(style, &alert);
    alert.parentWindow = HfcToolkitWindowOf(parent);
    alert.message = message ? message : "";
    alert.informative = explanation;
    const int button = backend ? backend->RunAlert(alert) : CHfcDialogBackend::kAlertNotShown;
    return AnswerForButton(style, button, 0);
}

int CEfAlert::SaveAlert(const char* documentName, CHfcWindow* parent) {
    std::string name = documentName ? documentName : "";
    // The limit counts bytes: a 300-byte name keeps its first 255.
    if (name.size() > 255) name.resize(255);
    const std::string message = "Do you want to save the changes you made in the document \"" + name + "\"?";
    return Question(message.c_str(), "Your changes will be lost if you don't save them.", "Save", "Cancel",
                    "Don't Save", parent);
}

int CEfAlert::Question(const char* message, const char* informative, const char* defaultButton,
                       const char* cancelButton, const char* otherButton, CHfcWindow* parent) {
    CHfcDialogBackend* backend = HfcGetDialogBackend();
    if (!backend) return kAnswerNone;
    tagHfcAlertParam alert;
    alert.parentWindow = HfcToolkitWindowOf(parent);
    alert.message = message;
    alert.informative = informative;
    alert.icon = EHfcAlertIcon::kCaution;
    alert.defaultButton = defaultButton;
    alert.cancelButton = cancelButton;
    alert.otherButton = otherButton;
    switch (backend->RunAlert(alert)) {
        case CHfcDialogBackend::kAlertDefault:
            return kAnswerDefault;
        case CHfcDialogBackend::kAlertOther:
            return kAnswerAlternate;
        // Cancel and an alert that was not shown both end here. The mapping differs from
        // AnswerForButton, where kAlertCancel gives 3 in styles 12 and 13; here 3 belongs to the
        // third button.
        default:
            return kAnswerNone;
    }
}
