#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/core/EfObject.h"
#include "platform/ui/HfcDrawContext.h"

// The interface's bitmap fonts by name: copies of the application's font records, each pointing
// at its glyph strip of the bitmap resource manager.
class CEfFontManager : public CEfObject {
public:
    CEfFontManager();
    ~CEfFontManager() override = default;

    // Registers the application's fonts; the framework's has none and succeeds.
    virtual bool OnCreate() { return true; }
    // Forgets every font.
    virtual void OnDestroy();

    // Appends a copy of font under name (a name already present keeps its first font); false, and
    // the font not registered, when the table cannot grow.
    bool AddFont(const tagHfcBmpFontInfo& font, const char* name);
    // The registered font, or null.
    tagHfcBmpFontInfo* GetFontInfo(const char* name);
    tagHfcBmpFontInfo* GetFontInfo(int index);
    int32_t GetCount() const { return m_iCount; }

    // The process-wide instance, or null.
    static CEfFontManager* GetInstance() { return sm_pInstance; }

protected:
    // Kept by CEfFontManagerSingleton.
    static CEfFontManager* sm_pInstance;
    static int32_t sm_iRefCount;

private:
    int32_t m_iCount = 0;
    std::vector<tagHfcBmpFontInfo> m_amFonts;
    std::map<std::string, int32_t> m_mIndexByName;
};

CEfFontManager* GetFontManager();
// The named font; null without a manager or for a name not registered.
tagHfcBmpFontInfo* GetBmpFontInfo(const char* name);
tagHfcBmpFontInfo* GetBmpFontInfo(int index);
