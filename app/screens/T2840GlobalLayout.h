#pragma once

#include <cstdint>
#include <vector>

#include "app/screens/T2840PageLayout.h"
#include "framework/controls/EfControlInformation.h"
#include "framework/controls/EfControlParams.h"

// The Global page's strip: the four command buttons, then the two tabs of the sub-pages (kind 0,
// the sub-page in the index), one table with their information.

enum : int32_t {
    kT2840GlobalKindTab = 0,
    kT2840GlobalKindCommand = 3,
};

// The strip's height; the sub-pages fill the container below it.
constexpr int kT2840GlobalStripHeight = 81;
constexpr int kT2840GlobalStripCount = 6;

extern const tagEfControlButtonParam g_amGlobalStripButtons[kT2840GlobalStripCount];
extern const tagEfControlInformation g_amGlobalStripButtonInfo[kT2840GlobalStripCount];

// What the strip's background shows beside its buttons, and the buttons as laid out.
extern const tagT2840PageArt g_mGlobalStripArt;
std::vector<tagT2840LaidControl> T2840LayGlobalStrip(T2840FrameSize frameSize);
