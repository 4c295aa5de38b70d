#include "framework/core/EfApplication.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "framework/core/EfHost.h"
#include "platform/core/HfcBackends.h"
#include "platform/core/HfcEventLoop.h"
#include "platform/core/HfcFile.h"
#include "platform/ui/HfcDrag.h"
#include "platform/ui/HfcKey.h"
#include "platform/ui/HfcMouse.h"
#include "platform/ui/HfcWindowBackend.h"

namespace {
CEfApplication* g_pApplication = nullptr;
}  // namespace

void RegistApplication(const CEfApplication* application) {
    g_pApplication = const_cast<CEfApplication*>(application);
}

CEfApplication* GetApplication() {
    return g_pApplication;
}

int GetTimerInterval() {
    CEfHost* host = GetHost();
    return host ? host->GetTimerInterval() : 50;
}

bool GetDesktopRect(tagHfcRect* rect) {
    if (!rect) return false;
    *rect = {0, 0, 0, 0};
    CHfcWindowBackend* windows = HfcGetWindowBackend();
    if (windows && windows->GetDesktopRect(rect)) return true;
    *rect = {0, 0, 0, 0};
    return false;
}

void GetCenter(int width, int height, int* x, int* y) {
    // The height of the menu bar that the bottom limit leaves free.
    constexpr int kMenuBarHeight = 22;
    tagHfcRect display{0, 0, 0, 0};
    GetDesktopRect(&display);
    // Centred on the display wherever it lies on the screen, not only on one at the origin.
    const int cx = display.left + (display.right - display.left) / 2 - width / 2;
    const int cy = display.top + (display.bottom - display.top) / 2 - height / 2;
    if (x) *x = std::max(std::min(cx, display.right - width), int(display.left));
    if (y) *y = std::max(std::min(cy, display.bottom - kMenuBarHeight - height), int(display.top));
}

CEfApplication::CEfApplication() {
    RegistApplication(this);
}

CEfApplication::~CEfApplication() {
    if (g_pApplication == this) g_pApplication = nullptr;
}

bool CEfApplication::InitInstance() {
    if (!CHfcApp::InitInstance()) return false;
    // The mouse, keyboard and drag services count their users: the framework is one more each.
    CHfcMouse::Initialize(true);
    CHfcKey::Initialize();
    CHfcDrag::Initialize();
    if (!OnInitInstance()) return false;

    CHfcEventLoop* loop = HfcGetEventLoop();
    if (!loop) return true;
    // Documents arrive once the loop runs, as they would from the window system; failures here
    // are ignored.
    m_aDocuments = TakeCommandLine();
    if (!m_aDocuments.empty()) {
        m_uOpenTimer = loop->InstallTimer(1, [this] {
            if (CHfcEventLoop* running = HfcGetEventLoop()) running->RemoveTimer(m_uOpenTimer);
            m_uOpenTimer = 0;
            const std::vector<std::string> documents = std::move(m_aDocuments);
            m_aDocuments.clear();
            OnMacAppleEvent(documents);
        });
    }
    // Replaces the platform layer's quit handler.
    loop->SetQuitRequestHandler([this] { OnMacApplicationQuit(); });
    return true;
}

void CEfApplication::ExitInstance() {
    if (m_uOpenTimer) {
        if (CHfcEventLoop* loop = HfcGetEventLoop()) loop->RemoveTimer(m_uOpenTimer);
        m_uOpenTimer = 0;
    }
    OnExitInstance();
    CHfcDrag::Uninitialize();
    CHfcKey::Uninitialize();
    CHfcMouse::Uninitialize();
    CHfcApp::ExitInstance();
}

std::vector<std::string> CEfApplication::TakeCommandLine() {
    std::vector<std::string> documents;
    bool options = true;
    for (const std::string& argument : GetArguments()) {
        if (options && argument == "--") {
            options = false;
        } else if (options && argument.size() > 1 && argument[0] == '-') {
            std::string option = argument;
            OnCommandLineOption(option.data());
        } else {
            documents.push_back(argument);
        }
    }
    return documents;
}

int CEfApplication::OnMacAppleEvent(const std::vector<std::string>& documents) {
    for (const std::string& document : documents) {
        char resolved[PATH_MAX];
        if (!realpath(document.c_str(), resolved)) continue;
        if (OnFileOpen(static_cast<const char*>(resolved))) continue;
        CHfcFile file;
        if (!file.MacOpen(resolved, 9)) break;
        OnFileOpen(&file);
        file.Close();
    }
    return 0;
}

int CEfApplication::OnMacApplicationQuit() {
    OnApplicationQuit();
    return 0;
}
