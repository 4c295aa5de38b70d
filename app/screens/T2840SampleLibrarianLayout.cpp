/*
 * Fixed tables place the page's controls and tell its event handlers what each one is; one
 * function turns them into a list of rectangles. A control is described twice, by a row of a
 * parameter table (position and look) and by the row at the same position in the matching
 * information table (name, index, kind), so rows are added, removed or moved in both together. The
 * art tables refer to controls by those names, so a renamed control must be renamed there too. The
 * header's extern declarations give these const tables external linkage; without them a
 * namespace-scope const would be private to its source file.
 */
#include "app/screens/T2840SampleLibrarianLayout.h"

// Positions are the page's (700 x 439, below the tool bar); each control's background point is
// its position.

const tagT2840EditTextParam g_amSampleTempo[kT2840SampleTempoCount] = {
    // x, y, back x, back y, width, height, font, background, characters, minimum, maximum, colour, centred
    {356, 194, 356, 194, 55, 14, "TrebuchetMS12w7", nullptr, 5, 20, 300, 0xFFFFFFFF, 1},
};
// The index is -1 because there is one field. Its name is what the section list and the "Tempo"
// caption refer to.
const tagEfControlInformation g_amSampleTempoInfo[kT2840SampleTempoCount] = {
    {"SampleTempo", -1, -1, -1, kT2840SampleKindTempo, {0, 0, 0, 0}},
};

