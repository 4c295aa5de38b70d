/*
 * Describes the controls of the three controller parameter layers as constant tables and lays them
 * out as lists. Each table of positions has an information table beside it, and the two are
 * matched by index, so an entry added, removed or moved in one needs the same change in the other,
 * and a new length needs a new count in the header. The macros build the entries, which keeps the
 * shared rows of the switch and slider layers in one place. The layout functions go through the
 * same tables as the layers' OnCreate methods, in the same order.
 */
#include "app/screens/T2840ExtCtrlParamLayout.h"

// Positions are the layers' (340 x 358, right of the controller selector). Each control's
// background point is its position, but for the XY pad's two column heads and the third pad's
// channel, whose tables name another.

#define CAPTION_AT(x, y, bx, by, w, h, font, length, text, centred) \
    { x, y, bx, by, w, h, font, nullptr, length, text, 0xFFFFFFFF, centred, 0 }
#define CAPTION(x, y, text) CAPTION_AT(x, y, x, y, 106, 15, "TrebuchetMS12P", 30, text, 0)
// The text is null because UpdateCaptions fills it in with the selected controller's name.
#define TITLE(x, y) CAPTION_AT(x, y, x, y, 140, 16, "TrebuchetMS13P", 30, nullptr, 0)
#define VALUE_AT(x, y, bx, by, w, characters, maximum, offset)                                             \
    {                                                                                                      \
        x, y, bx, by, w, 17, "TrebuchetMS12P", "ButtonUpSmall", "ButtonDownSmall", nullptr, characters, 0, \
            maximum, {5, 1}, offset                                                                        \
    }
// Maximum and offset belong together: a MIDI channel takes 15 and 1, a CC number or a sent value
// 127 and 0.
#define VALUE(x, y, maximum, offset) VALUE_AT(x, y, x, y, 72, 15, maximum, offset)
#define POPUP(x, y, key) \
    { x, y, x, y, 72, 18, "TrebuchetMS12P", "ButtonDownSmall", nullptr, 15, 0, key }
#define SWITCH(x, y) \
    { x, y, x, y, "ButtonCheckBox", nullptr }
// Parameter and sub-index name the global value, and the bound flag decides whether the shared
// load and edit code handles the control. Captions therefore pass 0 even where they name a
// parameter.
#define INFO(name, kind, parameter, sub, bound) \
    {                                           \
        name, parameter, sub, -1, kind, {       \
            bound, 0, 0, 0                      \
        }                                       \
    }
// The placeholder is resolved when a control is loaded or edited, not here, so one table serves
// every controller that the layer shows.
#define SELECTED(name, kind, sub, bound) INFO(name, kind, kT2840SelectedController, sub, bound)

// What the switch and the slider layer both show of the selected controller: its MIDI channel, its
// CC number and, in the two rows below that, the values it sends; and its enable box.
#define CHANNEL_CC_RANGE_VALUES(channelY, ccY)                                            \
    VALUE(155, channelY, 15, 1), VALUE(155, ccY, 127, 0), VALUE(155, (ccY) + 30, 127, 0), \
        VALUE(155, (ccY) + 60, 127, 0)
// Listed in the order of CHANNEL_CC_RANGE_VALUES: channel, number, minimum, maximum. Exchanging
// two entries in only one of the macros would make a box edit another box's sub-index.
#define CHANNEL_CC_RANGE_INFO                                                                             \
    SELECTED("P.MidiCh", kT2840ParamKindBound, 3, 1), SELECTED("P.CcNumber", kT2840ParamKindBound, 1, 1), \
        SELECTED("P.MinValue", kT2840ParamKindBound, 5, 1),                                               \
        SELECTED("P.MaxValue", kT2840ParamKindBound, 6, 1)
#define ENABLE SWITCH(23, 24)
// Sub-index 0 is the switch that the other bound controls of the assignment follow: they are
// enabled while it is not zero.
#define ENABLE_INFO SELECTED("P.Enable", kT2840ParamKindBound, 0, 1)

