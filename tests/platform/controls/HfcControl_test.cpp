// The control base: the redraw protocol, focus marks, the key and capture paths and the drag
// speed ratio.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/HfcControlListener.h"
#include "tests/support/HeadlessWindows.h"

namespace {

using Events = std::vector<std::string>;

// Gives each test a window with one shown layer at (10, 10), so window coordinates are layer
// coordinates plus 10. Controls made with the shared log append their draws and input to it, and
// its order is what the tests compare.
class ControlTest : public HeadlessWindowsTest {
protected:
    void SetUp() override {
        HeadlessWindowsTest::SetUp();
        m_pWindow = new CHfcWindow;
        ASSERT_TRUE(m_pWindow->Create("Controls", 0, 0, 100, 100, 1, nullptr, nullptr, nullptr));
        m_pWindow->SetUpdateMethod(1);
        m_pWindow->Show();
        m_pScreen->ActivateWindow(Screen(m_pWindow));
        ASSERT_TRUE(m_mLayer.Create(10, 10, 80, 80, m_pWindow));
        m_mLayer.Show(false);
        // Empties the queue filled by the setup, so a test finds only the areas its own updates
        // add.
        m_pWindow->FlushUpdateRect();
    }
    void TearDown() override {
        // The layer goes first, while the window it lies in still exists.
        m_mLayer.Destroy();
        if (m_pWindow) m_pWindow->Destroy();
        HeadlessWindowsTest::TearDown();
    }
    uint32_t LayerPixel(int x, int y) { return m_mLayer.GetOffscreen()->GetBitmap()->GetPixel(x, y); }

