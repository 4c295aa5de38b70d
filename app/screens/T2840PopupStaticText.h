#pragma once

#include "framework/controls/EfControlStaticText.h"

// A label whose wheel movement is proposed as a value, the raw delta, for the page to step with.
class CT2840PopupStaticText : public CEfControlStaticText {
public:
    CT2840PopupStaticText() = default;
    ~CT2840PopupStaticText() override = default;

    bool OnHfcMouseWheelMoved(CHfcMouse* mouse, int x, int y, int axis, int delta, int modifiers) override;
};
