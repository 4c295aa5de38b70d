#pragma once

#include "platform/controls/HfcCtrlFader.h"

// The horizontal fader: its minimum at the left. Its size is the track's, grown by what the thumb
// bitmap stands out of the thumb size; a Command-click sets the default value the listener gives.
class CHfcCtrlHorizontalFader : public CHfcCtrlFader {
public:
    static const tagHfcCtrlHorizontalFaderParam sm_mInitParam;

    CHfcCtrlHorizontalFader() : CHfcCtrlFader(false, sm_mInitParam) {}
};
