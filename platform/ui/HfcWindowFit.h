#pragma once

#include "platform/core/HfcTypes.h"

// How a window that may be smaller than its content fits the screen and shows its content.

// The scroll position (the first content pixel in view, along one axis) that brings the span
// [first, last) into a view of `view` pixels over content of `content` pixels, moving the least
// from `position`; a span longer than the view is brought in from its start.
int HfcRevealScroll(int position, int view, int content, int first, int last);

// A window's frame (its outer rectangle on the screen) moved into the work area, and shrunk first
// where it is larger than the area; a frame that fits stays where it is.
tagHfcRect HfcFitFrame(const tagHfcRect& frame, const tagHfcRect& workArea);
