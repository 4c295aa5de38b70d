/*
 * Runs a dialog described by a nib in one of two modes and brings its events together in
 * HandleEvent. Execute (mode 0) stays in RunModal and returns the result given to Exit;
 * ShowModalWindow (mode 1) returns while the dialog is still up, and Exit or Destroy closes it
 * later. Both call Begin to create the window, then OnInitialize to fill it, then show it.
 * m_pWindow is non-null while a dialog is up, and the item functions test it before use.
 */
#include "framework/ui/EfModalDialog.h"

#include "platform/core/HfcBackends.h"
#include "platform/core/HfcEventLoop.h"
#include "platform/core/HfcUtil.h"
#include "platform/ui/HfcDialogBackend.h"
#include "platform/ui/HfcWindow.h"

CEfModalDialog::~CEfModalDialog() {
    DisposeWindow();
}

int CEfModalDialog::Execute(CHfcWindow* parent, void* userData) {
    return Execute(HfcToolkitWindowOf(parent), userData);
}

int CEfModalDialog::Execute(void* parentWindow, void* userData) {
    // A failed start returns 0, which is also the value m_iResult starts with, so a caller can
    // tell the two apart only if Exit is given a nonzero result.
    if (!Begin(parentWindow, userData, 0, false, "CEfModalDialog::Execute")) return 0;
    OnInitialize(userData);
    if (m_pWindow) {
        m_pWindow->Show();
        m_pWindow->RunModal();
    }
    // In this mode Exit only ends the modal run, so the window and its items can still be read by
    // a handler after it calls Exit. The window goes away here, and the result outlives it as a
    // member.
    DisposeWindow();
    return m_iResult;
}

bool CEfModalDialog::ShowModalWindow(CHfcWindow* parent, bool appModal, void* userData) {
    return ShowModalWindow(HfcToolkitWindowOf(parent), appModal, userData);
}

bool CEfModalDialog::ShowModalWindow(void* parentWindow, bool appModal, void* userData) {
    if (!Begin(parentWindow, userData, 1, appModal, "CEfModalDialog::ShowModalWindow")) return false;
    OnInitialize(userData);
    // OnInitialize may have called Exit, which in this mode disposes of the window at once, so the
    // pointer is tested again.
    if (m_pWindow) {
        m_pWindow->Show();
        if (appModal) m_pWindow->SetModal(true);
    }
    return false;
}

bool CEfModalDialog::Begin(void* parentWindow, void* userData, int mode, bool appModal, const char* where) {
    // A dialog object runs one window at a time; a second run while one is up would lose it.
    if (m_pWindow) {
        HfcDebugPrintf("%s : %s", where, "The dialog is already shown.");
        return false;
    }
    // The run's state is set before the window exists, because its events read the mode and the
    // user data as soon as the listener is attached.
    m_pParent = parentWindow;
    m_pUserData = userData;
    m_iResult = 0;
    m_iMode = mode;
    m_bAppModal = appModal;
    const char* nib = MacGetNibName();
    const char* name = GetDialogName();
    if (!nib) {
        HfcDebugPrintf("%s : %s", where, "Nib file name is not specified.");
        return false;
    }
    if (!name) {
        HfcDebugPrintf("%s : %s", where, "Dialog name is not specified.");
        return false;
    }
    CHfcDialogBackend* backend = HfcGetDialogBackend();
    // The preset value also covers a missing backend, which is then logged as "Can't create nib
    // reference."
    EHfcDialogFailure failure = EHfcDialogFailure::kNoDescription;
    m_pWindow = backend ? backend->CreateDialogWindow(nib, name, &failure) : nullptr;
    if (!m_pWindow) {
        HfcDebugPrintf("%s : %s", where,
                       failure == EHfcDialogFailure::kNoWindow ? "Can't create window from nib."
                                                               : "Can't create nib reference.");
        m_bAppModal = false;
        return false;
    }
    m_pWindow->SetListener(this);
    // It stands over the parent and stays above it.
    m_pWindow->SetParentWindow(parentWindow);
    RegisterEventTarget();
    return true;
}

void CEfModalDialog::DisposeWindow() {
    if (!m_pWindow) return;
    CHfcDialogWindow* window = m_pWindow;
    // The member is cleared before the window is torn down, so a nested call returns at once and
    // the item functions see no window.
    m_pWindow = nullptr;
    // Events still on their way to this window find no one.
    UnregisterEventTarget();
    // The listener is detached before Hide, so hiding and deleting the window report nothing back
    // to this object.
    window->SetListener(nullptr);
    window->Hide();
    delete window;
}

