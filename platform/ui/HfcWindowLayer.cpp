/*
 * Places a bitmap-backed rectangle in a window and passes input on to the controls inside it.
 * Creation makes the bitmap first and joins the window afterwards; until then, and again after
 * Destroy, most operations answer false or do nothing. Painting shifts layer coordinates by the
 * corner of m_mRect and leaves the drawing to the window. Mouse events arrive in layer coordinates
 * through the Pre methods, or in screen coordinates through the Global ones, which convert and
 * then join the same route. Walks that call control handlers use a copy of m_aControls, checked
 * against the live list, because a handler may change it.
 */
#include "platform/ui/HfcWindowLayer.h"

#include <algorithm>
#include <new>

#include "platform/controls/HfcControl.h"
#include "platform/core/HfcCriticalSection.h"
#include "platform/ui/HfcKey.h"
#include "platform/ui/HfcKeyFocus.h"
#include "platform/ui/HfcMouse.h"
#include "platform/ui/HfcOffscreenContext.h"
#include "platform/ui/HfcWindow.h"
#include "platform/ui/HfcWindowList.h"

namespace {

// The right and bottom edges lie outside: a rectangle from 10 to 20 holds 10 through 19. Two
// controls that share an edge therefore never both claim a point, and an empty rectangle holds
// none.
bool Inside(const tagHfcRect& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace

CHfcWindowLayer::~CHfcWindowLayer() {
    // A layer must never stay in a stack once it is gone.
    if (CHfcWindow* window = LiveParent())
        if (window->GetLayerIndex(this) >= 0) window->RemoveLayer(this, false);
    // Has to come after the stack is left, because Destroy clears m_pParent. Virtual calls made
    // from a destructor stop at this class, so a derived class that needs its own OnDestroy to run
    // must call Destroy before it reaches here.
    if (m_bCreated) Destroy();
}

// m_pParent may still hold the address of a window that is gone, so it is looked up in the window
// list before it is used. Callers get null both for no parent and for a dead one.
CHfcWindow* CHfcWindowLayer::LiveParent() const {
    return CHfcWindowList::IsLive(m_pParent) ? m_pParent : nullptr;
}

bool CHfcWindowLayer::CreateSized(int x, int y, int width, int height, int bitmapWidth, int bitmapHeight) {
    // Create already holds this lock when it calls here, as Destroy does when it calls Hide and
    // Move when it calls SetDeviceScale. The lock must therefore let the same thread take it
    // again.
    CHfcUiLock lock;
    if (m_bCreated) return false;
    auto* offscreen = new (std::nothrow) CHfcOffscreenContext(bitmapWidth, bitmapHeight);
    // A context without a bitmap, or with one that has no width, counts as failure. No member has
    // been set by then, so the layer stays uncreated and creation can be tried again.
    if (!offscreen || !offscreen->GetBitmap() || offscreen->GetBitmap()->GetWidth() <= 0) {
        delete offscreen;
        return false;
    }
    m_pOffscreen = offscreen;
    // Right and bottom are exclusive: x = 10 with width = 100 gives 10 to 110. The bitmap's size
    // is a separate matter and may differ from this rectangle.
    m_mRect = {x, y, x + width, y + height};
    m_bCreated = true;
    m_bVisible = false;
    return true;
}

bool CHfcWindowLayer::Create(int x, int y, int width, int height, CHfcWindow* parent) {
    CHfcUiLock lock;
    if (!CreateSized(x, y, width, height, width, height)) return false;
    m_pParent = parent;
    // The layer is complete and hidden before the window sees it, and it is in the stack by the
    // time OnCreate runs. A false from OnCreate undoes nothing: the layer stays created and
    // stacked until it is destroyed and removed.
    if (parent) parent->AddLayer(this, false);
    return OnCreate();
}

bool CHfcWindowLayer::Destroy() {
    CHfcUiLock lock;
    if (!m_bCreated) return false;
    CHfcWindow* window = LiveParent();
    // Focus and capture are dropped only when this layer is the holder, so another listener keeps
    // its own. The casts pick the base part of the object that each holder stores, since the
    // listener bases lie at different addresses within it.
    if (window && window->GetKeyFocus()->GetFocusListener() == static_cast<CHfcKeyFocusListener*>(this))
        window->ReleaseFocus(this);
    if (CHfcKey* key = CHfcKey::GetInstance())
        if (key->GetFocus() == static_cast<CHfcKeyListener*>(this)) key->ReleaseFocus();
    if (CHfcMouse* mouse = CHfcMouse::GetInstance())
        if (mouse->GetCapture() == static_cast<CHfcMouseListener*>(this)) mouse->ReleaseCapture();
    // A refusal leaves the layer created, with its bitmap, controls and parent intact, but the
    // focus and capture given up above are not taken back.
    if (!OnDestroy()) return false;
    // Hide needs m_bCreated and m_pParent still set to have the window redraw the area, so both
    // are cleared further down.
    Hide(false);
    RemoveAllControls();
    delete m_pOffscreen;
    m_pOffscreen = nullptr;
    m_pParent = nullptr;
    m_mRect = {0, 0, 0, 0};
    m_bCreated = false;
    return true;
}

bool CHfcWindowLayer::Show(bool redraw) {
    CHfcUiLock lock;
    if (!m_bCreated) return false;
    // Set before the window is asked to draw, so that a redraw done at once already finds the
    // layer visible. Hide changes the flag first for the same reason.
    m_bVisible = true;
    if (CHfcWindow* window = LiveParent()) window->DrawLayers(&m_mRect, redraw);
    return true;
}

bool CHfcWindowLayer::Hide(bool redraw) {
    CHfcUiLock lock;
    if (!m_bCreated) return false;
    m_bVisible = false;
    if (CHfcWindow* window = LiveParent()) window->DrawLayers(&m_mRect, redraw);
    return true;
}

bool CHfcWindowLayer::Move(int x, int y, bool redraw) {
    CHfcUiLock lock;
    if (!m_bCreated) return false;
    const tagHfcRect old = m_mRect;
    const int w = GetWidth(), h = GetHeight();
    // The hook may change the target position, so the new rectangle is built from x and y only
    // afterwards.
    OnMoving(&x, &y);
    m_mRect = {x, y, x + w, y + h};
    // Zoomed, the layer's pixels keep to the window's device grid from where it now lies: its
    // bitmap is made again there and drawn anew. The scale is copied: making the bitmap again
    // clears its own.
    if (CHfcBmp* bmp = m_pOffscreen ? m_pOffscreen->GetBitmap() : nullptr; bmp && !bmp->GetScale().IsUnit()) {
        const tagHfcScale scale = bmp->GetScale();
        // Depends on m_mRect being updated already, since the bitmap's origin is read from it. If
        // the position did not change, SetDeviceScale finds the same scale and origin and returns
        // without redrawing.
        SetDeviceScale(scale);
    }
    OnMoved(x, y);
    CHfcWindow* window = LiveParent();
    // SetParentWindow can set a parent without stacking the layer, so the stack index is checked
    // as well.
    if (window && m_bVisible && window->GetLayerIndex(this) >= 0) {
        // One rectangle covers both the uncovered place and the new one. Moving {10, 10, 60, 60}
        // right by 20 gives {30, 10, 80, 60}, and the area drawn is {10, 10, 80, 60}.
        const tagHfcRect both{std::min(old.left, m_mRect.left), std::min(old.top, m_mRect.top),
                              std::max(old.right, m_mRect.right), std::max(old.bottom, m_mRect.bottom)};
        window->DrawLayers(&both, redraw);
    }
    return false;
}

bool CHfcWindowLayer::Resize(int width, int height, bool redraw) {
    CHfcUiLock lock;
    if (!m_pOffscreen) return false;
    // Read before the bitmap is resized, because GetWidth and GetHeight answer from the bitmap.
    const int oldW = GetWidth(), oldH = GetHeight();
    OnSizeChanging(&width, &height);
    // The bitmap goes first: if it cannot be resized, m_mRect keeps its old size and OnSizeChanged
    // is not called.
    if (!m_pOffscreen->Resize(width, height)) return false;
    m_mRect.right = m_mRect.left + width;
    m_mRect.bottom = m_mRect.top + height;
    OnSizeChanged(width, height);
    CHfcWindow* window = LiveParent();
    if (redraw && window) {
        // Takes the larger of the old and new size on each axis so that a shrinking side is
        // repainted too: going from 100 x 50 to 80 x 70 updates 100 x 70.
        tagHfcRect area{m_mRect.left, m_mRect.top, m_mRect.left + std::max(oldW, width),
                        m_mRect.top + std::max(oldH, height)};
        window->Update(&area);
    }
    return true;
}

bool CHfcWindowLayer::AddControl(CHfcControl* control, bool redraw) {
    if (!control) return false;
    try {
        // push_back can throw when memory runs out; the control is then left untouched and the
        // change count stays as it was. No duplicate is looked for, so a control added twice takes
        // two places in the list.
        m_aControls.push_back(control);
        ++m_nControlListChanges;
    } catch (...) {
        return false;
    }
    control->SetParent(this);
    control->SetDirty(true);
    if (redraw) control->Update(true, true);
    return true;
}

// Compares addresses and never reads through the pointer, so a walk over an old copy of the list
// can ask about a control that may no longer exist.
bool CHfcWindowLayer::HoldsControl(const CHfcControl* control) const {
    return control && std::find(m_aControls.begin(), m_aControls.end(), control) != m_aControls.end();
}

CHfcControl* CHfcWindowLayer::GetControl(int index) const {
    return index >= 0 && index < int(m_aControls.size()) ? m_aControls[size_t(index)] : nullptr;
}

// The parent is cleared last, so the focus release and the hook both run while the control still
// has its layer. The control is not deleted.
void CHfcWindowLayer::LetControlGo(CHfcControl* control) {
    control->ReleaseFocus();
    control->OnRemoveFromParent(this);
    control->SetParent(nullptr);
}

// The second argument is ignored: no repaint is asked for here, so the caller has to refresh the
// area the control covered.
bool CHfcWindowLayer::RemoveControl(CHfcControl* control, bool) {
    if (!HoldsControl(control)) return false;
    LetControlGo(control);
    // Looked up again: the control's hooks may have changed the list.
    auto it = std::find(m_aControls.begin(), m_aControls.end(), control);
    if (it != m_aControls.end()) {
        m_aControls.erase(it);
        ++m_nControlListChanges;
    }
    return true;
}

void CHfcWindowLayer::RemoveAllControls() {
    // Each control leaves the list before its hooks run, and the list is read afresh on every
    // turn. A hook may thus remove other controls without upsetting the loop, and a control it
    // adds is removed as well.
    while (!m_aControls.empty()) {
        CHfcControl* control = m_aControls.back();
        m_aControls.pop_back();
        ++m_nControlListChanges;
        LetControlGo(control);
    }
}

void CHfcWindowLayer::SetControlsDirty(bool dirty) {
    // Walks the live list rather than a copy, so SetDirty must not add or remove controls.
    for (CHfcControl* control : m_aControls) control->SetDirty(dirty);
}

CHfcControl* CHfcWindowLayer::FindControlByPosition(int x, int y, bool visibleOnly) {
    // Runs from the last added to the first, the opposite of mouse routing. Where two controls
    // overlap, this finds the later one, while a click is offered to the earlier one first.
    for (auto it = m_aControls.rbegin(); it != m_aControls.rend(); ++it)
        if (Inside((*it)->GetRect(), x, y) && (!visibleOnly || (*it)->IsVisible())) return *it;
    return nullptr;
}

void CHfcWindowLayer::CopyToWindow(bool now) {
    CHfcWindow* window = LiveParent();
    if (m_bCreated && window) window->DrawLayers(&m_mRect, now);
}

void CHfcWindowLayer::CopyToWindow(const tagHfcRect* rect, bool now) {
    CHfcWindow* window = LiveParent();
    if (!m_bCreated || !window || !rect) return;
    // Shifts from layer to window coordinates: with the layer at (100, 40), {5, 5, 25, 15} becomes
    // {105, 45, 125, 55}. The result is not clipped to the layer.
    const tagHfcRect moved{rect->left + m_mRect.left, rect->top + m_mRect.top, rect->right + m_mRect.left,
                           rect->bottom + m_mRect.top};
    window->DrawLayers(&moved, now);
}

void CHfcWindowLayer::CopyToWindow(int x, int y, int width, int height, bool now) {
    const tagHfcRect rect{x, y, x + width, y + height};
    CopyToWindow(&rect, now);
}

void CHfcWindowLayer::Update() {
    CHfcWindow* window = LiveParent();
    if (!m_bCreated || !window) return;
    // A local copy is handed over, so nothing done through the pointer can alter m_mRect.
    tagHfcRect rect = m_mRect;
    window->Update(&rect);
}

void CHfcWindowLayer::Update(const tagHfcRect* rect) {
    CHfcWindow* window = LiveParent();
    if (!m_bCreated || !window || !rect) return;
    tagHfcRect moved{rect->left + m_mRect.left, rect->top + m_mRect.top, rect->right + m_mRect.left,
                     rect->bottom + m_mRect.top};
    window->Update(&moved);
}

bool CHfcWindowLayer::SetDeviceScale(const tagHfcScale& scale) {
    CHfcUiLock lock;
    CHfcBmp* bmp = m_pOffscreen ? m_pOffscreen->GetBitmap() : nullptr;
    if (!bmp || bmp->GetWidth() <= 0) return false;
    // Scaled, the bitmap keeps to its window's device grid from where the layer lies.
    const int originX = scale.IsUnit() ? 0 : m_mRect.left, originY = scale.IsUnit() ? 0 : m_mRect.top;
    // Nothing changed: the pixels are kept and OnDeviceScaleChanged is not called.
    if (bmp->GetScale() == scale && bmp->GetOriginX() == originX && bmp->GetOriginY() == originY) return true;
    // The last argument asks for cleared pixels, which is skipped only when the layer promises to
    // paint every one of them. On failure the redraw hook does not run.
    if (!bmp->CreateScaled(GetWidth(), GetHeight(), scale, originX, originY, !RepaintsWholeStore(scale)))
        return false;
    OnDeviceScaleChanged();
    return true;
}

int CHfcWindowLayer::GetWidth() const {
    return m_pOffscreen && m_pOffscreen->GetBitmap() ? m_pOffscreen->GetBitmap()->GetWidth() : 0;
}

int CHfcWindowLayer::GetHeight() const {
    return m_pOffscreen && m_pOffscreen->GetBitmap() ? m_pOffscreen->GetBitmap()->GetHeight() : 0;
}

int CHfcWindowLayer::GetIndex() const {
    CHfcWindow* window = LiveParent();
    return window ? window->GetLayerIndex(this) : -1;
}

// Only records the window: the layer is neither put in its stack nor drawn. Null is refused;
// OnRemoveFromParent and Destroy are what clear the parent.
bool CHfcWindowLayer::SetParentWindow(CHfcWindow* window) {
    CHfcUiLock lock;
    if (!window) return false;
    m_pParent = window;
    return true;
}

void CHfcWindowLayer::OnRemoveFromParent(CHfcWindow* window) {
    if (window) window->ReleaseFocus(nullptr);
    // From here on LiveParent answers null, so painting and focus calls no longer reach the
    // window. An override should call this version to keep that so.
    m_pParent = nullptr;
}

bool CHfcWindowLayer::LocalToGlobal(tagHfcPoint* point) {
    CHfcWindow* window = LiveParent();
    if (!m_bCreated || !point) return false;
    // Layer to window first, then window to screen; GlobalToLocal undoes the two steps in reverse
    // order. Without a live window the point stops at window coordinates and the answer is still
    // true.
    point->x += m_mRect.left;
    point->y += m_mRect.top;
    if (window) window->LocalToGlobal(point);
    return true;
}

bool CHfcWindowLayer::GlobalToLocal(tagHfcPoint* point) {
    CHfcWindow* window = LiveParent();
    if (!m_bCreated || !point) return false;
    if (window) window->GlobalToLocal(point);
    point->x -= m_mRect.left;
    point->y -= m_mRect.top;
    return true;
}

bool CHfcWindowLayer::SetFocus(CHfcKeyFocusListener* listener) {
    CHfcWindow* window = LiveParent();
    return window && window->SetFocus(listener);
}

bool CHfcWindowLayer::IsFocused(CHfcKeyFocusListener* listener) {
    CHfcWindow* window = LiveParent();
    return window && window->IsFocused(listener);
}

void CHfcWindowLayer::ReleaseFocus(CHfcKeyFocusListener* listener) {
    if (CHfcWindow* window = LiveParent()) window->ReleaseFocus(listener);
}

void CHfcWindowLayer::FocusControl(CHfcControl* control) {
    if (control && HoldsControl(control)) control->SetFocus(0);
}

// --- mouse routing ---

template <class Offer>
bool CHfcWindowLayer::OfferMouseToControls(CHfcMouse* mouse, int x, int y, Offer offer) {
    const bool layerHoldsCapture = mouse && mouse->GetCapture() == static_cast<CHfcMouseListener*>(this);
    // While the layer holds the capture its controls are passed over, even when the point lies on
    // one. The false sends the caller on to the layer's own handler, so a drag begun by the layer
    // keeps reaching it.
    if (layerHoldsCapture) return false;
    // A handler may change the list: each control is looked up again before it is offered.
    const std::vector<CHfcControl*> controls = m_aControls;
    for (CHfcControl* control : controls) {
        if (!HoldsControl(control) || !control->IsVisible() || !control->IsEnabled()) continue;
        const tagHfcRect& r = control->GetRect();
        // The control gets the point relative to its own corner: (25, 18) over a control at (20,
        // 10) arrives as (5, 8). A false answer lets the next control under the point try.
        if (Inside(r, x, y) && offer(control, x - r.left, y - r.top)) return true;
    }
    return false;
}

bool CHfcWindowLayer::Route(CHfcMouse* mouse, int x, int y, int modifiers, MouseFn handler) {
    if (OfferMouseToControls(mouse, x, y, [&](CHfcControl* control, int cx, int cy) {
            // Calling through the member pointer still dispatches virtually, so one routine serves
            // every button and move event and reaches each control's own override.
            return (control->*handler)(mouse, cx, cy, modifiers);
        }))
        return true;
    return (this->*handler)(mouse, x, y, modifiers);
}

// This and the Pre methods below differ only in the handler they name. A true answer means that a
// control or the layer took the event.
bool CHfcWindowLayer::PreMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) {
    return Route(mouse, x, y, modifiers, &CHfcMouseListener::OnHfcMouseLButtonDown);
}
bool CHfcWindowLayer::PreMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) {
    return Route(mouse, x, y, modifiers, &CHfcMouseListener::OnHfcMouseLButtonDoubleClick);
}
bool CHfcWindowLayer::PreMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) {
    return Route(mouse, x, y, modifiers, &CHfcMouseListener::OnHfcMouseLButtonUp);
}
bool CHfcWindowLayer::PreMouseRButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) {
    return Route(mouse, x, y, modifiers, &CHfcMouseListener::OnHfcMouseRButtonDown);
}
bool CHfcWindowLayer::PreMouseRButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) {
    return Route(mouse, x, y, modifiers, &CHfcMouseListener::OnHfcMouseRButtonDoubleClick);
}
bool CHfcWindowLayer::PreMouseRButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) {
    return Route(mouse, x, y, modifiers, &CHfcMouseListener::OnHfcMouseRButtonUp);
}
bool CHfcWindowLayer::PreMouseMButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) {
    return Route(mouse, x, y, modifiers, &CHfcMouseListener::OnHfcMouseMButtonDown);
}
bool CHfcWindowLayer::PreMouseMButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) {
    return Route(mouse, x, y, modifiers, &CHfcMouseListener::OnHfcMouseMButtonDoubleClick);
}
bool CHfcWindowLayer::PreMouseMButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) {
    return Route(mouse, x, y, modifiers, &CHfcMouseListener::OnHfcMouseMButtonUp);
}
bool CHfcWindowLayer::PreMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) {
    return Route(mouse, x, y, modifiers, &CHfcMouseListener::OnHfcMouseMove);
}

