/*
 * Stores font records in a vector and finds them by position or through a map from name to
 * position. AddFont keeps the two in step, and the free functions at the end look up the
 * process-wide instance and answer null when there is none.
 */
#include "framework/core/EfFontManager.h"

#include "platform/core/HfcUtil.h"

CEfFontManager* CEfFontManager::sm_pInstance = nullptr;
int32_t CEfFontManager::sm_iRefCount = 0;

CEfFontManager::CEfFontManager() {
    SetMyNameText("FontManager");
}

void CEfFontManager::OnDestroy() {
    m_amFonts.clear();
    m_amFonts.shrink_to_fit();
    m_mIndexByName.clear();
    m_iCount = 0;
}

bool CEfFontManager::AddFont(const tagHfcBmpFontInfo& font, const char* name) {
    if (!name) return false;
    try {
        m_amFonts.push_back(font);
        // If the map cannot grow, the record just appended is taken off again, so a failed call
        // leaves both tables as they were.
        try {
            // emplace leaves an existing name alone: a second font under that name is reached by
            // its index only.
            m_mIndexByName.emplace(name, int32_t(m_amFonts.size() - 1));
        } catch (...) {
            m_amFonts.pop_back();
            throw;
        }
    } catch (...) {
        HfcDebugPrintf("Failed to add font to font manager.");
        return false;
    }
    m_iCount = int32_t(m_amFonts.size());
    HfcDebugPrintf("Add Font: %s", name);
    return true;
}

tagHfcBmpFontInfo* CEfFontManager::GetFontInfo(const char* name) {
    if (!name) return nullptr;
    auto it = m_mIndexByName.find(name);
    return it == m_mIndexByName.end() ? nullptr : GetFontInfo(it->second);
}

tagHfcBmpFontInfo* CEfFontManager::GetFontInfo(int index) {
    // The pointer leads into the vector, so it holds only until the next AddFont or OnDestroy.
    return index >= 0 && index < m_iCount ? &m_amFonts[size_t(index)] : nullptr;
}

CEfFontManager* GetFontManager() {
    return CEfFontManager::GetInstance();
}

tagHfcBmpFontInfo* GetBmpFontInfo(const char* name) {
    CEfFontManager* manager = GetFontManager();
    tagHfcBmpFontInfo* font = manager ? manager->GetFontInfo(name) : nullptr;
    if (!font) HfcDebugPrintf("GetBmpFontInfo: no font \"%s\"", name ? name : "");
    return font;
}

tagHfcBmpFontInfo* GetBmpFontInfo(int index) {
    CEfFontManager* manager = GetFontManager();
    return manager ? manager->GetFontInfo(index) : nullptr;
}
