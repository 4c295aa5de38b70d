#pragma once

#include "app/core/T2840HostState.h"

// A screen's place among the host's listeners: taken by Add, given back by Remove or at the end
// of the registration's life, so that no listener outlives its screen in the host's list.
class CT2840HostRegistration {
public:
    CT2840HostRegistration() = default;
    ~CT2840HostRegistration() { Remove(); }
    CT2840HostRegistration(const CT2840HostRegistration&) = delete;
    CT2840HostRegistration& operator=(const CT2840HostRegistration&) = delete;

    // Nothing without a host.
    void Add(CT2840HostListener* listener) {
        Remove();
        CT2840HostState* host = GetT2840HostState();
        if (!host || !listener) return;
        host->AddListener(listener);
        m_pListener = listener;
    }
    void Remove() {
        if (!m_pListener) return;
        if (CT2840HostState* host = GetT2840HostState()) host->DeleteListener(m_pListener);
        m_pListener = nullptr;
    }

private:
    CT2840HostListener* m_pListener = nullptr;
};