bool CHfcWindowLayer::PreMouseWheelMoved(CHfcMouse* mouse, int x, int y, int axis, int delta, int modifiers) {
    // Axis and delta do not fit the signature Route takes, so the same two steps, controls and
    // then the layer, are written out here.
    if (OfferMouseToControls(mouse, x, y, [&](CHfcControl* control, int cx, int cy) {
            return control->OnHfcMouseWheelMoved(mouse, cx, cy, axis, delta, modifiers);
        }))
        return true;
    return OnHfcMouseWheelMoved(mouse, x, y, axis, delta, modifiers);
}

// Unlike GlobalToLocal, this does not ask whether the layer is created. Without a live window it
// only subtracts the layer's corner.
void CHfcWindowLayer::ScreenToLayer(int* x, int* y) {
    tagHfcPoint point{*x, *y};
    if (CHfcWindow* window = LiveParent()) window->GlobalToLocal(&point);
    *x = point.x - m_mRect.left;
    *y = point.y - m_mRect.top;
}

bool CHfcWindowLayer::RouteGlobal(CHfcMouse* mouse, int x, int y, int modifiers, PreFn pre) {
    ScreenToLayer(&x, &y);
    // The Pre method is virtual, so a derived layer that overrides one also receives the captured
    // events through it.
    return (this->*pre)(mouse, x, y, modifiers);
}

