/*
 * Carries the application from start to exit and turns window-system events into virtual calls.
 * Run() ties a quit handler to this object, starts the keyboard and mouse layers, then stays in
 * the event loop until something calls Quit() on it. Events enter at OnMacEvent and narrow by
 * class, kind and command id down to one hook that a derived class may override. Menu quits and
 * process stop requests meet in OnCommandFileQuit.
 */
#include "platform/core/HfcAppBase.h"

#include "platform/core/HfcBackends.h"
#include "platform/core/HfcEventLoop.h"
#include "platform/core/HfcFourCC.h"
#include "platform/ui/HfcKey.h"
#include "platform/ui/HfcMouse.h"

CHfcAppBase* CHfcAppBase::sm_pInstance = nullptr;

// The kinds listed must match the cases in OnMacEventCommand and OnMacEventKeyboard. Dispatch here
// picks by class and kind first, so the command id stays 0.
const tagHfcAppEvent CHfcAppBase::sm_amMacEventList[8] = {
    {HfcFourCC("cmds"), 1, 0}, {HfcFourCC("cmds"), 2, 0}, {HfcFourCC("keyb"), 1, 0},
    {HfcFourCC("keyb"), 2, 0}, {HfcFourCC("keyb"), 3, 0}, {HfcFourCC("keyb"), 4, 0},
    {HfcFourCC("keyb"), 5, 0}, {HfcFourCC("keyb"), 6, 0},
};

CHfcAppBase::CHfcAppBase() {
    if (!sm_pInstance) sm_pInstance = this;
}

CHfcAppBase::~CHfcAppBase() {
    // Only the registered object clears the pointer, so destroying a later one leaves the instance
    // in place.
    if (sm_pInstance == this) sm_pInstance = nullptr;
}

bool CHfcAppBase::InitInstance() {
    CHfcMouse::Initialize(true);
    CHfcKey::Initialize();
    return true;
}

void CHfcAppBase::ExitInstance() {
    // Shuts down in the reverse order of InitInstance.
    CHfcKey::Uninitialize();
    CHfcMouse::Uninitialize();
    // No quit request reaches the application after this.
    if (CHfcEventLoop* loop = HfcGetEventLoop()) {
        // The quit handler captured this object, so it must go before the object does.
        loop->SetQuitRequestHandler(nullptr);
        loop->SetHeldQuitRequestHandler(nullptr);
    }
}

int CHfcAppBase::Run(const std::vector<std::string>& arguments) {
    // Stored before InitInstance() so that an override can already read them through
    // GetArguments().
    m_aArguments = arguments;
    CHfcEventLoop* loop = HfcGetEventLoop();
    // Without a loop or a way to hear quit requests the program cannot run: it ends at once.
    if (!loop || !loop->SetQuitRequestHandler([this] { OnMacQuitApplication(); })) return 1;
    // The window system hands commands and keys to OnMacEvent from here on.
    if (!InitInstance()) return 1;
    // A Quit() made during InitInstance() makes this return at once; ExitInstance() still runs and
    // the status is 0.
    loop->Run();
    ExitInstance();
    return 0;
}

void CHfcAppBase::OnCommandFileQuit() {
    // With a main window, destroying it ends the program through its close handler; the window
    // layer adds that path. Without one the event loop ends.
    if (CHfcEventLoop* loop = HfcGetEventLoop()) loop->Quit();
}

int CHfcAppBase::OnMacQuit() {
    OnCommandFileQuit();
    return 0;
}

int CHfcAppBase::OnMacCommand(int command) {
    // The cast restores the unsigned code that OnMacEventCommandProcess passed as an int. A known
    // id answers kHandled even if its hook does nothing.
    switch (static_cast<uint32_t>(command)) {
        case HfcFourCC("pref"):
            OnCommandPreferences();
            break;
        case HfcFourCC("new "):
            OnCommandFileNew();
            break;
        case HfcFourCC("open"):
            OnCommandFileOpen();
            break;
        case HfcFourCC("clos"):
            OnCommandFileClose();
            break;
        case HfcFourCC("save"):
            OnCommandFileSave();
            break;
        case HfcFourCC("svas"):
            OnCommandFileSaveAs();
            break;
        case HfcFourCC("quit"):
            OnCommandFileQuit();
            break;
        case HfcFourCC("undo"):
            OnCommandEditUndo();
            break;
        case HfcFourCC("cut "):
            OnCommandEditCut();
            break;
        case HfcFourCC("copy"):
            OnCommandEditCopy();
            break;
        case HfcFourCC("past"):
            OnCommandEditPaste();
            break;
        case HfcFourCC("clea"):
            OnCommandEditClear();
            break;
        case HfcFourCC("sall"):
            OnCommandEditSelectAll();
            break;
        default:
            return kNotHandled;
    }
    return kHandled;
}

// For example, class 'cmds', kind 1, command 'save' passes through OnMacEventCommandProcess and
// OnMacCommand to OnCommandFileSave and answers 0.
int CHfcAppBase::OnMacEvent(const tagHfcAppEvent& event) {
    if (event.m_uClass == HfcFourCC("cmds")) return OnMacEventCommand(event, event.m_uKind);
    if (event.m_uClass == HfcFourCC("keyb")) return OnMacEventKeyboard(event, event.m_uKind);
    return kNotHandled;
}

int CHfcAppBase::OnMacEventCommand(const tagHfcAppEvent& event, uint32_t kind) {
    if (kind == 1) return OnMacEventCommandProcess(event);
    if (kind == 2) return OnMacEventCommandUpdateStatus(event);
    return kNotHandled;
}

int CHfcAppBase::OnMacEventCommandProcess(const tagHfcAppEvent& event) {
    return OnMacCommand(static_cast<int>(event.m_uCommand));
}

// Each handler's own answer is passed back, which is kNotHandled until a derived class overrides
// it.
int CHfcAppBase::OnMacEventKeyboard(const tagHfcAppEvent& event, uint32_t kind) {
    switch (kind) {
        case 1:
            return OnMacEventKeyboardRawKeyDown(event);
        case 2:
            return OnMacEventKeyboardRawKeyRepeat(event);
        case 3:
            return OnMacEventKeyboardRawKeyUp(event);
        case 4:
            return OnMacEventKeyboardRawKeyModifiersChanged(event);
        case 5:
            return OnMacEventKeyboardHotKeyPressed(event);
        case 6:
            return OnMacEventKeyboardHotKeyReleased(event);
        default:
            return kNotHandled;
    }
}
