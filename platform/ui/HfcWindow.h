#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/HfcEventTarget.h"
#include "platform/core/HfcTypes.h"
#include "platform/ui/HfcBmp.h"
#include "platform/ui/HfcDragListener.h"
#include "platform/ui/HfcDrawPort.h"
#include "platform/ui/HfcMouseListener.h"
#include "platform/ui/HfcWindowBackend.h"

class CHfcAppBase;
class CHfcDrawContext;
class CHfcEventLoop;
class CHfcKeyFocus;
class CHfcKeyFocusListener;
class CHfcMenuBar;
class CHfcWindowLayer;
class CHfcControl;
struct tagHfcAccessible;

// A top-level window whose whole content the program draws itself: a stack of layers
// (CHfcWindowLayer), index 0 at the bottom, each with its own bitmap. The window composes the
// layers into its frame, queues the rectangles that must reach the screen and flushes them, runs a
// repeating timer, turns the system window's events into hooks, and routes the mouse, the keyboard
// and drags to its layers.
//
// Life: constructed, Create (the system window is made and OnCreate builds the content), live, then
// closed by the user or Destroy: the system window goes, OnDestroy runs and OnPostDestroy deletes
// the object. A window whose OnCreate failed is not deleted: its creator still holds it. A window
// destroyed from inside one of its own events is deleted once that event has been handled, so no
// event handler ever runs on a deleted window. Main thread only.
class CHfcWindow : public CHfcMouseListener,
                   public CHfcDragListener,
                   public CHfcEventTarget,
                   private CHfcPlatformWindowListener,
                   private CHfcDrawPort {
public:
    // The window attribute bits that reach the system (the system's own numbering).
    enum : uint32_t {
        kAttrCloseBox = 0x1,
        kAttrHorizontalZoom = 0x2,
        kAttrVerticalZoom = 0x4,
        kAttrCollapseBox = 0x8,
        kAttrResizable = 0x10,
        kAttrSideTitleBar = 0x20,
        kAttrNoUpdates = 0x10000,
        kAttrNoActivates = 0x20000,
        kAttrOpaqueForEvents = 0x40000,
        kAttrNoShadow = 0x200000,
        kAttrHideOnSuspend = 0x1000000,
        kAttrStandardHandler = 0x2000000,
        kAttrHideOnFullScreen = 0x4000000,
        kAttrInWindowMenu = 0x8000000,
        kAttrLiveResize = 0x10000000,
    };
    // The longest title that reaches the system.
    static constexpr int kMaxTitle = 255;

    CHfcWindow();
    ~CHfcWindow() override;
    CHfcWindow(const CHfcWindow&) = delete;
    CHfcWindow& operator=(const CHfcWindow&) = delete;

    // Makes the system window: (x, y) is its outer top-left corner, the content below the menu bar
    // is width x height. OnCreate runs inside; false when the window exists already, when the
    // system refuses or when OnCreate answers false (the system window is gone again then, and the
    // object stays the caller's). The parent is not used.
    virtual bool Create(const char* title, int x, int y, int width, int height, unsigned int attributes,
                        CHfcMenuBar* menuBar, CHfcWindow* parent, CHfcAppBase* application);
    // Disposes of the system window (OnDestroy and OnPostDestroy follow); true.
    virtual bool Destroy();
    virtual bool Show();
    virtual bool Hide();
    // Brings the window to the front and activates it; answers false.
    virtual bool Activate();
    virtual bool IsWindowActive() { return false; }
    virtual bool IsMouseOnWindow() { return false; }
    virtual bool Collapse();
    virtual bool Expand();
    // Composes rect (null: the client area) and shows it at once.
    virtual void Update(tagHfcRect* rect);
    // Queues rect (null: the client area) for the next flush.
    virtual void AddUpdateRect(const tagHfcRect* rect);
    // Composes and shows what was queued.
    virtual void FlushUpdateRect();
    virtual void GetWindowRect(tagHfcRect* rect);
    virtual void GetClientRect(tagHfcRect* rect);
    // The content becomes width x height; true.
    virtual bool Resize(int width, int height, bool redraw);
    // The device pixels a pixel of the content takes (the zoom times the display's scale): the
    // frame and every layer are drawn anew at it, the system window takes the content's device
    // size, the pointer's points are turned back into the content's, and OnDeviceScaleChanged
    // asks the owner to draw the layers again. Layers added later take it too. False, the scale
    // as it was, when the frame cannot be made at it.
    bool SetDeviceScale(const tagHfcScale& scale);
    const tagHfcScale& GetDeviceScale() const { return m_mScale; }
    // A rectangle of the content as the device pixels it covers at the window's scale.
    tagHfcRect ToDevice(const tagHfcRect& rect) const {
        return {m_mScale.Edge(rect.left), m_mScale.Edge(rect.top), m_mScale.Edge(rect.right),
                m_mScale.Edge(rect.bottom)};
    }
    // Hook: the layers are empty at the new scale.
    virtual void OnDeviceScaleChanged() {}
    // Hook: the system window went to a display of another scale. A window of no zoom of its own
    // takes the display's scale; either way the content is drawn again once.
    virtual void OnWindowScaleChanged();
    // Asks the system window to take the content's size, as far as the work area allows.
    void TakeContentSize() {
        if (m_pPlatform) m_pPlatform->TakeContentSize();
    }

    // Hooks, with their defaults.
    virtual bool OnCreate() { return true; }
    // Removes every layer (without redraw) and the drag handling.
    virtual void OnDestroy();
    // Deletes the object.
    virtual void OnPostDestroy();
    // Composes the visible layers, bottom first, under rect into dc.
    virtual void OnUpdate(CHfcDrawContext* dc, tagHfcRect* rect);
    virtual void OnUpdateWithoutFlushBuffer(CHfcDrawContext*, tagHfcRect*) {}
    // Flushes dc.
    virtual void OnPostUpdate(CHfcDrawContext* dc, tagHfcRect* rect);
    // The window's content has been drawn for its first showing (called once, inside the drawing:
    // work that can wait should be posted from here).
    virtual void OnFirstPaint() {}
    virtual void OnActivated() {}
    virtual void OnDeactivated() {}
    virtual void OnSizeChanging(int*, int*) {}
    virtual void OnSizeChanged(int, int) {}
    virtual void OnMoving(int*, int*) {}
    virtual void OnMoved(int, int) {}
    virtual bool OnCollapse() { return true; }
    virtual bool OnExpand() { return true; }
    // False keeps the window open.
    virtual bool OnClose() { return true; }
    virtual bool OnGetMinSize(int*, int*) { return false; }
    virtual bool OnGetMaxSize(int*, int*) { return false; }
    virtual bool OnTimer() { return true; }

    // Drags over the window: the global forms offer the drag to the visible layers from the bottom
    // up, then to the window's own local handler.
    bool OnHfcDragTrackingEnterWindowGlobal(CHfcDrag* drag, CHfcDragFlavor* flavor, int x, int y,
                                            int modifiers, int* effect) override;
    bool OnHfcDragTrackingInWindowGlobal(CHfcDrag* drag, CHfcDragFlavor* flavor, int x, int y, int modifiers,
                                         int* effect) override;
    bool OnHfcDragTrackingLeaveWindowGlobal(CHfcDrag* drag) override;
    bool OnHfcDragReceiveGlobal(CHfcDrag* drag, CHfcDragFlavor* flavor, int x, int y, int modifiers,
                                int* effect) override;

    // The menu bar's close command ('cmds' kind 1, 'clos'), which the application leaves to the
    // window, works as the close box. Subclasses answer other events and pass the rest on.
    bool OnHfcEvent(const tagHfcEvent& event) override;

    // The first live window, from the one activated last, whose title is title exactly.
    virtual CHfcWindow* FindChildWindow(const char* title);
    virtual bool OnEnumChildWindow(CHfcWindow*) { return true; }
    virtual bool EnumChildWindows() { return false; }
    // Keeps exactly the window attribute bits the system knows and adds its standard handling.
    virtual unsigned int MacAttrToWindowAttributes(unsigned int attributes);

    // The layer stack.
    bool AddLayer(CHfcWindowLayer* layer, bool redraw);
    bool RemoveLayer(CHfcWindowLayer* layer, bool redraw);
    void RemoveAllLayers(bool redraw);
    bool ReplaceLayer(CHfcWindowLayer* oldLayer, CHfcWindowLayer* newLayer, bool redraw);
    // Order 0 moves the layer to the top, 1 to the bottom; any other order moves nothing.
    bool OrderLayer(CHfcWindowLayer* layer, int order, bool redraw);
    int GetLayerIndex(const CHfcWindowLayer* layer) const;
    CHfcWindowLayer* GetLayerByIndex(int index) const;
    int GetLayerCount() const { return int(m_aStack.size()); }
    void DrawLayers(bool now);
    void DrawLayers(const tagHfcRect* rect, bool now);

    // 0: the queue is one union rectangle; 1: a list of rectangles. Other values are ignored.
    void SetUpdateMethod(int method);
    int GetUpdateMethod() const { return m_iUpdateMethod; }
    // What is queued (tests and benchmarks).
    tagHfcRect GetUpdateUnion() const { return m_mUpdateUnion; }
    const std::vector<tagHfcRect>& GetUpdateRects() const { return m_aUpdateRects; }

    int GetWidth();
    int GetHeight();
    bool GlobalToLocal(tagHfcPoint* point);
    bool LocalToGlobal(tagHfcPoint* point);
    bool ScreenToClient(tagHfcPoint*) { return false; }
    bool ClientToScreen(tagHfcPoint*) { return false; }
    // At most kMaxTitle characters reach the system.
    bool SetTitle(const char* title);
    // Copies the title, cut to fit size bytes with its terminating zero; false for no buffer.
    bool GetTitle(char* buffer, int size);
    void SetModified(bool modified);
    bool IsModified();
    // The pictures the window system shows for the window (its title bar, the task bar, the window
    // switcher), one per size; false without a system window.
    bool SetIcon(const std::vector<const CHfcBmp*>& pictures);

    // A repeating timer calling OnTimer: first at the loop's next pass, then every periodMs.
    bool SetTimer(int periodMs);
    void KillTimer();

    // Asks for OnPresentPass once the loop has dispatched the events it has ready, before it waits
    // for more (not while the loop is held: the next tick shows the change then); asked for twice,
    // it comes once. The window asks for it after each press, release, wheel step, key and drop
    // it has handled, and a menu command asks for it for every window; pointer moves and drag
    // motion wait for the tick.
    void AskForPresentPass();
    // Hook: what the input changed can be shown now. Nothing by default.
    virtual void OnPresentPass() {}

    // The window's keyboard focus.
    bool SetFocus(CHfcKeyFocusListener* listener);
    bool IsFocused(CHfcKeyFocusListener* listener);
    // Releases the focus when listener holds it, or whoever holds it when listener is null.
    void ReleaseFocus(CHfcKeyFocusListener* listener);
    CHfcKeyFocus* GetKeyFocus() const { return m_pKeyFocus; }
    // The window's content gets the keyboard.
    void GrabPlatformKeyFocus();

    // What the window shows, for a user who does not see it: the controls its visible layers
    // describe, each visible one, the layers from the bottom of the stack up and each layer's in
    // its own reading order. The controls of a layer above one with a set of pages are on the page
    // of its selected tab. Briefly: without the words (see CHfcWindowLayer::DescribeControlBriefly).
    void DescribeContent(std::vector<tagHfcAccessible>* nodes, bool briefly = false);
    // The description of one control of the window's visible layers; false when none shows it.
    bool DescribeOne(CHfcControl* control, tagHfcAccessible* node, bool briefly = false);

    // The keyboard's focus among the described controls: the control Tab, an arrow or a press
    // came to last, while a visible layer holds it (null otherwise). Its ring shows from the
    // keyboard's first use until the next press of the mouse, as the toolkit's focus does.
    CHfcControl* GetFocusedControl() const;
    bool IsFocusRingShown() const { return m_bFocusVisible && GetFocusedControl(); }
    // The focus to the control (its layer gives it the key focus), the ring shown or not.
    bool SetControlFocus(CHfcControl* control, bool ringShown);
    // The focus off every control, and its ring.
    void ClearControlFocus();
    // Tab (+1) and Shift+Tab (-1): the next focusable, enabled control in reading order, round the
    // end; false when there is none.
    bool MoveControlFocus(int direction);
    // A page turned: the focus and its ring go to the tab of the page shown (the sub-page's where
    // it has one) at the next present pass, once every tab shows the page; true when one took it.
    void FocusShownPageTabLater();
    bool FocusShownPageTab(bool ringShown);
    // What a click on the middle of the control does, done without the pointer.
    bool ActivateControl(CHfcControl* control);
    // A step of the wheel over the control (delta: +1 up, -1 down), as the pointer's would come.
    bool WheelControl(CHfcControl* control, int delta);
    // The control a pop-up menu opened now belongs to: the one being activated so, else the one
    // with the focus (a press gives it the focus); null for none.
    CHfcControl* GetPopupOwner() const { return m_pActivated ? m_pActivated : GetFocusedControl(); }
    // The focus ring's rectangle, its outer edge, in the window's content; empty when none shows.
    tagHfcRect GetFocusRingRect() const;
    // The ring: 2 pixels of the section titles' colour, 2 pixels outside the control.
    static constexpr uint32_t kFocusRingColor = 0xFFE6EAF0;
    static constexpr int kFocusRingGap = 2;
    static constexpr int kFocusRingWidth = 2;
    // Hook: Ctrl+Tab, Ctrl+Page Down (+1) and Ctrl+Shift+Tab, Ctrl+Page Up (-1), the keys that
    // turn pages; true when a page was turned. None by default.
    virtual bool OnPageKey(int) { return false; }
    // Hook: Escape or Return that no control took (a window that closes on them). False.
    virtual bool OnUnhandledKey(int, int) { return false; }

    // Drag and drop reach the window while the handling is installed (and the drag service exists).
    bool MacInstallDragEventHandler();
    void MacUninstallDragEventHandler();
    bool IsDragEventHandlerInstalled() const { return m_bDragHandlers; }
    int GetDragEffect() const { return m_iDragEffect; }

    // The system window's own active state (IsWindowActive is a hook answering false).
    bool IsPlatformWindowActive() const;
    bool IsCreated() const { return m_pPlatform != nullptr; }
    CHfcAppBase* GetApplication() const { return m_pApplication; }
    CHfcMenuBar* GetMenuBar() const { return m_pMenuBar; }
    CHfcPlatformWindow* GetPlatformWindow() const { return m_pPlatform; }
    // The toolkit's window (a GtkWindow*), for dialogs that belong to this window; null before the
    // window is created.
    void* GetToolkitWindow() const;
    // The composed frame: what the window shows once flushed.
    const CHfcBmp& GetFrame() const { return *m_pFrame; }

    // Mouse routing. The global forms (from the system or the capture) remember the event in the
    // mouse service, convert the point to client coordinates and call the local form; the local
    // forms offer the event to the visible layers under the point from the top down.
    bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseRButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseRButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseRButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseMButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseMButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseMButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseWheelMoved(CHfcMouse* mouse, int x, int y, int axis, int delta, int modifiers) override;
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

protected:
    // Keeps a window being destroyed alive until the outermost event of it has been handled.
    class CDispatchScope {
    public:
        explicit CDispatchScope(CHfcWindow* window);
        ~CDispatchScope();
        CDispatchScope(const CDispatchScope&) = delete;
        CDispatchScope& operator=(const CDispatchScope&) = delete;

    private:
        CHfcWindow* m_pWindow;
    };
    // True once the system window is going: events are ignored from then on.
    bool IsDisposing() const { return m_bDisposing; }

private:
    enum EMouseKind { kDown, kDoubleClick, kUp, kMove };
    typedef bool (CHfcWindowLayer::*LayerMouseFn)(CHfcMouse*, int, int, int);
    typedef bool (CHfcWindow::*LocalMouseFn)(CHfcMouse*, int, int, int);

    // CHfcPlatformWindowListener
    void OnPlatformPaint() override;
    void OnPlatformActivated(bool active) override;
    bool OnPlatformCloseRequest() override;
    void OnPlatformMoved(int x, int y) override;
    bool OnPlatformMouse(const tagHfcMouseEvent& event) override;
    bool OnPlatformKey(const tagHfcKeyEvent& event) override;
    void OnPlatformGrabBroken() override;
    int OnPlatformDrag(int message, const std::vector<tagHfcDragRecord>& records, int x, int y,
                       int modifiers) override;
    int OnPlatformDrop(const std::vector<tagHfcDragRecord>& records, int x, int y, int modifiers) override;
    void OnPlatformDisposed() override;
    bool OnPlatformMenuKey() override;
    void OnPlatformDescribe(std::vector<tagHfcAccessible>* nodes) override;
    bool OnPlatformDescribeArea(const tagHfcRect& area, std::vector<tagHfcAccessible>* nodes) override;
    bool OnPlatformAccessibleAction(CHfcControl* control, int action) override;
    bool OnPlatformAccessibleValue(CHfcControl* control, double value) override;
    bool OnPlatformTooltip(int x, int y, std::string* text, tagHfcRect* area) override;
    void OnPlatformKeyFocusIn() override;
    void OnPlatformScaleChanged() override;
    // CHfcDrawPort
    CHfcBmp* GetPortBitmap() override { return m_pFrame; }
    void FlushPort() override;

    bool HandleMouse(const tagHfcMouseEvent& event);
    bool HandleKey(const tagHfcKeyEvent& event);
    // The keys of the focus (HfcWindowFocus.cpp): Tab, the page keys, Escape, and the keys a
    // focused control answers as its kind does. True when one was taken.
    bool HandleFocusKey(const tagHfcKeyEvent& event);
    bool HandleFocusedControlKey(const tagHfcAccessible& focused, const tagHfcKeyEvent& event);
    static void MarkTabStops(std::vector<tagHfcAccessible>* nodes);
    static void MarkPageTabs(std::vector<tagHfcAccessible>* nodes);
    // The mouse, and the middle of a control shown and enabled in global coordinates, where a
    // press or a wheel step made for the keyboard comes.
    bool PointerAtControl(CHfcControl* control, CHfcMouse** mouse, tagHfcPoint* point);
    // The described control nearest the point, top layer first, for the press that focuses it.
    void FocusControlAt(int x, int y);
    // The control under a point of the content, top layer first (a composite, not its part).
    CHfcControl* ControlAt(int x, int y) const;
    // The layer of the stack, visible, that holds the control; null for none.
    CHfcWindowLayer* VisibleLayerOf(const CHfcControl* control) const;
    // Draws the ring over what was composed in rect.
    void DrawFocusRing(CHfcDrawContext* dc, const tagHfcRect& rect);
    // Queues the ring's edges where it stood and where it stands now, when it moved.
    void QueueFocusRing();
    int HandleDrag(int message, const std::vector<tagHfcDragRecord>& records, int x, int y, int modifiers);
    // The global handler's common part: remembers the event and calls the local form.
    bool GlobalMouse(CHfcMouse* mouse, int x, int y, int modifiers, LocalMouseFn local);
    // Offers a mouse event to the visible layers under the point, from the top down.
    bool RouteMouseToLayers(CHfcMouse* mouse, int x, int y, int modifiers, LayerMouseFn pre);
    template <class Offer>
    bool OfferMouseToLayers(int x, int y, Offer offer);
    // The index of the topmost visible opaque layer whose bitmap covers rect, or -1.
    int OpaqueCover(const tagHfcRect& rect) const;
    // Composes rect (already inside the client area) and counts it for the next present.
    void ComposeRect(CHfcDrawContext* dc, tagHfcRect rect, bool clear);
    bool ClipToClient(const tagHfcRect* rect, tagHfcRect* clipped);
    // The frame of width x height: the system window's picture when it offers one of that size,
    // else the window's own bitmap, made anew; false when neither can be had.
    bool AttachFrame(int width, int height);
    bool HoldsLayer(const CHfcWindowLayer* layer) const { return GetLayerIndex(layer) >= 0; }
    // The frame of the content's width x height at the window's scale, and the system window's
    // content sized to its device pixels.
    bool MakeFrame(int width, int height);
    void RedrawAll();
    void EndDispatch();
    void CancelPresentPass();

    CHfcAppBase* m_pApplication = nullptr;
    CHfcPlatformWindow* m_pPlatform = nullptr;
    CHfcMenuBar* m_pMenuBar = nullptr;
    std::vector<CHfcWindowLayer*> m_aStack;
    tagHfcRect m_mUpdateUnion{0, 0, 0, 0};
    std::vector<tagHfcRect> m_aUpdateRects;
    int32_t m_iUpdateMethod = 0;
    CHfcKeyFocus* m_pKeyFocus;
    bool m_bClickSeen = false;
    uint32_t m_uTimer = 0;
    // The loop's call of OnPresentPass, while one is asked for.
    uint32_t m_uPresentPass = 0;
    CHfcEventLoop* m_pPresentPassLoop = nullptr;
    int32_t m_iDragEffect = 0;
    bool m_bDragHandlers = false;

    // The frame is composed in the system window's picture where it offers one, else in m_mFrame.
    CHfcBmp m_mFrame;
    CHfcBmp* m_pFrame = &m_mFrame;
    // The rectangles composed since the last present, and for each whether it came out opaque.
    std::vector<tagHfcRect> m_aComposed;
    std::vector<uint8_t> m_aComposedOpaque;
    char m_szTitle[kMaxTitle + 1] = {};
    bool m_bModified = false;
    bool m_bDisposing = false;
    bool m_bFirstPaintDone = false;
    // While the layers draw themselves again at a new scale: their copies wait for the whole.
    bool m_bRescaling = false;
    // Set while a failed Create or the destructor disposes of the system window: the object is
    // not deleted then.
    bool m_bKeepObjectOnDispose = false;
    bool m_bPostDestroyPending = false;
    int32_t m_iDispatchDepth = 0;
    // The keyboard's focus, and the ring as it was last drawn.
    CHfcControl* m_pFocused = nullptr;
    bool m_bFocusVisible = false;
    bool m_bFocusToShownTab = false;
    bool m_bActivating = false;
    CHfcControl* m_pActivated = nullptr;
    tagHfcRect m_mDrawnRing{0, 0, 0, 0};
    tagHfcScale m_mScale;
};

// The toolkit window of a window, for the dialogs opened over it; null for no window.
inline void* HfcToolkitWindowOf(const CHfcWindow* window) {
    return window ? window->GetToolkitWindow() : nullptr;
}