// This and the Global methods below only pair a screen-coordinate event with its Pre method; the
// wheel again has its own version for its extra arguments.
bool CHfcWindowLayer::OnHfcMouseLButtonDownGlobal(CHfcMouse* mouse, int x, int y, int modifiers) {
    return RouteGlobal(mouse, x, y, modifiers, &CHfcWindowLayer::PreMouseLButtonDown);
}
bool CHfcWindowLayer::OnHfcMouseLButtonDoubleClickGlobal(CHfcMouse* mouse, int x, int y, int modifiers) {
    return RouteGlobal(mouse, x, y, modifiers, &CHfcWindowLayer::PreMouseLButtonDoubleClick);
}
bool CHfcWindowLayer::OnHfcMouseLButtonUpGlobal(CHfcMouse* mouse, int x, int y, int modifiers) {
    return RouteGlobal(mouse, x, y, modifiers, &CHfcWindowLayer::PreMouseLButtonUp);
}
bool CHfcWindowLayer::OnHfcMouseRButtonDownGlobal(CHfcMouse* mouse, int x, int y, int modifiers) {
    return RouteGlobal(mouse, x, y, modifiers, &CHfcWindowLayer::PreMouseRButtonDown);
}
bool CHfcWindowLayer::OnHfcMouseRButtonDoubleClickGlobal(CHfcMouse* mouse, int x, int y, int modifiers) {
    return RouteGlobal(mouse, x, y, modifiers, &CHfcWindowLayer::PreMouseRButtonDoubleClick);
}
bool CHfcWindowLayer::OnHfcMouseRButtonUpGlobal(CHfcMouse* mouse, int x, int y, int modifiers) {
    return RouteGlobal(mouse, x, y, modifiers, &CHfcWindowLayer::PreMouseRButtonUp);
}
bool CHfcWindowLayer::OnHfcMouseMButtonDownGlobal(CHfcMouse* mouse, int x, int y, int modifiers) {
    return RouteGlobal(mouse, x, y, modifiers, &CHfcWindowLayer::PreMouseMButtonDown);
}
bool CHfcWindowLayer::OnHfcMouseMButtonDoubleClickGlobal(CHfcMouse* mouse, int x, int y, int modifiers) {
    return RouteGlobal(mouse, x, y, modifiers, &CHfcWindowLayer::PreMouseMButtonDoubleClick);
}
bool CHfcWindowLayer::OnHfcMouseMButtonUpGlobal(CHfcMouse* mouse, int x, int y, int modifiers) {
    return RouteGlobal(mouse, x, y, modifiers, &CHfcWindowLayer::PreMouseMButtonUp);
}
bool CHfcWindowLayer::OnHfcMouseMoveGlobal(CHfcMouse* mouse, int x, int y, int modifiers) {
    return RouteGlobal(mouse, x, y, modifiers, &CHfcWindowLayer::PreMouseMove);
}

