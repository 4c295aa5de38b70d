#pragma once

class CHfcControl;
class CHfcDragFlavor;

// The one interface through which a control reports to its owner. Input reports come first to the
// listener: true means handled, and the control then does nothing of its own. Value reports are
// proposals: the control keeps showing its old value until the owner sets one back. Positions are
// in the control's own coordinates.
class CHfcControlListener {
public:
    virtual ~CHfcControlListener() = default;

    virtual void OnHfcCtrlFloatValueChanged(CHfcControl*, float) {}
    virtual void OnHfcCtrlIntValueChanged(CHfcControl*, int) {}
    // For text, a zero-terminated string.
    virtual void OnHfcCtrlPtrValueChanged(CHfcControl*, void*) {}
    virtual bool OnHfcCtrlDefaultFloatValueRequired(CHfcControl*, float*) { return false; }
    virtual bool OnHfcCtrlDefaultIntValueRequired(CHfcControl*, int*) { return false; }
    virtual bool OnHfcCtrlDefaultPtrValueRequired(CHfcControl*, void*) { return false; }
    virtual void OnHfcCtrlBeginEdit(CHfcControl*) {}
    virtual void OnHfcCtrlEndEdit(CHfcControl*) {}

    virtual bool OnHfcCtrlMouseLButtonDown(CHfcControl*, int, int, int) { return false; }
    virtual bool OnHfcCtrlMouseLButtonDoubleClick(CHfcControl*, int, int, int) { return false; }
    virtual bool OnHfcCtrlMouseLButtonUp(CHfcControl*, int, int, int) { return false; }
    virtual bool OnHfcCtrlMouseLButtonLongDown(CHfcControl*, int, int, int) { return false; }
    virtual bool OnHfcCtrlMouseMButtonDown(CHfcControl*, int, int, int) { return false; }
    virtual bool OnHfcCtrlMouseMButtonDoubleClick(CHfcControl*, int, int, int) { return false; }
    virtual bool OnHfcCtrlMouseMButtonUp(CHfcControl*, int, int, int) { return false; }
    virtual bool OnHfcCtrlMouseMButtonLongDown(CHfcControl*, int, int, int) { return false; }
    virtual bool OnHfcCtrlMouseRButtonDown(CHfcControl*, int, int, int) { return false; }
    virtual bool OnHfcCtrlMouseRButtonDoubleClick(CHfcControl*, int, int, int) { return false; }
    virtual bool OnHfcCtrlMouseRButtonUp(CHfcControl*, int, int, int) { return false; }
    virtual bool OnHfcCtrlMouseRButtonLongDown(CHfcControl*, int, int, int) { return false; }
    virtual bool OnHfcCtrlMouseMove(CHfcControl*, int, int, int) { return false; }
    virtual bool OnHfcCtrlMouseLostCapture(CHfcControl*) { return false; }
    virtual bool OnHfcCtrlMouseWheelMoved(CHfcControl*, int, int, int, int, int) { return false; }

    virtual bool OnHfcCtrlDragTrackingEnterControl(CHfcControl*, CHfcDragFlavor*, int, int, int, int*) {
        return false;
    }
    virtual bool OnHfcCtrlDragTrackingInControl(CHfcControl*, CHfcDragFlavor*, int, int, int, int*) {
        return false;
    }
    virtual bool OnHfcCtrlDragTrackingLeaveControl(CHfcControl*) { return false; }
    virtual bool OnHfcCtrlDragReceive(CHfcControl*, CHfcDragFlavor*, int, int, int, int*) { return false; }

    virtual bool OnHfcCtrlKeyGetFocus(CHfcControl*) { return false; }
    virtual void OnHfcCtrlKeySetFocus(CHfcControl*) {}
    virtual void OnHfcCtrlKeyLostFocus(CHfcControl*) {}
    virtual bool OnHfcCtrlKeyDown(CHfcControl*, int, int, int) { return false; }
    virtual bool OnHfcCtrlKeyRepeat(CHfcControl*, int, int, int) { return false; }
    virtual bool OnHfcCtrlKeyUp(CHfcControl*, int, int, int) { return false; }
    virtual bool OnHfcCtrlKeyChar(CHfcControl*, int) { return false; }

    // A control's own events (code, integer, pointer); the control that sends them defines them.
    virtual bool OnHfcCtrlEvent(CHfcControl*, int, int, void*) { return false; }
};
