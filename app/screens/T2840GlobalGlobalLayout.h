#pragma once

#include <cstdint>
#include <vector>

#include "app/screens/T2840ControlParams.h"
#include "app/screens/T2840PageLayout.h"
#include "framework/controls/EfControlInformation.h"

// The global settings page's tables, in creation order (ids 0 to 45): the captions, the scroll
// text's field, the value fields, the pop-ups, the on/off switches and the MIDI filters' check
// boxes, with their information. The page binds the controls of kind 2 that carry the bound flag
// to the global parameter (number, sub-index) of their information.

enum : int32_t {
    kT2840SettingsKindCaption = 0,
    kT2840SettingsKindText = 1,   // the pad scroll text, handled by name
    kT2840SettingsKindBound = 2,  // a global parameter
};

constexpr int kT2840SettingsCaptionCount = 16;
constexpr int kT2840SettingsTextCount = 1;
constexpr int kT2840SettingsValueCount = 7;
constexpr int kT2840SettingsPopupCount = 8;
constexpr int kT2840SettingsSwitchCount = 10;
constexpr int kT2840SettingsCheckBoxCount = 4;

extern const tagT2840StaticTextParam g_amSettingsCaptions[kT2840SettingsCaptionCount];
extern const tagEfControlInformation g_amSettingsCaptionInfo[kT2840SettingsCaptionCount];
extern const tagT2840EditTextParam g_amSettingsText[kT2840SettingsTextCount];
extern const tagEfControlInformation g_amSettingsTextInfo[kT2840SettingsTextCount];
extern const tagT2840ControlValueParameterParam g_amSettingsValues[kT2840SettingsValueCount];
extern const tagEfControlInformation g_amSettingsValueInfo[kT2840SettingsValueCount];
extern const tagT2840PopupParameterParam g_amSettingsPopups[kT2840SettingsPopupCount];
extern const tagEfControlInformation g_amSettingsPopupInfo[kT2840SettingsPopupCount];
extern const tagT2840OnOffButtonParam g_amSettingsSwitches[kT2840SettingsSwitchCount];
extern const tagEfControlInformation g_amSettingsSwitchInfo[kT2840SettingsSwitchCount];
extern const tagT2840CheckBoxParam g_amSettingsCheckBoxes[kT2840SettingsCheckBoxCount];
extern const tagEfControlInformation g_amSettingsCheckBoxInfo[kT2840SettingsCheckBoxCount];

// What the page's background shows beside the controls, and the controls as laid out.
extern const tagT2840PageArt g_mSettingsArt;
std::vector<tagT2840LaidControl> T2840LaySettings(T2840FrameSize frameSize);
