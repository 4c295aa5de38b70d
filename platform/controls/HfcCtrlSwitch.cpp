/*
 * Turns a creation record into a switch, shows one strip frame for its position and pressed mark,
 * and turns presses into proposals to the listener. Both ways of creating it meet in Make, which
 * fixes the frame count the default height is divided by. A press takes the mouse capture and
 * proposes the position with the mark; the button's release only gives the capture up, and the
 * lost-capture handler clears the mark and ends the edit. The mouse and key handlers themselves
 * leave m_iValue alone.
 */
#include "platform/controls/HfcCtrlSwitch.h"

#include <algorithm>

#include "platform/controls/HfcControlListener.h"
#include "platform/ui/HfcBmp.h"
#include "platform/ui/HfcDrawContext.h"
#include "platform/ui/HfcMouse.h"

bool CHfcCtrlSwitch::Create(const tagHfcCtrlSwitchParam* param, int id, int userValue) {
    return Make(param, false, false, false, id, userValue);
}

bool CHfcCtrlSwitch::CreateEx(const tagHfcCtrlSwitchParamEx* param, int id, int userValue) {
    if (!param) return false;
    return Make(param, true, param->bSingleFrame != 0, param->bDisabledFrame != 0, id, userValue);
}

bool CHfcCtrlSwitch::Make(const tagHfcCtrlSwitchParam* param, bool extended, bool singleFrame,
                          bool disabledFrame, int id, int userValue) {
    if (!param || !param->pStrip || param->iPositions < 1) return false;
    m_pStrip = param->pStrip;
    m_pBackground = param->pBackground;
    m_iBackX = param->iBackX;
    m_iBackY = param->iBackY;
    m_iPositions = param->iPositions;
    m_bSingleFrame = extended && singleFrame;
    m_bDisabledFrame = extended && disabledFrame;
    // Three positions in pairs take 6 frames, with a disabled pair 8; single frames with a
    // disabled one take 4.
    m_iFrameCount =
        extended ? (m_iPositions + (m_bDisabledFrame ? 1 : 0)) * (m_bSingleFrame ? 1 : 2) : m_iPositions * 2;
    const int width = param->iWidth ? param->iWidth : m_pStrip->GetWidth();
    // A strip 240 high with 6 frames gives a switch 40 high. The check for at least one position
    // keeps the divisor from being zero.
    const int height = param->iHeight ? param->iHeight : m_pStrip->GetHeight() / m_iFrameCount;
    m_uPressed = 0;
    FinishCreate(param->iX, param->iY, width, height, id, userValue);
    SetMinIntValue(0, true);
    SetMaxIntValue(m_iPositions - 1, true);
    KeepValueInRange();
    m_bSpaceKey = true;
    return true;
}

void CHfcCtrlSwitch::Initialize() {
    // The bitmaps are forgotten, not deleted: they belong to whoever filled in the record.
    m_pStrip = m_pBackground = nullptr;
    m_iBackX = m_iBackY = 0;
    m_iPositions = 0;
    m_bSingleFrame = m_bDisabledFrame = m_bSpaceKey = false;
    m_iFrameCount = 0;
    m_uPressed = 0;
}

bool CHfcCtrlSwitch::Destroy() {
    // Counted as created, so that the base gives up the keyboard focus.
    m_bCreated = true;
    const bool done = CHfcControl::Destroy();
    Initialize();
    return done;
}

void CHfcCtrlSwitch::SetIntValue(int value, bool redraw) {
    // The sign must be read before the clip, whose result lies in the range from 0. The mark can
    // change alone and then still asks for a redraw.
    const uint32_t mark = value < 0 ? kHfcSwitchPressed : 0;
    if (mark != m_uPressed) {
        m_uPressed = mark;
        if (redraw) SetDirty(true);
    }
    value = ClipIntValueRange(value);
    if (value == m_iValue) return;
    m_iValue = value;
    if (redraw) SetDirty(true);
}

