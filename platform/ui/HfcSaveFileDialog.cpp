/*
 * Forwards creation unchanged to the base dialog and runs its chooser with true, where the open
 * dialog passes false.
 */
#include "platform/ui/HfcSaveFileDialog.h"

bool CHfcSaveFileDialog::Create(CHfcWindow* window, CHfcFileDialogListener* listener, void* userData) {
    return CHfcFileDialog::Create(window, listener, userData);
}

bool CHfcSaveFileDialog::GetOneFile() {
    return RunChooser(true);
}
