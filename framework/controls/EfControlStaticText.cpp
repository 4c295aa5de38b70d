/*
 * Shows one line of text and passes presses and wheel turns on to the listener. Create resolves
 * either a proportional font or a glyph strip, then lets the platform label set up the text buffer
 * that SetPtrValue fills and Draw reads. Fixed-pitch text is drawn by the platform class;
 * proportional text is measured, aligned and clipped here. The record copy feeds drawing and
 * erasing for the life of the label.
 */
#include "framework/controls/EfControlStaticText.h"

#include <algorithm>

#include "framework/controls/EfControlResources.h"
#include "platform/ui/HfcDrawContext.h"

CEfControlStaticText::~CEfControlStaticText() {
    if (m_bCreated) Destroy();
}

bool CEfControlStaticText::Create(const tagEfControlStaticTextParam* record, int id, int type,
                                  tagEfControlInformation* info) {
    SetHfcControl(this);
    SetInformation(info);
    if (!record) return false;
    m_mRecord = *record;
    CHfcBmp* glyphs = nullptr;
    // The resolved font goes into the record copy, not the caller's record, because Draw takes its
    // font from there.
    if (!EfResolveTextGlyphs(record->bProportional, record->pFont, record->pGlyphBitmap, record->szFontName,
                             &m_mRecord.pFont, &glyphs))
        return false;
    m_mRecord.pGlyphBitmap = glyphs;
    // The last entry leaves room for the terminator: a maximum length of 8 asks for 9 characters,
    // the same size SetPtrValue copies with.
    const tagHfcCtrlCharStaticTextParam p{record->iX,
                                          record->iY,
                                          record->iWidth,
                                          record->iHeight,
                                          glyphs,
                                          record->pBackground,
                                          record->iBackX,
                                          record->iBackY,
                                          0,
                                          0,
                                          1,
                                          record->iMaxLength + 1};
    if (!CHfcCtrlCharStaticText::Create(&p, id, type)) return false;
    // Comes after the platform's Create, since SetPtrValue does nothing while there is no buffer.
    // The cast only fits the signature; the text is read, not written.
    if (record->pszText) SetPtrValue(const_cast<char*>(record->pszText), false);
    return true;
}

bool CEfControlStaticText::Destroy() {
    ResetInformation();
    return CHfcCtrlCharStaticText::Destroy();
}

void CEfControlStaticText::GetText(char* buffer, int size) {
    EfCopyText(buffer, GetTextPointer(), size);
}

void CEfControlStaticText::SetPtrValue(void* value, bool redraw) {
    char* buffer = static_cast<char*>(GetPtrValue());
    const char* text = static_cast<const char*>(value);
    if (!text || !buffer) return;
    // The buffer holds the maximum length and its terminator.
    EfCopyText(buffer, text, std::max(m_mRecord.iMaxLength, 0) + 1);
    if (redraw) SetDirty(true);
}

bool CEfControlStaticText::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers) {
    CHfcControlListener* listener = EfGetListener();
    return listener && listener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers);
}

bool CEfControlStaticText::OnHfcMouseWheelMoved(CHfcMouse*, int x, int y, int axis, int delta,
                                                int modifiers) {
    CHfcControlListener* listener = EfGetListener();
    return listener && listener->OnHfcCtrlMouseWheelMoved(this, x, y, axis, delta, modifiers);
}

void CEfControlStaticText::Draw(CHfcDrawContext* dc) {
    if (!dc || !m_bVisible) return;
    // The alignment fields belong to this class and act only on the proportional path below.
    if (!m_mRecord.bProportional) {
        CHfcCtrlCharStaticText::Draw(dc);
        return;
    }
    const tagHfcBmpFontInfo* font = m_mRecord.pFont;
    const char* text = GetTextPointer();
    if (!font || !text) return;
    const int width = m_mRect.right - m_mRect.left, height = m_mRect.bottom - m_mRect.top;
    const int textWidth = HfcGetBmpTextWidth(font, text);
    dc->ClearRect(&m_mRect);
    if (m_mRecord.pBackground)
        dc->CopyBmp(&m_mRect, m_mRecord.pBackground, m_mRecord.iBackX, m_mRecord.iBackY);
    // In a width of 100 with text 40 wide and offset 5, centred text starts at 35, right-aligned
    // at 55 and left-aligned at 5. Centring uses the offset as a shift, so only the other two take
    // it off the available width.
    int x = 0, available = width;
    switch (m_iHorizontalAlign) {
        case kAlignCentre:
            x = (width - textWidth) / 2 + m_iHorizontalOffset;
            break;
        case kAlignRight:
            x = width - m_iHorizontalOffset - textWidth;
            available -= m_iHorizontalOffset;
            break;
        default:
            x = m_iHorizontalOffset;
            available -= m_iHorizontalOffset;
            break;
    }
    int y = 0;
    switch (m_iVerticalAlign) {
        case kAlignMiddle:
            y = (height - font->iTextHeight) / 2 + m_iVerticalOffset;
            break;
        case kAlignBottom:
            y = height - font->iTextHeight - m_iVerticalOffset;
            break;
        default:
            y = m_iVerticalOffset;
            break;
    }
    // Text larger than the label would start at a negative place. Pinned to 0 it keeps its
    // beginning and loses its end at the limit.
    x = std::max(x, 0);
    y = std::max(y, 0);
    uint32_t colour = m_mRecord.uTextColor;
    // Only the top byte, the alpha, is scaled: 0xFF102030 at a disabled alpha of 0.5 becomes
    // 0x7F102030.
    if (!m_bEnabled) colour = (uint32_t(float(colour >> 24) * m_fDisabledAlpha) << 24) | (colour & 0xFFFFFFu);
    // Never past the label's right edge, wherever the alignment put the text.
    const int limit = std::min(available, width - x);
    // An offset wider than the label makes the limit negative, and nothing is drawn.
    if (limit > 0) dc->DrawBmpTextProportional(m_mRect.left + x, m_mRect.top + y, text, limit, font, colour);
}

void CEfControlStaticText::Erase(CHfcDrawContext* dc) {
    EfEraseFromBackground(dc, m_mRect, m_mRecord.pBackground, m_mRecord.iBackX, m_mRecord.iBackY);
}
