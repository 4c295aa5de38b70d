/*
 * Holds the tables from which the global settings page is built, and lays the same controls out
 * for its background. The tables come in pairs: entry i of a position table and entry i of its
 * information table describe one control, so a row added, moved or removed in one must be matched
 * in the other. The information ties a control to a global parameter by number and sub-index, and
 * gives the name by which the sections and dividers refer to it. The layout function goes through
 * the pairs in the order that fixes the control ids, so the order of rows and tables matters too.
 */
#include "app/screens/T2840GlobalGlobalLayout.h"

// Positions are the page's (700 x 358, below the Global page's strip); each control's background
// point is its position but the clock's, which takes its background from the row above it.
//
// The captions stop short of the controls right of them: a caption clears its whole rectangle
// whenever it is drawn (the pointer passing over it is enough), so a caption reaching under a
// field would wipe part of the field. The left column's are 140 wide but the scroll text's, which
// ends before its field at 215; the right column's end before the fields at 519.

#define CAPTION(x, y, w, text) \
    { x, y, x, y, w, 15, "TrebuchetMS12P", nullptr, 30, text, 0xFFFFFFFF, 0, 0 }
// The index is -1 throughout, and of the four flags just the first, the bound one, can be set.
// Where a switch and a value share a parameter number, sub-index 0 is the switch and 1 the value;
// -1 stands for a parameter without that split.
#define INFO(name, parameter, sub, kind, bound) \
    {                                           \
        name, parameter, sub, -1, kind, {       \
            bound, 0, 0, 0                      \
        }                                       \
    }

// The array sizes come from the header. A list longer than its count does not compile, but a
// shorter one does and ends in empty records, so the count has to change together with both tables
// of the pair.
const tagT2840StaticTextParam g_amSettingsCaptions[kT2840SettingsCaptionCount] = {
    CAPTION(84, 50, 140, "Pad LED Setting"),
    CAPTION(84, 72, 127, "Pad Scroll Text"),
    CAPTION(84, 94, 140, "Program Name Display"),
    CAPTION(84, 116, 140, "Message Scroll Speed"),
    CAPTION(84, 193, 140, "Global MIDI Channel"),
    CAPTION(84, 215, 140, "Clock"),
    CAPTION(405, 54, 110, "Pad X"),
    CAPTION(405, 76, 110, "Pad Y"),
    CAPTION(405, 99, 110, "Pad Touch"),
    CAPTION(405, 133, 110, "FX Depth"),
    CAPTION(405, 157, 110, "Slider"),
    CAPTION(405, 180, 110, "Hold SW"),
    CAPTION(405, 214, 110, "Sample Bank A"),
    CAPTION(405, 238, 110, "Sample Bank B"),
    CAPTION(405, 261, 110, "Sample Bank C"),
    CAPTION(405, 286, 110, "Sample Bank D"),
};
// A caption carries the parameter number of the control it stands beside, but its kind and its
// bound flag of 0 both keep it from being bound: C.PadX and P.PadX share number 15, and of the two
// only P.PadX follows the parameter.
const tagEfControlInformation g_amSettingsCaptionInfo[kT2840SettingsCaptionCount] = {
    INFO("C.LedSetting", 1, -1, kT2840SettingsKindCaption, 0),
    INFO("C.ScrText", 2, -1, kT2840SettingsKindCaption, 0),
    INFO("C.NameDisp", 3, -1, kT2840SettingsKindCaption, 0),
    INFO("C.ScrSpeed", 4, -1, kT2840SettingsKindCaption, 0),
    INFO("C.GlobalCh", 10, -1, kT2840SettingsKindCaption, 0),
    INFO("C.Clock", 9, -1, kT2840SettingsKindCaption, 0),
    INFO("C.PadX", 15, -1, kT2840SettingsKindCaption, 0),
    INFO("C.PadY", 16, -1, kT2840SettingsKindCaption, 0),
    INFO("C.PadTouch", 17, -1, kT2840SettingsKindCaption, 0),
    INFO("C.FxDepth", 18, -1, kT2840SettingsKindCaption, 0),
    INFO("C.Slider", 19, -1, kT2840SettingsKindCaption, 0),
    INFO("C.HoldSw", 20, -1, kT2840SettingsKindCaption, 0),
    INFO("C.BankA", 11, -1, kT2840SettingsKindCaption, 0),
    INFO("C.BankB", 12, -1, kT2840SettingsKindCaption, 0),
    INFO("C.BankC", 13, -1, kT2840SettingsKindCaption, 0),
    INFO("C.BankD", 14, -1, kT2840SettingsKindCaption, 0),
};

const tagT2840EditTextParam g_amSettingsText[kT2840SettingsTextCount] = {
    // x, y, back x, back y, width, height, font, background, characters, minimum, maximum, colour, centred
    {215, 68, 215, 68, 107, 15, "TrebuchetMS12P", nullptr, 10, 0, 127, 0xFFFFFFFF, 1},
};
// Kind 1 keeps the field out of the binding of numbers: its value is text, which reaches the page
// through the pointer callback and not the integer one.
const tagEfControlInformation g_amSettingsTextInfo[kT2840SettingsTextCount] = {
    INFO("P.ScrText", 2, -1, kT2840SettingsKindText, 0),
};

