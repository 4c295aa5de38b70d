/*
 * Adds a caption to the switch: Create keeps the caption's layout and hands the same record on to
 * CreateEx, and the base's Draw calls DrawText after the frame. The caption is copied, but the
 * font stays a borrowed pointer and must live as long as the switch draws with it.
 */
#include "platform/controls/HfcCtrlTextSwitch.h"

#include <algorithm>

#include "platform/ui/HfcDrawContext.h"

bool CHfcCtrlTextSwitch::Create(const tagHfcCtrlTextSwitchParam* param, int id, int userValue) {
    if (!param) return false;
    m_pFont = param->pFont;
    // A std::string cannot be built from null, so a missing caption becomes an empty one, which
    // DrawText skips.
    m_sCaption = param->pszCaption ? param->pszCaption : "";
    m_uTextColor = param->uTextColor;
    m_iHorizontalAlign = param->iHorizontalAlign;
    m_iHorizontalOffset = param->iHorizontalOffset;
    m_iVerticalAlign = param->iVerticalAlign;
    m_iVerticalOffset = param->iVerticalOffset;
    return CreateEx(param, id, userValue);
}

void CHfcCtrlTextSwitch::SetPtrValue(void* text, bool redraw) {
    if (!text) return;
    m_sCaption = static_cast<const char*>(text);
    if (redraw) SetDirty(true);
}

void CHfcCtrlTextSwitch::DrawText(CHfcDrawContext* dc) {
    if (!m_pFont || m_sCaption.empty()) return;
    const int w = m_mRect.right - m_mRect.left, h = m_mRect.bottom - m_mRect.top;
    const int textWidth = HfcGetBmpTextWidth(m_pFont, m_sCaption.c_str());
    const int textHeight = m_pFont->iTextHeight;
    int x = 0, clip = w;
    switch (m_iHorizontalAlign) {
        case 1:
            // A text 40 wide in a switch 100 wide with offset 5 starts at 35.
            x = (w - textWidth) / 2 + m_iHorizontalOffset;
            break;
        case 2:
            // With offset 10 the same text ends at 90 and starts at 50.
            clip = w - m_iHorizontalOffset;
            x = clip - textWidth;
            break;
        case 0:
            x = m_iHorizontalOffset;
            clip = w - m_iHorizontalOffset;
            break;
        default:
            break;
    }
    int y = 0;
    switch (m_iVerticalAlign) {
        case 1:
            y = (h - textHeight) / 2 + m_iVerticalOffset;
            break;
        case 2:
            y = h - textHeight - m_iVerticalOffset;
            break;
        case 0:
            y = m_iVerticalOffset;
            break;
        default:
            break;
    }
    // A text too large for the switch starts at its left or top edge instead of before it.
    x = std::max(x, 0);
    y = std::max(y, 0);
    uint32_t color = m_uTextColor;
    if (!m_bEnabled) {
        // Only the top byte fades: alpha 255 at a factor of 0.5 becomes 127.
        const uint32_t alpha = uint32_t(float(color >> 24) * m_fDisabledAlpha);
        color = (alpha << 24) | (color & 0xFFFFFFu);
    }
    // The caption never runs past the switch's right edge.
    const int width = std::min(clip, w - x);
    if (width <= 0) return;
    dc->DrawBmpTextProportional(m_mRect.left + x, m_mRect.top + y, m_sCaption.c_str(), width, m_pFont, color);
}
