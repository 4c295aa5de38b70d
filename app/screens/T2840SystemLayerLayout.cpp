#include "app/screens/T2840SystemLayerLayout.h"

const tagEfControlButtonParam g_amToolBarButtons[kT2840ToolBarButtonCount] = {
    // x, y, back x, back y, bitmap, bitmap pointer, background, states
    {10, 7, 10, 7, "ButtonAllOpen", nullptr, nullptr, 1},
    {125, 7, 125, 7, "ButtonAllSave", nullptr, nullptr, 1},
    {260, 7, 260, 7, "ButtonAllReceive", nullptr, nullptr, 1},
    {375, 7, 375, 7, "ButtonAllTransmit", nullptr, nullptr, 1},
    {8, 42, 8, 42, "ButtonTabModeSampleLibrarian", nullptr, nullptr, 2},
    {167, 42, 167, 42, "ButtonTabModeProgramMemory", nullptr, nullptr, 2},
    {326, 42, 326, 42, "ButtonTabModeGlobal", nullptr, nullptr, 2},
};
const tagEfControlInformation g_amToolBarButtonInfo[kT2840ToolBarButtonCount] = {
    // name, parameter, sub-index, index, kind, flags
    {"BtnOpen", -1, -1, -1, kT2840ToolBarKindButton, {0, 0, 0, 0}},
    {"BtnSave", -1, -1, -1, kT2840ToolBarKindButton, {0, 0, 0, 0}},
    {"BtnReceive", -1, -1, -1, kT2840ToolBarKindButton, {0, 0, 0, 0}},
    {"BtnTransmit", -1, -1, -1, kT2840ToolBarKindButton, {0, 0, 0, 0}},
    {"PageSampleLib", -1, -1, 0, kT2840ToolBarKindTab, {0, 0, 0, 0}},
    {"PageProgMemory", -1, -1, 1, kT2840ToolBarKindTab, {0, 0, 0, 0}},
    {"PageGlobal", -1, -1, 2, kT2840ToolBarKindTab, {0, 0, 0, 0}},
};

namespace {

// The document's files | the unit.
const tagT2840Divider kDividers[] = {
    {"BtnSave", "BtnReceive", -1},
};

}  // namespace

const tagT2840PageArt g_mToolBarArt = {
    "BG_MainToolBar", 700, kT2840ToolBarHeight, 0, nullptr, 0, nullptr, 0, kDividers, 1,
};

std::vector<tagT2840LaidControl> T2840LayToolBar(T2840FrameSize frameSize) {
    std::vector<tagT2840LaidControl> laid;
    T2840LayButtons(laid, g_amToolBarButtons, g_amToolBarButtonInfo, kT2840ToolBarButtonCount, frameSize);
    return laid;
}
