// The layer's named batch creators, and the controls' counts of idle calls on a page inside a
// container, which idles it once more with every tick.
#include <gtest/gtest.h>

#include "framework/controls/EfControlButton.h"
#include "framework/controls/EfControlEditText.h"
#include "framework/controls/EfControlStaticText.h"
#include "framework/controls/EfControlValueParameter.h"
#include "framework/controls/EfControlWaveGraph.h"
#include "framework/ui/EfContainerLayer.h"
#include "tests/framework/controls/FrameworkControlsTest.h"

namespace {

using Log = std::vector<std::string>;

class EfLayerCreatorsTest : public FrameworkControlsTest {
protected:
    tagEfControlValueParameterParam ValueRecord() { return ValueParameterRecord(10, 10); }
};

TEST_F(EfLayerCreatorsTest, EachCreatorMakesItsKindWithTheRunningId) {
    int next = 0;
    tagEfControlStaticTextParam label{};
    label.pGlyphBitmap = &m_mGlyphs.mStrip;
    label.iMaxLength = 4;
    tagEfControlButtonParam button{};
    button.iX = 50;
    button.pBitmap = &m_mButtonStrip;
    button.iStates = 1;
    tagEfControlWaveGraphParam graph{};
    graph.iY = 50;
    graph.iWidth = 40;
    graph.iHeight = 20;
    const tagEfControlValueParameterParam value = ValueRecord();
    ASSERT_TRUE(m_mLayer.CreateStaticTexts(&label, nullptr, 1, next, nullptr));
    ASSERT_TRUE(m_mLayer.CreateButtons(&button, nullptr, 1, next, nullptr));
    ASSERT_TRUE(m_mLayer.CreateValueParameters(&value, nullptr, 1, next, nullptr));
    ASSERT_TRUE(m_mLayer.CreateWaveGraphs(&graph, nullptr, 1, next, nullptr));
    EXPECT_EQ(next, 4);
    EXPECT_NE(dynamic_cast<CEfControlStaticText*>(m_mLayer.EfGetControl(0)), nullptr);
    EXPECT_NE(dynamic_cast<CEfControlButton*>(m_mLayer.EfGetControl(1)), nullptr);
    EXPECT_NE(dynamic_cast<CEfControlValueParameter*>(m_mLayer.EfGetControl(2)), nullptr);
    EXPECT_NE(dynamic_cast<CEfControlWaveGraph*>(m_mLayer.EfGetControl(3)), nullptr);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(m_mLayer.EfGetControl(i)->GetHfcControl()->GetId(), i);
        EXPECT_EQ(m_mLayer.EfGetControl(i)->GetHfcControl()->GetUserValue(),
                  m_mLayer.EfGetControl(i)->GetControlType());
    }
}

// The window idles a page in a container twice a tick, once itself and once through the
// container; what counts idle calls counts both, as the program always has.
TEST_F(EfLayerCreatorsTest, APageInAContainerCountsTwoIdleCallsATick) {
    m_pWindow->EfRemoveLayer(&m_mLayer, false);
    CEfContainerLayer container;
    ASSERT_TRUE(container.Create(0, 0, 200, 100, m_pWindow));
    ASSERT_TRUE(m_pWindow->EfAddLayer(&container, false));
    ASSERT_TRUE(container.EfAddLayer(&m_mLayer, false));
    m_mLayer.m_bSetBack = true;
    int next = 0;
    const tagEfControlValueParameterParam value = ValueRecord();
    ASSERT_TRUE(m_mLayer.CreateValueParameters(&value, nullptr, 1, next, nullptr));
    auto* vp = dynamic_cast<CEfControlValueParameter*>(m_mLayer.EfGetControl(0));
    ASSERT_NE(vp, nullptr);
    Advance(30);
    Press(45, 15);
    // Held: the first repeat after 390 ms of idle time, which is 13 idle calls: seven ticks here.
    int ticks = 0;
    while (vp->GetValue() < 2 && ticks < 40) {
        Advance(30);
        ++ticks;
    }
    Release();
    EXPECT_EQ(ticks, 7);

    // The caret of a number being typed blinks with the calls too: 25 calls a period, each counted.
    CEfControlEditText* field = vp->GetNumberField();
    field->EnterEdit(nullptr);
    std::vector<bool> shown;
    for (int i = 0; i < 26; ++i) {
        Advance(30);
        shown.push_back(field->GetEngine()->IsCaretShown());
    }
    int changes = 0;
    for (size_t i = 1; i < shown.size(); ++i) changes += shown[i] != shown[i - 1];
    EXPECT_GE(changes, 3);  // at least one and a half periods in 26 ticks
    field->LeaveEdit();
    container.EfRemoveLayer(&m_mLayer, false);
    m_pWindow->EfRemoveLayer(&container, false);
    container.Destroy();
    m_pWindow->EfAddLayer(&m_mLayer, false);
}

}  // namespace
