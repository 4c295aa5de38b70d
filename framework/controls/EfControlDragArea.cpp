/*
 * Turns drags over a rectangle into listener calls and on/off proposals. Entering and leaving are
 * offered to the listener first, and what it doesn't take becomes a proposal of 1 or 0; moves,
 * drops and left presses are passed on with the listener's answer returned. The area's own value
 * follows when SetIntValue is called, not from the drag itself.
 */
#include "framework/controls/EfControlDragArea.h"

#include <algorithm>

#include "framework/controls/EfControlResources.h"
#include "platform/controls/HfcControlListener.h"
#include "platform/ui/HfcDrawContext.h"

CEfControlDragArea::~CEfControlDragArea() {
    // Skipped when Create never finished or Destroy has already run, as long as the base keeps
    // m_bCreated in step.
    if (m_bCreated) Destroy();
}

bool CEfControlDragArea::Create(const tagEfControlDragAreaParam* record, int id, int type,
                                tagEfControlInformation* info) {
    SetHfcControl(this);
    SetInformation(info);
    if (!record) return false;
    // Kept because Erase reads the background from this copy long after Create returns.
    m_mRecord = *record;
    // A named bitmap is looked up; without one the area simply has none.
    if (!m_mRecord.pBitmap && m_mRecord.szBitmapName[0])
        m_mRecord.pBitmap = EfResolveBitmap(nullptr, m_mRecord.szBitmapName);
    FinishCreate(record->iX, record->iY, record->iWidth, record->iHeight, id, type);
    m_iMinValue = 0;
    m_iMaxValue = 1;
    m_iValue = 0;
    m_bDirty = true;
    return true;
}

bool CEfControlDragArea::Destroy() {
    ResetInformation();
    return CHfcControl::Destroy();
}

void CEfControlDragArea::SetIntValue(int value, bool redraw) {
    // Clamps to the literals, not to m_iMinValue and m_iMaxValue, so a changed range doesn't widen
    // it: 5 still becomes 1.
    value = std::clamp(value, 0, 1);
    // An unchanged value returns before the redraw test, so repeating a value can't be used to
    // force a redraw.
    if (value == m_iValue) return;
    m_iValue = value;
    if (redraw) SetDirty(true);
}

bool CEfControlDragArea::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers) {
    // Without a listener this yields false. The enabled state isn't tested here, so the listener
    // has to check it if it matters.
    return m_pListener && m_pListener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers);
}

bool CEfControlDragArea::OnHfcDragTrackingEnterWindow(CHfcDrag*, CHfcDragFlavor* flavor, int x, int y,
                                                      int modifiers, int* effect) {
    if (!m_pListener) return false;
    if (m_pListener->OnHfcCtrlDragTrackingEnterControl(this, flavor, x, y, modifiers, effect)) return true;
    // Reached when the listener declined the drag. The proposal doesn't count as handling it, so
    // the result stays false; a disabled area proposes nothing.
    if (m_bEnabled) m_pListener->OnHfcCtrlIntValueChanged(this, 1);
    return false;
}

bool CEfControlDragArea::OnHfcDragTrackingInWindow(CHfcDrag*, CHfcDragFlavor* flavor, int x, int y,
                                                   int modifiers, int* effect) {
    return m_pListener && m_pListener->OnHfcCtrlDragTrackingInControl(this, flavor, x, y, modifiers, effect);
}

bool CEfControlDragArea::OnHfcDragTrackingLeaveWindow(CHfcDrag*) {
    if (!m_pListener) return false;
    if (m_pListener->OnHfcCtrlDragTrackingLeaveControl(this)) return true;
    // Mirrors the enter case: a listener that returns true for the leave gets no proposal of 0 and
    // must undo its own highlight.
    if (m_bEnabled) m_pListener->OnHfcCtrlIntValueChanged(this, 0);
    return false;
}

bool CEfControlDragArea::OnHfcDragReceive(CHfcDrag*, CHfcDragFlavor* flavor, int x, int y, int modifiers,
                                          int* effect) {
    // The effect pointer goes through untouched, so just the listener can fill it in.
    return m_pListener && m_pListener->OnHfcCtrlDragReceive(this, flavor, x, y, modifiers, effect);
}

void CEfControlDragArea::Erase(CHfcDrawContext* dc) {
    // The area has no background point of its own: its picture lies under it at its own place.
    if (dc && m_mRecord.pBackground) dc->CopyBmp(&m_mRect, m_mRecord.pBackground, m_mRect.left, m_mRect.top);
}
