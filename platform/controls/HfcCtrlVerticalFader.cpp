/*
 * Holds the default record that the vertical fader's constructor passes on.
 */
#include "platform/controls/HfcCtrlVerticalFader.h"

const tagHfcCtrlVerticalFaderParam CHfcCtrlVerticalFader::sm_mInitParam = {
    0, 0, 0, 0, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16383, 0, 128, 16};
