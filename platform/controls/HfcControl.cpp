/*
 * Carries a control through its life: created, joined to a layer, drawn, given focus and mouse,
 * and taken apart again. State changes mostly just mark the control dirty; a later Update draws it
 * into the layer's bitmap and has the layer copy the area to the window. Calls that need the layer
 * do nothing, or return false, while m_pParent is null. Captured mouse events arrive in global
 * coordinates, pass through WindowToControl and go on to the local handlers, while key events go
 * to the listener and then to the hooks.
 */
#include "platform/controls/HfcControl.h"

#include <algorithm>

#include "platform/controls/HfcControlListener.h"
#include "platform/core/HfcTime.h"
#include "platform/ui/HfcDrawContext.h"
#include "platform/ui/HfcKey.h"
#include "platform/ui/HfcMouse.h"
#include "platform/ui/HfcOffscreenContext.h"
#include "platform/ui/HfcWindow.h"
#include "platform/ui/HfcWindowLayer.h"

namespace {
constexpr int kLongPressMs = 500;
}

// Counts up before returning, so the first control gets 1 and 0 is never handed out. The counter
// has no lock, which is why it depends on the main thread rule.
uint64_t CHfcControl::NextSerial() {
    // Controls are made on the main thread only.
    static uint64_t last = 0;
    return ++last;
}

CHfcControl::~CHfcControl() {
    // Inside a destructor the virtual call reaches this class's Destroy, not an override. A
    // derived class with cleanup of its own has to run it before its part of the object is gone.
    if (m_bCreated) Destroy();
}

bool CHfcControl::Create(int x, int y, int width, int height, int id) {
    m_mRect = {x, y, x + width, y + height};
    ComputeOuterRect();
    m_iId = id;
    m_bVisible = false;
    m_bDirty = true;
    m_bCreated = true;
    return true;
}

bool CHfcControl::Destroy() {
    // Has to come first: ReleaseFocus returns at once when m_bCreated is false or m_pParent is
    // null, and both are cleared below.
    ReleaseFocus();
    if (CHfcKey* key = CHfcKey::GetInstance())
        if (key->GetFocus() == static_cast<CHfcKeyListener*>(this)) key->ReleaseFocus();
    ReleaseMouseCapture();
    if (m_pParent) m_pParent->RemoveControl(this, true);
    m_pParent = nullptr;
    m_mRect = m_mOuterRect = {0, 0, 0, 0};
    m_bCreated = false;
    return true;
}

void CHfcControl::FinishCreate(int x, int y, int width, int height, int id, int userValue) {
    // Right and bottom are exclusive: x 10 with width 100 gives 10 to 110. A width of -5 gives
    // right equal to left, an empty rectangle instead of an inverted one.
    m_mRect = {x, y, x + std::max(width, 0), y + std::max(height, 0)};
    ComputeOuterRect();
    m_iId = id;
    m_iUserValue = userValue;
    m_bEnabled = true;
    m_bCreated = true;
}

void CHfcControl::KeepValueInRange() {
    // With the minimum above the maximum no value fits, so the old one is kept. Otherwise, in a
    // range of 0 to 10, a value of 15 becomes 10.
    if (m_iMinValue <= m_iMaxValue) m_iValue = ClipIntValueRange(m_iValue);
}

bool CHfcControl::HoldsMouseCapture() const {
    CHfcMouse* mouse = CHfcMouse::GetInstance();
    return mouse && mouse->GetCapture() == static_cast<const CHfcMouseListener*>(this);
}

// Must follow every change of m_mRect or m_iFocusMargin. With a margin of 4, a control from 10 to
// 110 gets an outer rectangle from 6 to 114.
void CHfcControl::ComputeOuterRect() {
    m_mOuterRect = {m_mRect.left - m_iFocusMargin, m_mRect.top - m_iFocusMargin,
                    m_mRect.right + m_iFocusMargin, m_mRect.bottom + m_iFocusMargin};
}

bool CHfcControl::Move(int x, int y, bool redraw) {
    if (!m_bCreated) return false;
    const int w = m_mRect.right - m_mRect.left, h = m_mRect.bottom - m_mRect.top;
    m_mRect = {x, y, x + w, y + h};
    ComputeOuterRect();
    // The new position is already stored here, so a control can be placed before it joins a layer;
    // false then means only that there was no layer to redraw in.
    if (!m_pParent) return false;
    if (redraw) SetDirty(true);
    return true;
}

bool CHfcControl::Resize(int width, int height, bool redraw) {
    if (!m_bCreated) return false;
    m_mRect.right = m_mRect.left + width;
    m_mRect.bottom = m_mRect.top + height;
    ComputeOuterRect();
    if (!m_pParent) return false;
    if (redraw) SetDirty(true);
    return true;
}

