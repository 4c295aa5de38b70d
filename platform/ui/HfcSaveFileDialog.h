#pragma once

#include <cstdint>

#include "platform/ui/HfcFileDialog.h"

// The save dialog: the user names a new file and the folder it goes into; a name that exists
// already is replaced only after the user has agreed to it.
class CHfcSaveFileDialog : public CHfcFileDialog {
public:
    CHfcSaveFileDialog() = default;
    ~CHfcSaveFileDialog() override = default;

    bool Create(CHfcWindow* window, CHfcFileDialogListener* listener, void* userData) override;
    bool GetOneFile() override;

    // The four-character codes stored with the file; four blanks until set.
    void SetFileCreator(uint32_t creator) { m_uFileCreator = creator; }
    void SetFileType(uint32_t type) { m_uFileType = type; }
    uint32_t GetFileCreator() const { return m_uFileCreator; }
    uint32_t GetFileType() const { return m_uFileType; }

private:
    uint32_t m_uFileCreator = 0x20202020;
    uint32_t m_uFileType = 0x20202020;
};