// ---- the switch layer: sample-bank and memory buttons, hold switch, pad touch ----

const tagT2840StaticTextParam g_amSwitchCaptions[kT2840SwitchCaptionCount] = {
    TITLE(44, 23),
    CAPTION(41, 65, "Assign Type"),
    CAPTION(41, 95, "MIDI Channel"),
    CAPTION(41, 125, "Note #"),
    CAPTION(41, 155, "Control Change #"),
    CAPTION(41, 185, "Off Value"),
    CAPTION(41, 215, "On Value"),
    CAPTION(41, 245, "Switch Type"),
};
// The note and the CC number both name sub-index 1, since the assignment keeps one number for
// either use; the layer shows only one of the two rows at a time. The layer finds these captions
// by name, to hide rows and to reword C.MinValue and C.MaxValue, so a renamed entry has to be
// renamed there as well.
const tagEfControlInformation g_amSwitchCaptionInfo[kT2840SwitchCaptionCount] = {
    INFO("C.Controller", kT2840ParamKindCaption, -1, -1, 0),
    SELECTED("C.AssignType", kT2840ParamKindCaption, 4, 0),
    SELECTED("C.MidiCh", kT2840ParamKindCaption, 3, 0),
    SELECTED("C.NoteNumber", kT2840ParamKindCaption, 1, 0),
    SELECTED("C.CcNumber", kT2840ParamKindCaption, 1, 0),
    SELECTED("C.MinValue", kT2840ParamKindCaption, 5, 0),
    SELECTED("C.MaxValue", kT2840ParamKindCaption, 6, 0),
    SELECTED("C.SwType", kT2840ParamKindCaption, 2, 0),
};
// The channel at 94 and the number at 154 put the two sent values at 184 and 214, each one pixel
// above its caption. The row left free between them, at 125, holds the note pop-up.
const tagT2840ControlValueParameterParam g_amSwitchValues[kT2840SwitchValueCount] = {
    CHANNEL_CC_RANGE_VALUES(94, 154)};
const tagEfControlInformation g_amSwitchValueInfo[kT2840SwitchValueCount] = {CHANNEL_CC_RANGE_INFO};
const tagT2840PopupParameterParam g_amSwitchPopups[kT2840SwitchPopupCount] = {
    POPUP(155, 65, "ExtMessageType"),
    POPUP(155, 125, "NoteNumber"),
    POPUP(155, 245, "ExtSwitchType"),
};
// The first entry's bound flag has to stay 0. If it were bound, the shared code would store the
// pop-up's entry itself in sub-index 4, so a real-time choice such as entry 3 would overwrite the
// assign type.
const tagEfControlInformation g_amSwitchPopupInfo[kT2840SwitchPopupCount] = {
    // The assign type shows the assign type and the real-time assignment together: the page sets it.
    SELECTED("P.AssignType", kT2840ParamKindBound, 4, 0),
    SELECTED("P.NoteNumber", kT2840ParamKindBound, 1, 1),
    SELECTED("P.SwType", kT2840ParamKindBound, 2, 1),
};
const tagT2840OnOffButtonParam g_amSwitchEnable[1] = {ENABLE};
const tagEfControlInformation g_amSwitchEnableInfo[1] = {ENABLE_INFO};

// ---- the slider layer: FX depth and slider ----

const tagT2840StaticTextParam g_amSliderCaptions[kT2840SliderCaptionCount] = {
    TITLE(44, 23),
    CAPTION(41, 65, "MIDI Channel"),
    CAPTION(41, 95, "Control Change #"),
    CAPTION(41, 125, "Min Value"),
    CAPTION(41, 155, "Max Value"),
};
const tagEfControlInformation g_amSliderCaptionInfo[kT2840SliderCaptionCount] = {
    INFO("C.Controller", kT2840ParamKindCaption, -1, -1, 0),
    SELECTED("C.MidiCh", kT2840ParamKindCaption, 3, 0),
    SELECTED("C.CcNumber", kT2840ParamKindCaption, 1, 0),
    SELECTED("C.MinValue", kT2840ParamKindCaption, 5, 0),
    SELECTED("C.MaxValue", kT2840ParamKindCaption, 6, 0),
};
// With no rows for assign type and note, the block sits higher: 64 and 94 give rows at 64, 94, 124
// and 154, again one pixel above the captions.
const tagT2840ControlValueParameterParam g_amSliderValues[kT2840SliderValueCount] = {
    CHANNEL_CC_RANGE_VALUES(64, 94)};
