/*
 * Translates a framework record into the platform scroll bar's parameters and adds focus on a
 * press and stepping by wheel. The wheel only proposes a value to the listener and does not store
 * it. The range setters write to both the record copy and the platform bar, so that the two agree.
 */
#include "framework/controls/EfControlScrollBar.h"

#include <algorithm>

#include "framework/controls/EfControlResources.h"
#include "platform/ui/HfcBmp.h"

CEfControlScrollBar::~CEfControlScrollBar() {
    if (m_bCreated) Destroy();
}

bool CEfControlScrollBar::Create(const tagEfControlScrollBarParam* record, int id, int type,
                                 tagEfControlInformation* info) {
    SetHfcControl(this);
    SetInformation(info);
    if (!record) return false;
    m_mRecord = *record;
    CHfcBmp* strip = EfResolveBitmap(record->pArrowStrip, record->szArrowStripName);
    if (!strip) return false;
    // Starting from the platform's initial parameters gives a value to any field not set below.
    tagHfcCtrlScrollBarParam p = sm_mInitParam;
    p.iX = record->iX;
    p.iY = record->iY;
    // A size left at 0 across the bar is the arrows'.
    p.iWidth = record->bVertical && record->iWidth == 0 ? strip->GetWidth() : record->iWidth;
    // The height is an eighth of the strip's: a strip 128 pixels high gives a bar 16 high. A size
    // of 0 along the bar is passed on unchanged.
    p.iHeight = !record->bVertical && record->iHeight == 0 ? strip->GetHeight() / 8 : record->iHeight;
    p.pArrowStrip = strip;
    p.pBackground = record->pBackground;
    p.iBackX = record->iBackX;
    p.iBackY = record->iBackY;
    p.iVertical = record->bVertical ? 1 : 0;
    p.iMinValue = record->iMinValue;
    p.iMaxValue = record->iMaxValue;
    p.iViewSize = record->iViewSize;
    p.iLineStep = record->iLineStep;
    p.iPageStep = record->iPageStep;
    p.uFrameColor = record->uFrameColor;
    // The record has no back colour: the bar shows its background, or nothing, behind the track.
    p.uBackColor = 0;
    return CHfcCtrlScrollBar::Create(&p, id, type);
}

bool CEfControlScrollBar::Destroy() {
    ResetInformation();
    return CHfcCtrlScrollBar::Destroy();
}

void CEfControlScrollBar::SetMinValue(int value, bool redraw) {
    m_mRecord.iMinValue = value;
    SetMinIntValue(value, redraw);
    if (redraw) SetDirty(true);
}

void CEfControlScrollBar::SetMaxValue(int value, bool redraw) {
    m_mRecord.iMaxValue = value;
    SetMaxIntValue(value, redraw);
    if (redraw) SetDirty(true);
}

bool CEfControlScrollBar::OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) {
    const bool handled = CHfcCtrlScrollBar::OnHfcMouseLButtonDown(mouse, x, y, modifiers);
    // The focus is taken after the platform class has dealt with the press, whether or not it
    // handled it.
    if (GetFocusEnable()) SetFocus(0);
    return handled;
}

bool CEfControlScrollBar::OnHfcMouseWheelMoved(CHfcMouse*, int, int, int, int delta, int modifiers) {
    if (HoldsMouseCapture() || delta == 0) return false;
    // The lowest modifier bit selects the line step instead of the page step. The arithmetic is
    // done in 64 bits, so negating or adding a large step cannot overflow.
    int64_t step = (modifiers & 1) ? GetParam().iLineStep : GetParam().iPageStep;
    // Up is toward the top of a vertical bar, its minimum.
    if (IsVertical()) step = -step;
    // With value 50 and step 10, a positive delta gives 40 on a vertical bar and 60 on a
    // horizontal one. std::clamp needs a lower bound no greater than the upper, so a range of 0 to
    // -1 is treated as 0 to 0. The result fits an int again.
    const int64_t value = std::clamp<int64_t>(int64_t(m_iValue) + (delta < 0 ? -step : step), m_iMinValue,
                                              std::max(m_iMinValue, m_iMaxValue));
    CHfcControlListener* listener = EfGetListener();
    // At the end of the range, or without a listener, the wheel is reported as not handled.
    if (value == m_iValue || !listener) return false;
    listener->OnHfcCtrlIntValueChanged(this, int(value));
    return true;
}

void CEfControlScrollBar::Erase(CHfcDrawContext* dc) {
    EfEraseFromBackground(dc, m_mRect, m_mRecord.pBackground, m_mRecord.iBackX, m_mRecord.iBackY);
}