// The rows of like buttons keep an even step: banks 51 pixels down (42, 93, 144, 195), slice
// triggers 44 across (211 to 519), beats 22 across (356 to 444). The bound is explicit, so a row
// too many does not compile, but a row too few does, leaving a zeroed last entry with no bitmap
// name.
const tagEfControlButtonParam g_amSampleButtons[kT2840SampleButtonCount] = {
    // x, y, back x, back y, bitmap, bitmap pointer, background, states
    {29, 42, 29, 42, "ButtonBankSelectA", nullptr, nullptr, 2},
    {29, 93, 29, 93, "ButtonBankSelectB", nullptr, nullptr, 2},
    {29, 144, 29, 144, "ButtonBankSelectC", nullptr, nullptr, 2},
    {29, 195, 29, 195, "ButtonBankSelectD", nullptr, nullptr, 2},
    {218, 65, 218, 65, "ButtonSampleImport", nullptr, nullptr, 1},
    {298, 65, 298, 65, "ButtonSampleExport", nullptr, nullptr, 1},
    {395, 65, 395, 65, "ButtonSampleReceive", nullptr, nullptr, 1},
    {475, 65, 475, 65, "ButtonSampleWrite", nullptr, nullptr, 1},
    {126, 2, 126, 2, "ButtonSamplePreview", nullptr, nullptr, 2},
    {211, 380, 211, 380, "ButtonSliceTrigger", nullptr, nullptr, 2},
    {255, 380, 255, 380, "ButtonSliceTrigger", nullptr, nullptr, 2},
    {299, 380, 299, 380, "ButtonSliceTrigger", nullptr, nullptr, 2},
    {343, 380, 343, 380, "ButtonSliceTrigger", nullptr, nullptr, 2},
    {387, 380, 387, 380, "ButtonSliceTrigger", nullptr, nullptr, 2},
    {431, 380, 431, 380, "ButtonSliceTrigger", nullptr, nullptr, 2},
    {475, 380, 475, 380, "ButtonSliceTrigger", nullptr, nullptr, 2},
    {519, 380, 519, 380, "ButtonSliceTrigger", nullptr, nullptr, 2},
    {347, 109, 347, 109, "ButtonSampleLoop", nullptr, nullptr, 2},
    {420, 109, 420, 109, "ButtonSampleOneShot", nullptr, nullptr, 2},
    {458, 189, 458, 189, "ButtonSampleTap", nullptr, nullptr, 1},
    {356, 221, 356, 221, "ButtonSampleBeat1", nullptr, nullptr, 2},
    {378, 221, 378, 221, "ButtonSampleBeat2", nullptr, nullptr, 2},
    {400, 221, 400, 221, "ButtonSampleBeat4", nullptr, nullptr, 2},
    {422, 221, 422, 221, "ButtonSampleBeat8", nullptr, nullptr, 2},
    {444, 221, 444, 221, "ButtonSampleBeat16", nullptr, nullptr, 2},
    {415, 194, 415, 194, "ButtonDownSmall", nullptr, nullptr, 1},
    {428, 194, 428, 194, "ButtonUpSmall", nullptr, nullptr, 1},
};
// The index is read together with the kind. For a bank button it is the bank number itself, which
// the drag and drop handlers pass on to fetch or fill the sample. For a beat it is a position and
// not the beat count: BtnBeat16 carries 4. BtnLoop precedes BtnOneShot yet carries 1 against 0, so
// row order cannot stand in for the index. Operation and tempo buttons all carry -1 and can only
// be told apart by name.
const tagEfControlInformation g_amSampleButtonInfo[kT2840SampleButtonCount] = {
    // name, parameter, sub-index, index, kind, flags
    {"BtnSampleBankA", -1, -1, 0, kT2840SampleKindBank, {0, 0, 0, 0}},
    {"BtnSampleBankB", -1, -1, 1, kT2840SampleKindBank, {0, 0, 0, 0}},
    {"BtnSampleBankC", -1, -1, 2, kT2840SampleKindBank, {0, 0, 0, 0}},
    {"BtnSampleBankD", -1, -1, 3, kT2840SampleKindBank, {0, 0, 0, 0}},
    {"BtnWaveImport", -1, -1, -1, kT2840SampleKindOperation, {0, 0, 0, 0}},
    {"BtnWaveExport", -1, -1, -1, kT2840SampleKindOperation, {0, 0, 0, 0}},
    {"BtnWaveReceive", -1, -1, -1, kT2840SampleKindOperation, {0, 0, 0, 0}},
    {"BtnWaveTransmit", -1, -1, -1, kT2840SampleKindOperation, {0, 0, 0, 0}},
    {"BtnWavePreview", -1, -1, -1, kT2840SampleKindOperation, {0, 0, 0, 0}},
    {"BtnTrigger1", -1, -1, 0, kT2840SampleKindSlice, {0, 0, 0, 0}},
    {"BtnTrigger2", -1, -1, 1, kT2840SampleKindSlice, {0, 0, 0, 0}},
    {"BtnTrigger3", -1, -1, 2, kT2840SampleKindSlice, {0, 0, 0, 0}},
    {"BtnTrigger4", -1, -1, 3, kT2840SampleKindSlice, {0, 0, 0, 0}},
    {"BtnTrigger5", -1, -1, 4, kT2840SampleKindSlice, {0, 0, 0, 0}},
    {"BtnTrigger6", -1, -1, 5, kT2840SampleKindSlice, {0, 0, 0, 0}},
    {"BtnTrigger7", -1, -1, 6, kT2840SampleKindSlice, {0, 0, 0, 0}},
    {"BtnTrigger8", -1, -1, 7, kT2840SampleKindSlice, {0, 0, 0, 0}},
    {"BtnLoop", -1, -1, 1, kT2840SampleKindPlayType, {0, 0, 0, 0}},
    {"BtnOneShot", -1, -1, 0, kT2840SampleKindPlayType, {0, 0, 0, 0}},
    {"BtnTapTempo", -1, -1, -1, kT2840SampleKindTempo, {0, 0, 0, 0}},
    {"BtnBeat1", -1, -1, 0, kT2840SampleKindBeat, {0, 0, 0, 0}},
    {"BtnBeat2", -1, -1, 1, kT2840SampleKindBeat, {0, 0, 0, 0}},
    {"BtnBeat4", -1, -1, 2, kT2840SampleKindBeat, {0, 0, 0, 0}},
    {"BtnBeat8", -1, -1, 3, kT2840SampleKindBeat, {0, 0, 0, 0}},
    {"BtnBeat16", -1, -1, 4, kT2840SampleKindBeat, {0, 0, 0, 0}},
    {"BtnTempoDec", -1, -1, -1, kT2840SampleKindTempo, {0, 0, 0, 0}},
    {"BtnTempoInc", -1, -1, -1, kT2840SampleKindTempo, {0, 0, 0, 0}},
};

