/*
 * Draws a grid of characters by copying one glyph cell per byte from a bitmap strip. Create copies
 * the record, fills in the sizes left open and allocates the text buffer that SetPtrValue writes
 * and Draw reads. Destroy frees that buffer and puts the default record back; a null buffer makes
 * SetPtrValue and Draw return at once.
 */
#include "platform/controls/HfcCtrlCharStaticText.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/ui/HfcBmp.h"
#include "platform/ui/HfcDrawContext.h"

const tagHfcCtrlCharStaticTextParam CHfcCtrlCharStaticText::sm_mInitParam = {0, 0, 0, 0, nullptr, nullptr,
                                                                             0, 0, 1, 1, 0,       0};

CHfcCtrlCharStaticText::CHfcCtrlCharStaticText() : m_mParam(sm_mInitParam) {}

CHfcCtrlCharStaticText::~CHfcCtrlCharStaticText() {
    if (m_bCreated) Destroy();
    std::free(m_pText);
}

bool CHfcCtrlCharStaticText::Create(const tagHfcCtrlCharStaticTextParam* param, int id, int userValue) {
    // The checks stop at the first fault, as the failure texts of the record name them.
    if (!param || !param->pBmpChar || param->iColumns < 1 || param->iLines < 1) return false;
    // One zeroed byte per cell plus a terminator. The new buffer is obtained before the old one is
    // freed, so a failed allocation leaves the earlier text and record as they were.
    char* text = static_cast<char*>(std::calloc(size_t(param->iLines) * size_t(param->iColumns) + 1, 1));
    if (!text) return false;
    std::free(m_pText);
    m_pText = text;
    m_mParam = *param;
    if (m_mParam.iCharWidth < 1) m_mParam.iCharWidth = param->pBmpChar->GetWidth();
    // The strip stacks 128 glyphs from top to bottom: a strip 2048 pixels high gives cells 16
    // high.
    if (m_mParam.iCharHeight < 1) m_mParam.iCharHeight = param->pBmpChar->GetHeight() / 128;
    if (m_mParam.width == 0) m_mParam.width = m_mParam.iColumns * m_mParam.iCharWidth;
    if (m_mParam.height == 0) m_mParam.height = m_mParam.iLines * m_mParam.iCharHeight;
    m_mRect = {m_mParam.x, m_mParam.y, m_mParam.x + m_mParam.width, m_mParam.y + m_mParam.height};
    ComputeOuterRect();
    m_iId = id;
    m_iUserValue = userValue;
    m_bEnabled = true;
    m_bCreated = true;
    return true;
}

bool CHfcCtrlCharStaticText::Destroy() {
    std::free(m_pText);
    // The destructor frees m_pText again after calling Destroy, so the pointer must be null by
    // then.
    m_pText = nullptr;
    m_mParam = sm_mInitParam;
    return CHfcControl::Destroy();
}

void CHfcCtrlCharStaticText::SetPtrValue(void* value, bool redraw) {
    const char* text = static_cast<const char*>(value);
    if (!text || !m_pText) return;
    // strncpy pads the rest of the line with zero bytes.
    std::strncpy(m_pText, text, size_t(m_mParam.iColumns));
    if (redraw) SetDirty(true);
}

void CHfcCtrlCharStaticText::Draw(CHfcDrawContext* dc) {
    if (!dc || !m_bVisible || !m_pText) return;
    dc->ClearRect(&m_mRect);
    if (m_mParam.pBmpBack) dc->CopyBmp(&m_mRect, m_mParam.pBmpBack, m_mParam.iBackX, m_mParam.iBackY);
    const int cw = m_mParam.iCharWidth, ch = m_mParam.iCharHeight;
    const char* p = m_pText;
    for (int line = 0; line < m_mParam.iLines; ++line)
        for (int column = 0; column < m_mParam.iColumns; ++column) {
            const auto c = static_cast<unsigned char>(*p++);
            // The pointer p has already moved on, so a skipped byte still uses up its cell and the
            // grid stays aligned.
            if (c >= 128) continue;
            const int x = m_mRect.left + column * cw, y = m_mRect.top + line * ch;
            // Cut to the label: a record narrower than its cells shows no more than its size.
            const int w = std::min(cw, m_mRect.right - x), h = std::min(ch, m_mRect.bottom - y);
            // The byte is the glyph's index in the strip: 'A' (65) in cells 16 high is copied from
            // row 1040.
            if (w > 0 && h > 0) dc->CopyBmp(x, y, w, h, m_mParam.pBmpChar, 0, int(c) * ch);
        }
}
