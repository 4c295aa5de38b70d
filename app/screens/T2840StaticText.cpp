#include "app/screens/T2840StaticText.h"

#include "framework/controls/EfControlResources.h"
#include "platform/ui/HfcDrawContext.h"

namespace {
constexpr uint32_t kUnderline = 0xFFFFFFFF;
}

void T2840DrawUnderline(CHfcDrawContext* dc, const tagHfcRect& rect, float alpha) {
    const uint32_t brush = dc->GetBrushColor();
    dc->SetBrushColor((uint32_t(255.0f * alpha + 0.5f) << 24) | (kUnderline & 0xFFFFFFu));
    dc->FillRect(rect.left, rect.bottom - 1, rect.right - rect.left, 1);
    dc->SetBrushColor(brush);
}

bool CT2840StaticText::Create(const tagT2840StaticTextParam* record, int id, int type,
                              tagEfControlInformation* info) {
    if (!record) return false;
    tagEfControlStaticTextParam p{};
    T2840CopyPlaceAndSize(p, *record);
    EfCopyName(p.szFontName, record->szFontName);
    p.pBackground = record->pBackground;
    p.iMaxLength = record->iMaxLength;
    p.pszText = record->pszText;
    p.bProportional = 1;
    p.uTextColor = record->uTextColor;
    m_bUnderlined = record->bUnderlined != 0;
    if (!CEfControlStaticText::Create(&p, id, type, info)) return false;
    if (record->bCentred) {
        SetHorizontalAlignment(kAlignCentre, 0);
        SetDirty(true);
    }
    return true;
}

void CT2840StaticText::Draw(CHfcDrawContext* dc) {
    if (!dc || !m_bVisible) return;
    CEfControlStaticText::Draw(dc);
    if (m_bUnderlined) T2840DrawUnderline(dc, m_mRect, m_bEnabled ? 1.0f : m_fDisabledAlpha);
}
