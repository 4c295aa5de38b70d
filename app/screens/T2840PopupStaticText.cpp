/*
 * Wheel movement goes to the listener first as a mouse event, and if that is declined, as a value
 * change carrying the raw delta.
 */
#include "app/screens/T2840PopupStaticText.h"

bool CT2840PopupStaticText::OnHfcMouseWheelMoved(CHfcMouse*, int x, int y, int axis, int delta,
                                                 int modifiers) {
    CHfcControlListener* listener = EfGetListener();
    if (!listener) return false;
    if (!listener->OnHfcCtrlMouseWheelMoved(this, x, y, axis, delta, modifiers))
        listener->OnHfcCtrlIntValueChanged(this, delta);
    return true;
}
