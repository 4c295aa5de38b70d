#include "platform/core/HfcEventTarget.h"

#include <mutex>
#include <unordered_map>

namespace {

struct tagRegistry {
    std::mutex m_mLock;
    std::unordered_map<uint64_t, CHfcEventTarget*> m_mTargets;
    uint64_t m_uNextHandle = 1;
};

// Made on first use and never destroyed, so a target that outlives static destruction still
// unregisters safely.
tagRegistry& Registry() {
    static tagRegistry* registry = new tagRegistry;
    return *registry;
}

}  // namespace

CHfcEventTarget::~CHfcEventTarget() {
    UnregisterEventTarget();
}

uint64_t CHfcEventTarget::RegisterEventTarget() {
    if (m_uHandle) return m_uHandle;
    tagRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.m_mLock);
    m_uHandle = registry.m_uNextHandle++;
    registry.m_mTargets[m_uHandle] = this;
    return m_uHandle;
}

void CHfcEventTarget::UnregisterEventTarget() {
    if (!m_uHandle) return;
    tagRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.m_mLock);
    registry.m_mTargets.erase(m_uHandle);
    m_uHandle = 0;
}

bool CHfcEventTarget::OnHfcEvent(const tagHfcEvent&) {
    return false;
}

CHfcEventTarget* CHfcEventTarget::Find(uint64_t handle) {
    if (!handle) return nullptr;
    tagRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.m_mLock);
    auto it = registry.m_mTargets.find(handle);
    return it == registry.m_mTargets.end() ? nullptr : it->second;
}

bool CHfcEventTarget::Dispatch(const tagHfcEvent& event) {
    // The lookup and the call both happen on the main thread, which is also where targets go away,
    // so the target found cannot vanish before it is called.
    CHfcEventTarget* target = Find(event.m_uTarget);
    return target ? target->OnHfcEvent(event) : false;
}
