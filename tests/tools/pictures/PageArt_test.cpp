// The page backgrounds' art: captions are painted beside the controls they name, and art that
// would put one under a control, over another caption or off the picture is refused.
#include "tools/pictures/PageArt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "app/screens/T2840SampleLibrarianLayout.h"
#include "app/screens/T2840SystemLayerLayout.h"
#include "tools/pictures/PictureTable.h"

namespace {

class PageArtTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_mFonts.Open(ZQ7_DEJAVU_DIR)); }
    // The art over a blank picture of its size; the reason when it is refused.
    std::string Paint(const tagT2840PageArt& art, const std::vector<tagT2840LaidControl>& laid) {
        CPicture picture(art.iWidth, art.iHeight);
        std::string error;
        return PaintPageArt(art, laid, m_mFonts, picture, &error) ? "" : error;
    }

    tagFonts m_mFonts;
};

// The gap between two boxes, 0 when they touch or overlap.
double Gap(const tagHfcRect& a, const tagHfcRect& b) {
    const double dx = std::max({0, b.left - a.right, a.left - b.right});
    const double dy = std::max({0, b.top - a.bottom, a.top - b.bottom});
    return std::hypot(dx, dy);
}

// The pages' own art is painted as it stands.
TEST_F(PageArtTest, ThePagesOwnArtFitsBesideItsControls) {
    for (const char* name :
         {"BG_SampleLibrarian", "BG_MainToolBar", "BG_ProgramMemoryEdit", "BG_GlobalEditCommon",
          "BG_GlobalEdit", "BG_ExtCtrlEdit", "BG_ExtCtrlParamEdit"}) {
        const tagPictureEntry* entry = FindPictureEntry(name);
        ASSERT_NE(entry, nullptr) << name;
        const tagT2840PageArt* art = nullptr;
        std::vector<tagT2840LaidControl> laid;
        ASSERT_TRUE(FindPageArt(*entry, &art, &laid)) << name;
        EXPECT_FALSE(laid.empty()) << name;
        EXPECT_EQ(Paint(*art, laid), "") << name;
    }
}

// The eight memory buttons stand in two staggered rows: each carries its number just above it,
// over its own button, readable, and nearer to it than to any other control.
TEST_F(PageArtTest, TheSelectorNumbersEachMemoryButtonJustAboveIt) {
    const tagPictureEntry* entry = FindPictureEntry("BG_ExtCtrlEdit");
    ASSERT_NE(entry, nullptr);
    const tagT2840PageArt* art = nullptr;
    std::vector<tagT2840LaidControl> laid;
    ASSERT_TRUE(FindPageArt(*entry, &art, &laid));
    for (int n = 1; n <= 8; ++n) {
        const std::string name = "A.PrgMem" + std::to_string(n), number = std::to_string(n);
        const tagT2840LaidControl* button = T2840FindLaid(laid, name.c_str());
        ASSERT_NE(button, nullptr) << name;
        const tagT2840Caption* caption = nullptr;
        for (int i = 0; i < art->iCaptionCount; ++i)
            if (name == art->pCaptions[i].pszControl && number == art->pCaptions[i].pszText)
                caption = &art->pCaptions[i];
        ASSERT_NE(caption, nullptr) << name;

        // The number alone on a blank picture of the page's size: the box its ink covers.
        const tagT2840PageArt alone = {"Test",  art->iWidth, art->iHeight, 0, caption, 1,
                                       nullptr, 0,           nullptr,      0};
        CPicture picture(art->iWidth, art->iHeight);
        std::string error;
        ASSERT_TRUE(PaintPageArt(alone, laid, m_mFonts, picture, &error)) << error;
        const std::vector<uint32_t> pixels = picture.Pixels();
        tagHfcRect ink = {art->iWidth, art->iHeight, 0, 0};
        for (int y = 0; y < art->iHeight; ++y)
            for (int x = 0; x < art->iWidth; ++x)
                if (pixels[size_t(y) * art->iWidth + x] >> 24 > 40)
                    ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1),
                           std::max(ink.bottom, y + 1)};
        ASSERT_LT(ink.left, ink.right) << name;

        EXPECT_GE(ink.bottom - ink.top, 7) << name;
        EXPECT_GE(ink.left, button->mRect.left) << name;
        EXPECT_LE(ink.right, button->mRect.right) << name;
        EXPECT_LE(ink.bottom, button->mRect.top) << name;
        EXPECT_GE(ink.bottom, button->mRect.top - 4) << name;
        const double own = Gap(ink, button->mRect);
        for (const tagT2840LaidControl& other : laid) {
            if (&other == button) continue;
            EXPECT_GT(Gap(ink, other.mRect), own) << name << " and " << other.pszName;
        }
    }
}

// Each faulty caption alone, next to a good one: the good one paints, the faulty is refused.
TEST_F(PageArtTest, ACaptionUnderAControlOverAnotherOrOffThePictureIsRefused) {
    // Two fields side by side, 10 pixels apart, and one at the picture's left edge.
    const std::vector<tagT2840LaidControl> laid = {
        {"First", kT2840LookPlain, {100, 40, 160, 60}},
        {"Second", kT2840LookPlain, {170, 40, 230, 60}},
        {"Edge", kT2840LookPlain, {0, 100, 50, 120}},
    };
    struct Case {
        tagT2840Caption caption;
        const char* refusal;  // the reason's end; "" when it is painted
    } cases[] = {
        {{"Tempo", "First", kT2840Left, 6, 0.5f, kT2840Caption}, ""},
        {{"Tempo", "First", kT2840Right, 4, 0.5f, kT2840Caption}, "lies under Second"},
        {{"Tempo", "First", kT2840Left, -20, 0.5f, kT2840Caption}, "lies under First"},
        {{"Beat", "Edge", kT2840Left, 4, 0.5f, kT2840Caption}, "runs out of the picture"},
        {{"Play", "Nothing", kT2840Left, 4, 0.5f, kT2840Caption}, "names no control"},
    };
    for (const Case& c : cases) {
        const tagT2840Caption captions[] = {{"Level", "Second", kT2840Above, 4, 0.5f, kT2840Caption},
                                            c.caption};
        const tagT2840PageArt art = {"Test", 300, 200, 0, captions, 2, nullptr, 0, nullptr, 0};
        const std::string error = Paint(art, laid);
        const std::string what = std::string(c.caption.pszText) + " at " + c.caption.pszControl;
        if (!*c.refusal) {
            EXPECT_EQ(error, "") << what;
        } else {
            ASSERT_GE(error.size(), std::strlen(c.refusal)) << what << ": " << error;
            EXPECT_EQ(error.substr(error.size() - std::strlen(c.refusal)), c.refusal) << what;
        }
    }
    // Two captions in one place: the second runs into the first.
    const tagT2840Caption twice[] = {{"Tempo", "First", kT2840Above, 4, 0.5f, kT2840Caption},
                                     {"Tempo", "First", kT2840Above, 4, 0.5f, kT2840Caption}};
    const tagT2840PageArt art = {"Test", 300, 200, 0, twice, 2, nullptr, 0, nullptr, 0};
    EXPECT_EQ(Paint(art, laid), "the caption \"Tempo\" runs into another caption");
}

}  // namespace
