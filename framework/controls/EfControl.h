#pragma once

#include "framework/controls/EfControlInformation.h"
#include "framework/core/EfObject.h"
#include "platform/controls/HfcControlListener.h"

class CHfcControl;
class CHfcDrawContext;

// The framework's control mix-in: every control a framework layer owns is a platform control
// joined with this. It holds the control's description, offers a uniform integer value, answers
// the control's type number, and listens to its own platform control, forwarding every report
// unchanged to its listener (normally the layer). A framework control derives from its platform
// control first and from this second; its Create sets the platform control (SetHfcControl), copies
// the information (SetInformation) and the record, and creates the platform part.
class CEfControl : public CEfObject, public CHfcControlListener {
public:
    // Name empty; parameter number, sub-index, index and kind -1; flags 1, 0, 1, 0.
    static const tagEfControlInformation sm_mInitInformation;

    CEfControl();
    ~CEfControl() override = default;

    virtual void SetValue(int value, bool redraw);
    virtual int GetValue();
    virtual void SetMaxValue(int value, bool redraw);
    // 127 without a platform control.
    virtual int GetMaxValue();
    virtual void SetMinValue(int value, bool redraw);
    virtual int GetMinValue();
    // Enables or disables the platform control, redrawing it.
    virtual void SetEnabled(bool enabled);
    // The mix-in alone: -1.
    virtual int GetControlType() { return -1; }
    // Makes the mix-in its platform control's listener (when that is set) and stores listener.
    virtual void EfSetListener(CHfcControlListener* listener);
    virtual bool HasControlInformation() { return m_bHasInformation; }
    virtual tagEfControlInformation* GetControlInformation() { return &m_mInformation; }
    virtual const char* GetControlName() { return m_mInformation.m_szName; }
    // Keeps at most 15 characters.
    virtual void SetControlName(const char* name);
    // False without information; else whether the first 16 characters equal name's.
    virtual bool IsName(const char* name);
    virtual void SetEditState(bool state) { m_bEditState = state; }
    virtual bool GetEditState() { return m_bEditState; }
    virtual void SetFocusEnable(bool enable) { m_bFocusEnable = enable; }
    virtual bool GetFocusEnable() { return m_bFocusEnable; }
    virtual bool IsInTextEdit() { return false; }
    virtual void LeaveTextEdit() {}
    virtual CHfcControl* GetHfcControl() { return m_pHfcControl; }
    // The pointer came over the control, or left it: remembered, and the control redraws.
    virtual void OnMouseCursorEnter();
    virtual void OnMouseCursorExit();
    virtual void DrawInMouseCursor(CHfcDrawContext* dc);

    bool IsMouseInside() const { return m_bMouseInside; }
    CHfcControlListener* EfGetListener() const { return m_pEfListener; }

    // The reports of the platform control, passed on to the listener.
    void OnHfcCtrlFloatValueChanged(CHfcControl* c, float v) override;
    void OnHfcCtrlIntValueChanged(CHfcControl* c, int v) override;
    void OnHfcCtrlPtrValueChanged(CHfcControl* c, void* v) override;
    bool OnHfcCtrlDefaultFloatValueRequired(CHfcControl* c, float* v) override;
    bool OnHfcCtrlDefaultIntValueRequired(CHfcControl* c, int* v) override;
    bool OnHfcCtrlDefaultPtrValueRequired(CHfcControl* c, void* v) override;
    void OnHfcCtrlBeginEdit(CHfcControl* c) override;
    void OnHfcCtrlEndEdit(CHfcControl* c) override;
    bool OnHfcCtrlMouseLButtonDown(CHfcControl* c, int x, int y, int m) override;
    bool OnHfcCtrlMouseLButtonDoubleClick(CHfcControl* c, int x, int y, int m) override;
    bool OnHfcCtrlMouseLButtonUp(CHfcControl* c, int x, int y, int m) override;
    bool OnHfcCtrlMouseLButtonLongDown(CHfcControl* c, int x, int y, int m) override;
    bool OnHfcCtrlMouseMButtonDown(CHfcControl* c, int x, int y, int m) override;
    bool OnHfcCtrlMouseMButtonDoubleClick(CHfcControl* c, int x, int y, int m) override;
    bool OnHfcCtrlMouseMButtonUp(CHfcControl* c, int x, int y, int m) override;
    bool OnHfcCtrlMouseMButtonLongDown(CHfcControl* c, int x, int y, int m) override;
    bool OnHfcCtrlMouseRButtonDown(CHfcControl* c, int x, int y, int m) override;
    bool OnHfcCtrlMouseRButtonDoubleClick(CHfcControl* c, int x, int y, int m) override;
    bool OnHfcCtrlMouseRButtonUp(CHfcControl* c, int x, int y, int m) override;
    bool OnHfcCtrlMouseRButtonLongDown(CHfcControl* c, int x, int y, int m) override;
    bool OnHfcCtrlMouseMove(CHfcControl* c, int x, int y, int m) override;
    bool OnHfcCtrlMouseWheelMoved(CHfcControl* c, int x, int y, int axis, int delta, int m) override;
    bool OnHfcCtrlDragTrackingEnterControl(CHfcControl* c, CHfcDragFlavor* f, int x, int y, int m,
                                           int* e) override;
    bool OnHfcCtrlDragTrackingInControl(CHfcControl* c, CHfcDragFlavor* f, int x, int y, int m,
                                        int* e) override;
    bool OnHfcCtrlDragTrackingLeaveControl(CHfcControl* c) override;
    bool OnHfcCtrlDragReceive(CHfcControl* c, CHfcDragFlavor* f, int x, int y, int m, int* e) override;
    bool OnHfcCtrlKeyGetFocus(CHfcControl* c) override;
    void OnHfcCtrlKeySetFocus(CHfcControl* c) override;
    void OnHfcCtrlKeyLostFocus(CHfcControl* c) override;
    bool OnHfcCtrlKeyDown(CHfcControl* c, int ch, int key, int m) override;
    bool OnHfcCtrlKeyRepeat(CHfcControl* c, int ch, int key, int m) override;
    bool OnHfcCtrlKeyUp(CHfcControl* c, int ch, int key, int m) override;
    bool OnHfcCtrlKeyChar(CHfcControl* c, int ch) override;
    bool OnHfcCtrlEvent(CHfcControl* c, int code, int value, void* pointer) override;

protected:
    // The first steps of every framework control's Create: the platform control is the object
    // itself, and the information is copied (or the default taken when there is none).
    void SetHfcControl(CHfcControl* control) { m_pHfcControl = control; }
    void SetInformation(const tagEfControlInformation* information);
    // What every framework control's Destroy does before destroying its platform part.
    void ResetInformation();

private:
    bool m_bEditState = false;
    bool m_bMouseInside = false;
    CHfcControlListener* m_pEfListener = nullptr;
    CHfcControl* m_pHfcControl = nullptr;
    tagEfControlInformation m_mInformation;
    bool m_bHasInformation = false;
    bool m_bFocusEnable = true;
};
