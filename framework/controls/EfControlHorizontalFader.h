#pragma once

#include "framework/controls/EfControlFader.h"
#include "platform/controls/HfcCtrlHorizontalFader.h"

// The framework's horizontal fader: its minimum at the left, as high as its thumb bitmap.
class CEfControlHorizontalFader : public CEfControlFader<CHfcCtrlHorizontalFader> {
public:
    static constexpr int kType = 8;

    int GetControlType() override { return kType; }
};
