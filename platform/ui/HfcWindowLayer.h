#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/HfcScale.h"
#include "platform/core/HfcTypes.h"
#include "platform/ui/HfcDragListener.h"
#include "platform/ui/HfcKeyFocusListener.h"
#include "platform/ui/HfcKeyListener.h"
#include "platform/ui/HfcMouseListener.h"

class CHfcControl;
class CHfcOffscreenContext;
class CHfcWindow;
struct tagHfcAccessible;

// A rectangle of a window with its own bitmap and its own controls. Controls draw into the
// layer's offscreen context; the layer then asks the window to copy its area to the screen, at once
// or through the window's queue. The window offers the mouse and drags to its visible layers; a
// layer offers them to its controls, then to itself. The state-changing operations take the
// user-interface lock. The layer does not own its controls. Main thread only.
class CHfcWindowLayer : public CHfcMouseListener,
                        public CHfcKeyListener,
                        public CHfcDragListener,
                        public CHfcKeyFocusListener {
public:
    CHfcWindowLayer() = default;
    // Destroys a created layer, and takes it out of the window that still holds it.
    ~CHfcWindowLayer() override;
    CHfcWindowLayer(const CHfcWindowLayer&) = delete;
    CHfcWindowLayer& operator=(const CHfcWindowLayer&) = delete;

    // A w x h transparent bitmap at (x, y) of the window's client area; put on top of window's
    // stack when one is given, hidden. Answers OnCreate(); false when the bitmap cannot be made.
    virtual bool Create(int x, int y, int width, int height, CHfcWindow* parent);
    // Gives up focus and capture, then, unless OnDestroy refuses, hides, lets the controls go and
    // deletes the bitmap. The owner takes the layer out of the window's stack.
    virtual bool Destroy();
    virtual bool Resize(int width, int height, bool redraw);
    virtual bool Move(int x, int y, bool redraw);
    // Repaint the layer's area: at once when redraw is true, else queued. Answer created.
    virtual bool Show(bool redraw);
    virtual bool Hide(bool redraw);
    virtual bool AddControl(CHfcControl* control, bool redraw);
    virtual bool RemoveControl(CHfcControl* control, bool redraw);
    virtual void RemoveAllControls();
    // Repaints at once a rectangle in layer coordinates, or the whole layer.
    virtual void Update(const tagHfcRect* rect);
    virtual void Update();

    // Hooks.
    virtual bool OnCreate() { return true; }
    virtual bool OnDestroy() { return true; }
    // The window let the layer go: its keyboard focus is released, whoever held it.
    virtual void OnRemoveFromParent(CHfcWindow* window);
    virtual void OnSizeChanging(int*, int*) {}
    virtual void OnSizeChanged(int, int) {}
    virtual void OnMoving(int*, int*) {}
    virtual void OnMoved(int, int) {}

    // What a user who does not see the layer is told of one of its controls (the window fills in
    // the control, the layer and the rectangle); false for a control the layer does not describe,
    // a part of another one say. None is described by default.
    virtual bool DescribeControl(CHfcControl*, tagHfcAccessible*) { return false; }
    // Only what tells the control's kind and standing (its role, reading order, group, whether it
    // is read only, sensitive and checked), for a walk that needs no words: a page switch looking
    // for its tab, a Tab key. The whole description by default.
    virtual bool DescribeControlBriefly(CHfcControl* control, tagHfcAccessible* out) {
        return DescribeControl(control, out);
    }
    // The keyboard's focus came to the control (by Tab or an arrow): by default it takes the
    // window's key focus.
    virtual void FocusControl(CHfcControl* control);
    // A value given to the control from the keyboard or by the accessibility, proposed as the
    // control itself would propose it; false when the control takes none.
    virtual bool ProposeControlValue(CHfcControl*, double) { return false; }
    // A character typed on the focused control while nothing is being typed into it: true when it
    // began typing with it.
    virtual bool StartTyping(CHfcControl*, int) { return false; }

    // The window's routing, in layer coordinates: unless the layer holds the capture, the visible
    // and enabled controls under the point are tried in the order they were added, then the
    // layer's own handler.
    virtual bool PreMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers);
    virtual bool PreMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers);
    virtual bool PreMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers);
    virtual bool PreMouseRButtonDown(CHfcMouse* mouse, int x, int y, int modifiers);
    virtual bool PreMouseRButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers);
    virtual bool PreMouseRButtonUp(CHfcMouse* mouse, int x, int y, int modifiers);
    virtual bool PreMouseMButtonDown(CHfcMouse* mouse, int x, int y, int modifiers);
    virtual bool PreMouseMButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers);
    virtual bool PreMouseMButtonUp(CHfcMouse* mouse, int x, int y, int modifiers);
    virtual bool PreMouseMove(CHfcMouse* mouse, int x, int y, int modifiers);
    virtual bool PreMouseWheelMoved(CHfcMouse* mouse, int x, int y, int axis, int delta, int modifiers);

    // The capture's screen-coordinate events, converted and routed as above.
    bool OnHfcMouseLButtonDownGlobal(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonDoubleClickGlobal(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonUpGlobal(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseRButtonDownGlobal(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseRButtonDoubleClickGlobal(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseRButtonUpGlobal(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseMButtonDownGlobal(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseMButtonDoubleClickGlobal(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseMButtonUpGlobal(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseMoveGlobal(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseWheelMovedGlobal(CHfcMouse* mouse, int x, int y, int axis, int delta,
                                    int modifiers) override;

    // Drags: the global forms (screen coordinates, from the window) track which visible control
    // the drag is over, enabled or not, and fall back on the layer's own local forms.
    bool OnHfcDragTrackingEnterWindowGlobal(CHfcDrag* drag, CHfcDragFlavor* flavor, int x, int y,
                                            int modifiers, int* effect) override;
    bool OnHfcDragTrackingInWindowGlobal(CHfcDrag* drag, CHfcDragFlavor* flavor, int x, int y, int modifiers,
                                         int* effect) override;
    bool OnHfcDragTrackingLeaveWindowGlobal(CHfcDrag* drag) override;
    bool OnHfcDragReceiveGlobal(CHfcDrag* drag, CHfcDragFlavor* flavor, int x, int y, int modifiers,
                                int* effect) override;

    void SetControlsDirty(bool dirty);
    // The last-added control containing the point (visible, when asked), or null.
    CHfcControl* FindControlByPosition(int x, int y, bool visibleOnly);
    int GetControlCount() const { return int(m_aControls.size()); }
    CHfcControl* GetControl(int index) const;
    bool HoldsControl(const CHfcControl* control) const;
    // Counts every change of the control list: a walk over a copy of the list need not look its
    // items up again while the count stays what it was when the copy was made.
    uint64_t GetControlListChanges() const { return m_nControlListChanges; }

    // Asks the window to repaint the layer, or a rectangle of it in layer coordinates.
    void CopyToWindow(bool now);
    void CopyToWindow(const tagHfcRect* rect, bool now);
    void CopyToWindow(int x, int y, int width, int height, bool now);

    // The bitmap drawn anew at a device scale (the window's), its page size kept and its pixels
    // cleared (unless the layer repaints it whole), then OnDeviceScaleChanged draws the layer
    // again. False when it cannot be made.
    bool SetDeviceScale(const tagHfcScale& scale);
    // Hook: the bitmap is empty at a new scale. Nothing by default.
    virtual void OnDeviceScaleChanged() {}
    // Whether OnDeviceScaleChanged paints every pixel of a store of the layer's page size at scale
    // opaque, whatever the store held: its new store then need not be cleared first. No by default.
    virtual bool RepaintsWholeStore(const tagHfcScale&) const { return false; }

    // The bitmap's size; 0 without one.
    int GetWidth() const;
    int GetHeight() const;
    // The layer's place in its window's stack, or -1.
    int GetIndex() const;
    bool SetParentWindow(CHfcWindow* window);
    CHfcWindow* GetParentWindow() const { return m_pParent; }
    bool LocalToGlobal(tagHfcPoint* point);
    bool GlobalToLocal(tagHfcPoint* point);
    // The window's keyboard focus.
    bool SetFocus(CHfcKeyFocusListener* listener);
    bool IsFocused(CHfcKeyFocusListener* listener);
    void ReleaseFocus(CHfcKeyFocusListener* listener);
    bool SetKeyFocus() { return false; }
    void ReleaseKeyFocus() {}

    // The owner's promise that every pixel of the bitmap is opaque (a page under its full
    // background): the window then composes nothing beneath the layer where it lies.
    void SetOpaque(bool opaque) { m_bOpaque = opaque; }
    bool IsOpaque() const { return m_bOpaque; }
    bool IsCreated() const { return m_bCreated; }
    bool IsVisible() const { return m_bVisible; }
    const tagHfcRect& GetRect() const { return m_mRect; }
    CHfcOffscreenContext* GetOffscreen() const { return m_pOffscreen; }

protected:
    // The common part of Create: a bitmapWidth x bitmapHeight bitmap for a rectangle of
    // width x height at (x, y), created and hidden, in no window yet; no OnCreate.
    bool CreateSized(int x, int y, int width, int height, int bitmapWidth, int bitmapHeight);

private:
    typedef bool (CHfcMouseListener::*MouseFn)(CHfcMouse*, int, int, int);
    typedef bool (CHfcWindowLayer::*PreFn)(CHfcMouse*, int, int, int);

    bool Route(CHfcMouse* mouse, int x, int y, int modifiers, MouseFn handler);
    // Offers an event to the visible, enabled controls under the point, in the order they were
    // added, unless the layer holds the capture; true when one took it.
    template <class Offer>
    bool OfferMouseToControls(CHfcMouse* mouse, int x, int y, Offer offer);
    bool RouteGlobal(CHfcMouse* mouse, int x, int y, int modifiers, PreFn pre);
    // A screen point in layer coordinates.
    void ScreenToLayer(int* x, int* y);
    // The window still holds the layer's parent pointer as a live window.
    CHfcWindow* LiveParent() const;
    void LetControlGo(CHfcControl* control);

    bool m_bCreated = false;
    tagHfcRect m_mRect{0, 0, 0, 0};
    CHfcWindow* m_pParent = nullptr;
    CHfcOffscreenContext* m_pOffscreen = nullptr;
    bool m_bVisible = false;
    bool m_bOpaque = false;
    std::vector<CHfcControl*> m_aControls;
    uint64_t m_nControlListChanges = 0;
};
