#pragma once

#include <vector>

#include "app/screens/T2840ControlParams.h"
#include "app/screens/T2840PageLayout.h"
#include "framework/controls/EfControlInformation.h"
#include "framework/controls/EfControlParams.h"

// The Sample Librarian page's tables: its controls in creation order (the tempo field, the
// buttons, the level meters, the wave graph, the check boxes; one id counter across them) with
// their information, and what its background shows beside them.

// The kinds the page dispatches on.
enum : int32_t {
    kT2840SampleKindBank = 0,  // the bank buttons (and the wave graph, which is no button)
    kT2840SampleKindPlayType = 1,
    kT2840SampleKindOperation = 2,
    kT2840SampleKindTempo = 3,
    kT2840SampleKindSlice = 4,
    kT2840SampleKindMeter = 5,
    kT2840SampleKindTrigger = 6,
    kT2840SampleKindBeat = 7,
};

constexpr int kT2840SampleTempoCount = 1;
constexpr int kT2840SampleButtonCount = 27;
constexpr int kT2840SampleMeterCount = 2;
constexpr int kT2840SampleWaveGraphCount = 1;
constexpr int kT2840SampleCheckBoxCount = 2;

extern const tagT2840EditTextParam g_amSampleTempo[kT2840SampleTempoCount];
extern const tagEfControlInformation g_amSampleTempoInfo[kT2840SampleTempoCount];
extern const tagEfControlButtonParam g_amSampleButtons[kT2840SampleButtonCount];
extern const tagEfControlInformation g_amSampleButtonInfo[kT2840SampleButtonCount];
extern const tagEfControlHorizontalVuMeterParam g_amSampleMeters[kT2840SampleMeterCount];
extern const tagEfControlInformation g_amSampleMeterInfo[kT2840SampleMeterCount];
extern const tagEfControlWaveGraphParam g_amSampleWaveGraph[kT2840SampleWaveGraphCount];
extern const tagEfControlInformation g_amSampleWaveGraphInfo[kT2840SampleWaveGraphCount];
extern const tagT2840CheckBoxParam g_amSampleCheckBoxes[kT2840SampleCheckBoxCount];
extern const tagEfControlInformation g_amSampleCheckBoxInfo[kT2840SampleCheckBoxCount];

extern const tagT2840PageArt g_mSampleLibrarianArt;

// Every control of the page with its rectangle, in creation order.
std::vector<tagT2840LaidControl> T2840LaySampleLibrarian(T2840FrameSize frameSize);