const tagEfControlHorizontalVuMeterParam g_amSampleMeters[kT2840SampleMeterCount] = {
    // x, y, back x, back y, bar, bar pointer, background, minimum, maximum (dB), input in dB,
    // fall (dB per second), peak hold (ms)
    {176, 9, 176, 9, "VuMeterHorizontal", nullptr, nullptr, -48.0f, 0.0f, 1, 75.0f, 500},
    {176, 18, 176, 18, "VuMeterHorizontal", nullptr, nullptr, -48.0f, 0.0f, 1, 75.0f, 500},
};
// The scale captions hang below VuMeterR because it is the lower bar, at y 18 against 9.
const tagEfControlInformation g_amSampleMeterInfo[kT2840SampleMeterCount] = {
    {"VuMeterL", -1, -1, 0, kT2840SampleKindMeter, {0, 0, 0, 0}},
    {"VuMeterR", -1, -1, 1, kT2840SampleKindMeter, {0, 0, 0, 0}},
};

// The graph ends at y 254 + 126 = 380, exactly where the slice trigger buttons begin, so a change
// of its height means moving that row as well.
const tagEfControlWaveGraphParam g_amSampleWaveGraph[kT2840SampleWaveGraphCount] = {
    // x, y, back x, back y, width, height, bitmap (carried), pointer, background, wave colour
    {212, 254, 212, 254, 351, 126, "WaveGraphImage", nullptr, nullptr, 0xFF999999},
};
// The graph shares the bank buttons' kind but has index -1, which names no bank. Code that looks
// for a bank button therefore has to test the control type as well as the kind, as IsBankButton
// and OnControlTrackDrag do.
const tagEfControlInformation g_amSampleWaveGraphInfo[kT2840SampleWaveGraphCount] = {
    {"WaveGraph", -1, -1, -1, kT2840SampleKindBank, {0, 0, 0, 0}},
};

const tagT2840CheckBoxParam g_amSampleCheckBoxes[kT2840SampleCheckBoxCount] = {
    // x, y, back x, back y, width, height, caption font, box bitmap, background, caption length,
    // caption
    {353, 147, 353, 147, 75, 13, "TrebuchetMS12P", "ButtonCheckBox", nullptr, 20, "Reset"},
    {445, 147, 445, 147, 75, 13, "TrebuchetMS12P", "ButtonCheckBox", nullptr, 20, "Gate"},
};
// Both boxes have the same kind and index, so only the name separates Reset from Gate.
const tagEfControlInformation g_amSampleCheckBoxInfo[kT2840SampleCheckBoxCount] = {
    {"TrigTypeReset", -1, -1, -1, kT2840SampleKindTrigger, {0, 0, 0, 0}},
    {"TrigTypeGate", -1, -1, -1, kT2840SampleKindTrigger, {0, 0, 0, 0}},
};