const tagEfControlInformation g_amSliderValueInfo[kT2840SliderValueCount] = {CHANNEL_CC_RANGE_INFO};
const tagT2840OnOffButtonParam g_amSliderEnable[1] = {ENABLE};
const tagEfControlInformation g_amSliderEnableInfo[1] = {ENABLE_INFO};

// ---- the XY-pad layer: eight pads, pad n on parameter 38 + n, a row 25 pixels apart ----

#define PAD_ROW(n) (81 + 25 * (n))
#define PAD_CAPTION(n, text) CAPTION_AT(46, PAD_ROW(n), 46, PAD_ROW(n), 36, 15, "TrebuchetMS12P", 5, text, 0)
// Boxes sit one pixel above their row: pad 0 has its caption at 81 and its boxes at 80, pad 7 at
// 256 and 255.
#define PAD_NUMBER(n) VALUE_AT(98, PAD_ROW(n) - 1, 98, PAD_ROW(n) - 1, 45, 3, 127, 0)
#define PAD_CHANNEL(n) VALUE_AT(194, PAD_ROW(n) - 1, 194, PAD_ROW(n) - 1, 45, 3, 15, 1)
// Here n counts from 0 while the control names count from 1, so "C.Pad3" is given 2 and lands on
// parameter 40.
#define PAD(name, n, kind, sub, bound) INFO(name, kind, kT2840FirstPadParameter + (n), sub, bound)

