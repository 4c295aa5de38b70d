// The framework's scroll bar: sizes taken from its arrows, the wheel's page and line steps (the
// vertical bar's negated), the focus on a press, and a range kept in its record.
#include "framework/controls/EfControlScrollBar.h"

#include <gtest/gtest.h>

#include "tests/framework/controls/FrameworkControlsTest.h"
#include "tests/support/TestPictures.h"

namespace {

using Log = std::vector<std::string>;

class EfScrollBarTest : public FrameworkControlsTest {
protected:
    void SetUp() override {
        FrameworkControlsTest::SetUp();
        ASSERT_TRUE(LoadTestPicture(&m_mArrowsV, "TestScrollArrowsV"));
        ASSERT_TRUE(LoadTestPicture(&m_mArrowsH, "TestScrollArrowsH"));
    }
    // 0 to 100, a line of 1 and a page of 10; the size across from the arrows.
    CEfControlScrollBar* Bar(bool vertical, int value) {
        tagEfControlScrollBarParam p{};
        p.iX = p.iBackX = vertical ? 180 : 10;
        p.iY = p.iBackY = vertical ? 0 : 80;
        p.pArrowStrip = vertical ? &m_mArrowsV : &m_mArrowsH;
        p.iWidth = vertical ? 0 : 150;
        p.iHeight = vertical ? 100 : 0;
        p.bVertical = vertical;
        p.iMaxValue = 100;
        p.iViewSize = 10;
        p.iLineStep = 1;
        p.iPageStep = 10;
        p.uFrameColor = 0xFFFFB547;
        auto* bar = m_mLayer.Make<CEfControlScrollBar>(p, CEfControlScrollBar::kType, vertical ? "v" : "h");
        if (bar) bar->SetValue(value, false);
        return bar;
    }
    CHfcBmp m_mArrowsV, m_mArrowsH;
};

TEST_F(EfScrollBarTest, TheWheelStepsAPageOrALineWithShiftTheVerticalBarTheOtherWay) {
    CEfControlScrollBar* v = Bar(true, 50);
    CEfControlScrollBar* h = Bar(false, 50);
    ASSERT_NE(v, nullptr);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(v->GetRect(), (tagHfcRect{180, 0, 194, 100})) << "as wide as the arrows";
    EXPECT_EQ(h->GetRect(), (tagHfcRect{10, 80, 160, 94})) << "as high as an arrow";
    EXPECT_EQ(v->GetControlType(), 11);
    // The wheel turned up: the vertical bar toward its top, the horizontal one toward its end.
    Wheel(187, 50, 1);
    Wheel(80, 87, 1);
    Wheel(187, 50, 1, 1);
    Wheel(80, 87, 1, 1);
    Wheel(187, 50, -1, 1);
    EXPECT_EQ(Proposals(), (Log{"0 40", "1 60", "0 49", "1 51", "0 51"}));
    EXPECT_EQ(v->GetValue(), 50) << "the bar proposes; the owner sets";
    // At the end a step further proposes nothing and is not taken.
    v->SetValue(0, false);
    EXPECT_FALSE(v->OnHfcMouseWheelMoved(nullptr, 5, 5, 1, 1, 0));
    EXPECT_TRUE(v->OnHfcMouseWheelMoved(nullptr, 5, 5, 1, -1, 0));
    EXPECT_FALSE(v->OnKeyDown(31, 0, 0)) << "the bar takes no keys";
    // While it holds the mouse, the wheel is not its.
    Press(187, 95);
    EXPECT_FALSE(v->OnHfcMouseWheelMoved(nullptr, 5, 5, 1, -1, 0));
    Release();
    EXPECT_TRUE(v->IsFocused());
}

TEST_F(EfScrollBarTest, TheRangeIsKeptInTheRecordAndAnArrowPressProposesALine) {
    CEfControlScrollBar* v = Bar(true, 50);
    ASSERT_NE(v, nullptr);
    v->SetMaxValue(30, true);
    EXPECT_EQ(v->GetRecord().iMaxValue, 30);
    EXPECT_EQ(v->GetValue(), 30) << "held to the new range";
    v->SetMinValue(10, true);
    EXPECT_EQ(v->GetRecord().iMinValue, 10);
    Proposals().clear();
    Press(187, 3);
    Release();
    EXPECT_EQ(Proposals(), Log{"0 29"});
    // Without its arrows there is no bar.
    tagEfControlScrollBarParam none{};
    std::strncpy(none.szArrowStripName, "NoSuchArrows", sizeof none.szArrowStripName - 1);
    EXPECT_EQ(m_mLayer.Make<CEfControlScrollBar>(none, 11), nullptr);
}

}  // namespace
