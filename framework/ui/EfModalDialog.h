#pragma once

#include <cstdint>

#include "platform/core/HfcEventTarget.h"
#include "platform/core/HfcFourCC.h"
#include "platform/ui/HfcDialogWindow.h"

class CHfcWindow;

// An event offered to a dialog's handler: a command of one of its controls, its close box, the
// framework's close request or a custom event aimed at the dialog.
struct tagEfDialogEvent {
    uint32_t eventClass = 0;
    uint32_t kind = 0;
    uint32_t command = 0;                        // the command id of a command event
    const tagHfcEvent* platformEvent = nullptr;  // a posted event aimed at the dialog
};

// A dialog window of the interface description: a subclass names the description and the window,
// fills the items in OnInitialize and reads them in OnEvent. Execute runs it application-modally
// until Exit; ShowModalWindow shows it and returns at once, leaving the caller to Destroy it. Either
// way it stands over the parent given (or over the newest dialog up) and stays above it.
// While its window exists the dialog is an event target: events posted to its handle reach its
// handler (OnMacEvent first). Main thread only.
class CEfModalDialog : public CHfcDialogWindowListener, public CHfcEventTarget {
public:
    static constexpr uint32_t kEventClassCommand = HfcFourCC("cmds");
    static constexpr uint32_t kEventCommandProcess = 1;
    static constexpr uint32_t kEventClassWindow = HfcFourCC("wind");
    static constexpr uint32_t kEventWindowClose = 72;
    static constexpr uint32_t kEventClassEfModalDialog = HfcFourCC("EfMD");
    static constexpr uint32_t kEventCloseRequest = 1;
    // What OnMacEvent answers for an event it leaves to the dialog.
    static constexpr int kEventNotHandled = -9874;

    CEfModalDialog() = default;
    ~CEfModalDialog() override;
    CEfModalDialog(const CEfModalDialog&) = delete;
    CEfModalDialog& operator=(const CEfModalDialog&) = delete;

    // Runs until Exit and answers its result: -1 for the close box, 1 after Destroy, 0 when the
    // window cannot be made.
    virtual int Execute(CHfcWindow* parent, void* userData);
    virtual int Execute(void* parentWindow, void* userData);
    // Shows the window (application-modal when asked) and returns at once; the answer is false.
    virtual bool ShowModalWindow(CHfcWindow* parent, bool appModal, void* userData);
    virtual bool ShowModalWindow(void* parentWindow, bool appModal, void* userData);
    virtual void Destroy();
    virtual void SetDialogTitle(const char* title);
    virtual void OnInitialize(void* userData);
    virtual void OnEvent(unsigned int command, int, void* userData);
    virtual const char* MacGetNibName();
    virtual const char* GetDialogName();
    virtual bool GetEscapeCloseEnable();
    virtual int OnMacEvent(void* callRef, const tagEfDialogEvent& event, void* userData);

    void Exit(int result);

    // The event handler of the dialog's window; answers 0 when the event was handled.
    int HandleEvent(const tagEfDialogEvent& event);
    bool OnHfcEvent(const tagHfcEvent& event) override;

    void* MacGetControl(uint32_t signature, int id);
    bool SetItemText(uint32_t signature, int id, const char* text);
    bool GetItemText(uint32_t signature, int id, char* buffer, int size);
    bool SetItemValue(uint32_t signature, int id, int value);
    int GetItemValue(uint32_t signature, int id);
    bool SetItemCheck(uint32_t signature, int id, bool check);
    bool GetItemCheck(uint32_t signature, int id);
    bool SetItemProgress(uint32_t signature, int id, int progress);
    int GetItemProgress(uint32_t signature, int id);
    bool AddComboItem(uint32_t signature, int id, const char* text);
    bool ClearComboItem(uint32_t signature, int id);
    bool SetComboSelected(uint32_t signature, int id, int index);
    int GetComboSelected(uint32_t signature, int id);
    bool SetItemEnable(uint32_t signature, int id, bool enable);
    bool GetItemEnable(uint32_t signature, int id);
    bool SetFocus(uint32_t signature, int id);
    bool GetFocus(uint32_t* signature, uint32_t* id);
    int GetItemMinValue(uint32_t signature, int id);
    bool SetItemMinValue(uint32_t signature, int id, int value);
    int GetItemMaxValue(uint32_t signature, int id);
    bool SetItemMaxValue(uint32_t signature, int id, int value);

    int GetResult() const { return m_iResult; }
    bool HasWindow() const { return m_pWindow != nullptr; }

protected:
    CHfcDialogWindow* GetDialogWindow() const { return m_pWindow; }

private:
    void OnHfcDialogCommand(uint32_t command) override;
    void OnHfcDialogCloseBox() override;
    // Steps 1 and 2 of both runs: the fields and the window; false (traced under `where`) on failure.
    bool Begin(void* parentWindow, void* userData, int mode, bool appModal, const char* where);
    void DisposeWindow();

    void* m_pParent = nullptr;
    void* m_pUserData = nullptr;
    int32_t m_iResult = 0;
    int32_t m_iMode = 0;  // 0 run by Execute, 1 shown by ShowModalWindow
    bool m_bAppModal = false;
    CHfcDialogWindow* m_pWindow = nullptr;
};
