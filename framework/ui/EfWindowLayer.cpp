/*
 * Pairs framework controls with their platform controls and turns platform mouse, value and idle
 * calls into hover, drag, button and drawing calls on them. m_aControls and m_aHfcControls run in
 * parallel and m_mNames holds indices into them, so a change to one has to be made to all three. A
 * press is only noted at first and becomes a drag once the pointer has moved far enough. Deferred
 * refreshes wait in a flag until the next idle or present pass, which draws the background before
 * it calls the controls.
 */
#include "framework/ui/EfWindowLayer.h"

#include <algorithm>
#include <cstdlib>

#include "framework/core/EfApplication.h"
#include "framework/core/EfResourceManager.h"
#include "framework/ui/EfWalkCopy.h"
#include "framework/ui/EfWindowBase.h"
#include "platform/ui/HfcBmp.h"
#include "platform/ui/HfcMouse.h"
#include "platform/ui/HfcOffscreenContext.h"
#include "platform/ui/HfcWindow.h"

CEfWindowLayer::~CEfWindowLayer() {
    // A subclass's part is already gone here, so its overrides no longer run; a subclass that
    // relies on them has to be destroyed before it is deleted.
    if (IsCreated()) Destroy();
}

bool CEfWindowLayer::Create(int x, int y, int width, int height, CEfWindowBase* parent) {
    // The parent must be a platform window as well, as CEfWindow is; the cast goes sideways from
    // one base to the other and gives null for anything else.
    if (!parent || !dynamic_cast<CHfcWindow*>(parent)) return false;
    const bool created = CHfcWindowLayer::Create(x, y, width, height, nullptr);
    if (created) EfSetParentWindow(parent);
    return created;
}

void CEfWindowLayer::EfSetParentWindow(CEfWindowBase* parent) {
    m_pParentWindow = parent;
    if (CHfcWindow* window = dynamic_cast<CHfcWindow*>(parent)) SetParentWindow(window);
}

CHfcEventTarget* CEfWindowLayer::MessageGetMessageTargetWindow() {
    return GetParentWindow();
}

bool CEfWindowLayer::OnDestroy() {
    DestroyAllControls();
    return true;
}

// --- controls ---

bool CEfWindowLayer::EfAddControl(CEfControl* control, bool show) {
    if (!control) return false;
    // The platform control has to exist before the control is added, since the two lists pair up
    // by index and hold no gaps.
    CHfcControl* platform = control->GetHfcControl();
    if (!platform) return false;
    const size_t before = m_aControls.size();
    try {
        m_aControls.push_back(control);
        m_aHfcControls.push_back(platform);
        // emplace keeps an entry that is already there: of two controls with the same name,
        // EfGetControlByName finds the one added first.
        m_mNames.emplace(control->GetControlName(), int32_t(before));
    } catch (...) {
        // Both lists keep the same length and order.
        m_aControls.resize(before);
        m_aHfcControls.resize(before);
        return false;
    }
    return AddControl(platform, show);
}

CEfControl* CEfWindowLayer::EfGetControl(int index) const {
    return index >= 0 && index < int(m_aControls.size()) ? m_aControls[size_t(index)] : nullptr;
}

CEfControl* CEfWindowLayer::EfGetControlByName(const char* name) {
    if (!name) return nullptr;
    auto it = m_mNames.find(name);
    return it == m_mNames.end() ? nullptr : EfGetControl(it->second);
}

bool CEfWindowLayer::EfRemoveControl(CEfControl* control, bool redraw) {
    if (!control) return false;
    for (size_t i = 0; i < m_aControls.size(); ++i) {
        if (m_aControls[i] != control) continue;
        m_aControls.erase(m_aControls.begin() + long(i));
        m_aHfcControls.erase(m_aHfcControls.begin() + long(i));
        // The name goes only when it named this control; names above it move down one, so that
        // names keep naming the same controls.
        auto named = m_mNames.find(control->GetControlName());
        if (named != m_mNames.end() && named->second == int32_t(i)) m_mNames.erase(named);
        // Removing index 1 of four controls turns the stored indices 2 and 3 into 1 and 2, while 0
        // stays.
        for (auto& [name, index] : m_mNames)
            if (index > int32_t(i)) --index;
        if (m_iHovered == int32_t(i)) m_iHovered = -1;
        if (m_iPressed == int32_t(i)) EndPendingDrag();
        break;
    }
    CHfcControl* platform = control->GetHfcControl();
    return platform && RemoveControl(platform, redraw);
}