int CHfcCtrlSwitch::GetShownFrame() const {
    // With three positions in pairs the disabled frame is 6, and position 2 shows frame 4 released
    // or 5 pressed.
    if (!m_bEnabled && m_bDisabledFrame) return m_iPositions * (m_bSingleFrame ? 1 : 2);
    return m_bSingleFrame ? m_iValue : m_iValue * 2 + (m_uPressed ? 1 : 0);
}

void CHfcCtrlSwitch::Draw(CHfcDrawContext* dc) {
    if (!dc || !m_bVisible) return;
    dc->ClearRect(&m_mRect);
    if (m_pBackground) dc->CopyBmp(&m_mRect, m_pBackground, m_iBackX, m_iBackY);
    if (m_pStrip) {
        // Frames are stepped by the switch's own height, so a height given in the record must
        // match the strip's frames.
        const int row = GetShownFrame() * (m_mRect.bottom - m_mRect.top);
        // Without a frame of its own a disabled switch is its frame faded.
        if (!m_bEnabled && !m_bDisabledFrame)
            dc->CopyBmpAlpha(&m_mRect, m_pStrip, m_fDisabledAlpha, 0, row);
        else
            dc->CopyBmp(&m_mRect, m_pStrip, 0, row);
    }
    DrawText(dc);
    if (IsFocused()) DrawFocus(dc);
}

bool CHfcCtrlSwitch::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers) {
    if (!m_bEnabled) return false;
    // A listener that answers true takes the press over: no focus change, capture, mark or
    // proposal follows.
    if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers)) return true;
    if (m_bFocusOnPress)
        SetFocus(0);
    else
        ReleaseFocus(nullptr);
    SetMouseCapture();
    SetMouseCursorForMouseDown();
    // Set before the listener is called, so that IsPressed already answers true during the
    // proposal.
    m_uPressed = kHfcSwitchPressed;
    SetDirty(true);
    if (m_pListener) {
        m_pListener->OnHfcCtrlBeginEdit(this);
        // Position 2 is proposed as 0x80000002, a negative int.
        m_pListener->OnHfcCtrlIntValueChanged(this, int(uint32_t(m_iValue) | m_uPressed));
    }
    return true;
}

bool CHfcCtrlSwitch::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) {
    return OnHfcMouseLButtonDown(mouse, x, y, modifiers);
}

bool CHfcCtrlSwitch::OnHfcMouseMove(CHfcMouse*, int x, int y, int modifiers) {
    if (m_pListener) m_pListener->OnHfcCtrlMouseMove(this, x, y, modifiers);
    return true;
}

bool CHfcCtrlSwitch::OnHfcMouseLButtonUp(CHfcMouse*, int, int, int) {
    // A release without the capture belongs to no press of this switch.
    if (!HoldsMouseCapture()) return false;
    ReleaseMouseCapture();
    return true;
}

bool CHfcCtrlSwitch::OnHfcMouseLostCapture(CHfcMouse*) {
    m_uPressed = 0;
    SetDirty(true);
    if (m_pListener) {
        m_pListener->OnHfcCtrlIntValueChanged(this, m_iValue);
        m_pListener->OnHfcCtrlEndEdit(this);
    }
    return true;
}

bool CHfcCtrlSwitch::OnHfcMouseRButtonDown(CHfcMouse*, int x, int y, int modifiers) {
    if (m_pListener) m_pListener->OnHfcCtrlMouseRButtonDown(this, x, y, modifiers);
    return true;
}

bool CHfcCtrlSwitch::OnKeyChar(int character) {
    // Space proposes once, without setting the mark or opening an edit, and is ignored while the
    // mouse holds the switch.
    if (m_bSpaceKey && character == ' ' && m_pListener && !HoldsMouseCapture())
        m_pListener->OnHfcCtrlIntValueChanged(this, int(uint32_t(m_iValue) | kHfcSwitchPressed));
    return false;
}