void CEfModalDialog::Exit(int result) {
    m_iResult = result;
    // Mode 0 leaves the disposal to Execute, which is still on the stack. In mode 1 the window is
    // already gone when Exit returns, so a handler must read its items before calling it.
    if (m_iMode == 0) {
        if (m_pWindow) m_pWindow->EndModal();
    } else {
        Destroy();
    }
}

void CEfModalDialog::Destroy() {
    if (!m_pWindow) return;
    if (m_bAppModal) {
        // The modal state is ended while the window still exists; DisposeWindow does not do it.
        m_pWindow->SetModal(false);
        m_bAppModal = false;
    }
    if (m_iMode == 1) {
        DisposeWindow();
        return;
    }
    // While Execute runs, the window is closed by the run itself: ask it to end, through the
    // queue, so the handler that called this finishes first.
    HfcDebugPrintf("[[PostEvent]]");
    const tagHfcEvent request =
        HfcMakeEvent(kEventClassEfModalDialog, kEventCloseRequest, GetEventTargetHandle());
    CHfcEventLoop* loop = HfcGetEventLoop();
    // Without a loop, or when the queue refuses the event, the request is handled on the spot.
    // Unless OnMacEvent takes it, it goes through HandleEvent to Exit(1) and EndModal.
    if (!loop || !loop->PostEvent(request)) OnHfcEvent(request);
}

bool CEfModalDialog::OnHfcEvent(const tagHfcEvent& event) {
    if (!m_pWindow) return false;
    tagEfDialogEvent dialogEvent;
    dialogEvent.eventClass = event.m_uClass;
    dialogEvent.kind = event.m_uKind;
    dialogEvent.platformEvent = &event;
    // HandleEvent answers 0 for an event it dealt with; any other value is reported as not
    // handled.
    return HandleEvent(dialogEvent) == 0;
}

void CEfModalDialog::SetDialogTitle(const char* title) {
    if (m_pWindow) m_pWindow->SetTitle(title);
}

void CEfModalDialog::OnInitialize(void*) {}
void CEfModalDialog::OnEvent(unsigned int, int, void*) {}
// A subclass must override this and GetDialogName: a null from either makes Begin log a line and
// refuse to start.
const char* CEfModalDialog::MacGetNibName() {
    return nullptr;
}
const char* CEfModalDialog::GetDialogName() {
    return nullptr;
}
bool CEfModalDialog::GetEscapeCloseEnable() {
    return true;
}
int CEfModalDialog::OnMacEvent(void*, const tagEfDialogEvent&, void*) {
    return kEventNotHandled;
}

int CEfModalDialog::HandleEvent(const tagEfDialogEvent& event) {
    // The subclass sees each event first. Any answer but kEventNotHandled ends the handling here,
    // so an override can keep the close box or a close request from reaching Exit.
    const int answer = OnMacEvent(nullptr, event, m_pUserData);
    if (answer != kEventNotHandled) return answer;
    if (event.eventClass == kEventClassCommand && event.kind == kEventCommandProcess) {
        // OnEvent may call Exit and so dispose of the window in mode 1; nothing after this call
        // may use m_pWindow without testing it.
        OnEvent(event.command, 0, m_pUserData);
        // The platform goes on with its own handling of the command.
        return kEventNotHandled;
    }
    if (event.eventClass == kEventClassWindow && event.kind == kEventWindowClose) {
        // The close box gives the result -1, which sets it apart from the 1 of a close request and
        // the initial 0.
        Exit(-1);
        return 0;
    }
    if (event.eventClass == kEventClassEfModalDialog && event.kind == kEventCloseRequest) {
        HfcDebugPrintf("CloseModalDialog...");
        HfcDebugPrintf("Exit...");
        // An Execute ended by Destroy therefore returns 1.
        Exit(1);
        return 0;
    }
    return kEventNotHandled;
}

// Commands and the close box come straight from the window, so their events are built here without
// setting platformEvent; OnHfcEvent is the one that fills it in.
void CEfModalDialog::OnHfcDialogCommand(uint32_t command) {
    tagEfDialogEvent event;
    event.eventClass = kEventClassCommand;
    event.kind = kEventCommandProcess;
    event.command = command;
    HandleEvent(event);
}

