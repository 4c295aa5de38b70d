// What the data and MIDI code ask of the host, apart from the host itself: finding it, and its file
// lock. A program without a host links this and none of the host's windows and services.
#include <algorithm>
#include <mutex>
#include <vector>

#include "app/screens/T2840MainWindow.h"
#include "app/shell/T2840Host.h"
#include "framework/core/EfObject.h"

namespace {

std::mutex& HostsLock() {
    static std::mutex lock;
    return lock;
}

std::vector<CT2840Host*>& Hosts() {
    static std::vector<CT2840Host*> hosts;
    return hosts;
}

}  // namespace

void T2840RegisterHost(CT2840Host* host, bool live) {
    std::lock_guard<std::mutex> guard(HostsLock());
    std::vector<CT2840Host*>& hosts = Hosts();
    hosts.erase(std::remove(hosts.begin(), hosts.end(), host), hosts.end());
    if (live) hosts.push_back(host);
}

CT2840Host* GetT2840Host() {
    // The application's host when it is one of ours.
    CEfHost* application = GetHost();
    if (!application) return nullptr;
    std::lock_guard<std::mutex> guard(HostsLock());
    for (CT2840Host* host : Hosts())
        if (static_cast<CEfHost*>(host) == application) return host;
    return nullptr;
}

CT2840AudioEngine* GetAudioEngine() {
    CT2840Host* host = GetT2840Host();
    return host ? host->GetAudioEngine() : nullptr;
}

void CT2840Host::SetFileLock(bool lock) {
    CEfAutoLock guard(m_pFileLockGuard);
    m_bFileLock = lock;
}

bool CT2840Host::GetFileLock() const {
    CEfAutoLock guard(m_pFileLockGuard);
    return m_bFileLock;
}

CHfcWindow* CT2840Host::GetDialogParent() const {
    return m_pMainWindow;
}
