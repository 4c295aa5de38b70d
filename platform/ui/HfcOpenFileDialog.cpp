/*
 * Forwards creation unchanged to the base dialog and runs its chooser with false, where the save
 * dialog passes true.
 */
#include "platform/ui/HfcOpenFileDialog.h"

bool CHfcOpenFileDialog::Create(CHfcWindow* window, CHfcFileDialogListener* listener, void* userData) {
    return CHfcFileDialog::Create(window, listener, userData);
}

bool CHfcOpenFileDialog::GetOneFile() {
    return RunChooser(false);
}
