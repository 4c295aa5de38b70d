#include "app/screens/T2840GlobalExtCtrlLayout.h"

// Positions are the selector's (360 x 358, the left of the external controllers' sub-page); each
// control's background point is its position. The buttons stand where the unit has its
// controllers: the bank buttons along the bottom, the memory buttons in two staggered rows at
// the top, FX depth, slider and hold switch down the left, the pad's two right of its picture.

#define BUTTON(x, y, bitmap) \
    { x, y, x, y, "TrebuchetMS12P", bitmap, nullptr }
#define INFO(name, parameter, index, bound)                        \
    {                                                              \
        name, parameter, 1, index, kT2840SelectorKindController, { \
            bound, 0, 0, 0                                         \
        }                                                          \
    }

const tagT2840TextButtonParam g_amSelectorButtons[kT2840SelectorButtonCount] = {
    BUTTON(108, 296, "ButtonCcNumber"),    BUTTON(150, 296, "ButtonCcNumber"),
    BUTTON(192, 296, "ButtonCcNumber"),    BUTTON(234, 296, "ButtonCcNumber"),
    BUTTON(101, 79, "ButtonCcNumber"),     BUTTON(125, 112, "ButtonCcNumber"),
    BUTTON(142, 79, "ButtonCcNumber"),     BUTTON(166, 112, "ButtonCcNumber"),
    BUTTON(183, 79, "ButtonCcNumber"),     BUTTON(206, 112, "ButtonCcNumber"),
    BUTTON(224, 79, "ButtonCcNumber"),     BUTTON(246, 112, "ButtonCcNumber"),
    BUTTON(55, 116, "ButtonCcNumber"),     BUTTON(55, 189, "ButtonCcNumber"),
    BUTTON(55, 243, "ButtonCcNumber"),     BUTTON(262, 163, "ButtonCcNumberPad"),
    BUTTON(262, 182, "ButtonCcNumberPad"),
};
const tagEfControlInformation g_amSelectorButtonInfo[kT2840SelectorButtonCount] = {
    INFO("A.BankA", 22, 0, 1),    INFO("A.BankB", 23, 1, 1),     INFO("A.BankC", 24, 2, 1),
    INFO("A.BankD", 25, 3, 1),    INFO("A.PrgMem1", 26, 4, 1),   INFO("A.PrgMem2", 27, 5, 1),
    INFO("A.PrgMem3", 28, 6, 1),  INFO("A.PrgMem4", 29, 7, 1),   INFO("A.PrgMem5", 30, 8, 1),
    INFO("A.PrgMem6", 31, 9, 1),  INFO("A.PrgMem7", 32, 10, 1),  INFO("A.PrgMem8", 33, 11, 1),
    INFO("A.FxDepth", 36, 14, 1), INFO("A.Slider", 37, 15, 1),   INFO("A.HoldSw", 34, 12, 1),
    INFO("A.PadXY", 38, 16, 0),   INFO("A.PadTouch", 35, 13, 0),
};

const tagT2840PopupParameterParam g_amSelectorPatternPopup[1] = {
    // x, y, back x, back y, text width, height (unread), font, button, background, length, maximum
    // without a list, list
    {146, 249, 146, 249, 75, 18, "TrebuchetMS12P", "ButtonDownSmall", nullptr, 15, 0, "ExtPadPattern"},
};
const tagEfControlInformation g_amSelectorPatternPopupInfo[1] = {
    {"P.PadPattern", 21, -1, -1, kT2840SelectorKindPattern, {1, 0, 0, 0}},
};

const tagEfControlBitmapListParam g_amSelectorPatternPicture[1] = {
    // x, y, back x, back y, bitmap, bitmap pointer, background, frames
    {122, 134, 122, 134, "BitmapListPadPattern", nullptr, nullptr, 7},
};
const tagEfControlInformation g_amSelectorPatternPictureInfo[1] = {
    {"B.PadPattern", 21, -1, -1, kT2840SelectorKindPattern, {1, 0, 0, 0}},
};

namespace {

// The buttons stand as the controllers do on the unit's panel.
const char* const kPanelSection[] = {"A.PrgMem1", "A.FxDepth", "A.BankA", "A.PadXY", "A.PrgMem8", nullptr};

const tagT2840Section kSections[] = {
    {"External controllers", kPanelSection, 14, 42, 14, 26, false},
};

const tagT2840Caption kCaptions[] = {
    {"Memory", "A.PrgMem1", kT2840Left, 8, 0.5f, kT2840Caption},
    // The memory buttons' numbers, as the unit's panel has them: each just above its button, the
    // lower row's in the gap between the rows, nearer their own buttons than the upper row.
    {"1", "A.PrgMem1", kT2840Above, 2, 0.5f, kT2840Number},
    {"2", "A.PrgMem2", kT2840Above, 2, 0.5f, kT2840Number},
    {"3", "A.PrgMem3", kT2840Above, 2, 0.5f, kT2840Number},
    {"4", "A.PrgMem4", kT2840Above, 2, 0.5f, kT2840Number},
    {"5", "A.PrgMem5", kT2840Above, 2, 0.5f, kT2840Number},
    {"6", "A.PrgMem6", kT2840Above, 2, 0.5f, kT2840Number},
    {"7", "A.PrgMem7", kT2840Above, 2, 0.5f, kT2840Number},
    {"8", "A.PrgMem8", kT2840Above, 2, 0.5f, kT2840Number},
    {"FX Depth", "A.FxDepth", kT2840Above, 4, 0.5f, kT2840Small},
    {"Slider", "A.Slider", kT2840Above, 4, 0.5f, kT2840Small},
    {"Hold", "A.HoldSw", kT2840Above, 4, 0.5f, kT2840Small},
    {"Pattern", "P.PadPattern", kT2840Left, 8, 0.5f, kT2840Caption},
    {"Bank", "A.BankA", kT2840Left, 8, 0.5f, kT2840Caption},
    {"A", "A.BankA", kT2840Below, 4, 0.5f, kT2840Number},
    {"B", "A.BankB", kT2840Below, 4, 0.5f, kT2840Number},
    {"C", "A.BankC", kT2840Below, 4, 0.5f, kT2840Number},
    {"D", "A.BankD", kT2840Below, 4, 0.5f, kT2840Number},
};

}  // namespace

const tagT2840PageArt g_mSelectorArt = {
    "BG_ExtCtrlEdit", kT2840SelectorWidth,     358,     168, kCaptions, T2840CountOf(kCaptions),
    kSections,        T2840CountOf(kSections), nullptr, 0,
};

std::vector<tagT2840LaidControl> T2840LaySelector(T2840FrameSize frameSize) {
    std::vector<tagT2840LaidControl> laid;
    T2840LayTextButtons(laid, g_amSelectorButtons, g_amSelectorButtonInfo, kT2840SelectorButtonCount,
                        frameSize);
    T2840LayPopupParameters(laid, g_amSelectorPatternPopup, g_amSelectorPatternPopupInfo, 1, frameSize);
    T2840LayBitmapLists(laid, g_amSelectorPatternPicture, g_amSelectorPatternPictureInfo, 1, frameSize);
    return laid;
}
