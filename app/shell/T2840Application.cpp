#include "app/shell/T2840Application.h"

#include <algorithm>
#include <new>

#include "app/data/T2840SaveRollback.h"
#include "app/screens/T2840MainWindow.h"
#include "app/screens/T2840MessageBox.h"
#include "app/screens/T2840UserPrompts.h"
#include "app/shell/T2840Host.h"
#include "app/shell/T2840RecoveryKeeper.h"
#include "framework/ui/EfAlert.h"
#include "platform/core/HfcFourCC.h"
#include "platform/core/HfcUtil.h"
#include "platform/media/HfcMovieAudio.h"
#include "platform/ui/HfcDialogStack.h"
#include "platform/ui/HfcMenuBar.h"
#include "platform/ui/HfcMouse.h"
#include "platform/ui/HfcWindowBackend.h"

CT2840Application::CT2840Application() = default;

CT2840Application::~CT2840Application() {
    // Normally gone with OnExitInstance; a start-up that never ran the loop may leave them.
    StopRecovery();
    CT2840Application::UnloadMenuBar();
    if (m_pHost) {
        m_pHost->Destroy();
        EfRelease(m_pHost);
    }
}

CT2840Host* CT2840Application::GetT2840AppHost() const {
    return static_cast<CT2840Host*>(m_pHost);
}

bool CT2840Application::InitInstance() {
    // A caught error shows its message box from here on, and the data's questions and progress
    // their windows.
    T2840InstallUserPrompts();
    m_pHost = new (std::nothrow) CT2840Host(false);
    if (!m_pHost) return false;
    m_pHost->Create();  // a service that does not start leaves a host that still runs
    // Files that a save in place stopped half-way are put back first, before any recovery question.
    for (const std::string& told : T2840PutBackStoppedSaves())
        CEfAlert().Alert(nullptr, told.c_str(), CT2840MessageBox::kStyleCaution, nullptr);
    m_pRecovery.reset(new (std::nothrow) CT2840RecoveryKeeper);
    if (m_pRecovery && !m_pRecovery->Start(GetT2840AppHost())) m_pRecovery.reset();
    return CEfApplication::InitInstance();
}

void CT2840Application::StopRecovery() {
    if (m_pRecovery) m_pRecovery->Stop();
    m_pRecovery.reset();
}

int CT2840Application::OnMacCommand(int command) {
    using Operation = void (CT2840Host::*)();
    struct tagCommand {
        uint32_t m_uId;
        Operation m_fOperation;
    };
    static const tagCommand kTable[] = {
        {HfcFourCC("Zrad"), &CT2840Host::OnMenuReceiveAllData},
        {HfcFourCC("Ztad"), &CT2840Host::OnMenuTransmitAllData},
        {HfcFourCC("abou"), &CT2840Host::OnMenuAbout},
        {HfcFourCC("new "), &CT2840Host::OnMenuFileNew},
        {HfcFourCC("open"), &CT2840Host::OnMenuFileOpen},
        {HfcFourCC("save"), &CT2840Host::OnMenuFileSave},
        {HfcFourCC("svas"), &CT2840Host::OnMenuFileSaveAs},
        {HfcFourCC("pref"), &CT2840Host::OnMenuPreferences},
        {HfcFourCC("quit"), &CT2840Host::OnMenuQuit},
        {HfcFourCC("undo"), &CT2840Host::OnMenuEditUndo},
        {HfcFourCC("redo"), &CT2840Host::OnMenuEditRedo},
        {HfcFourCC("cut "), &CT2840Host::OnMenuEditCut},
        {HfcFourCC("copy"), &CT2840Host::OnMenuEditCopy},
        {HfcFourCC("past"), &CT2840Host::OnMenuEditPaste},
        {HfcFourCC("clea"), &CT2840Host::OnMenuEditClear},
        {HfcFourCC("zmin"), &CT2840Host::OnMenuZoomIn},
        {HfcFourCC("zmou"), &CT2840Host::OnMenuZoomOut},
        {HfcFourCC("zm00"), &CT2840Host::OnMenuActualSize},
    };
    CT2840Host* host = GetT2840AppHost();
    // Nothing runs while a dialog is shown or while a control is dragged (it holds the mouse).
    const CHfcMouse* mouse = CHfcMouse::GetInstance();
    const bool free = host && !host->IsDialogShown() && !(mouse && mouse->GetCapture());
    for (const tagCommand& entry : kTable) {
        if (entry.m_uId != static_cast<uint32_t>(command)) continue;
        if (free) (host->*entry.m_fOperation)();
        return kHandled;
    }
    // Open Recent's files and Clear Recent.
    if (CT2840RecentFiles::IndexOfCommand(uint32_t(command)) >= 0) {
        if (free) host->OnMenuOpenRecent(uint32_t(command));
        return kHandled;
    }
    if (uint32_t(command) == CT2840RecentFiles::kClearCommand) {
        if (free) host->OnMenuClearRecent();
        return kHandled;
    }
    // 'clos' and the rest are left to the platform (the window's close handler).
    return kNotHandled;
}

