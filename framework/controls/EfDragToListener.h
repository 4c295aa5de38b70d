#pragma once

#include "platform/controls/HfcControlListener.h"

class CHfcDrag;
class CHfcDragFlavor;

// A platform control whose drag tracking goes to its listener, the layer deciding: enter, in,
// leave and the drop, with the control as the one dragged over. False without a listener.
template <class TControl>
class CEfDragToListener : public TControl {
public:
    bool OnHfcDragTrackingEnterWindow(CHfcDrag*, CHfcDragFlavor* flavor, int x, int y, int modifiers,
                                      int* effect) override {
        CHfcControlListener* l = this->GetListener();
        return l && l->OnHfcCtrlDragTrackingEnterControl(this, flavor, x, y, modifiers, effect);
    }
    bool OnHfcDragTrackingInWindow(CHfcDrag*, CHfcDragFlavor* flavor, int x, int y, int modifiers,
                                   int* effect) override {
        CHfcControlListener* l = this->GetListener();
        return l && l->OnHfcCtrlDragTrackingInControl(this, flavor, x, y, modifiers, effect);
    }
    bool OnHfcDragTrackingLeaveWindow(CHfcDrag*) override {
        CHfcControlListener* l = this->GetListener();
        return l && l->OnHfcCtrlDragTrackingLeaveControl(this);
    }
    bool OnHfcDragReceive(CHfcDrag*, CHfcDragFlavor* flavor, int x, int y, int modifiers,
                          int* effect) override {
        CHfcControlListener* l = this->GetListener();
        return l && l->OnHfcCtrlDragReceive(this, flavor, x, y, modifiers, effect);
    }
};
