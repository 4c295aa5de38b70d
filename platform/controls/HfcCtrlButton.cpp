/*
 * Runs a click as a small state machine around the mouse capture. A press takes the capture and
 * shows the pressed frame, moves switch that frame as the pointer leaves and re-enters the box,
 * and a release reports to the listener only if the button still looks pressed. The value is never
 * changed by a click; it changes through SetIntValue, and with m_bPressed it selects the frame to
 * draw.
 */
#include "platform/controls/HfcCtrlButton.h"

#include <algorithm>

#include "platform/controls/HfcControlListener.h"
#include "platform/ui/HfcBmp.h"
#include "platform/ui/HfcDrawContext.h"
#include "platform/ui/HfcMouse.h"

const tagHfcCtrlButtonParam CHfcCtrlButton::sm_mInitParam = {0, 0, 0, 0, nullptr, nullptr, 0, 0, 1, 0};

CHfcCtrlButton::CHfcCtrlButton() : m_mParam(sm_mInitParam) {}

CHfcCtrlButton::~CHfcCtrlButton() {
    if (m_bCreated) Destroy();
}

bool CHfcCtrlButton::Create(const tagHfcCtrlButtonParam* param, int id, int userValue) {
    if (!param || !param->pBmp) return false;
    m_mParam = *param;
    // At least 1 state, here and in the default record, keeps the clamp in SetIntValue valid and
    // the height division away from zero.
    m_mParam.iStates = std::max(m_mParam.iStates, 1);
    if (m_mParam.width == 0) m_mParam.width = param->pBmp->GetWidth();
    if (m_mParam.height == 0) m_mParam.height = param->pBmp->GetHeight() / (2 * m_mParam.iStates);
    m_mRect = {m_mParam.x, m_mParam.y, m_mParam.x + m_mParam.width, m_mParam.y + m_mParam.height};
    ComputeOuterRect();
    m_iId = id;
    m_iUserValue = userValue;
    m_bPressed = false;
    m_bEnabled = true;
    m_bCreated = true;
    return true;
}

bool CHfcCtrlButton::Destroy() {
    m_mParam = sm_mInitParam;
    return CHfcControl::Destroy();
}

void CHfcCtrlButton::SetIntValue(int value, bool redraw) {
    value = std::clamp(value, 0, m_mParam.iStates - 1);
    if (value == m_iValue) return;
    m_iValue = value;
    if (redraw) SetDirty(true);
}

void CHfcCtrlButton::SetPressed(bool pressed) {
    if (m_bPressed == pressed) return;
    m_bPressed = pressed;
    SetDirty(true);
}

bool CHfcCtrlButton::HoldsCapture() const {
    CHfcMouse* mouse = CHfcMouse::GetInstance();
    return mouse && mouse->GetCapture() == static_cast<const CHfcMouseListener*>(this);
}

bool CHfcCtrlButton::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers) {
    if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers)) return true;
    m_bPressed = true;
    SetDirty(true);
    SetMouseCapture();
    SetMouseCursorForMouseDown();
    return true;
}

bool CHfcCtrlButton::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) {
    // The second press of a fast pair counts as a press of its own, so two quick clicks report
    // twice.
    return OnHfcMouseLButtonDown(mouse, x, y, modifiers);
}

bool CHfcCtrlButton::OnHfcMouseMove(CHfcMouse*, int x, int y, int modifiers) {
    if (m_pListener && m_pListener->OnHfcCtrlMouseMove(this, x, y, modifiers)) return true;
    // Coordinates are relative to the box. Dragging out releases the look but keeps the capture,
    // so dragging back in presses it again.
    if (HoldsCapture()) SetPressed(x >= 0 && x < m_mParam.width && y >= 0 && y < m_mParam.height);
    return true;
}

bool CHfcCtrlButton::OnHfcMouseLButtonUp(CHfcMouse*, int, int, int) {
    if (!HoldsCapture()) return false;
    if (m_bPressed) {
        // Cleared before the listener is told, so IsPressed is already false during its call.
        m_bPressed = false;
        if (m_pListener) m_pListener->OnHfcCtrlIntValueChanged(this, m_iValue);
        SetDirty(true);
    }
    ReleaseMouseCapture();
    return true;
}

bool CHfcCtrlButton::OnHfcMouseLostCapture(CHfcMouse*) {
    // Losing the capture cancels the click: nothing is reported.
    SetPressed(false);
    return true;
}

void CHfcCtrlButton::DrawFrame(CHfcDrawContext* dc, bool enabled) {
    if (!m_mParam.pBmp) return;
    // Two frames a state: state 1 pressed is frame 3, which at a height of 20 starts at row 60.
    const int frame = m_iValue * 2 + (m_bPressed ? 1 : 0);
    dc->ClearRect(&m_mRect);
    if (m_mParam.pBmpBack) dc->CopyBmp(&m_mRect, m_mParam.pBmpBack, m_mParam.iBackX, m_mParam.iBackY);
    if (enabled)
        dc->CopyBmp(&m_mRect, m_mParam.pBmp, 0, frame * m_mParam.height);
    else
        dc->CopyBmpAlpha(&m_mRect, m_mParam.pBmp, m_fDisabledAlpha, 0, frame * m_mParam.height);
}

void CHfcCtrlButton::Draw(CHfcDrawContext* dc) {
    if (!dc || !m_bVisible) return;
    DrawFrame(dc, m_bEnabled);
    if (m_bEnabled && IsFocused()) DrawFocus(dc);
}