const tagT2840StaticTextParam g_amXyPadCaptions[kT2840XyPadCaptionCount] = {
    TITLE(23, 24),
    CAPTION_AT(101, 58, 95, 58, 45, 15, "TrebuchetMS12P", 5, "CC#", 1),
    CAPTION_AT(191, 58, 185, 58, 60, 15, "TrebuchetMS12P", 7, "MIDI Ch", 1),
    PAD_CAPTION(0, "Pad 1"),
    PAD_CAPTION(1, "Pad 2"),
    PAD_CAPTION(2, "Pad 3"),
    PAD_CAPTION(3, "Pad 4"),
    PAD_CAPTION(4, "Pad 5"),
    PAD_CAPTION(5, "Pad 6"),
    PAD_CAPTION(6, "Pad 7"),
    PAD_CAPTION(7, "Pad 8"),
};
// The pad captions carry their pad's parameter although they edit nothing, because the layer works
// out the pad from it and hides the caption together with the rest of the row. The title and the
// column heads have -1 and so belong to no pad.
const tagEfControlInformation g_amXyPadCaptionInfo[kT2840XyPadCaptionCount] = {
    INFO("C.Controller", kT2840ParamKindCaption, -1, -1, 0), INFO("C.CC#", kT2840ParamKindCaption, -1, -1, 0),
    INFO("C.MidiCh", kT2840ParamKindCaption, -1, -1, 0),     PAD("C.Pad1", 0, kT2840ParamKindCaption, -1, 0),
    PAD("C.Pad2", 1, kT2840ParamKindCaption, -1, 0),         PAD("C.Pad3", 2, kT2840ParamKindCaption, -1, 0),
    PAD("C.Pad4", 3, kT2840ParamKindCaption, -1, 0),         PAD("C.Pad5", 4, kT2840ParamKindCaption, -1, 0),
    PAD("C.Pad6", 5, kT2840ParamKindCaption, -1, 0),         PAD("C.Pad7", 6, kT2840ParamKindCaption, -1, 0),
    PAD("C.Pad8", 7, kT2840ParamKindCaption, -1, 0),
};
// All eight CC numbers come first, then all eight channels: entry n and entry 8 + n belong to the
// same pad. The information table below depends on this order.
const tagT2840ControlValueParameterParam g_amXyPadValues[kT2840XyPadValueCount] = {
    PAD_NUMBER(0),
    PAD_NUMBER(1),
    PAD_NUMBER(2),
    PAD_NUMBER(3),
    PAD_NUMBER(4),
    PAD_NUMBER(5),
    PAD_NUMBER(6),
    PAD_NUMBER(7),
    PAD_CHANNEL(0),
    PAD_CHANNEL(1),
    // The third pad's channel takes its background from further down.
    VALUE_AT(194, PAD_ROW(2) - 1, 194, 140, 45, 3, 15, 1),
    PAD_CHANNEL(3),
    PAD_CHANNEL(4),
    PAD_CHANNEL(5),
    PAD_CHANNEL(6),
    PAD_CHANNEL(7),
};
// Each pad names its parameter outright, so these controls do not depend on the selected
// controller: the channel of pad 5 is sub-index 3 of parameter 42 whatever the selector shows.
const tagEfControlInformation g_amXyPadValueInfo[kT2840XyPadValueCount] = {
    PAD("P.P1.Cc#", 0, kT2840ParamKindBound, 1, 1), PAD("P.P2.Cc#", 1, kT2840ParamKindBound, 1, 1),
    PAD("P.P3.Cc#", 2, kT2840ParamKindBound, 1, 1), PAD("P.P4.Cc#", 3, kT2840ParamKindBound, 1, 1),
    PAD("P.P5.Cc#", 4, kT2840ParamKindBound, 1, 1), PAD("P.P6.Cc#", 5, kT2840ParamKindBound, 1, 1),
    PAD("P.P7.Cc#", 6, kT2840ParamKindBound, 1, 1), PAD("P.P8.Cc#", 7, kT2840ParamKindBound, 1, 1),
    PAD("P.P1.Ch", 0, kT2840ParamKindBound, 3, 1),  PAD("P.P2.Ch", 1, kT2840ParamKindBound, 3, 1),
    PAD("P.P3.Ch", 2, kT2840ParamKindBound, 3, 1),  PAD("P.P4.Ch", 3, kT2840ParamKindBound, 3, 1),
    PAD("P.P5.Ch", 4, kT2840ParamKindBound, 3, 1),  PAD("P.P6.Ch", 5, kT2840ParamKindBound, 3, 1),
    PAD("P.P7.Ch", 6, kT2840ParamKindBound, 3, 1),  PAD("P.P8.Ch", 7, kT2840ParamKindBound, 3, 1),
};
#define PAD_SWITCH(n) SWITCH(25, PAD_ROW(n))
const tagT2840OnOffButtonParam g_amXyPadSwitches[kT2840XyPadSwitchCount] = {
    PAD_SWITCH(0), PAD_SWITCH(1), PAD_SWITCH(2), PAD_SWITCH(3),
    PAD_SWITCH(4), PAD_SWITCH(5), PAD_SWITCH(6), PAD_SWITCH(7),
};
// Each box governs its own pad only: P.Pad2Ena, on parameter 39, enables P.P2.Cc# and P.P2.Ch and
// leaves the other rows alone.
const tagEfControlInformation g_amXyPadSwitchInfo[kT2840XyPadSwitchCount] = {
    PAD("P.Pad1Ena", 0, kT2840ParamKindBound, 0, 1), PAD("P.Pad2Ena", 1, kT2840ParamKindBound, 0, 1),
    PAD("P.Pad3Ena", 2, kT2840ParamKindBound, 0, 1), PAD("P.Pad4Ena", 3, kT2840ParamKindBound, 0, 1),
    PAD("P.Pad5Ena", 4, kT2840ParamKindBound, 0, 1), PAD("P.Pad6Ena", 5, kT2840ParamKindBound, 0, 1),
    PAD("P.Pad7Ena", 6, kT2840ParamKindBound, 0, 1), PAD("P.Pad8Ena", 7, kT2840ParamKindBound, 0, 1),
};