bool CHfcWindowLayer::OnHfcMouseWheelMovedGlobal(CHfcMouse* mouse, int x, int y, int axis, int delta,
                                                 int modifiers) {
    ScreenToLayer(&x, &y);
    return PreMouseWheelMoved(mouse, x, y, axis, delta, modifiers);
}

// --- drags ---

bool CHfcWindowLayer::OnHfcDragTrackingEnterWindowGlobal(CHfcDrag* drag, CHfcDragFlavor* flavor, int x, int y,
                                                         int modifiers, int* effect) {
    ScreenToLayer(&x, &y);
    const std::vector<CHfcControl*> controls = m_aControls;
    for (CHfcControl* control : controls) {
        if (!HoldsControl(control) || !control->IsVisible()) continue;
        const tagHfcRect& r = control->GetRect();
        if (!Inside(r, x, y)) continue;
        // Marked before the control answers, and left marked if it declines, so that it is still
        // told when the drag leaves. Controls after the one that accepts are not marked here;
        // tracking catches up with them later.
        control->SetDragInside(true);
        if (control->OnHfcDragTrackingEnterWindow(drag, flavor, x - r.left, y - r.top, modifiers, effect))
            return true;
    }
    return OnHfcDragTrackingEnterWindow(drag, flavor, x, y, modifiers, effect);
}

