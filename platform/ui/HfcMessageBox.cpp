/*
 * Turns a button code and an icon code into an alert description and runs it through the current
 * dialog backend. Every entry point ends in HfcMessageBoxForWindow; the printf-style pair get
 * there through ShowFormatted, which renders the text first. The backend's answer goes back to the
 * caller unchanged.
 */
#include "platform/ui/HfcMessageBox.h"

#include <cstdarg>
#include <cstdio>

#include "platform/ui/HfcDialogBackend.h"
#include "platform/ui/HfcWindow.h"

int HfcMessageBoxForWindow(const char* text, const char* title, CHfcWindow* window, long buttons, long icon) {
    CHfcDialogBackend* backend = HfcGetDialogBackend();
    if (!backend) return CHfcDialogBackend::kAlertNotShown;
    tagHfcAlertParam alert;
    alert.parentWindow = HfcToolkitWindowOf(window);
    // A null title becomes an empty message, but a null text is handed on as it is.
    alert.message = title ? title : "";
    alert.informative = text;
    switch (buttons) {
        case 0:
            break;
        case 1:
            alert.cancelButton = "Cancel";
            break;
        case 2:
            alert.defaultButton = "Yes";
            alert.cancelButton = "No";
            break;
        default:
            alert.cancelButton = "Cancel";
            alert.otherButton = "Other";
            break;
    }
    // Matches the default case above, and matters only when icon is outside 1 to 4: buttons 3 with
    // icon 0 gives kNone, buttons 1 with icon 0 gives kNote.
    const bool threeButtons = buttons < 0 || buttons > 2;
    switch (icon) {
        case 1:
            alert.icon = EHfcAlertIcon::kNone;
            break;
        case 2:
            alert.icon = EHfcAlertIcon::kNote;
            break;
        case 3:
            alert.icon = EHfcAlertIcon::kCaution;
            break;
        case 4:
            alert.icon = EHfcAlertIcon::kStop;
            break;
        default:
            alert.icon = threeButtons ? EHfcAlertIcon::kNone : EHfcAlertIcon::kNote;
            break;
    }
    return backend->RunAlert(alert);
}

int HfcMessageBox(const char* text, const char* title, long buttons, long icon) {
    return HfcMessageBoxForWindow(text, title, nullptr, buttons, icon);
}

namespace {
int ShowFormatted(CHfcWindow* window, const char* title, const char* format, va_list args) {
    // vsnprintf cuts to the buffer and terminates it, so a 600-character result shows its first
    // 511.
    char text[512];
    std::vsnprintf(text, sizeof text, format ? format : "", args);
    return HfcMessageBoxForWindow(text, title, window, 0, 0);
}
}  // namespace

int HfcMessageBoxFormatedForWindow(CHfcWindow* window, const char* format, const char* title, ...) {
    va_list args;
    // va_start must name the last fixed parameter, which is title, not format.
    va_start(args, title);
    const int answer = ShowFormatted(window, title, format, args);
    va_end(args);
    return answer;
}

int HfcMessageBoxFormated(const char* format, const char* title, ...) {
    va_list args;
    va_start(args, title);
    const int answer = ShowFormatted(nullptr, title, format, args);
    va_end(args);
    return answer;
}