namespace {

// One flat section under all three layers' controls: the XY pad's column heads and its third
// pad's channel take their backgrounds from other points of it.
const char* const kParamSection[] = {"P.Enable", "P.SwType", "P.P8.Ch", nullptr};

const tagT2840Section kSections[] = {
    {nullptr, kParamSection, 12, 13, 14, 16, true},
};

}  // namespace

const tagT2840PageArt g_mParamArt = {
    "BG_ExtCtrlParamEdit", 340, 358, 168, nullptr, 0, kSections, T2840CountOf(kSections), nullptr, 0,
};

// Covers 16 table entries: 8 captions, 4 values, 3 pop-ups and the enable box. A table added to
// the layer's OnCreate has to be added here at the same place, or the layout no longer matches the
// layer.
std::vector<tagT2840LaidControl> T2840LaySwitchLayer(T2840FrameSize frameSize) {
    std::vector<tagT2840LaidControl> laid;
    T2840LayStaticTexts(laid, g_amSwitchCaptions, g_amSwitchCaptionInfo, kT2840SwitchCaptionCount);
    T2840LayValueParameters(laid, g_amSwitchValues, g_amSwitchValueInfo, kT2840SwitchValueCount, frameSize);
    T2840LayPopupParameters(laid, g_amSwitchPopups, g_amSwitchPopupInfo, kT2840SwitchPopupCount, frameSize);
    T2840LayOnOffButtons(laid, g_amSwitchEnable, g_amSwitchEnableInfo, 1, frameSize);
    return laid;
}

std::vector<tagT2840LaidControl> T2840LaySliderLayer(T2840FrameSize frameSize) {
    std::vector<tagT2840LaidControl> laid;
    T2840LayStaticTexts(laid, g_amSliderCaptions, g_amSliderCaptionInfo, kT2840SliderCaptionCount);
    T2840LayValueParameters(laid, g_amSliderValues, g_amSliderValueInfo, kT2840SliderValueCount, frameSize);
    T2840LayOnOffButtons(laid, g_amSliderEnable, g_amSliderEnableInfo, 1, frameSize);
    return laid;
}

// Covers 35 table entries: 11 captions, 16 values and 8 switches. All eight pads are laid out,
// whatever the pattern later hides.
std::vector<tagT2840LaidControl> T2840LayXyPadLayer(T2840FrameSize frameSize) {
    std::vector<tagT2840LaidControl> laid;
    T2840LayStaticTexts(laid, g_amXyPadCaptions, g_amXyPadCaptionInfo, kT2840XyPadCaptionCount);
    T2840LayValueParameters(laid, g_amXyPadValues, g_amXyPadValueInfo, kT2840XyPadValueCount, frameSize);
    T2840LayOnOffButtons(laid, g_amXyPadSwitches, g_amXyPadSwitchInfo, kT2840XyPadSwitchCount, frameSize);
    return laid;
}

// Joins the 16 switch, 10 slider and 35 XY-pad entries in that order. Controls of different layers
// overlap in position, and names repeat: C.Controller is in all three layers, P.Enable in two. A
// name alone therefore does not pick out one control of the result.
std::vector<tagT2840LaidControl> T2840LayParamLayers(T2840FrameSize frameSize) {
    std::vector<tagT2840LaidControl> laid = T2840LaySwitchLayer(frameSize);
    // Both functions have the same signature, which lets the braced list take a single pointer
    // type; one with a different signature would not compile here.
    for (auto lay : {T2840LaySliderLayer, T2840LayXyPadLayer}) {
        const std::vector<tagT2840LaidControl> more = lay(frameSize);
        laid.insert(laid.end(), more.begin(), more.end());
    }
    return laid;
}
