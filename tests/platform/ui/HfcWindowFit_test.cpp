#include "platform/ui/HfcWindowFit.h"

#include <gtest/gtest.h>

namespace {

TEST(HfcWindowFit, RevealScrollsTheLeastThatBringsTheSpanIntoView) {
    struct Case {
        int position, view, content, first, last, expected;
    } cases[] = {
        {0, 100, 500, 20, 60, 0},        // in view: stays
        {0, 100, 500, 150, 180, 80},     // below: its end at the view's end
        {300, 100, 500, 150, 180, 150},  // above: its start at the view's start
        {0, 100, 500, 90, 130, 30},      // half in view, below
        {200, 100, 500, 180, 220, 180},  // half in view, above
        {0, 100, 500, 200, 450, 200},    // longer than the view: from its start
        {0, 100, 500, 480, 520, 400},    // past the content's end: no further than the end
        {50, 100, 500, -10, 5, 0},       // before its start
        {50, 500, 500, 400, 450, 0},     // the view holds all of the content
        {0, 0, 500, 100, 200, 0},        // no view yet
    };
    for (const Case& c : cases)
        EXPECT_EQ(HfcRevealScroll(c.position, c.view, c.content, c.first, c.last), c.expected)
            << c.position << " " << c.view << " " << c.content << " " << c.first << "-" << c.last;
}

TEST(HfcWindowFit, AFrameIsShrunkOntoTheWorkAreaAndMovedIntoIt) {
    const tagHfcRect netbook{0, 0, 1024, 568};  // a 32 px panel at the bottom of 1024 x 600
    const tagHfcRect second{1920, 40, 3200, 1024};
    struct Case {
        tagHfcRect frame, area, expected;
    } cases[] = {
        {{50, 50, 750, 651}, netbook, {50, 0, 750, 568}},            // too tall: shrunk, moved up
        {{10, 10, 710, 561}, netbook, {10, 10, 710, 561}},           // fits: stays
        {{600, 10, 1300, 561}, netbook, {324, 10, 1024, 561}},       // off the right edge
        {{-40, -20, 1460, 1162}, netbook, {0, 0, 1024, 568}},        // larger both ways
        {{2000, 900, 2700, 1451}, second, {2000, 473, 2700, 1024}},  // a monitor away from the origin
        {{100, 0, 800, 551}, second, {1920, 40, 2620, 591}},         // outside it altogether
    };
    for (const Case& c : cases) {
        const tagHfcRect fitted = HfcFitFrame(c.frame, c.area);
        EXPECT_EQ(fitted.left, c.expected.left) << c.frame.left << "," << c.frame.top;
        EXPECT_EQ(fitted.top, c.expected.top) << c.frame.left << "," << c.frame.top;
        EXPECT_EQ(fitted.right, c.expected.right) << c.frame.left << "," << c.frame.top;
        EXPECT_EQ(fitted.bottom, c.expected.bottom) << c.frame.left << "," << c.frame.top;
    }
}

}  // namespace
