#include "app/screens/T2840AboutLayer.h"

#include <cstdio>

#include "app/core/T2840Version.h"
#include "app/screens/T2840ControlDescription.h"
#include "framework/controls/EfControlStaticText.h"
#include "framework/core/EfResourceManager.h"
#include "framework/ui/EfWindow.h"

namespace {

// The font of both texts, and the rows of its glyph cells: each text is a whole cell high, so that
// nothing below the baseline is cut off.
constexpr const char* kFont = "TrebuchetMS12P";
constexpr int kTextHeight = 12;

// The texts' places: the picture leaves its lower rows free for them. Each text is drawn over the
// part of the picture beneath it.
struct tagAboutText {
    const char* pName;
    int iX, iY, iWidth, iMaxLength, iAlignment;
};
constexpr tagAboutText kTexts[] = {
    {"VersionInfo", 0, 260, 250, 20, CEfControlStaticText::kAlignRight},
    {"CopyrightInfo", 0, 280, 300, 40, CEfControlStaticText::kAlignCentre},
};
constexpr int kTextCount = int(sizeof kTexts / sizeof kTexts[0]);

// Gives the named text its alignment and words.
void SetText(CEfWindowLayer* layer, const char* name, int alignment, const char* text) {
    auto* label = dynamic_cast<CEfControlStaticText*>(layer->EfGetControlByName(name));
    if (!label) return;
    label->SetHorizontalAlignment(alignment, 0);
    label->SetDirty(true);
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "%s", text);
    label->SetPtrValue(buffer, true);
}

}  // namespace

bool CT2840AboutLayer::Create(CEfWindow* window) {
    SetBackground(GetBitmap("BG_About"));
    const bool created = CEfWindowLayer::Create(0, 0, kWidth, kHeight, window);
    Refresh(false);
    return created;
}

bool CT2840AboutLayer::OnCreate() {
    tagEfControlStaticTextParam records[kTextCount] = {};
    tagEfControlInformation rows[kTextCount] = {};
    for (int i = 0; i < kTextCount; ++i) {
        const tagAboutText& t = kTexts[i];
        tagEfControlStaticTextParam& r = records[i];
        r.iX = r.iBackX = t.iX;
        r.iY = r.iBackY = t.iY;
        r.iWidth = t.iWidth;
        r.iHeight = kTextHeight;
        std::snprintf(r.szFontName, sizeof r.szFontName, "%s", kFont);
        r.pBackground = GetBackground();
        r.iMaxLength = t.iMaxLength;
        r.pszText = nullptr;
        r.bProportional = 1;
        r.uTextColor = 0xFFFFFFFF;
        tagEfControlInformation& row = rows[i];
        std::snprintf(row.m_szName, sizeof row.m_szName, "%s", t.pName);
        row.m_iParameterNumber = row.m_iSubIndex = row.m_iIndex = row.m_iKind = -1;
        row.m_abFlags[0] = 1;
    }
    int nextId = 0;
    CreateStaticTexts(records, rows, kTextCount, nextId, GetBackground());
    SetText(this, kTexts[0].pName, kTexts[0].iAlignment, T2840GetVersion());
    SetText(this, kTexts[1].pName, kTexts[1].iAlignment, kNotice);
    return true;
}

bool CT2840AboutLayer::DescribeControl(CHfcControl* control, tagHfcAccessible* out) {
    return T2840DescribeControl(g_mAboutDescription, this, control, out);
}
