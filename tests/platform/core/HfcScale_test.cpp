// The one rounding rule of every scaled picture, glyph and line: edges at round(x * s), halves up,
// runs that tile without gaps or overlaps, and the way back from a device pixel to the page.
#include "platform/core/HfcScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(HfcScale, EdgesAreTheRoundedProductsWithHalvesRoundedUp) {
    struct Case {
        int32_t quarters, x, edge;
    } const cases[] = {
        {4, 0, 0},   {4, 37, 37}, {4, -5, -5}, {5, 1, 1},  {5, 2, 3},       {5, 3, 4},
        {5, -2, -2}, {3, 1, 1},   {3, 2, 2},   {3, 3, 2},  {3, 700, 525},   {6, 1, 2},
        {6, 3, 5},   {7, 2, 4},   {10, 1, 3},  {14, 1, 4}, {16, 700, 2800},
    };
    for (const Case& c : cases) {
        const tagHfcScale scale{c.quarters};
        EXPECT_EQ(scale.Edge(c.x), c.edge) << c.quarters << " quarters, x " << c.x;
        // The same as the floating-point rule the generator's drawing follows.
        EXPECT_EQ(scale.Edge(c.x), int32_t(std::floor(c.x * scale.Factor() + 0.5))) << c.x;
    }
}

TEST(HfcScale, RunsSideBySideCoverTheDeviceRowOnceAndEachDevicePixelMapsBackIntoItsRun) {
    for (int32_t quarters = 3; quarters <= 16; ++quarters) {
        const tagHfcScale scale{quarters};
        // Three neighbours of odd widths meet where the whole run says.
        for (int32_t x = -9; x < 40; ++x) {
            EXPECT_EQ(scale.Span(x, 3) + scale.Span(x + 3, 5) + scale.Span(x + 8, 2), scale.Span(x, 10));
            EXPECT_GE(scale.Span(x, 1), quarters < 4 ? 0 : 1);
        }
        for (int32_t d = -20; d < 200; ++d) {
            const int32_t x = scale.PagePixel(d);
            EXPECT_LE(scale.Edge(x), d) << quarters << " quarters, device " << d;
            EXPECT_LT(d, scale.Edge(x + 1)) << quarters << " quarters, device " << d;
        }
    }
}

TEST(HfcScale, EachZoomStepAtEachDrawnDisplayScaleHasItsOwnPictures) {
    std::vector<int32_t> drawn;
    for (int32_t quarters = 1; quarters <= 20; ++quarters)
        if (HfcIsDrawnDeviceScale(quarters)) drawn.push_back(quarters);
    EXPECT_EQ(drawn, (std::vector<int32_t>{3, 4, 5, 6, 7, 8, 10, 12, 14, 16}));
    EXPECT_EQ(tagHfcScale{}.ResourceName("BG_About"), "BG_About");
    EXPECT_EQ(tagHfcScale{6}.ResourceName("BG_About"), "BG_About@150");
    EXPECT_EQ(tagHfcScale{14}.ResourceName("TrebuchetMS12P"), "TrebuchetMS12P@350");
}

TEST(HfcScale, ZoomingStepsThroughTheStepsAndStopsAtTheEnds) {
    struct Case {
        int32_t from, direction, to;
    } const cases[] = {
        {4, +1, 5}, {4, -1, 3}, {3, -1, 3}, {8, +1, 8}, {7, +1, 8}, {5, -1, 4},
        {4, 0, 4},  {9, -1, 8}, {1, +1, 3}, {0, 0, 3},  {16, 0, 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HfcStepZoom(c.from, c.direction), c.to) << c.from << " by " << c.direction;
}

TEST(HfcScale, AFirstStartTakesTheDesktopsTextScaleToTheNearestStepThatFits) {
    struct Case {
        double dpi;
        int32_t windowScale, workWidth, workHeight, zoom;
    } const cases[] = {
        {96, 1, 1920, 1050, 4},  {120, 1, 1920, 1050, 5}, {192, 2, 1280, 700, 4},   // text scale 1 at scale 2
        {144, 1, 1920, 1050, 6}, {110, 1, 1920, 1050, 5}, {108, 1, 1920, 1050, 4},  // 1.125: the smaller
        {240, 1, 2560, 1400, 8}, {400, 1, 4000, 3000, 8}, {60, 1, 1920, 1050, 3},
        {0, 1, 1920, 1050, 4},   {-1, 2, 1280, 700, 4},   {120, 1, 0, 0, 5},       // none set, none known
        {144, 1, 1024, 568, 4},  {144, 1, 1280, 700, 5},  {120, 1, 1024, 400, 3},  // held to the work area
        {96, 1, 300, 200, 3},    {192, 2, 960, 510, 3},   {240, 1, 1920, 1050, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HfcFirstZoom(c.dpi, c.windowScale, 700, 551, c.workWidth, c.workHeight), c.zoom)
            << c.dpi << " dpi at scale " << c.windowScale << " in " << c.workWidth << " x " << c.workHeight;
}

}  // namespace
