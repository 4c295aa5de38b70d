/*
 * Draws a two-state button and turns presses into proposals to its listener. A press goes first to
 * the listener's own mouse handler; if that declines, the keyboard focus is released and the
 * opposite state is proposed. The stored value is not touched on that path: it changes through
 * SetIntValue, which marks the button dirty so that the next Draw picks the other frame.
 */
#include "platform/controls/HfcCtrlOnOffButton.h"

#include <algorithm>

#include "platform/controls/HfcControlListener.h"
#include "platform/ui/HfcBmp.h"
#include "platform/ui/HfcDrawContext.h"
#include "platform/ui/HfcKey.h"

bool CHfcCtrlOnOffButton::Create(const tagHfcCtrlOnOffButtonParam* param, int id, int userValue) {
    if (!param || !param->pBitmap) return false;
    m_pBitmap = param->pBitmap;
    m_pBackground = param->pBackground;
    m_iBackX = param->iBackX;
    m_iBackY = param->iBackY;
    const int width = param->iWidth ? param->iWidth : m_pBitmap->GetWidth();
    // The two frames are stacked, so a 40 x 60 bitmap gives a 40 x 30 button.
    const int height = param->iHeight ? param->iHeight : m_pBitmap->GetHeight() / 2;
    FinishCreate(param->iX, param->iY, width, height, id, userValue);
    return true;
}

bool CHfcCtrlOnOffButton::Destroy() {
    // The base first, while the button still counts as created: it gives up the keyboard focus.
    const bool done = CHfcControl::Destroy();
    // The pointers are dropped without deleting the bitmaps, which belong to the caller.
    m_pBitmap = m_pBackground = nullptr;
    return done;
}

void CHfcCtrlOnOffButton::SetIntValue(int value, bool redraw) {
    // Reduced to 0 or 1 before the comparison, so going from 1 to 5 counts as no change.
    value = value != 0 ? 1 : 0;
    if (value == m_iValue) return;
    m_iValue = value;
    if (redraw) SetDirty(true);
}

void CHfcCtrlOnOffButton::DrawButton(CHfcDrawContext* dc, float alpha) {
    // Without a background the last state is cleared away, or the new one would blend over it.
    if (m_pBackground)
        dc->CopyBmp(&m_mRect, m_pBackground, m_iBackX, m_iBackY);
    else
        dc->ClearRect(&m_mRect);
    if (!m_pBitmap) return;
    // The source row steps by the control's height: at height 30 the off frame is read from row 0
    // and the on frame from row 30, so a height given to Create has to match the frame's.
    const int row = (m_iValue != 0 ? 1 : 0) * (m_mRect.bottom - m_mRect.top);
    if (alpha < 1.0f)
        dc->CopyBmpAlpha(&m_mRect, m_pBitmap, alpha, 0, row);
    else
        dc->CopyBmp(&m_mRect, m_pBitmap, 0, row);
}

void CHfcCtrlOnOffButton::Draw(CHfcDrawContext* dc) {
    if (!dc || !m_bVisible) return;
    DrawButton(dc, 1.0f);
}

// Begin and end bracket the value so that the listener can treat it as one edit. Without a
// listener a press changes nothing.
void CHfcCtrlOnOffButton::ProposeToggle() {
    if (!m_pListener) return;
    m_pListener->OnHfcCtrlBeginEdit(this);
    m_pListener->OnHfcCtrlIntValueChanged(this, m_iValue == 0 ? 1 : 0);
    m_pListener->OnHfcCtrlEndEdit(this);
}

bool CHfcCtrlOnOffButton::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers) {
    if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers)) return true;
    if (CHfcKey* key = CHfcKey::GetInstance()) key->ReleaseFocus();
    ProposeToggle();
    return true;
}

bool CHfcCtrlOnOffButton::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) {
    // The second press of a quick pair arrives as a double click; handling it as a press keeps
    // fast clicking from losing a toggle.
    return OnHfcMouseLButtonDown(mouse, x, y, modifiers);
}
