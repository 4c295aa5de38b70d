#include "framework/core/EfHost.h"

#include <atomic>

#include "framework/core/EfMessageManagerApp.h"

namespace {
// Read from the audio thread too (the preview engine reports through the host).
std::atomic<CEfHost*> g_pApplicationHost{nullptr};
}  // namespace

CEfHost* GetHost() {
    return g_pApplicationHost.load(std::memory_order_acquire);
}

CEfDataManager* GetDataManager() {
    CEfHost* host = GetHost();
    return host ? host->GetDataManager() : nullptr;
}

CEfHost::CEfHost(bool isPlugin) : m_bPlugin(isPlugin) {
    SetMyNameText("Host");
    CEfHost* none = nullptr;
    if (!isPlugin) g_pApplicationHost.compare_exchange_strong(none, this);
}

CEfHost::~CEfHost() {
    CEfHost* self = this;
    g_pApplicationHost.compare_exchange_strong(self, nullptr);
    if (m_pMessageManager) {
        m_pMessageManager->Destroy();
        EfRelease(m_pMessageManager);
    }
}

bool CEfHost::Create() {
    // This program has no plug-in form, so both kinds of host use the application's manager.
    if (!m_pMessageManager) {
        try {
            m_pMessageManager = new CEfMessageManagerApp;
        } catch (...) {
            return false;
        }
    }
    if (!m_pMessageManager->Create()) return false;
    return OnCreate();
}

void CEfHost::Destroy() {
    OnDestroy();
    if (m_pMessageManager) {
        m_pMessageManager->Destroy();
        EfRelease(m_pMessageManager);
    }
}