void CEfModalDialog::OnHfcDialogCloseBox() {
    tagEfDialogEvent event;
    event.eventClass = kEventClassWindow;
    event.kind = kEventWindowClose;
    HandleEvent(event);
}

void* CEfModalDialog::MacGetControl(uint32_t signature, int id) {
    return m_pWindow ? m_pWindow->GetItem(signature, id) : nullptr;
}

bool CEfModalDialog::SetItemText(uint32_t signature, int id, const char* text) {
    if (m_pWindow) m_pWindow->SetItemText(signature, id, text);
    return true;
}

bool CEfModalDialog::GetItemText(uint32_t signature, int id, char* buffer, int size) {
    // The buffer is emptied first, so without a window the caller reads an empty string and not
    // old contents. The true returned does not show that any text was found.
    if (buffer && size > 0) buffer[0] = '\0';
    if (m_pWindow) m_pWindow->GetItemText(signature, id, buffer, size);
    return true;
}

bool CEfModalDialog::SetItemValue(uint32_t signature, int id, int value) {
    // The value is narrowed to 16 bits, so it must lie in -32768 to 32767; 40000 would arrive as
    // -25536.
    if (m_pWindow) m_pWindow->SetItemValue(signature, id, int16_t(value));
    return true;
}

int CEfModalDialog::GetItemValue(uint32_t signature, int id) {
    return m_pWindow ? int(m_pWindow->GetItemValue(signature, id)) : 0;
}

bool CEfModalDialog::SetItemCheck(uint32_t signature, int id, bool check) {
    return SetItemValue(signature, id, check ? 1 : 0);
}

bool CEfModalDialog::GetItemCheck(uint32_t signature, int id) {
    // Any nonzero value counts as checked, not just the 1 that SetItemCheck stores.
    return GetItemValue(signature, id) != 0;
}

bool CEfModalDialog::SetItemProgress(uint32_t signature, int id, int progress) {
    SetItemValue(signature, id, progress);
    return false;
}

int CEfModalDialog::GetItemProgress(uint32_t signature, int id) {
    return GetItemValue(signature, id);
}

bool CEfModalDialog::AddComboItem(uint32_t signature, int id, const char* text) {
    // The toolkit's menu counts its entries itself, so its maximum follows.
    return m_pWindow && m_pWindow->AddMenuItem(signature, id, text);
}

bool CEfModalDialog::ClearComboItem(uint32_t signature, int id) {
    return m_pWindow && m_pWindow->ClearMenu(signature, id);
}

bool CEfModalDialog::SetComboSelected(uint32_t signature, int id, int index) {
    // Item values of a combo count from 1 and the indexes here from 0: index 2 is stored as 3, and
    // GetComboSelected turns 3 back into 2. Index -1 stores 0.
    return SetItemValue(signature, id, index + 1);
}

int CEfModalDialog::GetComboSelected(uint32_t signature, int id) {
    // Without a window GetItemValue gives 0, so the answer is -1.
    return GetItemValue(signature, id) - 1;
}

bool CEfModalDialog::SetItemEnable(uint32_t signature, int id, bool enable) {
    return m_pWindow && m_pWindow->SetItemEnable(signature, id, enable);
}

bool CEfModalDialog::GetItemEnable(uint32_t signature, int id) {
    return m_pWindow && m_pWindow->GetItemEnable(signature, id);
}

bool CEfModalDialog::SetFocus(uint32_t signature, int id) {
    return m_pWindow && m_pWindow->SetFocus(signature, id);
}

bool CEfModalDialog::GetFocus(uint32_t* signature, uint32_t* id) {
    int item = 0;
    // The item number is received in an int and converted afterwards. On failure id is left
    // untouched, and on success it may be null when the caller wants only the signature.
    if (!m_pWindow || !m_pWindow->GetFocus(signature, &item)) return false;
    if (id) *id = uint32_t(item);
    return true;
}

// Item ranges cannot be read or changed through this class: the two getters answer 0 and the two
// setters false, without looking at the window.
int CEfModalDialog::GetItemMinValue(uint32_t, int) {
    return 0;
}
bool CEfModalDialog::SetItemMinValue(uint32_t, int, int) {
    return false;
}
int CEfModalDialog::GetItemMaxValue(uint32_t, int) {
    return 0;
}
bool CEfModalDialog::SetItemMaxValue(uint32_t, int, int) {
    return false;
}
