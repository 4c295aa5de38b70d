/*
 * Keeps the listener list and the page, bank and controller selections that screens share. The
 * page setters check the range and then go through ChangeWithListeners, which asks, stores and
 * reports in that order. The sample bank is stored without telling listeners.
 */
#include "app/core/T2840HostState.h"

#include <algorithm>

namespace {

// The external-controller page each controller belongs to: switches, sliders, the XY pad.
int ExtCtrlPageOf(int controller) {
    // Controller 13 gives page 0, 14 and 15 give page 1, and 16 gives page 2.
    return controller <= 13 ? 0 : controller <= 15 ? 1 : 2;
}

}  // namespace

void CT2840HostState::AddListener(CT2840HostListener* listener) {
    try {
        m_aListeners.push_back(listener);
    } catch (...) {
    }
}

void CT2840HostState::DeleteListener(CT2840HostListener* listener) {
    auto it = std::find(m_aListeners.begin(), m_aListeners.end(), listener);
    // Removes one registration only, so a listener added twice stays in the list once.
    if (it != m_aListeners.end()) m_aListeners.erase(it);
}

CT2840HostListener* CT2840HostState::GetPageListener(int page) const {
    for (CT2840HostListener* listener : m_aListeners)
        if (listener && listener->GetHostMenuTarget() == page) return listener;
    return nullptr;
}

bool CT2840HostState::ChangeWithListeners(int value, int32_t& field,
                                          bool (CT2840HostListener::*changing)(int),
                                          void (CT2840HostListener::*changed)(int)) {
    // Indexed because a callback may add or delete listeners, which would invalidate iterators. A
    // refusal returns before the store, and listeners already asked get no further call.
    for (size_t i = 0; i < m_aListeners.size(); ++i)
        if (m_aListeners[i] && !(m_aListeners[i]->*changing)(value)) return false;
    field = value;
    for (size_t i = 0; i < m_aListeners.size(); ++i)
        if (m_aListeners[i]) (m_aListeners[i]->*changed)(value);
    return true;
}

void CT2840HostState::TellListeners(void (CT2840HostListener::*report)()) {
    for (size_t i = 0; i < m_aListeners.size(); ++i)
        if (m_aListeners[i]) (m_aListeners[i]->*report)();
}

void CT2840HostState::SetCurrentPage(int page) {
    if (unsigned(page) > 2) return;
    ChangeWithListeners(page, m_iCurrentPage, &CT2840HostListener::OnHostPageChanging,
                        &CT2840HostListener::OnHostPageChanged);
}

void CT2840HostState::SetCurrentSampleBank(int bank) {
    if (unsigned(bank) > 3) return;
    m_iCurrentSampleBank = bank;
}

void CT2840HostState::SetCurrentGlobalPage(int subPage) {
    if (unsigned(subPage) > 1) return;
    ChangeWithListeners(subPage, m_iCurrentGlobalPage, &CT2840HostListener::OnHostGlobalPageChanging,
                        &CT2840HostListener::OnHostGlobalPageChanged);
}

void CT2840HostState::SetCurrentExtCtrlPage(int page) {
    if (unsigned(page) > 2) return;
    ChangeWithListeners(page, m_iCurrentExtCtrlPage, &CT2840HostListener::OnHostExtCtrlPageChanging,
                        &CT2840HostListener::OnHostExtCtrlPageChanged);
}

void CT2840HostState::SetCurrentExtCtrlController(int controller) {
    if (unsigned(controller) > 16) return;
    // Page listeners run before the controller is stored, so during their calls
    // GetCurrentExtCtrlController still answers the former one.
    SetCurrentExtCtrlPage(ExtCtrlPageOf(controller));
    m_iCurrentExtCtrlController = controller;
}
