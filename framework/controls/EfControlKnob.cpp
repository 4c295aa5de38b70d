/*
 * Fits the platform's knob to a framework record and has it work in finer units than its owner
 * sees. Create sets the owner's range, then hands the platform the converted bounds; drawing uses
 * the platform's value and maximum directly. A press goes to the platform first and then claims
 * the keyboard focus.
 */
#include "framework/controls/EfControlKnob.h"

#include "framework/controls/EfControlResources.h"

CEfControlKnob::~CEfControlKnob() {
    if (m_bCreated) Destroy();
}

bool CEfControlKnob::Create(const tagEfControlKnobParam* record, int id, int type,
                            tagEfControlInformation* info) {
    SetHfcControl(this);
    SetInformation(info);
    if (!record) return false;
    m_mRecord = *record;
    CHfcBmp* strip = EfResolveBitmap(record->pStrip, record->szStripName);
    if (!strip) return false;
    // Must come before PlatformMinimum and PlatformMaximum are read below, since they convert this
    // range.
    SetRange(record->iMinValue, record->iMaxValue);
    tagHfcCtrlKnobParam p{};
    p.iX = record->iX;
    p.iY = record->iY;
    p.pStrip = strip;
    p.pBackground = record->pBackground;
    p.iBackX = record->iBackX;
    p.iBackY = record->iBackY;
    p.iFrames = record->iFrames;
    p.iMinValue = PlatformMinimum();
    p.iMaxValue = PlatformMaximum();
    p.iLinearStep = Weight();
    SetCursorId(kPressedCursor);
    return CHfcCtrlKnob::Create(&p, id, type);
}

bool CEfControlKnob::Destroy() {
    ResetInformation();
    return CHfcCtrlKnob::Destroy();
}

bool CEfControlKnob::OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) {
    // A disabled knob neither turns nor takes the focus.
    if (!m_bEnabled) return false;
    const bool handled = CHfcCtrlKnob::OnHfcMouseLButtonDown(mouse, x, y, modifiers);
    // The focus is taken even if the platform reports the press as not handled.
    if (GetFocusEnable()) SetFocus(0);
    return handled;
}

void CEfControlKnob::Draw(CHfcDrawContext* dc) {
    if (!dc || !m_bVisible) return;
    // Value and maximum are both in platform units, so the picture can move between two whole
    // units of the owner.
    DrawKnob(dc, m_iValue, m_iMaxValue, m_bEnabled ? 1.0f : m_fDisabledAlpha);
    // Drawn last, so the focus marks lie over the knob.
    if (GetFocusEnable() && IsFocused()) DrawFocus(dc);
}

void CEfControlKnob::Erase(CHfcDrawContext* dc) {
    EfEraseFromBackground(dc, m_mRect, m_mRecord.pBackground, m_mRecord.iBackX, m_mRecord.iBackY);
}
