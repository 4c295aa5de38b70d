#pragma once

#include "platform/ui/HfcFileDialog.h"

// The open dialog: the user chooses one existing file, from a list its listener filters.
class CHfcOpenFileDialog : public CHfcFileDialog {
public:
    CHfcOpenFileDialog() = default;
    ~CHfcOpenFileDialog() override = default;

    bool Create(CHfcWindow* window, CHfcFileDialogListener* listener, void* userData) override;
    bool GetOneFile() override;
};
