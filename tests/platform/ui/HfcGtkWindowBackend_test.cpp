#include "platform/ui/gtk/HfcGtkWindowBackend.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/XSettingsBlock.h"

namespace {

// The desktop's text size as its X resources give it: the last Xft.dpi line counts, a value that
// is no sensible resolution is none.
TEST(GtkWindowBackendFontResolution, TheResourcesXftDpiIsTheTextSize) {
    struct tagCase {
        const char* resources;
        double dpi;
    };
    const tagCase cases[] = {
        {"Xft.dpi:\t120\n", 120},
        {"Xcursor.size:\t24\nXft.dpi:\t192\nXft.hinting:\t1\n", 192},
        {"Xft.dpi:\t96.5", 96.5},  // no line's end after the last
        {"Xft.dpi:\t120\nXft.dpi:\t144\n", 144},
        {"Xft.dpi:\t144\nXft.dpi:\tlarge\n", 0},
        {"Xft.dpi:\t0\n", 0},
        {"Xft.dpi:\t100000\n", 0},
        {"Xft.dpis:\t120\nXft.antialias:\t1\n", 0},
        {"", 0},
        {nullptr, 0},
    };
    for (const tagCase& c : cases)
        EXPECT_EQ(CHfcGtkWindowBackend::FontResolutionOf(c.resources), c.dpi)
            << (c.resources ? c.resources : "(none)");
}

double ResolutionOf(const std::vector<uint8_t>& block) {
    return CHfcGtkWindowBackend::FontResolutionOfSettings(block.data(), block.size());
}

// The settings manager's Xft/DPI, in 1024ths, past settings of every kind and in either byte
// order; 96 is a setting like any other. A block cut short, or counting more settings than it
// holds, or with a string longer than itself, is broken: it says nothing.
TEST(GtkWindowBackendFontResolution, TheSettingsManagersXftDpiIsTheTextSize) {
    const std::vector<uint8_t> full = CXSettingsBlock()
                                          .String("Net/ThemeName", "Plain")
                                          .Colour("Gtk/Colour")
                                          .Integer("Xft/Antialias", 1)
                                          .Integer("Xft/DPI", 96 * 1024)
                                          .Bytes();
    // The first string's length (after the head, the setting's own head, name and serial) made
    // larger than all that follows it.
    std::vector<uint8_t> longer =
        CXSettingsBlock().String("Net/ThemeName", "Plain").Integer("Xft/DPI", 96 * 1024).Bytes();
    longer[12 + 4 + 16 + 4] = 28;
    struct tagCase {
        const char* what;
        std::vector<uint8_t> block;
        double dpi;
    };
    const tagCase cases[] = {
        {"96 among the others", full, 96},
        {"big-endian",
         CXSettingsBlock(true).String("Gtk/FontName", "Sans 10").Integer("Xft/DPI", 192 * 1024).Bytes(), 192},
        {"a fraction", CXSettingsBlock().Integer("Xft/DPI", 120 * 1024 + 512).Bytes(), 120.5},
        {"the last counts",
         CXSettingsBlock().Integer("Xft/DPI", 144 * 1024).Integer("Xft/DPI", 120 * 1024).Bytes(), 120},
        {"the unscaled one is not it", CXSettingsBlock().Integer("Gdk/UnscaledDPI", 96 * 1024).Bytes(), 0},
        {"a longer name", CXSettingsBlock().Integer("Xft/DPIs", 120 * 1024).Bytes(), 0},
        {"none set (-1)", CXSettingsBlock().Integer("Xft/DPI", -1).Bytes(), 0},
        {"far too large", CXSettingsBlock().Integer("Xft/DPI", 100000 * 1024).Bytes(), 0},
        {"a string of the name", CXSettingsBlock().String("Xft/DPI", "96").Bytes(), 0},
        {"cut inside the value", std::vector<uint8_t>(full.begin(), full.end() - 2), 0},
        {"cut inside a string's length",
         std::vector<uint8_t>(full.begin(), full.begin() + 12 + 4 + 16 + 4 + 2), 0},
        {"more counted than held", CXSettingsBlock().Integer("Xft/DPI", 96 * 1024).Count(1000).Bytes(), 0},
        {"a string longer than the block", longer, 0},
        {"no settings", CXSettingsBlock().Bytes(), 0},
        {"no byte order", {7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {"shorter than its head", {0, 0, 0}, 0},
    };
    for (const tagCase& c : cases) EXPECT_EQ(ResolutionOf(c.block), c.dpi) << c.what;
    EXPECT_EQ(CHfcGtkWindowBackend::FontResolutionOfSettings(nullptr, 12), 0);
}

// The pointer's place in a drag image, in its device pixels: the page pixels from the image's
// corner at the image's scale (the window's zoom times its display's), taken down to the toolkit's
// whole pixels, so that the icon's pixels meet the toolkit's and the pointer stays inside the
// device pixel of the page pixel it pressed; an image whose corner lies right of or below the
// pointer has its place outside it.
TEST(GtkWindowBackendDragIcon, ThePointersPlaceIsInTheImagesDevicePixelsOnTheToolkitsPixels) {
    struct tagCase {
        int quarters, windowScale, xOffset, yOffset;
        tagHfcPoint hot;
    };
    const tagCase cases[] = {
        {4, 1, -10, -7, {10, 7}},   // 100 %: page pixels are device pixels
        {8, 2, -10, -7, {20, 14}},  // scale 2
        {6, 1, -7, -3, {11, 5}},    // 150 %: 10.5 rounds up, 4.5 too
        {3, 1, -7, -5, {5, 4}},     // 75 %
        {12, 2, -7, -3, {20, 8}},   // 150 % at scale 2: device 21 and 9 lie in toolkit pixels 10 and 4
        {10, 2, -3, -1, {8, 2}},    // 125 % at scale 2: 7.5 is 8, 2.5 is 3, in toolkit pixel 1
        {8, 2, 5, 0, {-10, 0}},     // the corner right of the pointer
        {12, 2, 3, 1, {-10, -4}},   // device -9 and -3 lie in toolkit pixels -5 and -2
        {4, 0, -3, -3, {3, 3}},     // no scale known: 1
    };
    for (const tagCase& c : cases) {
        const tagHfcPoint hot = CHfcGtkWindowBackend::DragIconHotSpot(tagHfcScale{c.quarters}, c.windowScale,
                                                                      c.xOffset, c.yOffset);
        EXPECT_EQ(hot.x, c.hot.x) << c.quarters << " quarters at scale " << c.windowScale << ", x "
                                  << c.xOffset;
        EXPECT_EQ(hot.y, c.hot.y) << c.quarters << " quarters at scale " << c.windowScale << ", y "
                                  << c.yOffset;
    }
}

}  // namespace
