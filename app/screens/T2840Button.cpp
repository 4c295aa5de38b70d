/*
 * Focus is switched off after the base class has created the button; drawing is its frame alone,
 * skipped while hidden.
 */
#include "app/screens/T2840Button.h"

bool CT2840Button::Create(const tagEfControlButtonParam* record, int id, int type,
                          tagEfControlInformation* info) {
    const bool created = CEfControlButton::Create(record, id, type, info);
    SetFocusEnable(false);
    return created;
}

void CT2840Button::Draw(CHfcDrawContext* dc) {
    if (dc && m_bVisible) DrawFrame(dc, m_bEnabled);
}
