#pragma once

#include <cstdint>
#include <vector>

#include "app/screens/T2840ControlParams.h"
#include "app/screens/T2840PageLayout.h"
#include "framework/controls/EfControlInformation.h"

// The tables of the three controller parameter layers (switch, slider, XY pad), each in creation
// order with its information. Their controls of kind 1 that carry the bound flag edit a global
// parameter: -2 stands for the selected controller's assignment, 22 + its index.

enum : int32_t {
    kT2840ParamKindCaption = 0,
    kT2840ParamKindBound = 1,
};

// The parameter number standing for the selected controller's.
constexpr int32_t kT2840SelectedController = -2;
// The parameter of the XY pad's first pad; pad n (0 to 7) is this + n.
constexpr int32_t kT2840FirstPadParameter = 38;

constexpr int kT2840SwitchCaptionCount = 8;
constexpr int kT2840SwitchValueCount = 4;
constexpr int kT2840SwitchPopupCount = 3;
constexpr int kT2840SliderCaptionCount = 5;
constexpr int kT2840SliderValueCount = 4;
constexpr int kT2840XyPadCaptionCount = 11;
constexpr int kT2840XyPadValueCount = 16;
constexpr int kT2840XyPadSwitchCount = 8;

extern const tagT2840StaticTextParam g_amSwitchCaptions[kT2840SwitchCaptionCount];
extern const tagEfControlInformation g_amSwitchCaptionInfo[kT2840SwitchCaptionCount];
extern const tagT2840ControlValueParameterParam g_amSwitchValues[kT2840SwitchValueCount];
extern const tagEfControlInformation g_amSwitchValueInfo[kT2840SwitchValueCount];
extern const tagT2840PopupParameterParam g_amSwitchPopups[kT2840SwitchPopupCount];
extern const tagEfControlInformation g_amSwitchPopupInfo[kT2840SwitchPopupCount];
extern const tagT2840OnOffButtonParam g_amSwitchEnable[1];
extern const tagEfControlInformation g_amSwitchEnableInfo[1];

extern const tagT2840StaticTextParam g_amSliderCaptions[kT2840SliderCaptionCount];
extern const tagEfControlInformation g_amSliderCaptionInfo[kT2840SliderCaptionCount];
extern const tagT2840ControlValueParameterParam g_amSliderValues[kT2840SliderValueCount];
extern const tagEfControlInformation g_amSliderValueInfo[kT2840SliderValueCount];
extern const tagT2840OnOffButtonParam g_amSliderEnable[1];
extern const tagEfControlInformation g_amSliderEnableInfo[1];

extern const tagT2840StaticTextParam g_amXyPadCaptions[kT2840XyPadCaptionCount];
extern const tagEfControlInformation g_amXyPadCaptionInfo[kT2840XyPadCaptionCount];
extern const tagT2840ControlValueParameterParam g_amXyPadValues[kT2840XyPadValueCount];
extern const tagEfControlInformation g_amXyPadValueInfo[kT2840XyPadValueCount];
extern const tagT2840OnOffButtonParam g_amXyPadSwitches[kT2840XyPadSwitchCount];
extern const tagEfControlInformation g_amXyPadSwitchInfo[kT2840XyPadSwitchCount];

// What the three layers' one background shows, and each layer's controls as laid out.
extern const tagT2840PageArt g_mParamArt;
std::vector<tagT2840LaidControl> T2840LaySwitchLayer(T2840FrameSize frameSize);
std::vector<tagT2840LaidControl> T2840LaySliderLayer(T2840FrameSize frameSize);
std::vector<tagT2840LaidControl> T2840LayXyPadLayer(T2840FrameSize frameSize);
// The three layers' controls together, which the background lies under.
std::vector<tagT2840LaidControl> T2840LayParamLayers(T2840FrameSize frameSize);
