#include "app/screens/T2840TextButton.h"

#include <algorithm>
#include <cstring>

#include "app/screens/T2840OnOffButton.h"
#include "framework/controls/EfControlResources.h"
#include "platform/ui/HfcDrawContext.h"

namespace {
constexpr uint32_t kSelectedCaption = 0xFF000000, kCaption = 0xFFFFFFFF;
}

bool CT2840TextButton::Create(const tagT2840TextButtonParam* record, int id, int type,
                              tagEfControlInformation* info) {
    if (!record) return false;
    m_pCaptionFont = EfResolveFont(nullptr, record->szFontName);
    std::memset(m_szCaption, 0, sizeof m_szCaption);
    if (!m_pCaptionFont) return false;
    const tagEfControlButtonParam p = T2840TwoStateButtonRecord(
        record->iX, record->iY, record->iBackX, record->iBackY, record->szBitmapName, record->pBackground);
    const bool created = CEfControlButton::Create(&p, id, type, info);
    SetFocusEnable(false);
    return created;
}

void CT2840TextButton::SetPtrValue(void* value, bool redraw) {
    const char* text = static_cast<const char*>(value);
    if (!text) return;
    std::strncpy(m_szCaption, text, sizeof m_szCaption - 1);
    m_szCaption[sizeof m_szCaption - 1] = 0;
    if (redraw) SetDirty(true);
}

void CT2840TextButton::DrawTextProportional(CHfcDrawContext* dc) {
    if (!m_pCaptionFont || !m_szCaption[0]) return;
    uint32_t colour = GetValue() != 0 ? kSelectedCaption : kCaption;
    if (!m_bEnabled) colour = (uint32_t(255.0f * m_fDisabledAlpha) << 24) | (colour & 0xFFFFFFu);
    const int width = m_mRect.right - m_mRect.left, height = m_mRect.bottom - m_mRect.top;
    const int x = std::max(0, (width - HfcGetBmpTextWidth(m_pCaptionFont, m_szCaption)) / 2);
    const int y = std::max(0, (height - m_pCaptionFont->iTextHeight) / 2);
    // A caption wider than the button is cut at its right edge.
    dc->DrawBmpTextProportional(m_mRect.left + x, m_mRect.top + y, m_szCaption, width - x, m_pCaptionFont,
                                colour);
}

void CT2840TextButton::Draw(CHfcDrawContext* dc) {
    if (!dc || !m_bVisible) return;
    DrawFrame(dc, m_bEnabled);
    DrawTextProportional(dc);
}
