#pragma once

#include "framework/controls/EfControlFader.h"
#include "platform/controls/HfcCtrlVerticalFader.h"

// The framework's vertical fader: its maximum at the top, as wide as its thumb bitmap.
class CEfControlVerticalFader : public CEfControlFader<CHfcCtrlVerticalFader> {
public:
    static constexpr int kType = 7;

    int GetControlType() override { return kType; }
};
