#pragma once

#include "platform/ui/HfcDialogBackend.h"

// The dialogs on GTK 3: windows from the GtkBuilder description, GtkMessageDialog alerts,
// GtkFileChooserDialog file choosers and the display's beep. Everything runs on the thread that
// called Create; calls from any other thread do nothing (a window is not made, an alert answers
// kAlertNotShown, a chooser kChooserNotShown).
class CHfcGtkDialogBackend : public CHfcDialogBackend {
public:
    // Opens the display; false when there is none.
    bool Create();

    CHfcDialogWindow* CreateDialogWindow(const char* nib, const char* window,
                                         EHfcDialogFailure* failure) override;
    int RunAlert(const tagHfcAlertParam& alert) override;
    int RunFileChooser(const tagHfcFileChooserParam& chooser, std::string* path) override;
    void Beep() override;

    // True on the thread that created the backend.
    static bool IsMainThread();
};
