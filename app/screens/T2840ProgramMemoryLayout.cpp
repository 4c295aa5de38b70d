/*
 * Lays out the Program Memory page as constant tables and turns them into one list of placed
 * controls. Each control table has an information table of the same length beside it, and entry n
 * of one describes entry n of the other, so both must be edited together. The information gives a
 * control its name, its kind and the memory it belongs to. Sections, dividers and captions refer
 * to controls by those names, so a renamed control must be renamed there too.
 * T2840LayProgramMemory reads the control tables, while g_mProgramMemoryArt gathers what is drawn
 * behind them.
 */
#include "app/screens/T2840ProgramMemoryLayout.h"

// Positions are the page's (700 x 439, below the tool bar); each control's background point is
// its position. The rows of memory i lie 32 pixels apart from 133 down.

#define ROW(i) (133 + 32 * (i))

// The four file and transfer buttons stand in one line at y 1 and have a single state; the memory
// buttons have two. ROW puts the first memory at 133 and the eighth at 133 + 32 * 7 = 357. A new
// button needs an entry at the same place in g_amMemoryButtonInfo.
const tagEfControlButtonParam g_amMemoryButtons[kT2840MemoryButtonCount] = {
    // x, y, back x, back y, bitmap, bitmap pointer, background, states
    {16, 1, 16, 1, "ButtonProgramLoad", nullptr, nullptr, 1},
    {129, 1, 129, 1, "ButtonProgramSave", nullptr, nullptr, 1},
    {261, 1, 261, 1, "ButtonProgramReceive", nullptr, nullptr, 1},
    {374, 1, 374, 1, "ButtonProgramTransmit", nullptr, nullptr, 1},
    {70, ROW(0), 70, ROW(0), "ButtonMemory1", nullptr, nullptr, 2},
    {70, ROW(1), 70, ROW(1), "ButtonMemory2", nullptr, nullptr, 2},
    {70, ROW(2), 70, ROW(2), "ButtonMemory3", nullptr, nullptr, 2},
    {70, ROW(3), 70, ROW(3), "ButtonMemory4", nullptr, nullptr, 2},
    {70, ROW(4), 70, ROW(4), "ButtonMemory5", nullptr, nullptr, 2},
    {70, ROW(5), 70, ROW(5), "ButtonMemory6", nullptr, nullptr, 2},
    {70, ROW(6), 70, ROW(6), "ButtonMemory7", nullptr, nullptr, 2},
    {70, ROW(7), 70, ROW(7), "ButtonMemory8", nullptr, nullptr, 2},
};
// The index holds the memory counted from 0, so BtnMemory3 carries 2. The four operations belong
// to no memory and carry -1; since they share one kind, only their names tell them apart.
const tagEfControlInformation g_amMemoryButtonInfo[kT2840MemoryButtonCount] = {
    // name, parameter, sub-index, index, kind, flags
    {"BtnLoad", -1, -1, -1, kT2840MemoryKindOperation, {0, 0, 0, 0}},
    {"BtnSave", -1, -1, -1, kT2840MemoryKindOperation, {0, 0, 0, 0}},
    {"BtnReceive", -1, -1, -1, kT2840MemoryKindOperation, {0, 0, 0, 0}},
    {"BtnTransmit", -1, -1, -1, kT2840MemoryKindOperation, {0, 0, 0, 0}},
    {"BtnMemory1", -1, -1, 0, kT2840MemoryKindButton, {0, 0, 0, 0}},
    {"BtnMemory2", -1, -1, 1, kT2840MemoryKindButton, {0, 0, 0, 0}},
    {"BtnMemory3", -1, -1, 2, kT2840MemoryKindButton, {0, 0, 0, 0}},
    {"BtnMemory4", -1, -1, 3, kT2840MemoryKindButton, {0, 0, 0, 0}},
    {"BtnMemory5", -1, -1, 4, kT2840MemoryKindButton, {0, 0, 0, 0}},
    {"BtnMemory6", -1, -1, 5, kT2840MemoryKindButton, {0, 0, 0, 0}},
    {"BtnMemory7", -1, -1, 6, kT2840MemoryKindButton, {0, 0, 0, 0}},
    {"BtnMemory8", -1, -1, 7, kT2840MemoryKindButton, {0, 0, 0, 0}},
};

// A name runs from x 122 to 442. Its height of 30 in a row pitch of 32 leaves two pixels free
// between one row's text and the next.
#define NAME(i)                                                                                         \
    {                                                                                                   \
        122, ROW(i), 122, ROW(i), 320, 30, "TrebuchetMS13P", nullptr, nullptr, 56, nullptr, 1, nullptr, \
            0xFFFFFFFF                                                                                  \
    }
// The motion length starts at 463, which is 21 pixels after the name's right edge at 442, and ends
// at 613, inside the page's width of 700. Its row comes from the same ROW as the name's, so the
// two stay level.
#define MOTION(i)                                                                                       \
    {                                                                                                   \
        463, ROW(i), 463, ROW(i), 150, 30, "TrebuchetMS13P", nullptr, nullptr, 15, nullptr, 1, nullptr, \
            0xFFFFFFFF                                                                                  \
    }