void CHfcControl::Draw(CHfcDrawContext* dc) {
    if (dc && m_bVisible) dc->ClearRect(&m_mRect);
}

void CHfcControl::DrawFocus(CHfcDrawContext* dc) {
    if (!dc || !m_bCreated || !m_bVisible || m_uFocusColor == 0) return;
    const uint32_t savedPen = dc->GetPenColor(), savedBrush = dc->GetBrushColor();
    // r and b are the last pixels inside the control, not the exclusive edges: for 10 to 110, r is
    // 109 and the mark at r - 2 covers 107 to 109.
    const int l = m_mRect.left, t = m_mRect.top, r = m_mRect.right - 1, b = m_mRect.bottom - 1;
    if (m_iFocusMargin == 0) {
        // At each corner two marks of 3 pixels, one along each edge, as thick as the pen.
        const int thick = std::max(1, int(dc->GetPenWidth() + 0.5f));
        dc->SetBrushColor(m_uFocusColor);
        dc->FillRect(l, t, 3, thick);
        dc->FillRect(l, t, thick, 3);
        dc->FillRect(r - 2, t, 3, thick);
        dc->FillRect(r - thick + 1, t, thick, 3);
        dc->FillRect(l, b - thick + 1, 3, thick);
        dc->FillRect(l, b - 2, thick, 3);
        dc->FillRect(r - 2, b - thick + 1, 3, thick);
        dc->FillRect(r - thick + 1, b - 2, thick, 3);
    } else {
        const uint32_t alpha = m_uFocusColor >> 24, rgb = m_uFocusColor & 0xFFFFFFu;
        const float width = dc->GetPenWidth();
        dc->SetPenWidth(1.0f);
        for (int i = 1; i <= m_iFocusMargin; ++i) {
            // The alpha grows with the distance from the control. For a margin of 4 and a full
            // alpha of 255 the frames get 63, 127, 191 and 255, the strongest on the edge of the
            // outer rectangle. The branch above takes margin 0, so the division has no zero
            // divisor.
            dc->SetPenColor(((uint32_t(i) * alpha / uint32_t(m_iFocusMargin)) << 24) | rgb);
            dc->FrameRect(l - i, t - i, (r - l + 1) + 2 * i, (b - t + 1) + 2 * i);
        }
        dc->SetPenWidth(width);
    }
    dc->SetBrushColor(savedBrush);
    dc->SetPenColor(savedPen);
}

void CHfcControl::Update(bool force, bool flush) {
    if (m_bVisible) {
        if (!force && !m_bDirty) return;
        if (!m_pParent) return;
        // Cleared before Draw, so that a SetDirty made while drawing survives and leads to another
        // draw. Without a layer the flag stays set and the drawing waits until there is one.
        m_bDirty = false;
        Draw(m_pParent->GetOffscreen());
    } else {
        // A hidden control ignores force and the dirty flag; only a pending erase brings it here,
        // and clearing the flag makes that happen once for each hiding.
        if (!m_bNeedsErase || !m_pParent) return;
        m_bNeedsErase = false;
        Erase(m_pParent->GetOffscreen());
    }
    // Drawing may have let the control go.
    if (m_pParent) m_pParent->CopyToWindow(m_iFocusMargin == 0 ? &m_mRect : &m_mOuterRect, flush);
}

void CHfcControl::Show(bool redraw) {
    if (!m_bCreated) return;
    m_bVisible = true;
    if (redraw) SetDirty(true);
}

void CHfcControl::Hide(bool redraw) {
    if (!m_bCreated) return;
    // Only the change from visible to hidden asks for an erase; hiding a hidden control must not
    // wipe what has since been drawn there.
    if (m_bVisible) {
        m_bVisible = false;
        m_bNeedsErase = true;
    }
    if (redraw) SetDirty(true);
}

void CHfcControl::Enable(bool redraw) {
    if (!m_bCreated || m_bEnabled) return;
    m_bEnabled = true;
    OnEnabled();
    if (redraw) SetDirty(true);
}

void CHfcControl::Disable(bool redraw) {
    if (!m_bCreated || !m_bEnabled) return;
    m_bEnabled = false;
    OnDisabled();
    if (redraw) SetDirty(true);
}

void CHfcControl::SetFocusMergin(int margin) {
    m_iFocusMargin = std::max(margin, 0);
    ComputeOuterRect();
}

void CHfcControl::SetBackColor(uint32_t color, bool redraw) {
    m_uBackColor = color;
    if (redraw) SetDirty(true);
}

bool CHfcControl::LocalToGlobal(tagHfcPoint* point) {
    if (!point) return false;
    point->x += m_mRect.left;
    point->y += m_mRect.top;
    // Without a layer the point stays in layer coordinates: local x 5 in a control at left 20
    // gives 25.
    if (m_pParent) m_pParent->LocalToGlobal(point);
    return true;
}

