#pragma once

#include <cstdint>
#include <string>

// How many device pixels a pixel of the page takes: the zoom times the display's scale, counted
// in quarters (4 is 100 % on an ordinary display). Everything that meets on the page is placed by
// the same rule, so a picture drawn at one place and the background under it share every edge:
// an edge at x lies at round(x * s) on the device, and a run of w pixels from x covers
// round((x + w) * s) - round(x * s) device pixels. Halves round up; quarters keep the arithmetic
// exact in integers. Header only: the picture generator draws by the same rule.
struct tagHfcScale {
    int32_t iQuarters = 4;

    static constexpr int32_t kUnit = 4;

    bool IsUnit() const { return iQuarters == kUnit; }
    // The device edge of the page's edge x.
    int32_t Edge(int32_t x) const { return FloorDiv(int64_t(x) * iQuarters + 2, 4); }
    // The device pixels of the run of w page pixels from x.
    int32_t Span(int32_t x, int32_t w) const { return Edge(x + w) - Edge(x); }
    // The page pixel that device pixel d lies in: the x whose run [Edge(x), Edge(x + 1)) holds d.
    int32_t PagePixel(int32_t d) const {
        int32_t x = FloorDiv(int64_t(d) * 4, iQuarters);
        while (Edge(x + 1) <= d) ++x;
        while (Edge(x) > d) --x;
        return x;
    }
    double Factor() const { return iQuarters / 4.0; }
    // The percent the scale stands for (125 for five quarters).
    int32_t Percent() const { return iQuarters * 25; }
    // The name of a picture resource at this scale: the plain name at 100 %, else
    // "<name>@<percent>" ("BG_Main@150").
    std::string ResourceName(const char* name) const {
        std::string out = name ? name : "";
        // Appended piece by piece: GCC 12's optimiser wrongly warns of the sum's copy.
        if (!IsUnit()) {
            out += '@';
            out += std::to_string(Percent());
        }
        return out;
    }

    bool operator==(const tagHfcScale&) const = default;

private:
    static int32_t FloorDiv(int64_t a, int64_t b) {
        const int64_t q = a / b;
        return int32_t((a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q);
    }
};

// The zoom steps in quarters: 75, 100, 125, 150, 175 and 200 %.
inline constexpr int32_t kHfcZoomSteps[] = {3, 4, 5, 6, 7, 8};
inline constexpr int32_t kHfcZoomStepCount = int32_t(sizeof kHfcZoomSteps / sizeof kHfcZoomSteps[0]);
// The display scales the pictures are drawn for; a display of a larger scale gets its pictures
// stretched by the toolkit from the largest.
inline constexpr int32_t kHfcMaxWindowScale = 2;

// Whether some zoom step at some drawn display scale gives the device scale.
inline bool HfcIsDrawnDeviceScale(int32_t quarters) {
    for (int32_t windowScale = 1; windowScale <= kHfcMaxWindowScale; ++windowScale)
        for (int32_t step : kHfcZoomSteps)
            if (step * windowScale == quarters) return true;
    return false;
}

// The zoom step one step in (direction > 0) or out (< 0) from quarters, held at the first and
// last steps; a value that is no step goes to the nearest step first.
inline int32_t HfcStepZoom(int32_t quarters, int32_t direction) {
    int32_t index = 0;
    for (int32_t i = 1; i < kHfcZoomStepCount; ++i) {
        const int32_t d = kHfcZoomSteps[i] - quarters, best = kHfcZoomSteps[index] - quarters;
        if ((d < 0 ? -d : d) < (best < 0 ? -best : best)) index = i;
    }
    if (kHfcZoomSteps[index] == quarters) index += direction > 0 ? 1 : direction < 0 ? -1 : 0;
    index = index < 0 ? 0 : index >= kHfcZoomStepCount ? kHfcZoomStepCount - 1 : index;
    return kHfcZoomSteps[index];
}

// The zoom a first start takes from the desktop's text size: the text scale is the font
// resolution over 96 dots per inch times the window's scale (a scale-2 display at 192 dpi reads
// its text at 1), taken to the nearest step (the smaller on a tie), then down to the largest step
// whose page of pageWidth x pageHeight fits the work area, both in the window system's pixels. A
// resolution of 0 or less (none set) is 100 %, a work area of 0 or less is not looked at, and when
// no step fits, the smallest is taken.
inline int32_t HfcFirstZoom(double xftDpi, int32_t windowScale, int32_t pageWidth, int32_t pageHeight,
                            int32_t workWidth, int32_t workHeight) {
    int32_t index = 1;  // 100 %
    if (xftDpi > 0 && windowScale > 0) {
        const double quarters = 4.0 * xftDpi / (96.0 * windowScale);
        for (int32_t i = 0; i < kHfcZoomStepCount; ++i) {
            const double d = kHfcZoomSteps[i] - quarters, best = kHfcZoomSteps[index] - quarters;
            if ((d < 0 ? -d : d) < (best < 0 ? -best : best) - 1e-9) index = i;
        }
    }
    const auto fits = [&](int32_t i) {
        const tagHfcScale zoom{kHfcZoomSteps[i]};
        return (workWidth <= 0 || zoom.Edge(pageWidth) <= workWidth) &&
               (workHeight <= 0 || zoom.Edge(pageHeight) <= workHeight);
    };
    while (index > 0 && !fits(index)) --index;
    return kHfcZoomSteps[index];
}
