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
        if (!IsUnit()) out += "@" + std::to_string(Percent());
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
