#pragma once

class CHfcMouse;

// What receives the mouse: windows, layers and controls. Each callback answers whether it handled
// the event; false lets the event go on to the next candidate or to the platform. The local forms
// carry coordinates in the receiver's own client area, the ...Global forms screen coordinates.
// Buttons: L the primary, R the secondary, M the middle one.
class CHfcMouseListener {
public:
    virtual ~CHfcMouseListener() = default;

    virtual bool OnHfcMouseLButtonDown(CHfcMouse*, int, int, int) { return false; }
    virtual bool OnHfcMouseLButtonDoubleClick(CHfcMouse*, int, int, int) { return false; }
    virtual bool OnHfcMouseLButtonUp(CHfcMouse*, int, int, int) { return false; }
    virtual bool OnHfcMouseRButtonDown(CHfcMouse*, int, int, int) { return false; }
    virtual bool OnHfcMouseRButtonDoubleClick(CHfcMouse*, int, int, int) { return false; }
    virtual bool OnHfcMouseRButtonUp(CHfcMouse*, int, int, int) { return false; }
    virtual bool OnHfcMouseMButtonDown(CHfcMouse*, int, int, int) { return false; }
    virtual bool OnHfcMouseMButtonDoubleClick(CHfcMouse*, int, int, int) { return false; }
    virtual bool OnHfcMouseMButtonUp(CHfcMouse*, int, int, int) { return false; }
    virtual bool OnHfcMouseMove(CHfcMouse*, int, int, int) { return false; }

    virtual bool OnHfcMouseLButtonDownGlobal(CHfcMouse*, int, int, int) { return false; }
    virtual bool OnHfcMouseLButtonDoubleClickGlobal(CHfcMouse*, int, int, int) { return false; }
    virtual bool OnHfcMouseLButtonUpGlobal(CHfcMouse*, int, int, int) { return false; }
    virtual bool OnHfcMouseRButtonDownGlobal(CHfcMouse*, int, int, int) { return false; }
    virtual bool OnHfcMouseRButtonDoubleClickGlobal(CHfcMouse*, int, int, int) { return false; }
    virtual bool OnHfcMouseRButtonUpGlobal(CHfcMouse*, int, int, int) { return false; }
    virtual bool OnHfcMouseMButtonDownGlobal(CHfcMouse*, int, int, int) { return false; }
    virtual bool OnHfcMouseMButtonDoubleClickGlobal(CHfcMouse*, int, int, int) { return false; }
    virtual bool OnHfcMouseMButtonUpGlobal(CHfcMouse*, int, int, int) { return false; }
    virtual bool OnHfcMouseMoveGlobal(CHfcMouse*, int, int, int) { return false; }

    // The wheel: axis 0 horizontal, 1 vertical; delta in wheel steps, positive when the wheel
    // turns up (away from the user) or to the left.
    virtual bool OnHfcMouseWheelMoved(CHfcMouse*, int, int, int, int, int) { return false; }
    virtual bool OnHfcMouseWheelMovedGlobal(CHfcMouse*, int, int, int, int, int) { return false; }

    // The mouse capture this listener held has gone to someone else or been released.
    virtual bool OnHfcMouseLostCapture(CHfcMouse*) { return false; }
};
