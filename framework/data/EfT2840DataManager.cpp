/*
 * Owns data objects through a map from id to pointer: what enters by Register is deleted on
 * removal or with the manager. Create empties the map and restarts the id counter, but registering
 * does not depend on it. GetNextId does not consult the map.
 */
#include "framework/data/EfT2840DataManager.h"

#include <new>

#include "framework/data/EfData.h"

CEfT2840DataManager::~CEfT2840DataManager() {
    if (m_bCreated) CEfT2840DataManager::Destroy();
    // Objects registered before Create (or by a subclass after Destroy) are still owned here.
    CEfT2840DataManager::DeleteAllData();
}

bool CEfT2840DataManager::Create() {
    if (!m_bCreated) {
        m_uNextId = 1;
        DeleteAllData();
        m_bCreated = true;
    }
    return true;
}

void CEfT2840DataManager::Destroy() {
    if (!m_bCreated) return;
    DeleteAllData();
    m_bCreated = false;
}

bool CEfT2840DataManager::Register(uint32_t id, CEfData* data) {
    if (!data) return false;
    try {
        // emplace leaves an existing entry alone and reports false, so a duplicate id falls
        // through to the delete below, as a failed allocation does.
        if (m_mRegistry.emplace(id, data).second) return true;
    } catch (...) {
    }
    delete data;
    return false;
}

CEfData* CEfT2840DataManager::AddData(uint32_t id) {
    if (m_mRegistry.count(id)) return nullptr;
    CEfData* data = new (std::nothrow) CEfData;
    return Register(id, data) ? data : nullptr;
}

bool CEfT2840DataManager::DeleteData(uint32_t id) {
    auto it = m_mRegistry.find(id);
    if (it == m_mRegistry.end()) return false;
    delete it->second;
    m_mRegistry.erase(it);
    return true;
}

bool CEfT2840DataManager::DeleteData(CEfData* data) {
    // The map is ordered by id, so finding an object by its pointer means walking the entries.
    for (auto it = m_mRegistry.begin(); it != m_mRegistry.end(); ++it) {
        if (it->second != data) continue;
        delete it->second;
        m_mRegistry.erase(it);
        return true;
    }
    return false;
}

void CEfT2840DataManager::DeleteAllData() {
    for (auto& entry : m_mRegistry) delete entry.second;
    m_mRegistry.clear();
}

CEfData* CEfT2840DataManager::GetData(uint32_t id) {
    auto it = m_mRegistry.find(id);
    return it == m_mRegistry.end() ? nullptr : it->second;
}

uint32_t CEfT2840DataManager::GetNextId() {
    // After 0xFFFFFFFD is handed out the counter stands at 0xFFFFFFFE, and the next call returns
    // 1.
    if (m_uNextId == 0xFFFFFFFEu) m_uNextId = 1;
    return m_uNextId++;
}