void CT2840Application::PlaceMainWindow(const tagHfcRect& display, int menuBarHeight, int* x, int* y) {
    const int height = kMainWindowHeight + std::max(menuBarHeight, 0);
    if (*x + kMainWindowWidth > display.right) *x = display.right - kMainWindowWidth;
    if (*y + height > display.bottom) *y = display.bottom - height;
    if (*x < display.left) *x = display.left;
    if (*y < display.top) *y = display.top;
}

bool CT2840Application::OnInitInstance() {
    CT2840Host* host = GetT2840AppHost();
    // The movie framework (MP3 and M4A import) is there when the build has a decoder for it.
    if (host) host->SetMovieFrameworkEntered(HfcGetMovieAudio() != nullptr);
    LoadMenuBar();
    // Without a window system there is nothing to show: the program says so and ends.
    if (!HfcGetWindowBackend()) {
        HfcNotice("no display: the editor needs a graphical display (is DISPLAY set?)");
        return false;
    }
    // The main window at the stored position, pulled onto the display.
    int x = 0, y = 0;
    if (host) host->GetWindowPosition(x, y);
    const int menuBarHeight = HfcGetWindowBackend()->GetMenuBarHeight(m_pMenuBar);
    tagHfcRect display{0, 0, 0, 0};
    // Back on the monitor it was on last; without a known display the window is only kept off
    // negative positions.
    if (!HfcGetWindowBackend()->GetWorkAreaAt({x, y}, &display))
        display = {0, 0, std::max(x, 0) + kMainWindowWidth,
                   std::max(y, 0) + kMainWindowHeight + menuBarHeight};
    PlaceMainWindow(display, menuBarHeight, &x, &y);
    m_pMainWindow = new (std::nothrow) CT2840MainWindow;
    if (!m_pMainWindow ||
        !m_pMainWindow->Create(
            CT2840MainWindow::kTitle, x, y, kMainWindowWidth, kMainWindowHeight,
            CHfcWindow::kAttrCloseBox | CHfcWindow::kAttrCollapseBox | CHfcWindow::kAttrResizable, m_pMenuBar,
            nullptr, host ? host->GetDataId() : 0)) {
        HfcNotice("the main window could not be made");
        delete m_pMainWindow;
        m_pMainWindow = nullptr;
        return false;
    }
    // At the zoom chosen last (or the first start's), before it is first shown.
    if (host) m_pMainWindow->SetZoom(host->GetStartZoom(kMainWindowWidth, kMainWindowHeight + menuBarHeight));
    m_pMainWindow->Show();
    SetMainWindow(m_pMainWindow);
    m_pMainWindow->Activate();
    if (host) host->SetMainWindow(m_pMainWindow);
    return true;
}

void CT2840Application::OnExitInstance() {
    StopRecovery();
    CHfcDialogStack::StopDismissing();
    // The main window goes first; destroying it deletes the object.
    if (CT2840Host* host = GetT2840AppHost()) host->SetMainWindow(nullptr);
    SetMainWindow(nullptr);
    if (m_pMainWindow) {
        CT2840MainWindow* window = m_pMainWindow;
        m_pMainWindow = nullptr;
        window->Destroy();
    }
    UnloadMenuBar();
    if (CT2840Host* host = GetT2840AppHost()) host->SetMovieFrameworkEntered(false);
    if (m_pHost) {
        m_pHost->Destroy();
        EfRelease(m_pHost);
    }
}

bool CT2840Application::OnApplicationQuit() {
    // From here the quit asks what it asks, as one with no dialog up does.
    CHfcDialogStack::StopDismissing();
    if (CT2840Host* host = GetT2840AppHost()) host->OnMenuQuit();
    return true;
}

void CT2840Application::OnApplicationQuitHeld() {
    CT2840Host* host = GetT2840AppHost();
    if (host && !host->IsModified()) CHfcDialogStack::DismissAll();
}

bool CT2840Application::OnFileOpen(const char* path) {
    CT2840Host* host = GetT2840AppHost();
    return host && host->OnOpenFile(path);
}

void CT2840Application::LoadMenuBar() {
    if (m_pMenuBar) return;
    m_pMenuBar = new (std::nothrow) CHfcMenuBar;
    // Without it the program runs without a menu bar.
    if (m_pMenuBar && !m_pMenuBar->LoadFromNib("main", "MenuBar")) {
        delete m_pMenuBar;
        m_pMenuBar = nullptr;
    }
}

void CT2840Application::UnloadMenuBar() {
    if (!m_pMenuBar) return;
    if (CT2840Host* host = GetT2840AppHost()) host->SetMenuBar(nullptr);
    m_pMenuBar->Destroy();
    delete m_pMenuBar;
    m_pMenuBar = nullptr;
}

CT2840Application* GetT2840Application() {
    return static_cast<CT2840Application*>(GetApplication());
}