// All names come before all motion lengths: memory i has its name at entry i and its motion length
// at entry 8 + i, so the length of the third memory is entry 10.
const tagEfControlStaticTextParam g_amMemoryTexts[kT2840MemoryTextCount] = {
    // x, y, back x, back y, width, height, font, glyphs, background, length, text, proportional,
    // font pointer, colour
    NAME(0),   NAME(1),   NAME(2),   NAME(3),   NAME(4),   NAME(5),   NAME(6),   NAME(7),
    MOTION(0), MOTION(1), MOTION(2), MOTION(3), MOTION(4), MOTION(5), MOTION(6), MOTION(7),
};
// The index starts again at 0 for the motion lengths, so a memory's two texts share an index and
// the kind decides which of them is meant.
const tagEfControlInformation g_amMemoryTextInfo[kT2840MemoryTextCount] = {
    {"MemoryName1", -1, -1, 0, kT2840MemoryKindName, {0, 0, 0, 0}},
    {"MemoryName2", -1, -1, 1, kT2840MemoryKindName, {0, 0, 0, 0}},
    {"MemoryName3", -1, -1, 2, kT2840MemoryKindName, {0, 0, 0, 0}},
    {"MemoryName4", -1, -1, 3, kT2840MemoryKindName, {0, 0, 0, 0}},
    {"MemoryName5", -1, -1, 4, kT2840MemoryKindName, {0, 0, 0, 0}},
    {"MemoryName6", -1, -1, 5, kT2840MemoryKindName, {0, 0, 0, 0}},
    {"MemoryName7", -1, -1, 6, kT2840MemoryKindName, {0, 0, 0, 0}},
    {"MemoryName8", -1, -1, 7, kT2840MemoryKindName, {0, 0, 0, 0}},
    {"MotionLen1", -1, -1, 0, kT2840MemoryKindMotion, {0, 0, 0, 0}},
    {"MotionLen2", -1, -1, 1, kT2840MemoryKindMotion, {0, 0, 0, 0}},
    {"MotionLen3", -1, -1, 2, kT2840MemoryKindMotion, {0, 0, 0, 0}},
    {"MotionLen4", -1, -1, 3, kT2840MemoryKindMotion, {0, 0, 0, 0}},
    {"MotionLen5", -1, -1, 4, kT2840MemoryKindMotion, {0, 0, 0, 0}},
    {"MotionLen6", -1, -1, 5, kT2840MemoryKindMotion, {0, 0, 0, 0}},
    {"MotionLen7", -1, -1, 6, kT2840MemoryKindMotion, {0, 0, 0, 0}},
    {"MotionLen8", -1, -1, 7, kT2840MemoryKindMotion, {0, 0, 0, 0}},
};

namespace {

// Controls of the first and last rows stand for the whole block here. The null pointer ends the
// list and must stay last.
const char* const kMemorySection[] = {"BtnMemory1", "MemoryName1", "MotionLen1",
                                      "BtnMemory8", "MotionLen8",  nullptr};

const tagT2840Section kSections[] = {
    {"Program memories", kMemorySection, 20, 44, 20, 16, false},
};

// A line between each row and the next.
const tagT2840Divider kDividers[] = {
    {"BtnMemory1", "BtnMemory2", 0},
    {"BtnMemory2", "BtnMemory3", 0},
    {"BtnMemory3", "BtnMemory4", 0},
    {"BtnMemory4", "BtnMemory5", 0},
    {"BtnMemory5", "BtnMemory6", 0},
    {"BtnMemory6", "BtnMemory7", 0},
    {"BtnMemory7", "BtnMemory8", 0},
    // The program's files | the unit.
    {"BtnSave", "BtnReceive", -1},
};

// The columns' heads over the first row, and what the two pairs of buttons work with: the
// program's files, and the unit.
const tagT2840Caption kCaptions[] = {
    {"Memory", "BtnMemory1", kT2840Above, 7, 0.5f, kT2840Small},
    {"Program", "MemoryName1", kT2840Above, 7, 0.07f, kT2840Small},
    {"Motion length", "MotionLen1", kT2840Above, 7, 0.5f, kT2840Small},
    {"File", "BtnLoad", kT2840Below, 5, 1.033f, kT2840Small},
    {"Unit", "BtnReceive", kT2840Below, 5, 1.033f, kT2840Small},
};

}  // namespace

// The counts are taken from the arrays themselves, so a caption, section or divider can be added
// above without a change here.
const tagT2840PageArt g_mProgramMemoryArt = {
    "BG_ProgramMemoryEdit",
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

std::vector<tagT2840LaidControl> T2840LayProgramMemory(T2840FrameSize frameSize) {
    std::vector<tagT2840LaidControl> laid;
    // The buttons go into the list before the texts, the same order as the tables. Only the
    // buttons are laid with the frame size.
    T2840LayButtons(laid, g_amMemoryButtons, g_amMemoryButtonInfo, kT2840MemoryButtonCount, frameSize);
    T2840LayPlainTexts(laid, g_amMemoryTexts, g_amMemoryTextInfo, kT2840MemoryTextCount);
    return laid;
}