namespace {

// The null ends the list; the section row that points here carries no count.
const char* const kBankSection[] = {"BtnSampleBankA", "BtnSampleBankB", "BtnSampleBankC", "BtnSampleBankD",
                                    nullptr};
// The beat and trigger rows are named by their first and last buttons only; the ones between lie
// on the same line within that span.
const char* const kSampleSection[] = {
    "BtnWaveImport", "BtnWaveExport", "BtnWaveReceive", "BtnWaveTransmit", "BtnLoop",     "BtnOneShot",
    "TrigTypeReset", "TrigTypeGate",  "SampleTempo",    "BtnTempoDec",     "BtnTempoInc", "BtnTapTempo",
    "BtnBeat1",      "BtnBeat16",     "WaveGraph",      "BtnTrigger1",     "BtnTrigger8", nullptr};

// The preview button and the level meters are in neither list, so they belong to no section.
const tagT2840Section kSections[] = {
    {"Bank", kBankSection, 12, 20, 12, 12, false},
    {nullptr, kSampleSection, 12, 12, 12, 22, false},
};

// The first pair stands side by side at y 65; the other two pairs stand one above the other.
// BtnTapTempo represents the tempo row because it reaches highest, y 189 against 194 for the field
// and its arrows.
const tagT2840Divider kDividers[] = {
    {"BtnWaveExport", "BtnWaveReceive", 1},  // loading and saving | the unit
    {"BtnWaveImport", "BtnLoop", 1},
    {"TrigTypeReset", "BtnTapTempo", 1},
};

// The captions left of the play type, tempo and beat rows end on one line.
const tagT2840Caption kCaptions[] = {
    {"Level", "BtnWavePreview", kT2840Left, 10, 0.5f, kT2840Caption},
    {"L", "VuMeterL", kT2840Right, 5, 0.5f, kT2840Small},
    {"R", "VuMeterR", kT2840Right, 5, 0.5f, kT2840Small},
    {"-48", "VuMeterR", kT2840Below, 2, 0.0f, kT2840Scale},
    {"-36", "VuMeterR", kT2840Below, 2, 0.25f, kT2840Scale},
    {"-24", "VuMeterR", kT2840Below, 2, 0.5f, kT2840Scale},
    {"-12", "VuMeterR", kT2840Below, 2, 0.75f, kT2840Scale},
    {"-6", "VuMeterR", kT2840Below, 2, 0.875f, kT2840Scale},
    {"-3", "VuMeterR", kT2840Below, 2, 0.9375f, kT2840Scale},
    {"0", "VuMeterR", kT2840Below, 2, 1.0f, kT2840Scale},
    {"Play", "BtnLoop", kT2840Left, 5, 0.5f, kT2840Caption},
    {"Tempo", "SampleTempo", kT2840Left, 14, 0.5f, kT2840Caption},
    {"Beat", "BtnBeat1", kT2840Left, 14, 0.5f, kT2840Caption},
    // The wave's two lanes, as the meters' rows.
    {"L", "WaveGraph", kT2840Right, 4, 0.25f, kT2840Small},
    {"R", "WaveGraph", kT2840Right, 4, 0.75f, kT2840Small},
    {"Trigger", "BtnTrigger1", kT2840Left, 18, 0.5f, kT2840Caption},
    {"1", "BtnTrigger1", kT2840Below, 4, 0.5f, kT2840Number},
    {"2", "BtnTrigger2", kT2840Below, 4, 0.5f, kT2840Number},
    {"3", "BtnTrigger3", kT2840Below, 4, 0.5f, kT2840Number},
    {"4", "BtnTrigger4", kT2840Below, 4, 0.5f, kT2840Number},
    {"5", "BtnTrigger5", kT2840Below, 4, 0.5f, kT2840Number},
    {"6", "BtnTrigger6", kT2840Below, 4, 0.5f, kT2840Number},
    {"7", "BtnTrigger7", kT2840Below, 4, 0.5f, kT2840Number},
    {"8", "BtnTrigger8", kT2840Below, 4, 0.5f, kT2840Number},
};

}  // namespace

// The entries are matched to the structure by position. The three table counts come from the
// arrays themselves, so a new caption, section or divider needs no number changed here.
const tagT2840PageArt g_mSampleLibrarianArt = {
    "BG_SampleLibrarian",
    700,
    439,
    87,
    kCaptions,
    T2840CountOf(kCaptions),
    kSections,
    T2840CountOf(kSections),
    kDividers,
    T2840CountOf(kDividers),
};

std::vector<tagT2840LaidControl> T2840LaySampleLibrarian(T2840FrameSize frameSize) {
    std::vector<tagT2840LaidControl> laid;
    // The calls follow the creation order, in which one id counter runs across all the tables;
    // swapping two of them would put the list out of step with the controls.
    T2840LayEditTexts(laid, g_amSampleTempo, g_amSampleTempoInfo, kT2840SampleTempoCount);
    // Buttons and meters have no width or height in their tables, only a bitmap name, so their
    // size has to come through frameSize. The other three tables state their own sizes.
    T2840LayButtons(laid, g_amSampleButtons, g_amSampleButtonInfo, kT2840SampleButtonCount, frameSize);
    T2840LayMeters(laid, g_amSampleMeters, g_amSampleMeterInfo, kT2840SampleMeterCount, frameSize);
    T2840LayWaveGraphs(laid, g_amSampleWaveGraph, g_amSampleWaveGraphInfo, kT2840SampleWaveGraphCount);
    T2840LayCheckBoxes(laid, g_amSampleCheckBoxes, g_amSampleCheckBoxInfo, kT2840SampleCheckBoxCount);
    return laid;
}