bool CHfcControl::GlobalToLocal(tagHfcPoint* point) {
    if (!point) return false;
    if (m_pParent) m_pParent->GlobalToLocal(point);
    point->x -= m_mRect.left;
    point->y -= m_mRect.top;
    return true;
}

// --- focus ---

void CHfcControl::SetFocus(int index) {
    if (!m_bCreated || !m_pParent) return;
    if (index == -1) {
        ReleaseFocus();
        return;
    }
    m_pParent->SetFocus(this);
    // Set after the layer's call, because OnHfcKeyLostFocus puts the index back to -1 and a loss
    // reported during that call would otherwise wipe the new part.
    m_iFocusIndex = index;
    SetDirty(true);
}

void CHfcControl::ReleaseFocus() {
    if (!m_bCreated || !m_pParent) return;
    m_pParent->ReleaseFocus(this);
    m_iFocusIndex = -1;
    SetDirty(true);
}

void CHfcControl::ReleaseFocus(CHfcKeyFocusListener* listener) {
    if (!m_bCreated || !m_pParent) return;
    m_pParent->ReleaseFocus(listener);
    m_iFocusIndex = -1;
    SetDirty(true);
}

bool CHfcControl::IsFocused() {
    return m_pParent && m_pParent->IsFocused(this);
}

void CHfcControl::OnHfcKeySetFocus(CHfcKeyFocus*) {
    SetDirty(true);
    if (m_pListener) m_pListener->OnHfcCtrlKeySetFocus(this);
    OnKeySetFocus();
}

void CHfcControl::OnHfcKeyLostFocus(CHfcKeyFocus*) {
    // Reset before the listener and the hook run, so both already read -1 from GetFocusIndex.
    m_iFocusIndex = -1;
    SetDirty(true);
    if (m_pListener) m_pListener->OnHfcCtrlKeyLostFocus(this);
    OnKeyLostFocus();
}

bool CHfcControl::OnHfcKeyDown(CHfcKeyFocus*, int character, int key, int modifiers) {
    if (m_pListener && m_pListener->OnHfcCtrlKeyDown(this, character, key, modifiers)) return true;
    return OnKeyDown(character, key, modifiers);
}

bool CHfcControl::OnHfcKeyRepeat(CHfcKeyFocus*, int character, int key, int modifiers) {
    if (m_pListener && m_pListener->OnHfcCtrlKeyRepeat(this, character, key, modifiers)) return true;
    return OnKeyRepeat(character, key, modifiers);
}

bool CHfcControl::OnHfcKeyUp(CHfcKeyFocus*, int character, int key, int modifiers) {
    if (m_pListener && m_pListener->OnHfcCtrlKeyUp(this, character, key, modifiers)) return true;
    return OnKeyUp(character, key, modifiers);
}

bool CHfcControl::OnHfcKeyChar(CHfcKeyFocus*, int character) {
    if (m_pListener && m_pListener->OnHfcCtrlKeyChar(this, character)) return true;
    return OnKeyChar(character);
}

// Takes a point in window coordinates, so only the layer's and the control's origins come off.
// With the layer at 50 and a control at 20 that is 100 wide, x 70 becomes 0 and is inside, while
// 170 becomes 100 and is outside.
bool CHfcControl::OnHfcKeyIsPointInside(CHfcKeyFocus*, int x, int y) {
    tagHfcPoint point{x, y};
    if (m_pParent) {
        const tagHfcRect& layer = m_pParent->GetRect();
        point.x -= layer.left;
        point.y -= layer.top;
    }
    point.x -= m_mRect.left;
    point.y -= m_mRect.top;
    return point.x >= 0 && point.x < m_mRect.right - m_mRect.left && point.y >= 0 &&
           point.y < m_mRect.bottom - m_mRect.top;
}

void CHfcControl::SetMouseCursorForMouseDown() {
    if (m_iCursorId < 0) return;
    if (CHfcMouse* mouse = CHfcMouse::GetInstance()) mouse->SetCursorById(m_iCursorId);
}

// --- values and the mouse ---

int CHfcControl::ClipIntValueRange(int value) {
    // The maximum is applied last and wins if the bounds cross: value 3 with minimum 10 and
    // maximum 5 becomes 10, then 5. The virtual getters are used, so a derived control's own
    // bounds count.
    value = std::max(value, GetMinIntValue());
    return std::min(value, GetMaxIntValue());
}

float CHfcControl::ClipFloatValueRange(float value) {
    value = std::max(value, GetMinFloatValue());
    return std::min(value, GetMaxFloatValue());
}

