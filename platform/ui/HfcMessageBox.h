#pragma once

class CHfcWindow;

// Simple message boxes of the platform layer: a standard alert whose message is the title and
// whose informative text is the text. buttons 0: OK; 1: OK and Cancel; 2: Yes and No; any other
// value: OK, Cancel and a third button. icon 1 none, 2 note, 3 caution, 4 stop, any other value a
// note (no icon with three buttons). The answer is the button number (1 the default, 2 the cancel,
// 3 the third button) or -1 when the alert cannot be made. The alert stands over the window, when
// one is given.
int HfcMessageBoxForWindow(const char* text, const char* title, CHfcWindow* window, long buttons, long icon);
int HfcMessageBox(const char* text, const char* title, long buttons, long icon);
// The text formatted printf-style first (at most 511 characters), then shown with OK and a note.
int HfcMessageBoxFormatedForWindow(CHfcWindow* window, const char* format, const char* title, ...)
    __attribute__((format(printf, 2, 4)));
int HfcMessageBoxFormated(const char* format, const char* title, ...) __attribute__((format(printf, 1, 3)));
