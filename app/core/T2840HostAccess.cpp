// What the rooms below the shell ask of the host, apart from the host itself: finding it, its file
// lock and its services. A program without a host links this and none of the host's windows and
// services.
#include <algorithm>
#include <mutex>
#include <vector>

#include "app/core/T2840HostState.h"
#include "framework/core/EfObject.h"

namespace {

std::mutex& HostsLock() {
    static std::mutex lock;
    return lock;
}

std::vector<CT2840HostState*>& Hosts() {
    static std::vector<CT2840HostState*> hosts;
    return hosts;
}

}  // namespace

void T2840RegisterHost(CT2840HostState* host, bool live) {
    std::lock_guard<std::mutex> guard(HostsLock());
    std::vector<CT2840HostState*>& hosts = Hosts();
    hosts.erase(std::remove(hosts.begin(), hosts.end(), host), hosts.end());
    if (live) hosts.push_back(host);
}

CT2840HostState* GetT2840HostState() {
    // The application's host when it is one of ours.
    CEfHost* application = GetHost();
    if (!application) return nullptr;
    std::lock_guard<std::mutex> guard(HostsLock());
    for (CT2840HostState* host : Hosts())
        if (static_cast<CEfHost*>(host) == application) return host;
    return nullptr;
}

CT2840AudioEngine* GetAudioEngine() {
    CT2840HostState* host = GetT2840HostState();
    return host ? host->GetAudioEngine() : nullptr;
}

CT2840MidiManager* GetT2840MidiManager() {
    CT2840HostState* host = GetT2840HostState();
    return host ? host->GetMidiManager() : nullptr;
}

CHfcWindow* T2840GetDialogParent() {
    CT2840HostState* host = GetT2840HostState();
    return host ? host->GetDialogParent() : nullptr;
}

void CT2840HostState::SetFileLock(bool lock) {
    CEfAutoLock guard(m_pFileLockGuard);
    m_bFileLock = lock;
}

bool CT2840HostState::GetFileLock() const {
    CEfAutoLock guard(m_pFileLockGuard);
    return m_bFileLock;
}

bool CT2840HostState::IsDialogShown() const {
    CEfAutoLock guard(m_pFileLockGuard);
    return m_bDialogShown;
}
