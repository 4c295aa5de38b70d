#pragma once

#include "app/screens/T2840PageLayout.h"
#include "framework/controls/EfControlInformation.h"
#include "framework/controls/EfControlParams.h"

// The tool bar's tables: the four all-data buttons and the three page tabs (kind 0, the page in
// the index), and what its background shows beside them.

enum : int32_t {
    kT2840ToolBarKindTab = 0,
    kT2840ToolBarKindButton = 1,
};

constexpr int kT2840ToolBarHeight = 87;
constexpr int kT2840ToolBarButtonCount = 7;

extern const tagEfControlButtonParam g_amToolBarButtons[kT2840ToolBarButtonCount];
extern const tagEfControlInformation g_amToolBarButtonInfo[kT2840ToolBarButtonCount];
extern const tagT2840PageArt g_mToolBarArt;

std::vector<tagT2840LaidControl> T2840LayToolBar(T2840FrameSize frameSize);
