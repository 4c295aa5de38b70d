#include "platform/ui/gtk/HfcGtkWindowBackend.h"

#include <gtest/gtest.h>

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

}  // namespace
