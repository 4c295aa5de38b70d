#pragma once

#include "tools/pictures/Painter.h"
#include "tools/pictures/PictureTable.h"

// The pictures of the controls no screen of the program uses (faders, knob, switches, on/off
// button, scroll bars, list): drawn for the tests and their gallery window, into the tests'
// resources folder, never into the program's.
constexpr int kTestPictureCount = 16;
extern const tagPictureEntry g_amTestPictures[kTestPictureCount];

// Draws a row of the test table; false for a name it has no drawing for.
bool DrawTestPicture(const tagPictureEntry& entry, const tagFonts& fonts, CPicture& picture);

// The gallery window of the tests: where each control stands, so that its background's captions
// and wells lie beside them.
namespace gallery {
constexpr int kWidth = 480, kHeight = 300;
// The faders' tracks: as long as the fader, as wide as the thumb across it.
constexpr int kFaderLength = 160, kVerticalFaderLength = 150, kFaderAcross = 24;
constexpr int kHorizontalFaderX = 16, kHorizontalFaderY = 30;
constexpr int kVerticalFaderX = 16, kVerticalFaderY = 88;
constexpr int kKnobX = 64, kKnobY = 96;  // 40 x 40
// A knob and its value, 44 pixels below it.
constexpr int kValueKnobX = 120, kValueKnobY = 96;
constexpr int kValueTextY = kValueKnobY + 44;
constexpr int kSwitchX = 64, kSwitchY = 182;          // 54 x 20
constexpr int kTextSwitchX = 64, kTextSwitchY = 210;  // 84 x 22
constexpr int kOnOffX = 64, kOnOffY = 240;            // 34 x 18
constexpr int kDragAreaX = 110, kDragAreaY = 238, kDragAreaW = 66, kDragAreaH = 22;
constexpr int kHorizontalBarX = 16, kHorizontalBarY = 272;  // 160 x 14
constexpr int kListX = 196, kListY = 30, kListW = 240, kListH = 240;
constexpr int kListColumns = 2, kListRows = 12;
constexpr int kVerticalBarX = 440, kVerticalBarY = 30;  // 14 x 240
}  // namespace gallery