    CHfcWindow* m_pWindow = nullptr;
    CHfcWindowLayer m_mLayer;
    Events m_aLog;
};

TEST_F(ControlTest, ACreatedControlIsNeitherDrawnNorClickedUntilShown) {
    RecordingControl control("c", &m_aLog);
    ASSERT_TRUE(control.Create(0, 0, 20, 20, 0));
    // Enabled on purpose, so that being hidden is the only thing that can keep the click away.
    control.Enable(false);
    ASSERT_TRUE(m_mLayer.AddControl(&control, false));
    EXPECT_TRUE(control.IsDirty());
    // The control is dirty, yet an update draws nothing while it is hidden. The click below lands
    // at (5, 5) inside it and is not delivered either.
    control.Update(false, false);
    m_pScreen->Click(Screen(m_pWindow), 15, 15);
    EXPECT_TRUE(m_aLog.empty());
    control.Show(false);
    control.Update(false, false);
    EXPECT_EQ(m_aLog, (Events{"c draw"}));
    // Drawn once; clean until made dirty again.
    control.Update(false, false);
    EXPECT_EQ(m_aLog.size(), 1u);
    // The first argument forces a draw even of a clean control.
    control.Update(true, false);
    EXPECT_EQ(m_aLog.size(), 2u);
}

TEST_F(ControlTest, HideErasesOnceAtTheNextUpdate) {
    RecordingControl control("c", &m_aLog);
    ASSERT_TRUE(control.Make(&m_mLayer, 5, 5, 10, 10));
    control.Update(false, false);
    EXPECT_EQ(LayerPixel(6, 6), control.m_uColour);
    // Hiding only marks the control; its pixels stay until the next update erases them, and the
    // second update finds nothing left to do.
    control.Hide(false);
    control.Update(false, false);
    control.Update(false, false);
    EXPECT_EQ(m_aLog, (Events{"c draw", "c erase"}));
    EXPECT_EQ(LayerPixel(6, 6), 0u);
}

TEST_F(ControlTest, AnUpdateQueuesTheControlsAreaWithItsFocusMargin) {
    RecordingControl control("c", &m_aLog);
    ASSERT_TRUE(control.Make(&m_mLayer, 5, 5, 10, 10));
    control.Update(false, false);
    // The control covers 5 to 15 in the layer, which is 15 to 25 in the window.
    EXPECT_EQ(m_pWindow->GetUpdateRects(), (std::vector<tagHfcRect>{{15, 15, 25, 25}}));
    m_pWindow->FlushUpdateRect();
    // A negative margin counts as 0, so the outer rectangle equals the control's own.
    control.SetFocusMergin(-3);
    EXPECT_EQ(control.GetFocusMergin(), 0);
    EXPECT_EQ(control.GetOuterRect(), control.GetRect());
    control.SetFocusMergin(2);
    EXPECT_EQ(control.GetOuterRect(), (tagHfcRect{3, 3, 17, 17}));
    control.Update(true, true);  // at once: presented
    // The margin widens 5 to 15 into 3 to 17, and the layer's offset makes that 13 to 27. With the
    // second argument true the area goes to the screen without waiting for a flush.
    EXPECT_EQ(Screen(m_pWindow)->GetLastPresented(), (std::vector<tagHfcRect>{{13, 13, 27, 27}}));
    EXPECT_EQ(Screen(m_pWindow)->GetScreen().GetPixel(16, 16), control.m_uColour);
}

TEST_F(ControlTest, FocusMarksAreCornersOrFadingFramesAndNothingWithoutAColour) {
    RecordingControl control("c", &m_aLog);
    ASSERT_TRUE(control.Make(&m_mLayer, 10, 10, 20, 20));
    control.SetFocusColor(0xFFFF0000);
    // An opaque black body lets the red marks be told apart from the control's own drawing.
    control.m_uColour = 0xFF000000;
    control.SetFocus(0);
    ASSERT_TRUE(control.IsFocused());
    control.Update(true, false);
    // With no margin the marks lie inside the rectangle: columns 10 to 12 are marked along the top
    // and 13 is not. The far corner mirrors this from 29 back to 27.
    EXPECT_EQ(LayerPixel(10, 10), 0xFFFF0000u);  // the corners and 3 pixels along each edge
    EXPECT_EQ(LayerPixel(12, 10), 0xFFFF0000u);
    EXPECT_EQ(LayerPixel(13, 10), 0xFF000000u);
    EXPECT_EQ(LayerPixel(29, 29), 0xFFFF0000u);
    EXPECT_EQ(LayerPixel(29, 27), 0xFFFF0000u);
    EXPECT_EQ(LayerPixel(29, 26), 0xFF000000u);
    EXPECT_EQ(LayerPixel(20, 20), 0xFF000000u);

    // Two frames outside the rectangle: the outer one has the colour's alpha, the inner half of it.
    control.SetFocusMergin(2);
    control.Update(true, false);
    // Margin 2 puts the frames at columns 8 and 9, outside a control that starts at 10. Alpha 255
    // halves to about 127 at column 9, and column 7 stays untouched.
    EXPECT_EQ(LayerPixel(8, 15) >> 24, 0xFFu);
    EXPECT_NEAR(int(LayerPixel(9, 15) >> 24), 0x7F, 1);
    EXPECT_EQ(LayerPixel(7, 15), 0u);

    // Wipes the frames drawn before, so the pixels read below can come only from the update
    // without a colour.
    m_mLayer.GetOffscreen()->ClearRect(0, 0, 80, 80);
    control.SetFocusColor(0);
    control.Update(true, false);
    EXPECT_EQ(LayerPixel(8, 15), 0u);
    EXPECT_EQ(LayerPixel(10, 10), 0xFF000000u);
}

// A listener that takes or leaves each key.
class KeyListener : public CHfcControlListener {
public:
    // The answer decides the key's path: true ends it at the listener, false lets it go on to the
    // control.
    bool OnHfcCtrlKeyDown(CHfcControl*, int, int, int) override { return m_bTake; }
    void OnHfcCtrlKeySetFocus(CHfcControl*) override { ++m_iSet; }
    void OnHfcCtrlKeyLostFocus(CHfcControl*) override { ++m_iLost; }
    bool m_bTake = true;
    int m_iSet = 0, m_iLost = 0;
};

TEST_F(ControlTest, AKeyTheListenerTakesNeverReachesTheControl) {
    RecordingControl control("c", &m_aLog);
    ASSERT_TRUE(control.Make(&m_mLayer, 0, 0, 10, 10));
    KeyListener listener;
    control.SetListener(&listener);
    // An index of 0 or more gives the focus and -1 takes it away; the listener hears of each
    // change once.
    control.SetFocus(0);
    EXPECT_EQ(listener.m_iSet, 1);
    EXPECT_EQ(control.GetFocusIndex(), 0);
    m_pScreen->TypeKey('k', 'k');
    EXPECT_TRUE(m_aLog.empty());
    listener.m_bTake = false;
    m_pScreen->TypeKey('k', 'k');
    // The key code 107 is the letter k.
    EXPECT_EQ(m_aLog, (Events{"c key 107,0"}));
    control.SetFocus(-1);
    EXPECT_EQ(listener.m_iLost, 1);
    EXPECT_EQ(control.GetFocusIndex(), -1);
    EXPECT_FALSE(control.IsFocused());
}

TEST_F(ControlTest, DestroyGivesUpTheCaptureBeforeLeavingTheLayer) {
    class Watcher : public RecordingControl {
    public:
        using RecordingControl::RecordingControl;
        bool OnHfcMouseLostCapture(CHfcMouse*) override {
            // The parent pointer is set while the control is in its layer. Were the layer left
            // first, it would be null here; the flag also stays false if this report never comes.
            m_bInLayerAtLoss = m_pParent != nullptr;
            return true;
        }
        bool m_bInLayerAtLoss = false;
    } control("c", &m_aLog);
    ASSERT_TRUE(control.Make(&m_mLayer, 0, 0, 10, 10));
    ASSERT_TRUE(control.SetMouseCapture());
    EXPECT_FALSE(control.SetMouseCapture());  // holds it already
    control.Destroy();
    EXPECT_TRUE(control.m_bInLayerAtLoss);
    EXPECT_EQ(CHfcMouse::GetInstance()->GetCapture(), nullptr);
    EXPECT_EQ(m_mLayer.GetControlCount(), 0);
    EXPECT_FALSE(control.IsCreated());
}

TEST_F(ControlTest, TheCaptureDeliversInControlCoordinatesAndSkipsADisabledControlsButtons) {
    RecordingControl control("c", &m_aLog);
    ASSERT_TRUE(control.Make(&m_mLayer, 20, 20, 10, 10));
    ASSERT_TRUE(control.SetMouseCapture());
    // Window point (5, 5) less the layer's 10 and the control's 20 gives -25. A single move of the
    // test pointer is delivered twice, hence two move entries before the down.
    m_pScreen->MoveInWindow(Screen(m_pWindow), 5, 5);  // outside the control: it still hears
    m_pScreen->PressButton(1);
    EXPECT_EQ(m_aLog, (Events{"c move -25,-25", "c move -25,-25", "c down -25,-25"}));
    m_aLog.clear();
    // Disabling keeps the capture: the button release is dropped, but moves still arrive.
    control.Disable(false);
    m_pScreen->ReleaseButton(1);
    EXPECT_TRUE(m_aLog.empty());
    m_pScreen->MoveInWindow(Screen(m_pWindow), 40, 40);
    EXPECT_EQ(m_aLog, (Events{"c move 10,10", "c move 10,10"}));
    control.ReleaseMouseCapture();
}

TEST_F(ControlTest, TheDragRatioSlowsSlowMovementsDown) {
    RecordingControl control("c", nullptr);
    // The ratio depends on the time since the previous call, so this one only sets the starting
    // point and its result is ignored.
    control.GetMouseDeltaRatio();
    struct Case {
        uint32_t pauseMs;
        float ratio;
    };
    // Pauses of 1600 and 5000 ms both give 1/32, so the ratio stops shrinking there. The last
    // case, with no pause, is back at 1 at once: earlier slow steps leave no trace.
    const Case cases[] = {{100, 1.0f}, {200, 0.25f}, {5000, 0.03125f}, {1600, 0.03125f}, {0, 1.0f}};
    for (const Case& c : cases) {
        Advance(c.pauseMs);
        EXPECT_FLOAT_EQ(control.GetMouseDeltaRatio(), c.ratio) << c.pauseMs;
    }
    Advance(1000);
    EXPECT_FLOAT_EQ(control.GetMouseDelta(10.0f, 1), 1.0f);  // shift: a tenth, ratio untouched
}

TEST_F(ControlTest, ALongPressIsReportedOnce) {
    class LongPress : public CHfcControlListener {
    public:
        bool OnHfcCtrlMouseLButtonLongDown(CHfcControl*, int, int, int) override {
            ++m_iCount;
            return true;
        }
        int m_iCount = 0;
    } listener;
    RecordingControl control("c", nullptr);
    control.SetListener(&listener);
    // The counter is fed directly, without a real press. It runs on to 900 ms, well after the
    // report, to show that further time does not repeat it.
    for (int i = 0; i < 30; ++i) control.UpdateMouseDownCounter(30);
    EXPECT_EQ(listener.m_iCount, 1);
}

TEST_F(ControlTest, BaseValuesAreStoredAsGivenAndClippedOnlyOnRequest) {
    RecordingControl control("c", nullptr);
    control.SetMinIntValue(0, false);
    control.SetMaxIntValue(10, false);
    // The setter keeps 42 although the range is 0 to 10; code that needs a value in range has to
    // call the clip method itself.
    control.SetIntValue(42, false);
    EXPECT_EQ(control.GetIntValue(), 42);
    EXPECT_EQ(control.ClipIntValueRange(42), 10);
    EXPECT_EQ(control.ClipIntValueRange(-5), 0);
    // No float range was set here, so the upper limit of 1 is the default one.
    EXPECT_FLOAT_EQ(control.ClipFloatValueRange(2.0f), 1.0f);
    EXPECT_EQ(control.GetPtrValue(), nullptr);
    // Not created: moves, shows and focus do nothing.
    EXPECT_FALSE(control.Move(1, 1, true));
    control.Show(true);
    EXPECT_FALSE(control.IsVisible());
    control.SetFocus(0);
    EXPECT_EQ(control.GetFocusIndex(), -1);
}

}  // namespace
