#include "platform/ui/gtk/HfcGtkWindow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>

namespace {

constexpr int kWidth = 24, kHeight = 16;

// A content-sized picture of opaque noise, the same for the same seed.
cairo_surface_t* Noise(unsigned seed) {
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    std::mt19937 random(seed);
    unsigned char* data = cairo_image_surface_get_data(picture);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t p = 0xFF000000u | (random() & 0xFFFFFFu);
            std::memcpy(data + y * cairo_image_surface_get_stride(picture) + x * 4, &p, 4);
        }
    cairo_surface_mark_dirty(picture);
    return picture;
}

// The content painted as the toolkit paints it at the scale (into device pixels), within the
// area (in content pixels), over what the screen holds.
void Paint(cairo_surface_t* screen, cairo_surface_t* content, const tagHfcRect& area) {
    cairo_t* cr = cairo_create(screen);
    cairo_rectangle(cr, area.left, area.top, area.right - area.left, area.bottom - area.top);
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, content, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(screen);
}

cairo_surface_t* Screen(int scale) {
    cairo_surface_t* screen =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth * scale, kHeight * scale);
    cairo_surface_set_device_scale(screen, scale, scale);
    return screen;
}

int Differing(cairo_surface_t* a, cairo_surface_t* b) {
    const int stride = cairo_image_surface_get_stride(a), width = cairo_image_surface_get_width(a);
    int count = 0;
    for (int y = 0; y < cairo_image_surface_get_height(a); ++y)
        for (int x = 0; x < width; ++x)
            count += std::memcmp(cairo_image_surface_get_data(a) + y * stride + x * 4,
                                 cairo_image_surface_get_data(b) + y * stride + x * 4, 4) != 0;
    return count;
}

// A rectangle of the content changed and drawn again at the toolkit's scale shows as the whole
// content drawn again does; unscaled, only the rectangle itself is drawn.
TEST(GtkWindowDrawnArea, ADrawnChangeShowsAsTheWholeContentDrawnAgainAtEveryScale) {
    const tagHfcRect changes[] = {
        {8, 5, 15, 11},             // inside
        {0, 0, 6, 4},               // at the top left corner
        {18, 12, kWidth, kHeight},  // at the bottom right corner
        {11, 7, 12, 8},             // one pixel
    };
    cairo_surface_t* before = Noise(1);
    cairo_surface_t* after = Noise(2);
    // Scaled by three, the library's steps between device pixels are not exact: a part painted
    // alone comes out a few steps apart from the whole, wherever the part ends.
    for (int scale : {1, 2, 4}) {
        for (const tagHfcRect& r : changes) {
            SCOPED_TRACE("scale " + std::to_string(scale) + ", " + std::to_string(r.left) + "," +
                         std::to_string(r.top) + " to " + std::to_string(r.right) + "," +
                         std::to_string(r.bottom));
            // The frame after the change: the rectangle's pixels are new, the others as before.
            cairo_surface_t* changed = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
            Paint(changed, before, {0, 0, kWidth, kHeight});
            Paint(changed, after, r);
            cairo_surface_t *updated = Screen(scale), *whole = Screen(scale);
            Paint(updated, before, {0, 0, kWidth, kHeight});
            const tagHfcRect drawn = CHfcGtkWindow::DrawnAreaOf(r, scale, kWidth, kHeight);
            Paint(updated, changed, drawn);
            Paint(whole, changed, {0, 0, kWidth, kHeight});
            EXPECT_EQ(Differing(updated, whole), 0);
            if (scale == 1) {
                EXPECT_TRUE(drawn.left == r.left && drawn.top == r.top && drawn.right == r.right &&
                            drawn.bottom == r.bottom);
            }
            // Scaled up, the rectangle alone leaves old pixels next to it (what the test looks for).
            if (scale > 1) {
                cairo_surface_t* alone = Screen(scale);
                Paint(alone, before, {0, 0, kWidth, kHeight});
                Paint(alone, changed, r);
                EXPECT_GT(Differing(alone, whole), 0);
                cairo_surface_destroy(alone);
            }
            cairo_surface_destroy(updated);
            cairo_surface_destroy(whole);
            cairo_surface_destroy(changed);
        }
    }
    cairo_surface_destroy(before);
    cairo_surface_destroy(after);
}

}  // namespace
