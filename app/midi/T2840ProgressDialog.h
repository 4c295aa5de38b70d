#pragma once

#include <cstdint>

#include "framework/ui/EfModalDialog.h"
#include "platform/core/HfcFourCC.h"

class CT2840ProgressDialogListener;

// The progress window of long operations that run on the main thread and call ProcessMessage
// between their steps: a progress bar in percent, a comment line and Cancel, which tells the
// listener. The owner sets the listener, shows it with ShowModalWindow(main window, true, null),
// updates it between steps and ends it with Destroy.
class CT2840ProgressDialog : public CEfModalDialog {
public:
    static constexpr uint32_t kSignature = HfcFourCC("T284");
    enum { kItemCancel = 9000, kItemProgress = 9001, kItemComment = 9002 };

    CT2840ProgressDialog() = default;

    void SetProgress(int progress);
    // Shows the stored progress again against the new maximum; a maximum below 1 counts as 1.
    void SetMaxProgress(int maximum);
    int GetProgress() const { return m_iProgress; }
    int GetMaxProgress() const { return m_iMaxProgress; }
    void SetComment(const char* comment);
    void GetComment(char* buffer, int size);
    void SetCancelEnable(bool enable);

    void SetListener(CT2840ProgressDialogListener* listener) { m_pListener = listener; }
    CT2840ProgressDialogListener* GetListener() const { return m_pListener; }

    // The percentage the bar shows for a progress and a maximum.
    static int Percent(int progress, int maximum);

    void OnInitialize(void* userData) override;
    void OnEvent(unsigned int command, int, void* userData) override;
    // Closed by the program: Cancel, where it is offered; an operation that can't be cancelled
    // goes on to its end, and its window with it.
    void OnHfcDialogDismiss() override;
    const char* MacGetNibName() override { return "main"; }
    const char* GetDialogName() override { return "DialogProgress"; }

private:
    int32_t m_iProgress = 0;
    int32_t m_iMaxProgress = 100;
    CT2840ProgressDialogListener* m_pListener = nullptr;
};
