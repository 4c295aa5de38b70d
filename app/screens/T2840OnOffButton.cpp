/*
 * Builds a two-state bitmap button on the framework's button and turns a click into a proposal.
 * The click changes nothing here: the listener is told the opposite value and decides what becomes
 * of it.
 */
#include "app/screens/T2840OnOffButton.h"

tagEfControlButtonParam T2840TwoStateButtonRecord(int x, int y, int backX, int backY, const char (&name)[32],
                                                  CHfcBmp* background) {
    return EfMakeButtonRecord(x, y, backX, backY, name, nullptr, background, 2);
}

bool CT2840OnOffButton::Create(const tagT2840OnOffButtonParam* record, int id, int type,
                               tagEfControlInformation* info) {
    if (!record) return false;
    const tagEfControlButtonParam p = T2840TwoStateButtonRecord(
        record->iX, record->iY, record->iBackX, record->iBackY, record->szBitmapName, record->pBackground);
    const bool created = CEfControlButton::Create(&p, id, type, info);
    SetFocusEnable(false);
    return created;
}

void CT2840OnOffButton::Draw(CHfcDrawContext* dc) {
    if (dc && m_bVisible) DrawFrame(dc, m_bEnabled);
}

void CT2840OnOffButton::OnHfcCtrlIntValueChanged(CHfcControl* control, int) {
    // With 0 shown the listener gets 1, and with 1 shown it gets 0; the incoming value is ignored.
    if (CHfcControlListener* listener = EfGetListener())
        listener->OnHfcCtrlIntValueChanged(control, 1 - GetValue());
}
