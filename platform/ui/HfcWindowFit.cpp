/*
 * Fits scroll positions and window frames into their ranges by integer arithmetic, keeping no
 * state.
 */
#include "platform/ui/HfcWindowFit.h"

#include <algorithm>

int HfcRevealScroll(int position, int view, int content, int first, int last) {
    const int most = std::max(content - view, 0);
    if (view <= 0) return std::clamp(position, 0, most);
    // With position 0, view 100 and content 300, the span 150 to 180 scrolls to 80.
    if (last - first > view || first < position)
        position = first;
    else if (last > position + view)
        position = last - view;
    return std::clamp(position, 0, most);
}

tagHfcRect HfcFitFrame(const tagHfcRect& frame, const tagHfcRect& area) {
    const int width = std::min(frame.right - frame.left, area.right - area.left);
    const int height = std::min(frame.bottom - frame.top, area.bottom - area.top);
    // The width is already limited to the area's, so clamp's upper bound cannot fall below its
    // lower.
    const int x = std::clamp(frame.left, area.left, area.right - width);
    const int y = std::clamp(frame.top, area.top, area.bottom - height);
    return {x, y, x + width, y + height};
}
