/*
 * Puts a framework record, keyboard focus and the Space key on top of the platform on/off button.
 * Create resolves the bitmap and passes the position and background on to the platform class,
 * while a copy of the record stays in m_mRecord for Erase. A press runs through the platform class
 * first and then takes the focus.
 */
#include "framework/controls/EfControlOnOffButton.h"

#include "framework/controls/EfControlResources.h"

namespace {
constexpr int kSpace = 32;
}

CEfControlOnOffButton::~CEfControlOnOffButton() {
    if (m_bCreated) Destroy();
}

bool CEfControlOnOffButton::Create(const tagEfControlOnOffButtonParam* record, int id, int type,
                                   tagEfControlInformation* info) {
    SetHfcControl(this);
    SetInformation(info);
    if (!record) return false;
    // Only the copy of the caller's record is kept. A bitmap found by name is not written back, so
    // pBitmap in the copy stays null in that case.
    m_mRecord = *record;
    CHfcBmp* bitmap = EfResolveBitmap(record->pBitmap, record->szBitmapName);
    if (!bitmap) return false;
    const tagHfcCtrlOnOffButtonParam p{record->iX,     record->iY,    0, 0, bitmap, record->pBackground,
                                       record->iBackX, record->iBackY};
    SetCursorId(kPressedCursor);
    return CHfcCtrlOnOffButton::Create(&p, id, type);
}

bool CEfControlOnOffButton::Destroy() {
    ResetInformation();
    return CHfcCtrlOnOffButton::Destroy();
}

bool CEfControlOnOffButton::OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) {
    const bool handled = CHfcCtrlOnOffButton::OnHfcMouseLButtonDown(mouse, x, y, modifiers);
    if (GetFocusEnable()) SetFocus(0);
    return handled;
}

bool CEfControlOnOffButton::OnKeyDown(int character, int, int) {
    // Space is left unhandled while the button holds the mouse, so a key cannot propose a toggle
    // in the middle of a press.
    if (HoldsMouseCapture() || character != kSpace || !EfGetListener()) return false;
    ProposeToggle();
    return true;
}

void CEfControlOnOffButton::Draw(CHfcDrawContext* dc) {
    if (!dc || !m_bVisible) return;
    DrawButton(dc, m_bEnabled ? 1.0f : m_fDisabledAlpha);
    if (GetFocusEnable() && IsFocused()) DrawFocus(dc);
}

void CEfControlOnOffButton::Erase(CHfcDrawContext* dc) {
    EfEraseFromBackground(dc, m_mRect, m_mRecord.pBackground, m_mRecord.iBackX, m_mRecord.iBackY);
}
