#pragma once

#include <cstdint>

#include "platform/core/HfcTypes.h"
#include "platform/ui/HfcDragListener.h"
#include "platform/ui/HfcKeyFocusListener.h"
#include "platform/ui/HfcKeyListener.h"
#include "platform/ui/HfcMouseListener.h"

class CHfcBmp;
class CHfcControlListener;
class CHfcDrawContext;
class CHfcWindowLayer;

// The base of every control: a rectangle of one layer that draws itself into the layer's bitmap,
// receives the mouse from the layer and from the mouse capture, receives keys while it holds its
// window's keyboard focus, and reports everything to one listener. Two rules hold for every
// control: an input event is offered to the listener first (true: the control does nothing of its
// own), and a control never changes its value in answer to input: it proposes the value and shows
// it once the owner sets it back. Main thread only.
class CHfcControl : public CHfcMouseListener,
                    public CHfcKeyListener,
                    public CHfcKeyFocusListener,
                    public CHfcDragListener {
public:
    static constexpr uint32_t kDefaultFocusColor = 0xFFBDFF00;

    CHfcControl() = default;
    ~CHfcControl() override;
    CHfcControl(const CHfcControl&) = delete;
    CHfcControl& operator=(const CHfcControl&) = delete;

    // Sets the rectangle, the id, hidden and dirty, and created; true. Concrete controls have a
    // Create of their own that sets the same fields and enables them.
    bool Create(int x, int y, int width, int height, int id);
    virtual void Initialize() {}
    // Gives up the keyboard focus, the application key focus, the mouse capture and the layer.
    virtual bool Destroy();
    // False when not created or not in a layer.
    virtual bool Move(int x, int y, bool redraw);
    virtual bool Resize(int width, int height, bool redraw);
    // Clears the rectangle.
    virtual void Draw(CHfcDrawContext* dc);
    // The focus marks: corner marks, or frames fading inwards when there is a focus margin.
    virtual void DrawFocus(CHfcDrawContext* dc);
    virtual void Erase(CHfcDrawContext*) {}
    // Draws (when visible and dirty, or forced) or erases (once after Hide) into the layer's
    // bitmap, then asks the layer to copy the area to the window: at once when flush is true,
    // otherwise queued.
    virtual void Update(bool force, bool flush);
    virtual void SetDirty(bool dirty) { m_bDirty = dirty; }
    virtual bool IsDirty() { return m_bDirty; }
    virtual void Idle(int milliseconds) { OnIdle(milliseconds); }
    // The idle work of the control (a caret's blink, a repeat, a meter's fall), then its drawing.
    virtual void OnIdle(int) { IdleDraw(); }
    // The drawing part of the idle call alone: what the control has to draw now, without its idle
    // work, as if no time had passed.
    virtual void IdleDraw() { Update(false, false); }
    virtual void SetBackBmp(CHfcBmp*, bool) {}
    virtual void Show(bool redraw);
    virtual void Hide(bool redraw);

    // The window's keyboard focus reports here.
    void OnHfcKeySetFocus(CHfcKeyFocus* focus) override;
    void OnHfcKeyLostFocus(CHfcKeyFocus* focus) override;
    bool OnHfcKeyDown(CHfcKeyFocus* focus, int character, int key, int modifiers) override;
    bool OnHfcKeyRepeat(CHfcKeyFocus* focus, int character, int key, int modifiers) override;
    bool OnHfcKeyUp(CHfcKeyFocus* focus, int character, int key, int modifiers) override;
    bool OnHfcKeyChar(CHfcKeyFocus* focus, int character) override;
    bool OnHfcKeyIsPointInside(CHfcKeyFocus* focus, int x, int y) override;
    using CHfcKeyListener::OnHfcKeyChar;
    using CHfcKeyListener::OnHfcKeyDown;
    using CHfcKeyListener::OnHfcKeyLostFocus;
    using CHfcKeyListener::OnHfcKeyUp;

    // The values: the base stores what it is given, without clipping or redrawing.
    virtual float GetFloatValue() { return m_fValue; }
    virtual void SetFloatValue(float value, bool) { m_fValue = value; }
    virtual float GetMinFloatValue() { return m_fMinValue; }
    virtual void SetMinFloatValue(float value) { m_fMinValue = value; }
    virtual float GetMaxFloatValue() { return m_fMaxValue; }
    virtual void SetMaxFloatValue(float value) { m_fMaxValue = value; }
    virtual int GetIntValue() { return m_iValue; }
    virtual void SetIntValue(int value, bool) { m_iValue = value; }
    virtual int GetMinIntValue() { return m_iMinValue; }
    virtual void SetMinIntValue(int value, bool) { m_iMinValue = value; }
    virtual int GetMaxIntValue() { return m_iMaxValue; }
    virtual void SetMaxIntValue(int value, bool) { m_iMaxValue = value; }
    virtual void* GetPtrValue() { return nullptr; }
    virtual void SetPtrValue(void*, bool) {}
    virtual bool GetParameter(int, void**) { return false; }
    virtual void SetParameter(int, int, void*, bool) {}

    // The layer lets the control go.
    virtual void OnRemoveFromParent(CHfcWindowLayer*) { m_pParent = nullptr; }

    // Hooks.
    virtual void OnShown() {}
    virtual void OnHidden() {}
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    virtual void OnFocused() {}
    virtual void OnLostFocus() {}
    virtual void OnKeySetFocus() {}
    virtual void OnKeyLostFocus() {}
    virtual bool OnKeyDown(int, int, int) { return false; }
    virtual bool OnKeyRepeat(int, int, int) { return false; }
    virtual bool OnKeyUp(int, int, int) { return false; }
    virtual bool OnKeyChar(int) { return false; }

    // The capture delivers these: they convert the screen point to the control's coordinates and
    // call the local handler. The button forms do nothing for a disabled control; the move always
    // acts.
    bool OnHfcMouseLButtonDownGlobal(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonDoubleClickGlobal(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonUpGlobal(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseMoveGlobal(CHfcMouse* mouse, int x, int y, int modifiers) override;

    // Only when created and the state changes; the hook follows, then a redraw when asked.
    void Enable(bool redraw);
    void Disable(bool redraw);
    bool IsEnabled() const { return m_bEnabled; }
    bool IsVisible() const { return m_bVisible; }
    bool IsCreated() const { return m_bCreated; }
    bool NeedsErase() const { return m_bNeedsErase; }
    // A negative margin counts as 0.
    void SetFocusMergin(int margin);
    int GetFocusMergin() const { return m_iFocusMargin; }
    void SetBackColor(uint32_t color, bool redraw);
    uint32_t GetBackColor() const { return m_uBackColor; }
    bool LocalToGlobal(tagHfcPoint* point);
    bool GlobalToLocal(tagHfcPoint* point);

    // Index -1 gives the keyboard focus up; any other takes it for this control, at that part.
    void SetFocus(int index);
    void ReleaseFocus();
    // Releases the window's keyboard focus when listener holds it; null: whoever holds it.
    void ReleaseFocus(CHfcKeyFocusListener* listener);
    bool IsFocused();
    int GetFocusIndex() const { return m_iFocusIndex; }
    void SetMouseCursorForMouseDown();
    int ClipIntValueRange(int value);
    float ClipFloatValueRange(float value);
    // The long press: after 500 ms held, the listener hears OnHfcCtrlMouseLButtonLongDown once.
    void UpdateMouseDownCounter(int milliseconds);
    float GetMouseDelta(float delta, int modifiers);
    // 1.0 for movements 100 ms or less apart, else 50 / min(ms, 1600): slow movements step finer.
    float GetMouseDeltaRatio();
    bool SetMouseCapture();
    void ReleaseMouseCapture();
    bool SetKeyFocus();
    void ReleaseKeyFocus();

    void SetListener(CHfcControlListener* listener) { m_pListener = listener; }
    CHfcControlListener* GetListener() const { return m_pListener; }
    void SetParent(CHfcWindowLayer* layer) { m_pParent = layer; }
    CHfcWindowLayer* GetParent() const { return m_pParent; }
    const tagHfcRect& GetRect() const { return m_mRect; }
    const tagHfcRect& GetOuterRect() const { return m_mOuterRect; }
    int GetId() const { return m_iId; }
    void SetId(int id) { m_iId = id; }
    int GetUserValue() const { return m_iUserValue; }
    void SetUserValue(int value) { m_iUserValue = value; }
    bool GetDragInside() const { return m_bDragInside; }
    void SetDragInside(bool inside) { m_bDragInside = inside; }
    bool GetFocusOnPress() const { return m_bFocusOnPress; }
    void SetFocusOnPress(bool focus) { m_bFocusOnPress = focus; }
    void SetCursorId(int id) { m_iCursorId = id; }
    int GetCursorId() const { return m_iCursorId; }
    void SetFocusColor(uint32_t color) { m_uFocusColor = color; }
    uint32_t GetFocusColor() const { return m_uFocusColor; }
    float GetDisabledAlpha() const { return m_fDisabledAlpha; }
    // A number no other control of this run has had, for what outlives a control and must never
    // take another at the same address for it.
    uint64_t GetSerial() const { return m_uSerial; }

protected:
    // What a concrete control's Create ends with: the rectangle (a size below 0 counts as 0), the
    // id and user value, enabled and created; hidden until the owner shows it.
    void FinishCreate(int x, int y, int width, int height, int id, int userValue);
    // After a bound changed: the value back inside the range, when the range is not empty.
    void KeepValueInRange();
    bool HoldsMouseCapture() const;
    void ComputeOuterRect();
    // The window point of a capture event in the control's coordinates.
    void WindowToControl(int x, int y, int* cx, int* cy);

    tagHfcRect m_mRect{0, 0, 0, 0};
    tagHfcRect m_mOuterRect{0, 0, 0, 0};
    int32_t m_iId = 0;
    int32_t m_iUserValue = 0;
    CHfcControlListener* m_pListener = nullptr;
    CHfcWindowLayer* m_pParent = nullptr;
    float m_fValue = 0.0f;
    float m_fMinValue = 0.0f;
    float m_fMaxValue = 1.0f;
    int32_t m_iValue = 0;
    int32_t m_iMinValue = 0;
    int32_t m_iMaxValue = 1;
    bool m_bCreated = false;
    bool m_bVisible = false;
    bool m_bEnabled = false;
    bool m_bFocusOnPress = false;
    bool m_bDirty = true;
    bool m_bNeedsErase = false;
    int32_t m_iPressTime = 0;
    uint32_t m_uBackColor = 0;
    int32_t m_iCursorId = -1;
    bool m_bDragInside = false;
    uint32_t m_uFocusColor = kDefaultFocusColor;
    int32_t m_iFocusIndex = -1;
    float m_fDisabledAlpha = 0.5f;
    uint32_t m_uLastDragTime = 0;
    int32_t m_iFocusMargin = 0;

private:
    static uint64_t NextSerial();
    const uint64_t m_uSerial = NextSerial();
};
