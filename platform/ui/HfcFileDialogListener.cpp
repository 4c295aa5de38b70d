/*
 * Clears the closed dialog, then deletes it, so it must come from new.
 */
#include "platform/ui/HfcFileDialogListener.h"

#include "platform/ui/HfcFileDialog.h"

void CHfcFileDialogListener::OnHfcFileDialogTerminate(CHfcFileDialog* dialog, void*) {
    if (!dialog) return;
    dialog->Destroy();
    delete dialog;
}