// A field holds 0 to maximum; offset is the difference between the number shown and the number
// stored.
#define VALUE(x, y, w, maximum, offset)                                                                   \
    {                                                                                                     \
        x, y, x, y, w, 15, "TrebuchetMS12P", "ButtonUpSmall", "ButtonDownSmall", nullptr, 15, 0, maximum, \
            {5, 1}, offset                                                                                \
    }

// The first is the MIDI channel: maximum 15 with offset 1 stores 0 to 15 and shows 1 to 16, so a
// typed 10 is kept as 9. The other six show 0 to 127 as stored.
const tagT2840ControlValueParameterParam g_amSettingsValues[kT2840SettingsValueCount] = {
    VALUE(232, 192, 55, 15, 1),  VALUE(519, 49, 45, 127, 0),  VALUE(519, 72, 45, 127, 0),
    VALUE(519, 95, 45, 127, 0),  VALUE(519, 129, 45, 127, 0), VALUE(519, 152, 45, 127, 0),
    VALUE(519, 175, 45, 127, 0),
};
// Sub-index 1 is the number a control sends; the switch table below has the same parameter with 0.
// The global channel has no switch and so takes -1.
const tagEfControlInformation g_amSettingsValueInfo[kT2840SettingsValueCount] = {
    INFO("P.GlobalCh", 10, -1, kT2840SettingsKindBound, 1),
    INFO("P.PadX", 15, 1, kT2840SettingsKindBound, 1),
    INFO("P.PadY", 16, 1, kT2840SettingsKindBound, 1),
    INFO("P.PadTouch", 17, 1, kT2840SettingsKindBound, 1),
    INFO("P.FxDepth", 18, 1, kT2840SettingsKindBound, 1),
    INFO("P.Slider", 19, 1, kT2840SettingsKindBound, 1),
    INFO("P.HoldSw", 20, 1, kT2840SettingsKindBound, 1),
};

// The background point is given apart from the position for the clock's sake; the other rows
// repeat their position.
#define POPUP(x, y, bx, by, w, key) \
    { x, y, bx, by, w, 18, "TrebuchetMS12P", "ButtonDownSmall", nullptr, 15, 0, key }

// Not in the order seen on the page: the scroll speed (y 112) comes before the name display (y
// 90), and the information below follows the same order. The clock stands at 215 and takes its
// background from 193, 22 higher.
const tagT2840PopupParameterParam g_amSettingsPopups[kT2840SettingsPopupCount] = {
    POPUP(232, 46, 232, 46, 73, "PadLedSetting"), POPUP(232, 112, 232, 112, 73, "ScrollSpeed"),
    POPUP(232, 90, 232, 90, 73, "EnaDis"),        POPUP(232, 215, 232, 193, 73, "Clock"),
    POPUP(519, 211, 519, 211, 57, "NoteNumber"),  POPUP(519, 233, 519, 233, 57, "NoteNumber"),
    POPUP(519, 257, 519, 257, 57, "NoteNumber"),  POPUP(519, 280, 519, 280, 57, "NoteNumber"),
};
const tagEfControlInformation g_amSettingsPopupInfo[kT2840SettingsPopupCount] = {
    INFO("P.LedSetting", 1, -1, kT2840SettingsKindBound, 1),
    INFO("P.ScrSpeed", 4, -1, kT2840SettingsKindBound, 1),
    INFO("P.NameDisplay", 3, -1, kT2840SettingsKindBound, 1),
    INFO("P.Clock", 9, -1, kT2840SettingsKindBound, 1),
    INFO("P.BankA", 11, 1, kT2840SettingsKindBound, 1),
    INFO("P.BankB", 12, 1, kT2840SettingsKindBound, 1),
    INFO("P.BankC", 13, 1, kT2840SettingsKindBound, 1),
    INFO("P.BankD", 14, 1, kT2840SettingsKindBound, 1),
};

// The record has no width or height, unlike those of the fields and check boxes.
#define SWITCH(x, y) \
    { x, y, x, y, "ButtonCheckBox", nullptr }

