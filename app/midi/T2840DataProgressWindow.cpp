/*
 * Wraps the progress dialog in the progress window interface, so that a long operation can drive
 * it and ends it by dropping the returned pointer. The maker gives the dialog its listener and
 * range, shows it, and then sets its comment and Cancel state.
 */
#include "app/midi/T2840DataProgressWindow.h"

#include <new>

#include "app/core/T2840HostAccess.h"
#include "app/midi/T2840ProgressDialog.h"

namespace {

// Owns the dialog from construction on; copying is barred because two owners would delete it
// twice.
class CDataProgressWindow : public CT2840ProgressWindow {
public:
    explicit CDataProgressWindow(CT2840ProgressDialog* dialog) : m_pDialog(dialog) {}
    ~CDataProgressWindow() override {
        m_pDialog->Destroy();
        delete m_pDialog;
    }
    CDataProgressWindow(const CDataProgressWindow&) = delete;
    CDataProgressWindow& operator=(const CDataProgressWindow&) = delete;

    void SetProgress(int progress) override { m_pDialog->SetProgress(progress); }

private:
    CT2840ProgressDialog* m_pDialog;
};

}  // namespace

std::unique_ptr<CT2840ProgressWindow> T2840MakeDataProgressWindow(CT2840ProgressDialogListener* listener,
                                                                  int maximum, const char* comment,
                                                                  bool cancelEnable) {
    auto* dialog = new (std::nothrow) CT2840ProgressDialog;
    if (!dialog) return nullptr;
    std::unique_ptr<CT2840ProgressWindow> window(new (std::nothrow) CDataProgressWindow(dialog));
    // The constructor has not run when its allocation fails, so nothing owns the dialog yet and it
    // is deleted here.
    if (!window) {
        delete dialog;
        return nullptr;
    }
    dialog->SetListener(listener);
    dialog->SetMaxProgress(maximum);
    dialog->ShowModalWindow(T2840GetDialogParent(), true, nullptr);
    dialog->SetComment(comment);
    if (!cancelEnable) dialog->SetCancelEnable(false);
    return window;
}