void CEfWindowLayer::EfRemoveAllControls() {
    m_aControls.clear();
    m_aHfcControls.clear();
    m_mNames.clear();
    m_iHovered = -1;
    EndPendingDrag();
    RemoveAllControls();
}

void CEfWindowLayer::DestroyAllControls() {
    // Taking the last control each time leaves no later names to move down. The control is out of
    // the lists before its platform control is destroyed and it is released, so calls made from
    // there do not find it in them.
    while (!m_aControls.empty()) {
        CEfControl* control = m_aControls.back();
        CHfcControl* platform = control->GetHfcControl();
        EfRemoveControl(control, false);
        if (platform) platform->Destroy();
        control->Release();
    }
}

void CEfWindowLayer::LeaveAllTextEdit(const CEfControl* except) {
    const std::vector<CEfControl*> controls = m_aControls;
    for (CEfControl* control : controls)
        if (control != except && control->IsInTextEdit()) control->LeaveTextEdit();
}

bool CEfWindowLayer::IsAnyInTextEdit() {
    return std::any_of(m_aControls.begin(), m_aControls.end(),
                       [](CEfControl* control) { return control->IsInTextEdit(); });
}

void CEfWindowLayer::ReleaseAllControlsFocus() {
    // Counts against the live list on each turn, so a list that shrinks during ReleaseFocus is not
    // overrun.
    for (int i = 0; i < GetControlCount(); ++i) {
        CHfcControl* control = GetControl(i);
        if (control && control->IsFocused()) control->ReleaseFocus();
    }
}

// --- hover and drag ---

void CEfWindowLayer::EndPendingDrag() {
    m_iDragPending = 0;
    m_iPressed = -1;
    m_mPressPoint = {0, 0};
}

bool CEfWindowLayer::OnHfcCtrlMouseMove(CHfcControl* control, int x, int y, int modifiers) {
    if (!control) return false;
    const int id = control->GetId();
    if (id != m_iHovered) {
        // The control hovered before hears nothing here: it is left by a move over the background.
        CEfControl* entered = ControlOfId(id);
        if (entered) entered->OnMouseCursorEnter();
        // Called even when the id names no control, so an override has to accept null; the same
        // holds for OnControlMouseCursorExit.
        OnControlMouseCursorEnter(entered);
        m_iHovered = id;
    }
    if (m_iDragPending != 1 || m_iPressed < 0) return false;
    // The distance is the sum of both axes, not the straight line: from (10, 10) to (13, 14) it is
    // 7, not 5.
    if (std::abs(y - m_mPressPoint.y) + std::abs(x - m_mPressPoint.x) < kDragDistance) return false;
    CEfControl* pressed = ControlOfId(m_iPressed);
    // The drag runs to its end inside OnControlTrackDrag, the pressed index still set.
    const bool tracked = pressed && OnControlTrackDrag(pressed, m_mPressPoint.x, m_mPressPoint.y);
    // The id is looked up again because the drag may have removed the control; pressed is followed
    // only if the id still names it.
    if (tracked) {
        // The system's drag took the pointer: the control drops its press and its capture.
        CHfcControl* platform = ControlOfId(m_iPressed) == pressed ? pressed->GetHfcControl() : nullptr;
        if (platform) platform->OnHfcMouseLButtonUp(CHfcMouse::GetInstance(), x, y, modifiers);
    }
    // Runs for a refused drag too, so one press offers its drag once and not again on each further
    // move.
    EndPendingDrag();
    return tracked;
}

bool CEfWindowLayer::OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int) {
    // A press arms the drag only while some control is hovered, so a move over a control has to
    // come first.
    if (control && m_iHovered != -1) {
        m_mPressPoint = {x, y};
        m_iDragPending = 1;
        m_iPressed = control->GetId();
    }
    return false;
}

bool CEfWindowLayer::OnHfcCtrlMouseLButtonUp(CHfcControl*, int, int, int) {
    EndPendingDrag();
    return false;
}

bool CEfWindowLayer::OnHfcMouseLButtonUp(CHfcMouse*, int, int, int) {
    EndPendingDrag();
    return false;
}

bool CEfWindowLayer::OnHfcMouseMove(CHfcMouse*, int, int, int) {
    if (m_iHovered != -1) {
        CEfControl* left = ControlOfId(m_iHovered);
        if (left) left->OnMouseCursorExit();
        OnControlMouseCursorExit(left);
        m_iHovered = -1;
    }
    return false;
}

