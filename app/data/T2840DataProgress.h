#pragma once

class CT2840ProgressDialog;
class CT2840ProgressDialogListener;

// The progress window of a long data operation (loading a document, converting a bank): shown
// application-modal when the operation begins and closed by the destructor on every way out, so
// an exception never leaves it standing.
class CT2840DataProgress {
public:
    CT2840DataProgress() = default;
    ~CT2840DataProgress() { Close(); }
    CT2840DataProgress(const CT2840DataProgress&) = delete;
    CT2840DataProgress& operator=(const CT2840DataProgress&) = delete;

    // True when the host and its main window exist: only then does a document load show progress.
    static bool HasMainWindow();

    // Shows the window with the maximum and the comment, Cancel enabled or not, and then lets the
    // events already waiting through. A window that cannot be made leaves the operation without one.
    void Show(CT2840ProgressDialogListener* listener, int maximum, const char* comment, bool cancelEnable);
    // One more step done: shown, then the waiting events are let through (Cancel among them).
    void Step();
    void Close();
    bool IsShown() const { return m_pDialog != nullptr; }

private:
    CT2840ProgressDialog* m_pDialog = nullptr;
    int m_iProgress = 0;
};
