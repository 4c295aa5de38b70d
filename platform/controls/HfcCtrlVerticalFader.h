#pragma once

#include "platform/controls/HfcCtrlFader.h"

// The vertical fader: its maximum at the top, dragging up raises it. It shows its press cursor
// while pressed.
class CHfcCtrlVerticalFader : public CHfcCtrlFader {
public:
    static const tagHfcCtrlVerticalFaderParam sm_mInitParam;

    CHfcCtrlVerticalFader() : CHfcCtrlFader(true, sm_mInitParam) {}
};
