#pragma once

#include <cstdint>
#include <vector>

#include "app/screens/T2840ControlParams.h"
#include "app/screens/T2840PageLayout.h"
#include "framework/controls/EfControlInformation.h"
#include "framework/controls/EfControlParams.h"

// The controller selector's tables, in creation order (ids 0 to 18): one text button per
// external controller (kind 0, the controller in the index, its assignment's parameter in the
// information), the XY pad's pattern pop-up and the pattern's picture (both kind 2, parameter 21).

enum : int32_t {
    kT2840SelectorKindController = 0,
    kT2840SelectorKindPattern = 2,
};

constexpr int kT2840SelectorButtonCount = 17;
constexpr int kT2840SelectorWidth = 360;

extern const tagT2840TextButtonParam g_amSelectorButtons[kT2840SelectorButtonCount];
extern const tagEfControlInformation g_amSelectorButtonInfo[kT2840SelectorButtonCount];
extern const tagT2840PopupParameterParam g_amSelectorPatternPopup[1];
extern const tagEfControlInformation g_amSelectorPatternPopupInfo[1];
extern const tagEfControlBitmapListParam g_amSelectorPatternPicture[1];
extern const tagEfControlInformation g_amSelectorPatternPictureInfo[1];

// What the selector's background shows beside the controls, and the controls as laid out.
extern const tagT2840PageArt g_mSelectorArt;
std::vector<tagT2840LaidControl> T2840LaySelector(T2840FrameSize frameSize);
