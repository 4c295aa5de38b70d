#pragma once

#include <cstdint>

#include "platform/core/HfcFourCC.h"
#include "platform/ui/HfcDialogStack.h"

// What a dialog window reports to its owner, always on the main thread.
class CHfcDialogWindowListener {
public:
    virtual ~CHfcDialogWindowListener() = default;
    // A control sent its command: a button was pressed or a check box clicked by the user.
    virtual void OnHfcDialogCommand(uint32_t command) = 0;
    // The user pressed the window's close box.
    virtual void OnHfcDialogCloseBox() = 0;
    // The program closes the dialog as the user's Cancel would (CHfcDialogStack::DismissAll); a
    // dialog without a Cancel of its own closes as by its close box.
    virtual void OnHfcDialogDismiss() { OnHfcDialogCloseBox(); }
};

// The kinds of item a dialog description holds.
enum class EHfcDialogItemKind {
    kNone,
    kPushButton,
    kCheckBox,
    kProgressBar,
    kStaticText,
    kEditText,
    kPopupMenu,
    kOther
};

// One dialog window made from the interface description, with its items addressed by a
// four-character signature and a number. Every operation runs on the main thread; an operation on
// an item that does not exist does nothing and answers false (or 0).
//
// Item values follow the classic control model: a check box is 0 or 1, a progress bar 0 to 100, a
// pop-up menu holds the 1-based position of its selected entry (0 for none) and its maximum is the
// number of entries.
class CHfcDialogWindow {
public:
    // The command of the standard Cancel button; a dialog shown beside an operation takes it as
    // the operation's cancel.
    static constexpr uint32_t kCommandCancel = HfcFourCC("not!");

    virtual ~CHfcDialogWindow() = default;

    void SetListener(CHfcDialogWindowListener* listener) { m_pListener = listener; }
    CHfcDialogWindowListener* GetListener() const { return m_pListener; }
    // Closes the window as the user's Cancel would, through its owner: how the dialog stack
    // closes it.
    void Dismiss() {
        if (m_pListener) m_pListener->OnHfcDialogDismiss();
    }

    // The toolkit's window, for handing to other platform code.
    virtual void* GetPlatformWindow() = 0;

    // The toolkit window the dialog is opened over (null for none), set before it is shown: the
    // dialog stands over it, or over the newest dialog up when one is (CHfcDialogStack), stays
    // above it, and gives it the keyboard back when it is hidden. While shown, the dialog is on
    // the dialog stack itself.
    void SetParentWindow(void* parent) { m_pParentWindow = CHfcDialogStack::ParentFor(parent); }
    void* GetParentWindow() const { return m_pParentWindow; }

    // Shows the window, gives it the keyboard focus and brings it to the front.
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Application-modal: while set, the user can use no other window of the program.
    virtual void SetModal(bool modal) = 0;
    virtual bool IsModal() const = 0;
    virtual void SetTitle(const char* title) = 0;

    // Runs an application-modal loop for the window until EndModal; timers and posted events of
    // the program go on being dispatched meanwhile.
    virtual void RunModal() = 0;
    virtual void EndModal() = 0;

    virtual void* GetItem(uint32_t signature, int id) = 0;
    virtual EHfcDialogItemKind GetItemKind(uint32_t signature, int id) = 0;
    virtual bool SetItemText(uint32_t signature, int id, const char* text) = 0;
    virtual bool GetItemText(uint32_t signature, int id, char* buffer, int size) = 0;
    virtual bool SetItemValue(uint32_t signature, int id, int16_t value) = 0;
    virtual int16_t GetItemValue(uint32_t signature, int id) = 0;
    virtual int GetItemMaximum(uint32_t signature, int id) = 0;
    virtual bool AddMenuItem(uint32_t signature, int id, const char* text) = 0;
    virtual bool ClearMenu(uint32_t signature, int id) = 0;
    virtual bool SetItemEnable(uint32_t signature, int id, bool enable) = 0;
    virtual bool GetItemEnable(uint32_t signature, int id) = 0;
    virtual bool SetFocus(uint32_t signature, int id) = 0;
    virtual bool GetFocus(uint32_t* signature, int* id) = 0;

protected:
    CHfcDialogWindowListener* m_pListener = nullptr;

private:
    void* m_pParentWindow = nullptr;
};
