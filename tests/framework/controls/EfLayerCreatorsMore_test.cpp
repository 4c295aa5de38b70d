// The layer's batch creators of the faders, knobs, switches, scroll bar, list and drag area: each
// makes its kind with the running id, a failed row ends the batch.
#include <gtest/gtest.h>

#include "framework/controls/EfControlDragArea.h"
#include "framework/controls/EfControlHorizontalFader.h"
#include "framework/controls/EfControlKnob.h"
#include "framework/controls/EfControlList.h"
#include "framework/controls/EfControlOnOffButton.h"
#include "framework/controls/EfControlScrollBar.h"
#include "framework/controls/EfControlTextSwitch.h"
#include "framework/controls/EfControlValueKnob.h"
#include "framework/controls/EfControlVerticalFader.h"
#include "tests/framework/controls/FrameworkControlsTest.h"
#include "tests/support/TestPictures.h"

namespace {

class EfLayerCreatorsMoreTest : public FrameworkControlsTest {
protected:
    // A picture that fails to load ends SetUp with a fatal failure, and gtest then skips the test
    // body.
    void SetUp() override {
        FrameworkControlsTest::SetUp();
        // Only the first element spells out std::pair; it fixes the element type that the braced
        // ones after it convert to.
        for (auto [bmp, name] : {std::pair{&m_mThumb, "TestFaderThumbH"},
                                 {&m_mKnob, "TestKnob"},
                                 {&m_mToggle, "TestOnOff"},
                                 {&m_mFace, "TestTextSwitch"},
                                 {&m_mArrows, "TestScrollArrowsV"},
                                 {&m_mFont, "TestListFont"}})
            ASSERT_TRUE(LoadTestPicture(bmp, name)) << name;
    }
    CHfcBmp m_mThumb, m_mKnob, m_mToggle, m_mFace, m_mArrows, m_mFont;
};

TEST_F(EfLayerCreatorsMoreTest, EachCreatorMakesItsKindWithTheRunningId) {
    // Passed by reference through all the creators: each takes its control's id from it and leaves
    // it one higher for the next.
    int next = 0;
    // One record serves both the horizontal and the vertical creator, so the two measures are
    // given the same 60.
    tagEfControlFaderParam fader{};
    fader.pThumb = &m_mThumb;
    fader.iAcross = fader.iTrackLength = 60;
    fader.iMaxValue = 10;
    tagEfControlKnobParam knob{};
    knob.pStrip = &m_mKnob;
    knob.iFrames = 64;
    knob.iMaxValue = 10;
    tagEfControlValueKnobParam valueKnob{};
    valueKnob.pKnobStrip = &m_mKnob;
    valueKnob.pEditGlyphBitmap = &m_mGlyphs.mStrip;
    valueKnob.iFrames = 64;
    valueKnob.iEditMaxChars = 3;
    valueKnob.iMaxValue = 10;
    // No width is given: a vertical bar takes it from its arrows.
    tagEfControlScrollBarParam bar{};
    bar.pArrowStrip = &m_mArrows;
    bar.bVertical = 1;
    bar.iHeight = 60;
    tagEfControlListParam list{};
    list.pFont = &m_mFont;
    list.iWidth = list.iHeight = 40;
    list.iColumns = list.iRows = 2;
    tagEfControlOnOffButtonParam onOff{};
    onOff.pBitmap = &m_mToggle;
    tagEfControlTextSwitchParam textSwitch{};
    textSwitch.pStrip = &m_mFace;
    textSwitch.iPositions = 2;
    tagEfControlDragAreaParam area{};
    area.iWidth = area.iHeight = 10;
    // Asserted, not expected: a batch that failed would shift the ids of all that follow and make
    // the table of types below meaningless.
    ASSERT_TRUE(m_mLayer.CreateHorizontalFaders(&fader, nullptr, 1, next, nullptr));
    ASSERT_TRUE(m_mLayer.CreateVerticalFaders(&fader, nullptr, 1, next, nullptr));
    ASSERT_TRUE(m_mLayer.CreateKnobs(&knob, nullptr, 1, next, nullptr));
    ASSERT_TRUE(m_mLayer.CreateValueKnobs(&valueKnob, nullptr, 1, next, nullptr));
    ASSERT_TRUE(m_mLayer.CreateScrollBars(&bar, nullptr, 1, next, nullptr));
    ASSERT_TRUE(m_mLayer.CreateLists(&list, nullptr, 1, next, nullptr));
    ASSERT_TRUE(m_mLayer.CreateOnOffButtons(&onOff, nullptr, 1, next, nullptr));
    ASSERT_TRUE(m_mLayer.CreateTextSwitches(&textSwitch, nullptr, 1, next, nullptr));
    ASSERT_TRUE(m_mLayer.CreateDragAreas(&area, nullptr, 1, next, nullptr));
    EXPECT_EQ(next, 9);
    // In the order of the calls above, so the index is both the control's place in the layer and
    // its id: the horizontal fader's 8 at 0, the drag area's 20 at 8.
    const int types[] = {8, 7, 0, 15, 11, 12, 2, 3, 20};
    for (int i = 0; i < 9; ++i) {
        CEfControl* control = m_mLayer.EfGetControl(i);
        ASSERT_NE(control, nullptr) << i;
        EXPECT_EQ(control->GetControlType(), types[i]);
        EXPECT_EQ(control->GetHfcControl()->GetId(), i);
        EXPECT_EQ(control->GetHfcControl()->GetUserValue(), types[i]);
        EXPECT_TRUE(control->GetHfcControl()->IsVisible());
        // Events take two steps: the inner control reports to its framework control, and that one
        // reports to the layer. The casts give both sides of the comparison the same pointer type.
        EXPECT_EQ(control->GetHfcControl()->GetListener(), static_cast<CHfcControlListener*>(control));
        EXPECT_EQ(control->EfGetListener(), static_cast<CHfcControlListener*>(&m_mLayer));
    }
    // A row that cannot be made ends its batch; the id stays at it.
    tagEfControlKnobParam knobs[2] = {knob, knob};
    // The first row is made with id 9 and moves the id to 10; the second fails and leaves it
    // there. The call answers false, yet the control already made stays, hence ten in the layer.
    knobs[1].pStrip = nullptr;
    EXPECT_FALSE(m_mLayer.CreateKnobs(knobs, nullptr, 2, next, nullptr));
    EXPECT_EQ(next, 10);
    EXPECT_EQ(m_mLayer.EfGetControlCount(), 10);
}

}  // namespace
