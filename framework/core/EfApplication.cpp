#include "framework/core/EfApplication.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "framework/core/EfFileList.h"
#include "framework/core/EfHost.h"
#include "platform/core/HfcBackends.h"
#include "platform/core/HfcEventLoop.h"
#include "platform/core/HfcFile.h"
#include "platform/ui/HfcDrag.h"
#include "platform/ui/HfcKey.h"
#include "platform/ui/HfcMouse.h"
#include "platform/ui/HfcUriList.h"
#include "platform/ui/HfcWindowBackend.h"

namespace {
CEfApplication* g_pApplication = nullptr;

// A document's path made whole for its open: the folder resolved, the name kept as given, so that a
// link is taken under its own name, which decides its kind. As given when the folder can't be
// resolved; its open then fails, and says so.
std::string DocumentPath(const std::string& document) {
    const size_t slash = document.rfind('/');
    const std::string name = slash == std::string::npos ? document : document.substr(slash + 1);
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : document.substr(0, slash);
    char resolved[PATH_MAX];
    if (name.empty() || name == "." || name == "..")
        return realpath(document.c_str(), resolved) ? std::string(resolved) : document;
    if (!realpath(folder.c_str(), resolved)) return document;
    const std::string whole = resolved;
    return whole == "/" ? "/" + name : whole + "/" + name;
}
// A document given as a local file URI (what a launcher's %u and the recent list pass) is its path;
// anything else, a file of such a name among them, is taken as it is.
std::string LocalPathOf(const std::string& argument) {
    struct stat st;
    if (argument.compare(0, 5, "file:") != 0 || stat(argument.c_str(), &st) == 0) return argument;
    const std::vector<std::string> files = CHfcUriList::ParseFiles(argument.data(), argument.size());
    return files.size() == 1 ? files[0] : argument;
}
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
    loop->SetHeldQuitRequestHandler([this] { OnApplicationQuitHeld(); });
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
            documents.push_back(LocalPathOf(argument));
        }
    }
    return documents;
}

bool CEfApplication::OpenDocument(const std::string& document, std::string* cause, std::string* fallback) {
    // Offered even when nothing is there, so that its kind's open tells the user so.
    const std::string path = DocumentPath(document);
    if (OnFileOpen(path.c_str())) return true;
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        *cause = std::string("could not be opened: ") + std::strerror(errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        *cause = "could not be opened: it is a folder";
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        *cause = "could not be opened: it is not a regular file";
        return false;
    }
    CHfcFile file;
    if (!file.MacOpen(path.c_str(), 9)) {
        *fallback = "could not be opened";
        return false;
    }
    const bool taken = OnFileOpen(&file);
    file.Close();
    *fallback = "left alone: not a kind of file the editor opens";
    return taken;
}

int CEfApplication::OnMacAppleEvent(const std::vector<std::string>& documents) {
    // A file that is not taken leaves the others to go on.
    CEfFileList list;
    for (const std::string& document : documents) {
        list.Begin(document);
        std::string cause, fallback;
        const bool taken = OpenDocument(document, &cause, &fallback);
        list.End(taken, cause, fallback);
    }
    return 0;
}

int CEfApplication::OnMacApplicationQuit() {
    OnApplicationQuit();
    return 0;
}
