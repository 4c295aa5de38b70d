#pragma once

#include <string>
#include <vector>

#include "framework/core/EfObject.h"

class CHfcWindow;

// Every error and confirmation the program shows: a beep, then a standard alert whose message is
// the program's name and whose informative text is the localized text of one of its message keys.
class CT2840MessageBox : public CEfObject {
public:
    enum { kNumKeys = 43, kKeySize = 64 };
    // The styles the program uses: errors, and confirmations that go ahead only on the answer 2.
    static constexpr unsigned int kStyleError = 0x22;         // OK, stop icon
    static constexpr unsigned int kStyleConfirmation = 0x8C;  // Yes and No, caution icon
    static constexpr unsigned int kStyleCaution = 0x82;       // OK, caution icon
    // A confirmation's Yes.
    static constexpr int kAnswerYes = 2;

    // The question before a save writes over a file another program changed.
    static constexpr unsigned int kKeyFileChangedOnDisk = 36;
    static constexpr unsigned int kKeySettingsNotSaved = 37;
    // A save in place that failed after it began to write over the file.
    static constexpr unsigned int kKeyFileWriteDamaged = 38;
    // The question at the start that offers an ended editor's unsaved document, and the error of a
    // recovery copy that can't be written.
    static constexpr unsigned int kKeyRecoveryOffer = 39;
    static constexpr unsigned int kKeyRecoveryCopyFailed = 40;
    // The history emptied for want of memory.
    static constexpr unsigned int kKeyUndoHistoryCleared = 41;
    // An audio file of no frames, refused by the import.
    static constexpr unsigned int kKeyFileNoAudio = 42;

    static const char sm_aiKeyTable[kNumKeys][kKeySize];

    // Shows the key's text and answers by style and button: style 2: 1; style 3: OK 1, Cancel 0;
    // style 12: Yes 2, No 3; style 13: Yes 2, Cancel 3, No 0; any other style or an unexpected
    // button: -1. A key past the table answers -1 and shows nothing. The alert stands over the parent.
    int Execute(unsigned int key, unsigned int style, CHfcWindow* parent);
    // The same, with the key's %1, %2, ... replaced by the texts given, in their order.
    int Execute(unsigned int key, unsigned int style, CHfcWindow* parent,
                const std::vector<std::string>& fill);

    // The text shown for a key: its localized text, or the key itself when it has none; %1, %2, ...
    // replaced by the texts of fill.
    static std::string GetMessageText(unsigned int key, const std::vector<std::string>& fill = {});
    // The text with %1, %2, ... replaced by the texts of fill, in one pass.
    static std::string FillText(const std::string& text, const std::vector<std::string>& fill);

    // Makes CT2840Exception::DisplayErrorString show its message box over the host's main window.
    static void InstallExceptionDisplay();
};