bool CHfcWindowLayer::OnHfcDragTrackingInWindowGlobal(CHfcDrag* drag, CHfcDragFlavor* flavor, int x, int y,
                                                      int modifiers, int* effect) {
    ScreenToLayer(&x, &y);
    bool handled = false;
    const std::vector<CHfcControl*> controls = m_aControls;
    // Runs through the whole list even after a control has handled the drag, because later ones
    // may still need to hear that it left them.
    for (CHfcControl* control : controls) {
        if (!HoldsControl(control) || !control->IsVisible()) continue;
        const tagHfcRect& r = control->GetRect();
        const bool inside = Inside(r, x, y);
        // Going from control A to control B gives A a leave and B an enter within the same call.
        // Which comes first depends on their order in the list, not on the movement.
        if (!inside && control->GetDragInside()) {
            control->OnHfcDragTrackingLeaveWindow(drag);
            control->SetDragInside(false);
        } else if (inside && !handled) {
            if (control->GetDragInside()) {
                handled = control->OnHfcDragTrackingInWindow(drag, flavor, x - r.left, y - r.top, modifiers,
                                                             effect);
            } else {
                // A control that the drag was not inside before gets an enter in place of a
                // tracking call, and is marked whatever it answers.
                handled = control->OnHfcDragTrackingEnterWindow(drag, flavor, x - r.left, y - r.top,
                                                                modifiers, effect);
                control->SetDragInside(true);
            }
        }
    }
    if (handled) return true;
    return OnHfcDragTrackingInWindow(drag, flavor, x, y, modifiers, effect);
}

