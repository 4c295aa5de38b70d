#pragma once

#include "platform/ui/HfcDialogBackend.h"

class CHfcWindow;

// The standard alert. The style's low four bits choose the buttons: 2 "OK"; 3 "OK" and "Cancel";
// 12 "Yes" and "No"; 13 "Yes", "No" and "Cancel" (the first named is the default; "Cancel", or
// "No" in style 12, is the cancel button; "No" is the third button in style 13). The next four
// bits choose the icon: 0x10 none, 0x20 stop, 0x40 note, 0x80 caution. An alert stands over the
// parent window given (or over the newest dialog up) and stays above it.
class CEfAlert {
public:
    // The answers by name, each function saying which of its buttons gives which: none (a cancel,
    // or a question that could not be shown), OK, the default button, and the second answer (No,
    // Don't Save, a question's other button).
    enum { kAnswerNone = 0, kAnswerOk = 1, kAnswerDefault = 2, kAnswerAlternate = 3 };

    CEfAlert() = default;
    virtual ~CEfAlert() = default;

    // Message text with the explanation below it (none when null). Answers: style 2: 1; style 3:
    // 1 for OK, 0 otherwise; styles 12 and 13: 2 for the default button, 3 for the cancel
    // button, 0 otherwise; any other style: 0.
    int Alert(const char* explanation, const char* message, int style, CHfcWindow* parent);
    // The save-changes question naming the document: 2 Save, 3 Don't Save, 0 Cancel or when the
    // question cannot be shown.
    int SaveAlert(const char* documentName, CHfcWindow* parent);
    // A caution question of three buttons the caller names: 2 for the default, 3 for the other, 0
    // for the cancel or when the question cannot be shown.
    static int Question(const char* message, const char* informative, const char* defaultButton,
                        const char* cancelButton, const char* otherButton, CHfcWindow* parent);

    // The buttons and icon of a style; false for button bits the alert does not know (it then
    // has an OK button alone).
    static bool MakeAlertParam(int style, tagHfcAlertParam* alert);
    // The answer for the button pressed (a CHfcDialogBackend button number) in a style;
    // `unexpected` for an unknown style or a button the style does not answer for.
    static int AnswerForButton(int style, int button, int unexpected);
};