const tagT2840OnOffButtonParam g_amSettingsSwitches[kT2840SettingsSwitchCount] = {
    SWITCH(375, 53),  SWITCH(375, 76),  SWITCH(375, 99),  SWITCH(375, 133), SWITCH(375, 156),
    SWITCH(375, 179), SWITCH(375, 215), SWITCH(375, 238), SWITCH(375, 261), SWITCH(375, 284),
};
// Parameters 15 to 20 pair with the value fields and 11 to 14 with the banks' pop-ups, here with
// sub-index 0.
const tagEfControlInformation g_amSettingsSwitchInfo[kT2840SettingsSwitchCount] = {
    INFO("P.Sw.PadX", 15, 0, kT2840SettingsKindBound, 1),
    INFO("P.Sw.PadY", 16, 0, kT2840SettingsKindBound, 1),
    INFO("P.Sw.PadTouch", 17, 0, kT2840SettingsKindBound, 1),
    INFO("P.Sw.FxDepth", 18, 0, kT2840SettingsKindBound, 1),
    INFO("P.Sw.Slider", 19, 0, kT2840SettingsKindBound, 1),
    INFO("P.Sw.HoldSw", 20, 0, kT2840SettingsKindBound, 1),
    INFO("P.Sw.BankA", 11, 0, kT2840SettingsKindBound, 1),
    INFO("P.Sw.BankB", 12, 0, kT2840SettingsKindBound, 1),
    INFO("P.Sw.BankC", 13, 0, kT2840SettingsKindBound, 1),
    INFO("P.Sw.BankD", 14, 0, kT2840SettingsKindBound, 1),
};

#define CHECK(x, y, w, caption) \
    { x, y, x, y, w, 13, "TrebuchetMS12P", "ButtonCheckBox", nullptr, 20, caption }

// Filled column by column: the left one ends at 80 + 100 = 180, short of the right one at 193.
const tagT2840CheckBoxParam g_amSettingsCheckBoxes[kT2840SettingsCheckBoxCount] = {
    CHECK(80, 274, 100, "System Ex"),
    CHECK(80, 296, 100, "Note"),
    CHECK(193, 274, 140, "Control Change"),
    CHECK(193, 296, 140, "Program Change"),
};
const tagEfControlInformation g_amSettingsCheckBoxInfo[kT2840SettingsCheckBoxCount] = {
    INFO("P.FltSysEx", 5, -1, kT2840SettingsKindBound, 1),
    INFO("P.FltNote", 6, -1, kT2840SettingsKindBound, 1),
    INFO("P.FltCc", 7, -1, kT2840SettingsKindBound, 1),
    INFO("P.FltProgChg", 8, -1, kT2840SettingsKindBound, 1),
};

namespace {

// Every section is flat: the clock takes its background from the row of the MIDI channel above it.
const char* const kDisplaySection[] = {"C.LedSetting", "P.LedSetting", "P.ScrText", "P.ScrSpeed", nullptr};
// The lists carry no count, so the closing nullptr is what ends them.
const char* const kMidiSection[] = {"C.GlobalCh", "P.GlobalCh", "P.Clock", nullptr};
const char* const kFilterSection[] = {"P.FltSysEx", "P.FltNote", "P.FltCc", "P.FltProgChg", nullptr};
// The block's corners: Pad X's row at the top, Bank D's at the bottom. The rows between are not
// named.
const char* const kAssignSection[] = {"P.Sw.PadX", "P.PadX", "P.BankD", "P.Sw.BankD", nullptr};

// The names are plain strings, so the compiler does not notice when a control is renamed in its
// information table and not here.
const tagT2840Section kSections[] = {
    {"Display", kDisplaySection, 24, 26, 27, 12, true},
    {"MIDI", kMidiSection, 24, 26, 28, 8, true},
    {"MIDI filter", kFilterSection, 20, 22, 16, 12, true},
    {"MIDI assign", kAssignSection, 16, 29, 16, 25, true},
};

// The pad and the controls, apart from the banks' notes.
const tagT2840Divider kDividers[] = {
    {"P.Sw.PadTouch", "P.Sw.FxDepth", 3},
    {"P.Sw.HoldSw", "P.Sw.BankA", 3},
};

}  // namespace

const tagT2840PageArt g_mSettingsArt = {
    "BG_GlobalEdit",         700, 358, 168, nullptr, 0, kSections, T2840CountOf(kSections), kDividers,
    T2840CountOf(kDividers),
};

// The order of the calls is the creation order: captions take ids 0 to 15, the text field 16, the
// values 17 to 23, the pop-ups 24 to 31, the switches 32 to 41 and the check boxes 42 to 45.
std::vector<tagT2840LaidControl> T2840LaySettings(T2840FrameSize frameSize) {
    std::vector<tagT2840LaidControl> laid;
    T2840LayStaticTexts(laid, g_amSettingsCaptions, g_amSettingsCaptionInfo, kT2840SettingsCaptionCount);
    T2840LayEditTexts(laid, g_amSettingsText, g_amSettingsTextInfo, kT2840SettingsTextCount);
    T2840LayValueParameters(laid, g_amSettingsValues, g_amSettingsValueInfo, kT2840SettingsValueCount,
                            frameSize);
    T2840LayPopupParameters(laid, g_amSettingsPopups, g_amSettingsPopupInfo, kT2840SettingsPopupCount,
                            frameSize);
    T2840LayOnOffButtons(laid, g_amSettingsSwitches, g_amSettingsSwitchInfo, kT2840SettingsSwitchCount,
                         frameSize);
    T2840LayCheckBoxes(laid, g_amSettingsCheckBoxes, g_amSettingsCheckBoxInfo, kT2840SettingsCheckBoxCount);
    return laid;
}
