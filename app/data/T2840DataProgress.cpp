/*
 * Drives the progress window of a long operation: an installed maker supplies the window, Show
 * puts it up, each Step advances it by one, and both then dispatch waiting events. With no window,
 * Show and Step dispatch nothing either.
 */
#include "app/data/T2840DataProgress.h"

#include <atomic>

#include "app/core/T2840HostState.h"
#include "framework/core/EfMessageManager.h"

namespace {

std::atomic<CT2840DataProgress::WindowMaker> g_pfnWindowMaker{nullptr};

}  // namespace

void CT2840DataProgress::SetWindowMaker(WindowMaker maker) {
    g_pfnWindowMaker.store(maker);
}

CT2840DataProgress::WindowMaker CT2840DataProgress::GetWindowMaker() {
    return g_pfnWindowMaker.load();
}

bool CT2840DataProgress::HasMainWindow() {
    CT2840HostState* host = GetT2840HostState();
    return host && host->GetDialogParent();
}

void CT2840DataProgress::Show(CT2840ProgressDialogListener* listener, int maximum, const char* comment,
                              bool cancelEnable) {
    // A window left from an earlier Show is destroyed before the maker runs, so this object never
    // has two standing at once.
    Close();
    WindowMaker maker = GetWindowMaker();
    m_pWindow = maker ? maker(listener, maximum, comment, cancelEnable) : nullptr;
    if (!m_pWindow) return;
    m_iProgress = 0;
    ProcessMessage();
}

void CT2840DataProgress::Step() {
    if (!m_pWindow) return;
    m_pWindow->SetProgress(++m_iProgress);
    ProcessMessage();
}

void CT2840DataProgress::Close() {
    m_pWindow.reset();
}
