#include "app/screens/T2840GlobalLayout.h"

// Positions are the strip's (700 x 81, the top of the Global page); each control's background
// point is its position. The tab of the controllers stands left of the settings' tab.

const tagEfControlButtonParam g_amGlobalStripButtons[kT2840GlobalStripCount] = {
    // x, y, back x, back y, bitmap, bitmap pointer, background, states
    {16, 1, 16, 1, "ButtonGlobalLoad", nullptr, nullptr, 1},
    {129, 1, 129, 1, "ButtonGlobalSave", nullptr, nullptr, 1},
    {261, 1, 261, 1, "ButtonGlobalReceive", nullptr, nullptr, 1},
    {374, 1, 374, 1, "ButtonGlobalTransmit", nullptr, nullptr, 1},
    {156, 37, 156, 37, "ButtonTabGlobalGlobal", nullptr, nullptr, 2},
    {18, 37, 18, 37, "ButtonTabGlobalExtCtrl", nullptr, nullptr, 2},
};
const tagEfControlInformation g_amGlobalStripButtonInfo[kT2840GlobalStripCount] = {
    // name, parameter, sub-index, index, kind, flags
    {"BtnLoad", -1, -1, -1, kT2840GlobalKindCommand, {0, 0, 0, 0}},
    {"BtnSave", -1, -1, -1, kT2840GlobalKindCommand, {0, 0, 0, 0}},
    {"BtnReceive", -1, -1, -1, kT2840GlobalKindCommand, {0, 0, 0, 0}},
    {"BtnTransmit", -1, -1, -1, kT2840GlobalKindCommand, {0, 0, 0, 0}},
    {"PageGlblGlobal", -1, -1, 0, kT2840GlobalKindTab, {0, 0, 0, 0}},
    {"PageGlblExtCtrl", -1, -1, 1, kT2840GlobalKindTab, {0, 0, 0, 0}},
};

namespace {

// The global data's files | the unit.
const tagT2840Divider kDividers[] = {
    {"BtnSave", "BtnReceive", -1},
};

}  // namespace

const tagT2840PageArt g_mGlobalStripArt = {
    "BG_GlobalEditCommon",   700, kT2840GlobalStripHeight, 87, nullptr, 0, nullptr, 0, kDividers,
    T2840CountOf(kDividers),
};

std::vector<tagT2840LaidControl> T2840LayGlobalStrip(T2840FrameSize frameSize) {
    std::vector<tagT2840LaidControl> laid;
    T2840LayButtons(laid, g_amGlobalStripButtons, g_amGlobalStripButtonInfo, kT2840GlobalStripCount,
                    frameSize);
    return laid;
}
