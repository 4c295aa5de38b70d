// Every layer's controls as they are told to a user who does not see them, in the order Tab goes
// through them. The names' and tips' keys are those of resources/Messages.txt.
#include "app/screens/T2840ControlDescription.h"
#include "app/screens/T2840GlobalExtCtrlLayout.h"
#include "app/screens/T2840ProgramMemoryLayout.h"
#include "app/screens/T2840SampleLibrarianLayout.h"

namespace {

using R = EHfcRole;

// The one-of groups of a layer, and its groups of toggles.
constexpr int32_t kTabs = 1, kBanks = 2, kPlayTypes = 3, kBeats = 4, kMemories = 5, kControllers = 6,
                  kSlices = 7;

// The count comes from sizeof, so rows must be the array itself; a pointer would give a wrong
// count. The fields left out take their defaults: no panels, and a panel count of 0.
#define ROWS_OF(rows, art) \
    { rows, int32_t(sizeof rows / sizeof rows[0]), art }
// Counts the panels in the same way, so a row or a panel added to its array needs no number
// changed elsewhere.
#define ROWS_AND_PANELS_OF(rows, art, panels) \
    { rows, int32_t(sizeof rows / sizeof rows[0]), art, panels, int32_t(sizeof panels / sizeof panels[0]) }

// Open, Save and the three tabs have no name key, so each is called by the label on its picture.
// Receive and Transmit take a key, since those words also stand on buttons of other pages. Each
// name in the first column must match the control's own exactly, or the control is left without a
// description.
const tagT2840ControlDescription kToolBar[] = {
    {"BtnOpen", R::kPushButton, nullptr, "TipOpen", 0, nullptr, nullptr},
    {"BtnSave", R::kPushButton, nullptr, "TipSave", 0, nullptr, nullptr},
    {"BtnReceive", R::kPushButton, "NameAllData", "TipReceiveAll", 0, nullptr, nullptr},
    {"BtnTransmit", R::kPushButton, "NameAllData", "TipTransmitAll", 0, nullptr, nullptr},
    {"PageSampleLib", R::kPageTab, nullptr, "TipPageSampleLibrarian", kTabs, nullptr, nullptr},
    {"PageProgMemory", R::kPageTab, nullptr, "TipPageProgramMemory", kTabs, nullptr, nullptr},
    {"PageGlobal", R::kPageTab, nullptr, "TipPageGlobal", kTabs, nullptr, nullptr},
};

// The panels below name their first and last rows, so a group's rows must stay together and in
// this order. The tempo's arrows are rows 16 and 17, between SampleTempo at 15 and BtnTapTempo at
// 18, so they belong to the "Tempo" panel although Tab passes them by; they take their words from
// the field they step. BtnBeat1 has a name key of its own, which lets one beat be worded
// differently from several. The wave graph has no tip because its description is made from the
// sample it shows.
const tagT2840ControlDescription kSampleLibrarian[] = {
    // Preview is drawn above the banks.
    {"BtnWavePreview", R::kPushButton, "NamePreview", "TipPreview", 0, nullptr, nullptr},
    {"BtnSampleBankA", R::kRadioButton, "NameBank", "TipBank", kBanks, nullptr, nullptr},
    {"BtnSampleBankB", R::kRadioButton, "NameBank", "TipBank", kBanks, nullptr, nullptr},
    {"BtnSampleBankC", R::kRadioButton, "NameBank", "TipBank", kBanks, nullptr, nullptr},
    {"BtnSampleBankD", R::kRadioButton, "NameBank", "TipBank", kBanks, nullptr, nullptr},
    {"VuMeterL", R::kLevelBar, "NameLevel", nullptr, 0, nullptr, nullptr},
    {"VuMeterR", R::kLevelBar, "NameLevel", nullptr, 0, nullptr, nullptr},
    {"BtnWaveImport", R::kPushButton, "NameSampleFile", "TipImport", 0, nullptr, nullptr},
    {"BtnWaveExport", R::kPushButton, "NameSampleFile", "TipExport", 0, nullptr, nullptr},
    {"BtnWaveReceive", R::kPushButton, "NameBankTransfer", "TipReceiveBank", 0, nullptr, nullptr},
    {"BtnWaveTransmit", R::kPushButton, "NameBankTransfer", "TipWriteBank", 0, nullptr, nullptr},
    {"BtnLoop", R::kRadioButton, nullptr, "TipLoop", kPlayTypes, nullptr, nullptr},
    {"BtnOneShot", R::kRadioButton, nullptr, "TipOneShot", kPlayTypes, nullptr, nullptr},
    {"TrigTypeReset", R::kCheckBox, nullptr, "TipReset", 0, nullptr, nullptr},
    {"TrigTypeGate", R::kCheckBox, nullptr, "TipGate", 0, nullptr, nullptr},
    {"SampleTempo", R::kSpinButton, nullptr, "TipTempo", 0, nullptr, nullptr},
    // The tempo's arrows, as a value field's: Up and Down step the field.
    {"BtnTempoDec", R::kPushButton, "NameDown", "TipTempoDown", 0, "SampleTempo", nullptr, true},
    {"BtnTempoInc", R::kPushButton, "NameUp", "TipTempoUp", 0, "SampleTempo", nullptr, true},
    {"BtnTapTempo", R::kPushButton, "NameTap", "TipTap", 0, nullptr, nullptr},
    {"BtnBeat1", R::kRadioButton, "NameOneBeat", "TipBeat", kBeats, nullptr, nullptr},
    {"BtnBeat2", R::kRadioButton, "NameBeat", "TipBeat", kBeats, nullptr, nullptr},
    {"BtnBeat4", R::kRadioButton, "NameBeat", "TipBeat", kBeats, nullptr, nullptr},
    {"BtnBeat8", R::kRadioButton, "NameBeat", "TipBeat", kBeats, nullptr, nullptr},
    {"BtnBeat16", R::kRadioButton, "NameBeat", "TipBeat", kBeats, nullptr, nullptr},
    {"WaveGraph", R::kImage, "NameWave", nullptr, 0, nullptr, nullptr},
    {"BtnTrigger1", R::kToggleButton, "NameSlice", "TipSlice", kSlices, nullptr, nullptr},
    {"BtnTrigger2", R::kToggleButton, "NameSlice", "TipSlice", kSlices, nullptr, nullptr},
    {"BtnTrigger3", R::kToggleButton, "NameSlice", "TipSlice", kSlices, nullptr, nullptr},
    {"BtnTrigger4", R::kToggleButton, "NameSlice", "TipSlice", kSlices, nullptr, nullptr},
    {"BtnTrigger5", R::kToggleButton, "NameSlice", "TipSlice", kSlices, nullptr, nullptr},
    {"BtnTrigger6", R::kToggleButton, "NameSlice", "TipSlice", kSlices, nullptr, nullptr},
    {"BtnTrigger7", R::kToggleButton, "NameSlice", "TipSlice", kSlices, nullptr, nullptr},
    {"BtnTrigger8", R::kToggleButton, "NameSlice", "TipSlice", kSlices, nullptr, nullptr},
};

// The captions drawn over the page's rows, the bank section's title among them.
const tagT2840PanelDescription kSampleLibrarianPanels[] = {
    {"Bank", "BtnSampleBankA", "BtnSampleBankD"},
    {"Level", "VuMeterL", "VuMeterR"},
    {"Play", "BtnLoop", "BtnOneShot"},
    {"Tempo", "SampleTempo", "BtnTapTempo"},
    {"Beat", "BtnBeat1", "BtnBeat16"},
    {"Trigger", "BtnTrigger1", "BtnTrigger8"},
};

// Makes three rows from one number: MEMORY_ROW(3) gives BtnMemory3, MemoryName3 and MotionLen3, so
// Tab goes through a memory before it reaches the next. Only the button is in the one-of group.
// The last row has no comma after it; the table writes that.
#define MEMORY_ROW(n)                                                                                    \
    {"BtnMemory" #n, R::kRadioButton, "NameMemory", "TipMemory", kMemories, nullptr, nullptr},           \
        {"MemoryName" #n, R::kComboBox, "NameMemoryProgram", "TipMemoryProgram", 0, nullptr, nullptr}, { \
        "MotionLen" #n, R::kLabel, "NameMotionLength", nullptr, 0, nullptr, nullptr                      \
    }

// Four buttons, then three rows for each memory: the button of memory n is row 4 + 3(n - 1), so
// memory 8 has rows 25 to 27. The section's panel runs from row 4 to row 27, its ends being
// BtnMemory1 and MotionLen8; a row added after MotionLen8 would fall outside it.
const tagT2840ControlDescription kProgramMemory[] = {
    {"BtnLoad", R::kPushButton, "NameMemories", "TipLoadMemories", 0, nullptr, nullptr},
    {"BtnSave", R::kPushButton, "NameMemories", "TipSaveMemories", 0, nullptr, nullptr},
    {"BtnReceive", R::kPushButton, "NameMemories", "TipReceiveMemories", 0, nullptr, nullptr},
    {"BtnTransmit", R::kPushButton, "NameMemories", "TipTransmitMemories", 0, nullptr, nullptr},
    MEMORY_ROW(1),
    MEMORY_ROW(2),
    MEMORY_ROW(3),
    MEMORY_ROW(4),
    MEMORY_ROW(5),
    MEMORY_ROW(6),
    MEMORY_ROW(7),
    MEMORY_ROW(8),
};

// What the two pairs of buttons work with, and the memories' section.
const tagT2840PanelDescription kProgramMemoryPanels[] = {
    {"File", "BtnLoad", "BtnSave"},
    {"Unit", "BtnReceive", "BtnTransmit"},
    {"Program memories", "BtnMemory1", "MotionLen8"},
};

// The four commands have the same control names as those of the program memory page. That is no
// conflict, as a control is looked up only in the description of its own layer; the name and tip
// keys here tell the two sets apart.
const tagT2840ControlDescription kGlobalStrip[] = {
    {"BtnLoad", R::kPushButton, "NameGlobalData", "TipLoadGlobal", 0, nullptr, nullptr},
    {"BtnSave", R::kPushButton, "NameGlobalData", "TipSaveGlobal", 0, nullptr, nullptr},
    {"BtnReceive", R::kPushButton, "NameGlobalData", "TipReceiveGlobal", 0, nullptr, nullptr},
    {"BtnTransmit", R::kPushButton, "NameGlobalData", "TipTransmitGlobal", 0, nullptr, nullptr},
    {"PageGlblExtCtrl", R::kPageTab, nullptr, "TipPageControllers", kTabs, nullptr, nullptr},
    {"PageGlblGlobal", R::kPageTab, nullptr, "TipPageSettings", kTabs, nullptr, nullptr},
};

// A caption, then the control it stands for.
#define CAPTIONED(caption, control, role, name, tip)               \
    {caption, R::kLabel, nullptr, nullptr, 0, nullptr, nullptr}, { \
        control, role, name, tip, 0, caption, nullptr              \
    }
// An assignment's row: its switch, its caption, its number or note.
#define ASSIGNED(sw, caption, control, role, name)                   \
    {sw, R::kCheckBox, nullptr, "TipAssignOn", 0, caption, nullptr}, \
        CAPTIONED(caption, control, role, name, "TipAssign")

// CAPTIONED makes two rows, the label and the control named after it, and ASSIGNED puts the switch
// before them. The pad's X assignment is thus the switch at row 16, the caption at 17 and the
// number at 18. Switch and number share that caption, and the number's name key lets it be called
// something else than the switch. Notes are combo boxes, told by their text alone, while
// controller numbers are spin buttons and also tell their value and limits. The filter boxes have
// captions of their own and need no label row.
const tagT2840ControlDescription kSettings[] = {
    CAPTIONED("C.LedSetting", "P.LedSetting", R::kComboBox, nullptr, "TipLedSetting"),
    CAPTIONED("C.ScrText", "P.ScrText", R::kText, nullptr, "TipScrollText"),
    CAPTIONED("C.NameDisp", "P.NameDisplay", R::kComboBox, nullptr, "TipNameDisplay"),
    CAPTIONED("C.ScrSpeed", "P.ScrSpeed", R::kComboBox, nullptr, "TipScrollSpeed"),
    CAPTIONED("C.GlobalCh", "P.GlobalCh", R::kSpinButton, nullptr, "TipGlobalChannel"),
    CAPTIONED("C.Clock", "P.Clock", R::kComboBox, nullptr, "TipClock"),
    {"P.FltSysEx", R::kCheckBox, "NameFilter", "TipFilter", 0, nullptr, nullptr},
    {"P.FltCc", R::kCheckBox, "NameFilter", "TipFilter", 0, nullptr, nullptr},
    {"P.FltNote", R::kCheckBox, "NameFilter", "TipFilter", 0, nullptr, nullptr},
    {"P.FltProgChg", R::kCheckBox, "NameFilter", "TipFilter", 0, nullptr, nullptr},
    ASSIGNED("P.Sw.PadX", "C.PadX", "P.PadX", R::kSpinButton, "NameCcNumber"),
    ASSIGNED("P.Sw.PadY", "C.PadY", "P.PadY", R::kSpinButton, "NameCcNumber"),
    ASSIGNED("P.Sw.PadTouch", "C.PadTouch", "P.PadTouch", R::kSpinButton, "NameCcNumber"),
    ASSIGNED("P.Sw.FxDepth", "C.FxDepth", "P.FxDepth", R::kSpinButton, "NameCcNumber"),
    ASSIGNED("P.Sw.Slider", "C.Slider", "P.Slider", R::kSpinButton, "NameCcNumber"),
    ASSIGNED("P.Sw.HoldSw", "C.HoldSw", "P.HoldSw", R::kSpinButton, "NameCcNumber"),
    ASSIGNED("P.Sw.BankA", "C.BankA", "P.BankA", R::kComboBox, "NameNote"),
    ASSIGNED("P.Sw.BankB", "C.BankB", "P.BankB", R::kComboBox, "NameNote"),
    ASSIGNED("P.Sw.BankC", "C.BankC", "P.BankC", R::kComboBox, "NameNote"),
    ASSIGNED("P.Sw.BankD", "C.BankD", "P.BankD", R::kComboBox, "NameNote"),
};

// The sections' titles.
const tagT2840PanelDescription kSettingsPanels[] = {
    {"Display", "C.LedSetting", "P.ScrSpeed"},
    {"MIDI", "C.GlobalCh", "P.Clock"},
    {"MIDI filter", "P.FltSysEx", "P.FltProgChg"},
    {"MIDI assign", "P.Sw.PadX", "P.BankD"},
};

// A controller's button, named by the caption drawn beside it (or beside the first of its row), the
// number drawn at it and the assignment it shows.
#define CONTROLLER(name, captionOf) \
    { name, R::kRadioButton, "NameController", "TipController", kControllers, captionOf, nullptr }

// The caption stands only beside the first button of a row, so A.PrgMem2 takes its words from
// A.PrgMem1, while the number drawn at it and the text it shows are still its own. With null, a
// button uses the caption beside itself. The caption's row here is a button and not a label, so no
// labelled-by link is set. Rows 8 to 12, from A.FxDepth to A.PadTouch, lie between the "Memory"
// and "Bank" panels and belong to neither. The pattern's picture borrows the caption of the popup
// after it.
const tagT2840ControlDescription kSelector[] = {
    CONTROLLER("A.PrgMem1", "A.PrgMem1"),
    CONTROLLER("A.PrgMem2", "A.PrgMem1"),
    CONTROLLER("A.PrgMem3", "A.PrgMem1"),
    CONTROLLER("A.PrgMem4", "A.PrgMem1"),
    CONTROLLER("A.PrgMem5", "A.PrgMem1"),
    CONTROLLER("A.PrgMem6", "A.PrgMem1"),
    CONTROLLER("A.PrgMem7", "A.PrgMem1"),
    CONTROLLER("A.PrgMem8", "A.PrgMem1"),
    CONTROLLER("A.FxDepth", nullptr),
    CONTROLLER("A.Slider", nullptr),
    CONTROLLER("A.HoldSw", nullptr),
    CONTROLLER("A.PadXY", nullptr),
    CONTROLLER("A.PadTouch", nullptr),
    CONTROLLER("A.BankA", "A.BankA"),
    CONTROLLER("A.BankB", "A.BankA"),
    CONTROLLER("A.BankC", "A.BankA"),
    CONTROLLER("A.BankD", "A.BankA"),
    {"B.PadPattern", R::kImage, "NamePatternPicture", nullptr, 0, "P.PadPattern", nullptr},
    {"P.PadPattern", R::kComboBox, nullptr, "TipPattern", 0, nullptr, nullptr},
};

// The captions left of the rows (the section's title is the sub-page's tab).
const tagT2840PanelDescription kSelectorPanels[] = {
    {"Memory", "A.PrgMem1", "A.PrgMem8"},
    {"Bank", "A.BankA", "A.BankD"},
    {"Pattern", "B.PadPattern", "P.PadPattern"},
};

// The title of a parameter layer and the switch that turns its controller on, then its rows.
#define TITLE_AND_ENABLE                                                                  \
    {"C.Controller", R::kLabel, nullptr, nullptr, 0, nullptr, nullptr}, {                 \
        "P.Enable", R::kCheckBox, "NameEnabled", "TipEnabled", 0, "C.Controller", nullptr \
    }

// The enable switch is named through the title's text, so its name changes with the controller
// shown. Rows are looked up from the controls, so a row whose control is not in the layer does no
// harm. P.MinValue and P.MaxValue have tips for off and on here, where the slider's table gives
// the same names other tips; the tables cannot be merged by name.
const tagT2840ControlDescription kSwitchLayer[] = {
    TITLE_AND_ENABLE,
    CAPTIONED("C.AssignType", "P.AssignType", R::kComboBox, nullptr, "TipAssignType"),
    CAPTIONED("C.MidiCh", "P.MidiCh", R::kSpinButton, nullptr, "TipChannel"),
    CAPTIONED("C.NoteNumber", "P.NoteNumber", R::kComboBox, nullptr, "TipNoteNumber"),
    CAPTIONED("C.CcNumber", "P.CcNumber", R::kSpinButton, nullptr, "TipCcNumber"),
    CAPTIONED("C.MinValue", "P.MinValue", R::kSpinButton, nullptr, "TipOffValue"),
    CAPTIONED("C.MaxValue", "P.MaxValue", R::kSpinButton, nullptr, "TipOnValue"),
    CAPTIONED("C.SwType", "P.SwType", R::kComboBox, nullptr, "TipSwitchType"),
};

// A parameter layer's rows stand under its title, the controller's name.
const tagT2840PanelDescription kSwitchPanels[] = {{nullptr, "C.Controller", "P.SwType", "C.Controller"}};

// The title and its switch, then four captioned fields: ten rows in all. Each field is named after
// the label before it and linked to it, since that label has a row of its own with the label role.
const tagT2840ControlDescription kSliderLayer[] = {
    TITLE_AND_ENABLE,
    CAPTIONED("C.MidiCh", "P.MidiCh", R::kSpinButton, nullptr, "TipChannel"),
    CAPTIONED("C.CcNumber", "P.CcNumber", R::kSpinButton, nullptr, "TipCcNumber"),
    CAPTIONED("C.MinValue", "P.MinValue", R::kSpinButton, nullptr, "TipMinValue"),
    CAPTIONED("C.MaxValue", "P.MaxValue", R::kSpinButton, nullptr, "TipMaxValue"),
};

// A null caption makes DescribePanel read the label named last, here the title. The title is also
// the first row, so it lies inside the panel it names.
const tagT2840PanelDescription kSliderPanels[] = {{nullptr, "C.Controller", "P.MaxValue", "C.Controller"}};

// The number is put into the middle of the names: PAD(3) gives P.Pad3Ena, C.Pad3, P.P3.Cc# and
// P.P3.Ch. The '#' in "Cc#" is inside a string, so the preprocessor leaves it alone. The switch,
// the number and the channel all take their words from C.Pad3, and the two fields add a name key
// to be told apart.
#define PAD(n)                                                                                   \
    {"P.Pad" #n "Ena", R::kCheckBox, nullptr, "TipPadOn", 0, "C.Pad" #n, nullptr},               \
        {"C.Pad" #n, R::kLabel, nullptr, nullptr, 0, nullptr, nullptr},                          \
        {"P.P" #n ".Cc#", R::kSpinButton, "NameCcNumber", "TipPadCc", 0, "C.Pad" #n, nullptr}, { \
        "P.P" #n ".Ch", R::kSpinButton, "NameChannel", "TipPadChannel", 0, "C.Pad" #n, nullptr   \
    }

// This layer's list has no enable switch, so the title is written out instead of using
// TITLE_AND_ENABLE. The two column headings are read once, before the pads; the fields do not
// refer to them but name their column through their keys. Four rows for each pad follow: pad n
// starts at row 3 + 4(n - 1), so pad 8 has rows 31 to 34.
const tagT2840ControlDescription kXyPadLayer[] = {
    {"C.Controller", R::kLabel, nullptr, nullptr, 0, nullptr, nullptr},
    {"C.CC#", R::kLabel, nullptr, nullptr, 0, nullptr, nullptr},
    {"C.MidiCh", R::kLabel, nullptr, nullptr, 0, nullptr, nullptr},
    PAD(1),
    PAD(2),
    PAD(3),
    PAD(4),
    PAD(5),
    PAD(6),
    PAD(7),
    PAD(8),
};

// Runs from the title to the channel of pad 8, the table's last row. If another row is added at
// the end, the last name here must change with it.
const tagT2840PanelDescription kXyPadPanels[] = {{nullptr, "C.Controller", "P.P8.Ch", "C.Controller"}};

// Two labels without tips, group or panel; both are told by the text they show at the time.
const tagT2840ControlDescription kAbout[] = {
    {"VersionInfo", R::kLabel, nullptr, nullptr, 0, nullptr, nullptr},
    {"CopyrightInfo", R::kLabel, nullptr, nullptr, 0, nullptr, nullptr},
};

}  // namespace

// A const object is normally private to its file. The extern declarations in the included header
// make these ten visible to the layers, so that header must stay included. Null art means that no
// caption drawn on a background is searched.
const tagT2840LayerDescription g_mToolBarDescription = ROWS_OF(kToolBar, nullptr);
// Only the address of the art is stored here; its captions are read when a control is described.
const tagT2840LayerDescription g_mSampleLibrarianDescription =
    ROWS_AND_PANELS_OF(kSampleLibrarian, &g_mSampleLibrarianArt, kSampleLibrarianPanels);
// The art is what supplies a number or letter drawn at a control, the %3 of a name.
const tagT2840LayerDescription g_mProgramMemoryDescription =
    ROWS_AND_PANELS_OF(kProgramMemory, &g_mProgramMemoryArt, kProgramMemoryPanels);
const tagT2840LayerDescription g_mGlobalStripDescription = ROWS_OF(kGlobalStrip, nullptr);
// No art: the captions of this page are label controls with rows of their own, which pszTextOf
// names.
const tagT2840LayerDescription g_mSettingsDescription =
    ROWS_AND_PANELS_OF(kSettings, nullptr, kSettingsPanels);
// The selector depends on its art for both the captions beside its buttons and the numbers at
// them; without it those parts of a name would be empty.
const tagT2840LayerDescription g_mSelectorDescription =
    ROWS_AND_PANELS_OF(kSelector, &g_mSelectorArt, kSelectorPanels);
// This layer and the two after it have one panel each, named by the controller's title.
const tagT2840LayerDescription g_mSwitchLayerDescription =
    ROWS_AND_PANELS_OF(kSwitchLayer, nullptr, kSwitchPanels);
const tagT2840LayerDescription g_mSliderLayerDescription =
    ROWS_AND_PANELS_OF(kSliderLayer, nullptr, kSliderPanels);
const tagT2840LayerDescription g_mXyPadLayerDescription =
    ROWS_AND_PANELS_OF(kXyPadLayer, nullptr, kXyPadPanels);
// No panels either, so the two labels are told without a group around them.
const tagT2840LayerDescription g_mAboutDescription = ROWS_OF(kAbout, nullptr);
