// The drag area: a drag over it proposes 1, leaving it 0 (unless its owner takes the drag, or it is
// disabled), the drop reaches the owner, and hidden it shows the background of its own place.
#include "framework/controls/EfControlDragArea.h"

#include <gtest/gtest.h>

#include "platform/ui/HfcDragFlavor.h"
#include "tests/framework/controls/FrameworkControlsTest.h"

namespace {

using Log = std::vector<std::string>;

// The area's owner: writes down what it hears, and takes the drags when told.
class DragOwner : public CHfcControlListener {
public:
    void OnHfcCtrlIntValueChanged(CHfcControl*, int value) override {
        m_aLog.push_back(std::to_string(value));
    }
    bool OnHfcCtrlDragTrackingEnterControl(CHfcControl*, CHfcDragFlavor*, int, int, int,
                                           int* effect) override {
        m_aLog.push_back("enter");
        *effect = 2;
        return m_bTakes;
    }
    bool OnHfcCtrlDragTrackingInControl(CHfcControl*, CHfcDragFlavor*, int x, int y, int,
                                        int* effect) override {
        m_aLog.push_back("in " + std::to_string(x) + "," + std::to_string(y));
        *effect = 2;
        return true;
    }
    bool OnHfcCtrlDragTrackingLeaveControl(CHfcControl*) override {
        m_aLog.push_back("leave");
        return m_bTakes;
    }
    bool OnHfcCtrlDragReceive(CHfcControl*, CHfcDragFlavor* flavor, int, int, int, int* effect) override {
        m_aLog.push_back("drop " + std::to_string(flavor->GetCount()));
        *effect = 2;
        return true;
    }
    bool OnHfcCtrlMouseLButtonDown(CHfcControl*, int, int, int) override {
        m_aLog.push_back("press");
        return true;
    }
    Log m_aLog;
    bool m_bTakes = false;
};

class EfDragAreaTest : public FrameworkControlsTest {
protected:
    CEfControlDragArea* Area() {
        tagEfControlDragAreaParam p{};
        p.iX = 40, p.iY = 30, p.iWidth = 60, p.iHeight = 20;
        auto* area = m_mLayer.Make<CEfControlDragArea>(p, CEfControlDragArea::kType, "drop");
        if (area) area->EfSetListener(&m_mOwner);
        return area;
    }
    // A drag from outside over the area and out again; dropped on it when drop is true.
    void DragAcross(bool drop) {
        const std::vector<tagHfcDragRecord> records(1);
        m_pScreen->DragMoveTo(10, 10, records);
        m_pScreen->DragMoveTo(50, 35, records);
        m_pScreen->DragMoveTo(55, 40, records);
        if (drop)
            m_pScreen->DragDrop(56, 41, records);
        else
            m_pScreen->DragMoveTo(150, 80, records);
        m_pScreen->DragCancel();
    }
    DragOwner m_mOwner;
};

TEST_F(EfDragAreaTest, ADragOverTheAreaProposesOneAndLeavingItZero) {
    CEfControlDragArea* area = Area();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->GetControlType(), 20);
    EXPECT_EQ(area->GetMaxValue(), 1);
    DragAcross(false);
    EXPECT_EQ(m_mOwner.m_aLog, (Log{"enter", "1", "in 15,10", "leave", "0"}));
    m_mOwner.m_aLog.clear();
    DragAcross(true);
    EXPECT_EQ(m_mOwner.m_aLog, (Log{"enter", "1", "in 15,10", "drop 1"}));

    // Taken by the owner, or disabled: neither 1 nor 0.
    for (bool disabled : {false, true}) {
        m_mOwner.m_aLog.clear();
        m_mOwner.m_bTakes = !disabled;
        area->SetEnabled(!disabled);
        DragAcross(false);
        EXPECT_EQ(m_mOwner.m_aLog, (Log{"enter", "in 15,10", "leave"})) << disabled;
    }
    area->SetEnabled(true);
    m_mOwner.m_aLog.clear();
    Click(50, 35);
    EXPECT_EQ(m_mOwner.m_aLog, Log{"press"});
}

TEST_F(EfDragAreaTest, ItsValueIsZeroOrOneAndHiddenItShowsTheBackgroundOfItsPlace) {
    CEfControlDragArea* area = Area();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->GetValue(), 0);
    area->SetValue(7, false);
    EXPECT_EQ(area->GetValue(), 1);
    area->SetValue(-3, false);
    EXPECT_EQ(area->GetValue(), 0);
    m_mLayer.GetOffscreen()->ClearRect(0, 0, 200, 100);
    area->Hide(true);
    m_mLayer.IdleAllControls(30);
    EXPECT_EQ(Pixel(45, 35), Back(45, 35));
    EXPECT_EQ(Pixel(30, 35), 0u) << "nothing outside the area";
}

}  // namespace
