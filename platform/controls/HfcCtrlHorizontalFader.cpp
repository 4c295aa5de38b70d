/*
 * Defines the record a horizontal fader starts with and returns to on Destroy.
 */
#include "platform/controls/HfcCtrlHorizontalFader.h"

const tagHfcCtrlHorizontalFaderParam CHfcCtrlHorizontalFader::sm_mInitParam = {
    40, 40, 100, 30, nullptr, nullptr, 100, 30, 0, 0, 0, 23, 10, 78, 0, 48, 0, 128, 16};
