// The on/off button: a press proposes the other state and the frame waits for the owner.
#include "platform/controls/HfcCtrlOnOffButton.h"

#include <gtest/gtest.h>

#include "platform/ui/HfcKeyFocus.h"
#include "tests/support/ControlRecorder.h"
#include "tests/support/TestPictures.h"

namespace {

using Log = std::vector<std::string>;

// The test picture stacks the off frame above the on frame, each 18 pixels high, so frame 1 starts
// at row 18.
class OnOffButtonTest : public OwnedControlTest {
protected:
    void SetUp() override {
        OwnedControlTest::SetUp();
        ASSERT_TRUE(LoadTestPicture(&m_mBitmap, "TestOnOff"));
    }
    // The button's area is the off (0) or on (1) frame.
    bool ShowsFrame(int f) { return ShowsPicture({30, 40, 64, 58}, &m_mBitmap, f * 18); }
    // Records point at this bitmap, and as a fixture member it outlives the buttons local to each
    // test.
    CHfcBmp m_mBitmap;
};

TEST_F(OnOffButtonTest, APressProposesTheOtherStateWhichShowsOnceTheOwnerSetsIt) {
    CHfcCtrlOnOffButton button;
    // Width and height 0 take the size from the bitmap: 30 + 34 = 64 and 40 + 18 = 58.
    tagHfcCtrlOnOffButtonParam p{30, 40, 0, 0, &m_mBitmap, nullptr, 0, 0};
    ASSERT_TRUE(button.Create(&p, 0, 0));
    EXPECT_EQ(button.GetRect(), (tagHfcRect{30, 40, 64, 58})) << "half the bitmap's height";
    Place(&button);
    EXPECT_TRUE(ShowsFrame(0));
    Press(40, 45);
    EXPECT_FALSE(HoldsCapture(&button)) << "the press does it all";
    Release();
    // Drawing first makes sure an unchanged frame means an unchanged state, not a pending redraw.
    button.Update(false, false);
    EXPECT_EQ(m_mOwner.Reports(), (Log{"begin", "value 1", "end"}));
    EXPECT_TRUE(ShowsFrame(0)) << "not until the owner sets it";

    button.SetIntValue(7, true);  // any value but 0 is on
    button.Update(false, false);
    EXPECT_EQ(button.GetIntValue(), 1);
    EXPECT_TRUE(ShowsFrame(1));
    m_mOwner.Clear();
    Press(40, 45);
    Release();
    EXPECT_EQ(m_mOwner.Reports(), (Log{"begin", "value 0", "end"}));

    // An owner that takes the input itself leaves nothing to report, not even the begin and end
    // pair.
    m_mOwner.Clear();
    m_mOwner.m_bTakesInput = true;
    Press(40, 45);
    Release();
    EXPECT_EQ(m_mOwner.Reports(), Log{});
}

TEST_F(OnOffButtonTest, ARecordWithoutABitmapIsRefusedAndADestroyedButtonLetsTheFocusGo) {
    CHfcCtrlOnOffButton button;
    EXPECT_FALSE(button.Create(nullptr, 0, 0));
    tagHfcCtrlOnOffButtonParam none{0, 0, 0, 0, nullptr, nullptr, 0, 0};
    EXPECT_FALSE(button.Create(&none, 0, 0));
    // Unlike 0, which takes the bitmap's width, -5 counts as zero pixels, so right equals left.
    tagHfcCtrlOnOffButtonParam p{30, 40, -5, 0, &m_mBitmap, nullptr, 0, 0};
    ASSERT_TRUE(button.Create(&p, 0, 0));
    EXPECT_EQ(button.GetRect().right, 30) << "a negative width is no width";
    Place(&button);
    button.SetFocus(0);
    // Without the focus held here, the null listener checked after Destroy would prove nothing.
    ASSERT_TRUE(button.IsFocused());
    button.Destroy();
    EXPECT_EQ(m_pWindow->GetKeyFocus()->GetFocusListener(), nullptr);
    EXPECT_EQ(m_mLayer.GetControlCount(), 0);
}

}  // namespace
