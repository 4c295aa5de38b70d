// The page backgrounds' art: captions are painted beside the controls they name, and art that
// would put one under a control, over another caption or off the picture is refused.
#include "tools/pictures/PageArt.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/screens/T2840SampleLibrarianLayout.h"
#include "app/screens/T2840SystemLayerLayout.h"
#include "tools/pictures/PictureTable.h"

namespace {

class PageArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string dir = ZQ7_DEJAVU_DIR;
        ASSERT_TRUE(m_mFonts.mRegular.Open(dir + "/DejaVuSans.ttf"));
        ASSERT_TRUE(m_mFonts.mBold.Open(dir + "/DejaVuSans-Bold.ttf"));
        ASSERT_TRUE(m_mFonts.mMono.Open(dir + "/DejaVuSansMono.ttf"));
    }
    // The art over a blank picture of its size; the reason when it is refused.
    std::string Paint(const tagT2840PageArt& art, const std::vector<tagT2840LaidControl>& laid) {
        CPicture picture(art.iWidth, art.iHeight);
        std::string error;
        return PaintPageArt(art, laid, m_mFonts, picture, &error) ? "" : error;
    }

    tagFonts m_mFonts;
};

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
