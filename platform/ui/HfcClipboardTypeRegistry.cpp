#include "platform/ui/HfcClipboardTypeRegistry.h"

#include <mutex>
#include <vector>

namespace {

struct Registry {
    std::mutex mMutex;
    std::vector<std::string> asNames;  // value = position + 1
};

// Made on first use, so it exists whatever order the static constructors run in.
Registry& GetRegistry() {
    static Registry registry;
    return registry;
}

// The value of a name already registered, or 0; the registry's lock is held.
uint32_t FindLocked(const Registry& registry, const char* name) {
    for (size_t i = 0; i < registry.asNames.size(); ++i)
        if (registry.asNames[i] == name) return static_cast<uint32_t>(i + 1);
    return 0;
}

}  // namespace

uint32_t CHfcClipboardTypeRegistry::Register(const char* name) {
    if (!name || !*name) return 0;
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.mMutex);
    if (const uint32_t found = FindLocked(registry, name)) return found;
    try {
        registry.asNames.emplace_back(name);
    } catch (...) {
        return 0;
    }
    return static_cast<uint32_t>(registry.asNames.size());
}

uint32_t CHfcClipboardTypeRegistry::Find(const char* name) {
    if (!name || !*name) return 0;
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.mMutex);
    return FindLocked(registry, name);
}

std::string CHfcClipboardTypeRegistry::GetName(uint32_t type) {
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.mMutex);
    if (type == 0 || type > registry.asNames.size()) return {};
    return registry.asNames[type - 1];
}
