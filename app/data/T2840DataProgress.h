#pragma once

#include <memory>

class CT2840ProgressDialogListener;

// The window a long data operation shows its progress in. The data make none themselves: the
// program that has windows installs what makes one (CT2840DataProgress::SetWindowMaker).
class CT2840ProgressWindow {
public:
    virtual ~CT2840ProgressWindow() = default;
    virtual void SetProgress(int progress) = 0;
};

// The progress window of a long data operation (loading a document, converting a bank): shown
// application-modal when the operation begins and closed by the destructor on every way out, so
// an exception never leaves it standing.
class CT2840DataProgress {
public:
    // Makes the window, shown with the listener told of Cancel, the maximum and the comment, Cancel
    // enabled or not; null when it can't be made.
    using WindowMaker = std::unique_ptr<CT2840ProgressWindow> (*)(CT2840ProgressDialogListener* listener,
                                                                  int maximum, const char* comment,
                                                                  bool cancelEnable);
    // Without a maker the operations run without a window.
    static void SetWindowMaker(WindowMaker maker);
    static WindowMaker GetWindowMaker();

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
    bool IsShown() const { return m_pWindow != nullptr; }

private:
    std::unique_ptr<CT2840ProgressWindow> m_pWindow;
    int m_iProgress = 0;
};
