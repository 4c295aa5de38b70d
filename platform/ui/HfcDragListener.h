#pragma once

class CHfcDrag;
class CHfcDragFlavor;

// What receives drags moving over it: windows, layers and controls. A handler sets the effect it
// would perform (0 none, 1 move, 2 copy, 3 link) and answers true when it handled the event. The
// flavor and its data live only for the call. The ...Global forms carry screen coordinates.
class CHfcDragListener {
public:
    virtual ~CHfcDragListener() = default;

    virtual bool OnHfcDragTrackingEnterWindow(CHfcDrag*, CHfcDragFlavor*, int, int, int, int*) {
        return false;
    }
    virtual bool OnHfcDragTrackingInWindow(CHfcDrag*, CHfcDragFlavor*, int, int, int, int*) { return false; }
    virtual bool OnHfcDragTrackingLeaveWindow(CHfcDrag*) { return false; }
    virtual bool OnHfcDragReceive(CHfcDrag*, CHfcDragFlavor*, int, int, int, int*) { return false; }

    virtual bool OnHfcDragTrackingEnterWindowGlobal(CHfcDrag*, CHfcDragFlavor*, int, int, int, int*) {
        return false;
    }
    virtual bool OnHfcDragTrackingInWindowGlobal(CHfcDrag*, CHfcDragFlavor*, int, int, int, int*) {
        return false;
    }
    virtual bool OnHfcDragTrackingLeaveWindowGlobal(CHfcDrag*) { return false; }
    virtual bool OnHfcDragReceiveGlobal(CHfcDrag*, CHfcDragFlavor*, int, int, int, int*) { return false; }
};