bool CHfcWindowLayer::OnHfcDragTrackingLeaveWindowGlobal(CHfcDrag* drag) {
    const std::vector<CHfcControl*> controls = m_aControls;
    for (CHfcControl* control : controls) {
        if (!HoldsControl(control)) continue;
        // A hidden control is not told of the leave, but its mark is cleared all the same, so no
        // stale state carries over into the next drag.
        if (control->IsVisible() && control->GetDragInside()) control->OnHfcDragTrackingLeaveWindow(drag);
        control->SetDragInside(false);
    }
    return OnHfcDragTrackingLeaveWindow(drag);
}

bool CHfcWindowLayer::OnHfcDragReceiveGlobal(CHfcDrag* drag, CHfcDragFlavor* flavor, int x, int y,
                                             int modifiers, int* effect) {
    ScreenToLayer(&x, &y);
    bool taken = false;
    const std::vector<CHfcControl*> controls = m_aControls;
    for (CHfcControl* control : controls) {
        if (!HoldsControl(control) || !control->IsVisible()) continue;
        const tagHfcRect& r = control->GetRect();
        if (!Inside(r, x, y)) continue;
        if (control->OnHfcDragReceive(drag, flavor, x - r.left, y - r.top, modifiers, effect)) {
            // Cleared at once so that the loop below does not send a leave to the control that has
            // just taken the drop.
            control->SetDragInside(false);
            taken = true;
            break;
        }
    }
    // Ends the drag for the other marked controls, hidden ones included, whether or not the drop
    // was taken. This is why the first loop breaks instead of returning.
    for (CHfcControl* control : controls) {
        if (!HoldsControl(control) || !control->GetDragInside()) continue;
        control->OnHfcDragTrackingLeaveWindow(drag);
        control->SetDragInside(false);
    }
    if (taken) return true;
    return OnHfcDragReceive(drag, flavor, x, y, modifiers, effect);
}