bool CEfWindowLayer::OnHfcMouseLButtonDown(CHfcMouse*, int, int, int) {
    ReleaseAllControlsFocus();
    return false;
}

void CEfWindowLayer::OnHfcCtrlIntValueChanged(CHfcControl* control, int) {
    CEfControl* reporting = control ? ControlOfId(control->GetId()) : nullptr;
    // Value changes of controls of other types are dropped here, and the new value is not passed
    // on.
    if (reporting && reporting->GetControlType() == 1) OnButtonPressed(reporting);
}

// --- drawing and idle ---

void CEfWindowLayer::Refresh(bool now) {
    if (!now) {
        // Requests collapse: three calls with now false before the next pass cause one drawing.
        m_bRefreshPending = true;
        return;
    }
    m_bRefreshPending = false;
    OnRefresh();
    PostRefresh();
    // No measured time is at hand, so the controls get one timer interval as their elapsed time.
    IdleAllControls(GetTimerInterval());
}

void CEfWindowLayer::OnRefresh() {
    CHfcOffscreenContext* offscreen = GetOffscreen();
    if (!m_pBackground || !offscreen) return;
    CEfResourceManager* resources = CEfResourceManager::GetInstance();
    // Held until the method returns, so it covers both the reading of the background's size and
    // the copy.
    CEfSemaphoreLock lock(resources ? resources->GetLock() : nullptr);
    const int w = m_pBackground->GetWidth(), h = m_pBackground->GetHeight();
    // A layer marked opaque paints every pixel of its store opaque, whatever the store held: zoomed,
    // the background's last device row or column may be drawn only partly (the page ends inside
    // it), and blended over what lay there it would show through.
    if (IsOpaque())
        offscreen->CopyBmpOpaque(0, 0, w, h, m_pBackground, 0, 0);
    else
        offscreen->CopyBmp(0, 0, w, h, m_pBackground, 0, 0);
}

void CEfWindowLayer::OnDeviceScaleChanged() {
    // Everything is drawn right here, so a waiting refresh would only repeat it. The background
    // comes first, as it would cover controls drawn before it, and the window gets the result
    // once, when it is complete.
    m_bRefreshPending = false;
    OnRefresh();
    ForEachControl([](CHfcControl* control) {
        if (control->IsVisible()) control->Update(true, false);
    });
    PostRefresh();
}

// An 800 by 600 layer with an 800 by 599 background answers false, since the last row would keep
// its old pixels.
bool CEfWindowLayer::RepaintsWholeStore(const tagHfcScale& scale) const {
    // OnRefresh copies the background opaque, as far as its page size reaches; at another scale it
    // would copy nothing.
    return IsOpaque() && m_pBackground && m_pBackground->GetScale() == scale &&
           m_pBackground->GetWidth() >= GetWidth() && m_pBackground->GetHeight() >= GetHeight();
}

void CEfWindowLayer::PostRefresh() {
    CopyToWindow(false);
}

void CEfWindowLayer::DrawPendingRefresh() {
    if (!m_bRefreshPending) return;
    // Cleared before drawing, so that a refresh asked for from inside OnRefresh stays pending for
    // the next pass.
    m_bRefreshPending = false;
    OnRefresh();
    PostRefresh();
}

void CEfWindowLayer::OnIdle(int elapsedMs) {
    DrawPendingRefresh();
    IdleAllControls(elapsedMs);
}

void CEfWindowLayer::IdleDraw() {
    DrawPendingRefresh();
    ForEachControl([](CHfcControl* control) { control->IdleDraw(); });
}

template <class Call>
void CEfWindowLayer::ForEachControl(Call call) {
    // A control may change the list while it is called: each is looked up again before its call.
    CEfWalkCopy<CHfcControl*> controls(m_aIdleSpare);
    for (int i = 0; i < GetControlCount(); ++i) controls.Items().push_back(GetControl(i));
    // While this count stands still the copy matches the list and the lookup is skipped; after the
    // first change each remaining control is looked up before its call.
    const uint64_t changes = GetControlListChanges();
    for (CHfcControl* control : controls.Items())
        if (GetControlListChanges() == changes || HoldsControl(control)) call(control);
}

void CEfWindowLayer::IdleAllControls(int elapsedMs) {
    ForEachControl([elapsedMs](CHfcControl* control) { control->Idle(elapsedMs); });
}
