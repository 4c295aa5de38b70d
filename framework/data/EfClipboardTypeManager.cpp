/*
 * Turns short names into platform clipboard types in two steps: a map gives the name's position in
 * a table, and the table holds the registered type. AddType fills both before it updates the
 * count, and GetType checks the position against that count. The free functions query the shared
 * instance and report a missing type as -1.
 */
#include "framework/data/EfClipboardTypeManager.h"

#include "platform/ui/HfcClipboardTypeRegistry.h"

CEfClipboardTypeManager* CEfClipboardTypeManager::sm_pInstance = nullptr;
int32_t CEfClipboardTypeManager::sm_iRefCount = 0;

void CEfClipboardTypeManager::OnDestroy() {
    m_auTypes.clear();
    m_auTypes.shrink_to_fit();
    m_mIndexByName.clear();
    m_iCount = 0;
}

bool CEfClipboardTypeManager::AddType(const char* flavor, const char* name) {
    const uint32_t type = CHfcClipboardTypeRegistry::Register(flavor);
    if (type == 0 || !name) return false;
    try {
        m_auTypes.push_back(type);
        // With two types stored, a new name maps to 2; a repeated name keeps its old position
        // although the table has grown.
        m_mIndexByName.emplace(name, static_cast<int32_t>(m_auTypes.size() - 1));
    } catch (...) {
        // The lookups must never reach a table that was given up.
        OnDestroy();
        return false;
    }
    m_iCount = static_cast<int32_t>(m_auTypes.size());
    return true;
}

uint32_t CEfClipboardTypeManager::GetType(const char* name) const {
    if (!name) return 0;
    auto it = m_mIndexByName.find(name);
    if (it == m_mIndexByName.end() || it->second < 0 || it->second >= m_iCount) return 0;
    return m_auTypes[it->second];
}

CEfClipboardTypeManager* GetClipboardTypeManager() {
    return CEfClipboardTypeManager::GetInstance();
}

int32_t GetClipboardType(const char* name) {
    CEfClipboardTypeManager* manager = GetClipboardTypeManager();
    if (!manager) return -1;
    const uint32_t type = manager->GetType(name);
    return type == 0 ? -1 : static_cast<int32_t>(type);
}