void CHfcControl::UpdateMouseDownCounter(int milliseconds) {
    // Past the threshold nothing more is counted, which keeps the report to one: 490 plus 20 gives
    // 510 and reports, and the next call returns here. m_iPressTime has to go back below 500
    // before another long press can be reported. The listener gets zeros, not the mouse position.
    if (m_iPressTime >= kLongPressMs) return;
    m_iPressTime += milliseconds;
    if (m_iPressTime >= kLongPressMs && m_pListener)
        m_pListener->OnHfcCtrlMouseLButtonLongDown(this, 0, 0, 0);
}

float CHfcControl::GetMouseDelta(float delta, int modifiers) {
    return (modifiers & 1) ? delta * 0.1f : delta * GetMouseDeltaRatio();
}

// Each call stores the current time, so it should be made once per movement; a second call
// straight after would measure almost nothing and return 1.0.
float CHfcControl::GetMouseDeltaRatio() {
    const uint32_t now = HfcGetSystemTimeMs();
    const uint32_t last = m_uLastDragTime;
    m_uLastDragTime = now;
    // Ahead of the last time by less than half the clock's range: a true difference.
    const uint32_t difference = now - last;
    if (difference == 0 || difference >= 0x80000000u || difference <= 100) return 1.0f;
    // 200 ms gives 0.25, and from 1600 ms on the ratio stays at 0.03125, so a movement after a
    // long pause still counts for something.
    return 50.0f / float(std::min<uint32_t>(difference, 1600));
}

bool CHfcControl::SetMouseCapture() {
    CHfcMouse* mouse = CHfcMouse::GetInstance();
    // False also when this control already holds the capture, so it does not by itself mean that
    // the capture is missing.
    if (!mouse || mouse->GetCapture() == static_cast<CHfcMouseListener*>(this) || !m_pParent) return false;
    CHfcWindow* window = m_pParent->GetParentWindow();
    if (!window) return false;
    mouse->SetCapture(this, window);
    return true;
}

void CHfcControl::ReleaseMouseCapture() {
    CHfcMouse* mouse = CHfcMouse::GetInstance();
    // The test keeps a control from ending a capture that another listener has taken meanwhile.
    if (mouse && mouse->GetCapture() == static_cast<CHfcMouseListener*>(this)) mouse->ReleaseCapture();
}

// Takes the application's key focus from CHfcKey, which is separate from the window's keyboard
// focus that SetFocus asks the layer for.
bool CHfcControl::SetKeyFocus() {
    CHfcKey* key = CHfcKey::GetInstance();
    if (!key || key->GetFocus() == static_cast<CHfcKeyListener*>(this) || !m_pParent) return false;
    key->SetFocus(this, m_pParent->GetParentWindow());
    return true;
}

void CHfcControl::ReleaseKeyFocus() {
    CHfcKey* key = CHfcKey::GetInstance();
    if (key && key->GetFocus() == static_cast<CHfcKeyListener*>(this)) key->ReleaseFocus();
}

// Goes from global to window to layer to control. A window x of 200, with the layer at 50 and the
// control at 20, gives 130. Both result pointers are written without a test, so neither may be
// null.
void CHfcControl::WindowToControl(int x, int y, int* cx, int* cy) {
    tagHfcPoint point{x, y};
    if (m_pParent) {
        if (CHfcWindow* window = m_pParent->GetParentWindow()) window->GlobalToLocal(&point);
        const tagHfcRect& layer = m_pParent->GetRect();
        point.x -= layer.left;
        point.y -= layer.top;
    }
    *cx = point.x - m_mRect.left;
    *cy = point.y - m_mRect.top;
}

bool CHfcControl::OnHfcMouseLButtonDownGlobal(CHfcMouse* mouse, int x, int y, int modifiers) {
    if (!m_bEnabled) return false;
    int cx, cy;
    WindowToControl(x, y, &cx, &cy);
    // The point is not tested against the rectangle, so the local handler can get negative
    // coordinates or ones beyond the control's size.
    return OnHfcMouseLButtonDown(mouse, cx, cy, modifiers);
}

bool CHfcControl::OnHfcMouseLButtonDoubleClickGlobal(CHfcMouse* mouse, int x, int y, int modifiers) {
    if (!m_bEnabled) return false;
    int cx, cy;
    WindowToControl(x, y, &cx, &cy);
    return OnHfcMouseLButtonDoubleClick(mouse, cx, cy, modifiers);
}

bool CHfcControl::OnHfcMouseLButtonUpGlobal(CHfcMouse* mouse, int x, int y, int modifiers) {
    if (!m_bEnabled) return false;
    int cx, cy;
    WindowToControl(x, y, &cx, &cy);
    return OnHfcMouseLButtonUp(mouse, cx, cy, modifiers);
}

bool CHfcControl::OnHfcMouseMoveGlobal(CHfcMouse* mouse, int x, int y, int modifiers) {
    int cx, cy;
    WindowToControl(x, y, &cx, &cy);
    return OnHfcMouseMove(mouse, cx, cy, modifiers);
}
