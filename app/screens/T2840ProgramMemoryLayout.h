#pragma once

#include <cstdint>
#include <vector>

#include "app/screens/T2840PageLayout.h"
#include "framework/controls/EfControlInformation.h"
#include "framework/controls/EfControlParams.h"

// The Program Memory page's tables: its buttons (the file and transfer buttons, then the eight
// memory buttons) and its texts (the eight names, then the eight motion lengths), created in
// that order with one id counter, with their information.

// The kinds the page dispatches on.
enum : int32_t {
    kT2840MemoryKindButton = 0,  // a memory button, the memory in the index
    kT2840MemoryKindName = 1,
    kT2840MemoryKindMotion = 2,
    kT2840MemoryKindOperation = 3,  // load, save, receive, transmit
};

constexpr int kT2840MemoryCount = 8;
constexpr int kT2840MemoryButtonCount = 4 + kT2840MemoryCount;
constexpr int kT2840MemoryTextCount = 2 * kT2840MemoryCount;

extern const tagEfControlButtonParam g_amMemoryButtons[kT2840MemoryButtonCount];
extern const tagEfControlInformation g_amMemoryButtonInfo[kT2840MemoryButtonCount];
extern const tagEfControlStaticTextParam g_amMemoryTexts[kT2840MemoryTextCount];
extern const tagEfControlInformation g_amMemoryTextInfo[kT2840MemoryTextCount];

// What the page's background shows beside the controls, and the controls as laid out.
extern const tagT2840PageArt g_mProgramMemoryArt;
std::vector<tagT2840LaidControl> T2840LayProgramMemory(T2840FrameSize frameSize);
