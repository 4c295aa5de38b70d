// A layer's routing of the mouse and of drags to its controls, and its own life.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/HfcAccessible.h"
#include "platform/ui/HfcKeyFocus.h"
#include "tests/support/BmpTestUtil.h"
#include "tests/support/HeadlessWindows.h"

namespace {

using Events = std::vector<std::string>;

class LayerTest : public HeadlessWindowsTest {
protected:
    void SetUp() override {
        HeadlessWindowsTest::SetUp();
        m_pWindow = new CHfcWindow;
        ASSERT_TRUE(m_pWindow->Create("Layer", 0, 0, 200, 100, 1, nullptr, nullptr, nullptr));
        m_pWindow->Show();
        m_pScreen->ActivateWindow(Screen(m_pWindow));
        ASSERT_TRUE(m_mLayer.Make(m_pWindow, 20, 10, 150, 80, 0xFF000000));
        m_mLayer.Show(false);
        m_mLayer.m_bHandles = false;
    }
    void TearDown() override {
        m_mLayer.Destroy();
        if (m_pWindow) m_pWindow->Destroy();
        HeadlessWindowsTest::TearDown();
    }
    // Window coordinates of a layer point.
    void Click(int x, int y) { m_pScreen->Click(Screen(m_pWindow), x + 20, y + 10); }

    CHfcWindow* m_pWindow = nullptr;
    ColourLayer m_mLayer;
    Events m_aLog;
};

TEST_F(LayerTest, OverlappingControlsAreTriedInTheOrderTheyWereAdded) {
    RecordingControl first("first", &m_aLog), second("second", &m_aLog), hidden("hidden", &m_aLog),
        disabled("disabled", &m_aLog);
    ASSERT_TRUE(hidden.Make(&m_mLayer, 0, 0, 100, 50));
    hidden.Hide(false);
    ASSERT_TRUE(disabled.Make(&m_mLayer, 0, 0, 100, 50));
    disabled.Disable(false);
    ASSERT_TRUE(first.Make(&m_mLayer, 10, 10, 40, 30));
    ASSERT_TRUE(second.Make(&m_mLayer, 20, 20, 40, 30));

    Click(25, 25);
    EXPECT_EQ(m_aLog, (Events{"first move 15,15", "first down 15,15", "first up 15,15"}));
    m_aLog.clear();
    first.m_bAnswer = false;
    Advance(1000);
    Click(25, 25);
    EXPECT_EQ(m_aLog, (Events{"first move 15,15", "second move 5,5", "first down 15,15", "second down 5,5",
                              "first up 15,15", "second up 5,5"}));
    // Nobody takes it: the layer's own handler, in layer coordinates.
    m_aLog.clear();
    m_mLayer.m_aEvents.clear();
    second.m_bAnswer = false;
    Advance(1000);
    Click(25, 25);
    EXPECT_EQ(m_mLayer.m_aEvents, (Events{"move 25,25", "down 25,25", "up 25,25"}));
}

// At every zoom step the screen shows the content on the device pixels the rule gives it: a
// change shown by itself leaves the screen as a whole redraw at that step leaves it (not a pixel
// apart), and a click on the device pixel at the middle of a control reaches that control at the
// content's point, as at 100 %.
TEST_F(LayerTest, AtEveryZoomStepTheScreenIsTheContentOnTheRulesPixelsAndClicksComeBackToIt) {
    RecordingControl control("control", &m_aLog);
    ASSERT_TRUE(control.Make(&m_mLayer, 10, 10, 40, 30));
    control.Hide(false);
    for (int32_t quarters : {5, 6, 7, 8, 3, 4}) {
        const tagHfcScale scale{quarters};
        ASSERT_TRUE(m_pWindow->SetDeviceScale(scale));
        const CHfcBmp& screen = Screen(m_pWindow)->GetScreen();
        ASSERT_EQ(screen.GetDeviceWidth(), scale.Edge(200));
        ASSERT_EQ(screen.GetDeviceHeight(), scale.Edge(100));
        m_mLayer.Paint(0xFF000000);
        m_pWindow->Update(nullptr);
        int wrong = 0;
        for (int y = 0; y < screen.GetDeviceHeight(); ++y)
            for (int x = 0; x < screen.GetDeviceWidth(); ++x) {
                const bool inLayer =
                    x >= scale.Edge(20) && x < scale.Edge(170) && y >= scale.Edge(10) && y < scale.Edge(90);
                if (screen.GetPixel(x, y) != (inLayer ? 0xFF000000u : 0u)) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << scale.Percent() << " %";

        // A part changed and shown alone, then everything composed again.
        CHfcOffscreenContext* dc = m_mLayer.GetOffscreen();
        dc->SetBrushColor(0xFF00FF00);
        dc->FillRect(7, 5, 13, 9);
        m_mLayer.CopyToWindow(7, 5, 13, 9, true);
        const std::vector<uint32_t> shown = TestBmpPixels(screen);
        m_pWindow->Update(nullptr);
        EXPECT_TRUE(shown == TestBmpPixels(screen)) << scale.Percent() << " %";

        control.Show(false);
        m_aLog.clear();
        Advance(1000);
        m_pScreen->Click(Screen(m_pWindow), scale.Edge(50), scale.Edge(35));
        // Below 100 % some content pixels have no device pixel of their own: the point is the
        // content pixel the device pixel shows, still the control's.
        const std::string at = std::to_string(scale.PagePixel(scale.Edge(50)) - 30) + "," +
                               std::to_string(scale.PagePixel(scale.Edge(35)) - 20);
        EXPECT_EQ(m_aLog, (Events{"control move " + at, "control down " + at, "control up " + at}))
            << scale.Percent() << " %";
        if (quarters >= tagHfcScale::kUnit) {
            EXPECT_EQ(at, "20,15") << scale.Percent() << " %";
        }
        control.Hide(false);
    }
}

// At every scale the window composes straight into the system window's picture (nothing is
// copied on the way to the screen), the picture standing for the content's page size; also back
// at 100 % and after a resize while zoomed.
TEST_F(LayerTest, AtEveryScaleTheFrameIsTheSystemWindowsPicture) {
    CHfcHeadlessWindow* system = Screen(m_pWindow);
    for (int32_t quarters : {5, 6, 3, 8, 4, 7}) {
        const tagHfcScale scale{quarters};
        ASSERT_TRUE(m_pWindow->SetDeviceScale(scale));
        EXPECT_EQ(&m_pWindow->GetFrame(), system->GetSurface()) << scale.Percent() << " %";
        EXPECT_EQ(m_pWindow->GetFrame().GetScale(), scale);
        EXPECT_EQ(m_pWindow->GetWidth(), 200);
        EXPECT_EQ(m_pWindow->GetHeight(), 100);
        EXPECT_EQ(system->GetScreen().GetDeviceWidth(), scale.Edge(200));
    }
    ASSERT_TRUE(m_pWindow->Resize(151, 77, true));
    EXPECT_EQ(&m_pWindow->GetFrame(), system->GetSurface());
    EXPECT_EQ(m_pWindow->GetWidth(), 151);
    EXPECT_EQ(system->GetScreen().GetDeviceWidth(), tagHfcScale{7}.Edge(151));
    EXPECT_EQ(system->GetScreen().GetDeviceHeight(), tagHfcScale{7}.Edge(77));
}

// A layer moved while zoomed keeps to the window's device grid from where it now lies: it covers
// exactly the rule's device pixels of its new place, for moves by whole and by partial cells.
TEST_F(LayerTest, ALayerMovedWhileZoomedCoversTheRulesPixelsOfItsNewPlace) {
    const tagHfcScale scale{5};
    ASSERT_TRUE(m_pWindow->SetDeviceScale(scale));
    const CHfcBmp& screen = Screen(m_pWindow)->GetScreen();
    for (auto [left, top] : {std::pair{23, 11}, {27, 15}, {2, 3}, {20, 10}}) {
        m_mLayer.Move(left, top, false);
        m_mLayer.Paint(0xFF000000);
        m_pWindow->Update(nullptr);
        const CHfcBmp* bmp = m_mLayer.GetOffscreen()->GetBitmap();
        EXPECT_EQ(bmp->GetDeviceWidth(), scale.Span(left, 150)) << left << "," << top;
        EXPECT_EQ(bmp->GetDeviceHeight(), scale.Span(top, 80)) << left << "," << top;
        int wrong = 0;
        for (int y = 0; y < screen.GetDeviceHeight(); ++y)
            for (int x = 0; x < screen.GetDeviceWidth(); ++x) {
                const bool inLayer = x >= scale.Edge(left) && x < scale.Edge(left + 150) &&
                                     y >= scale.Edge(top) && y < scale.Edge(top + 80);
                if (screen.GetPixel(x, y) != (inLayer ? 0xFF000000u : 0u)) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << left << "," << top;
    }
}

// A layer that describes its controls, each with a tooltip.
class DescribingLayer : public ColourLayer {
public:
    bool DescribeControl(CHfcControl*, tagHfcAccessible* node) override {
        node->role = EHfcRole::kPushButton;
        node->name = "Button";
        node->description = "Does it";
        return true;
    }
};

// What the system is told follows the scale: a control's accessible extents and its tooltip's
// area are its device pixels, and the tooltip is found from a device point.
TEST_F(LayerTest, AccessibleExtentsAndTooltipsAreTheControlsDevicePixelsAtEveryStep) {
    DescribingLayer layer;
    // Out of the window before it goes, however the test ends: the window outlives it.
    const struct Removed {
        CHfcWindow* window;
        CHfcWindowLayer* layer;
        ~Removed() { window->RemoveLayer(layer, false); }
    } removed{m_pWindow, &layer};
    ASSERT_TRUE(layer.Make(m_pWindow, 20, 10, 150, 80, 0xFF000000));
    layer.Show(false);
    RecordingControl control("control", &m_aLog);
    ASSERT_TRUE(control.Make(&layer, 10, 10, 40, 30));
    CHfcPlatformWindowListener* listener = Screen(m_pWindow)->GetListener();
    for (int32_t quarters : {6, 5, 8, 4}) {
        const tagHfcScale scale{quarters};
        ASSERT_TRUE(m_pWindow->SetDeviceScale(scale));
        const tagHfcRect device{scale.Edge(30), scale.Edge(20), scale.Edge(70), scale.Edge(50)};
        std::vector<tagHfcAccessible> nodes;
        listener->OnPlatformDescribe(&nodes);
        ASSERT_EQ(nodes.size(), 1u) << scale.Percent() << " %";
        EXPECT_EQ(nodes[0].rect, device) << scale.Percent() << " %";
        // What only a changed area of the screen (device pixels) is told: that area's controls, as
        // the whole content's; its last device pixel is the control's too.
        for (const tagHfcRect& changed :
             {device, tagHfcRect{device.right - 1, device.bottom - 1, device.right + 5, device.bottom + 5}}) {
            ASSERT_TRUE(listener->OnPlatformDescribeArea(changed, &nodes));
            ASSERT_EQ(nodes.size(), 1u) << scale.Percent() << " %";
            EXPECT_EQ(nodes[0].rect, device) << scale.Percent() << " %";
        }
        ASSERT_TRUE(listener->OnPlatformDescribeArea(
            {device.right, device.bottom, device.right + 9, device.bottom + 9}, &nodes));
        EXPECT_TRUE(nodes.empty()) << scale.Percent() << " %";
        std::string text;
        tagHfcRect area{0, 0, 0, 0};
        EXPECT_TRUE(listener->OnPlatformTooltip(device.right - 1, device.bottom - 1, &text, &area));
        EXPECT_EQ(text, "Does it");
        EXPECT_EQ(area, device) << scale.Percent() << " %";
        EXPECT_FALSE(listener->OnPlatformTooltip(device.right, device.bottom, &text, &area))
            << scale.Percent();
    }
    layer.Destroy();
}

TEST_F(LayerTest, ALayerHoldingTheCaptureGetsThePressesItself) {
    RecordingControl control("control", &m_aLog);
    ASSERT_TRUE(control.Make(&m_mLayer, 0, 0, 150, 80));
    CHfcMouse::GetInstance()->SetCapture(&m_mLayer, m_pWindow);
    m_pScreen->MoveInWindow(Screen(m_pWindow), 30, 30);
    m_pScreen->PressButton(1);
    EXPECT_TRUE(m_aLog.empty());
    EXPECT_EQ(m_mLayer.m_aEvents.back(), "down 10,20");
    m_pScreen->ReleaseButton(1);
    CHfcMouse::GetInstance()->ReleaseCapture();
}

TEST_F(LayerTest, AHandlerThatRemovesALaterControlIsSafe) {
    RecordingControl victim("victim", &m_aLog);
    class Remover : public RecordingControl {
    public:
        using RecordingControl::RecordingControl;
        bool OnHfcMouseLButtonDown(CHfcMouse*, int, int, int) override {
            m_pParent->RemoveControl(m_pVictim, false);
            return false;
        }
        CHfcControl* m_pVictim = nullptr;
    } remover("remover", &m_aLog);
    ASSERT_TRUE(remover.Make(&m_mLayer, 0, 0, 50, 50));
    ASSERT_TRUE(victim.Make(&m_mLayer, 0, 0, 50, 50));
    remover.m_pVictim = &victim;
    m_aLog.clear();
    m_pScreen->MoveInWindow(Screen(m_pWindow), 25, 15);
    m_aLog.clear();
    m_pScreen->PressButton(1);
    EXPECT_TRUE(m_aLog.empty());  // the victim was gone before its turn
    EXPECT_EQ(m_mLayer.GetControlCount(), 1);
    m_pScreen->ReleaseButton(1);
}

TEST_F(LayerTest, ADragTracksTheControlItIsOverAndADropClearsWithoutALeave) {
    RecordingControl a("a", &m_aLog), b("b", &m_aLog);
    ASSERT_TRUE(a.Make(&m_mLayer, 0, 0, 50, 50));
    ASSERT_TRUE(b.Make(&m_mLayer, 60, 0, 50, 50));
    b.Disable(false);  // still receives drags
    const std::vector<tagHfcDragRecord> records(1);
    // Layer (10, 10) is window (30, 20); the window is at the screen's origin.
    m_pScreen->DragMoveTo(30, 20, records);
    EXPECT_EQ(m_aLog, (Events{"a drag enter 10,10"}));
    EXPECT_EQ(m_pScreen->GetLastDragEffect(), 2);
    m_aLog.clear();
    m_pScreen->DragMoveTo(35, 25, records);
    m_pScreen->DragMoveTo(95, 25, records);
    EXPECT_EQ(m_aLog, (Events{"a drag in 15,15", "a drag leave", "b drag enter 15,15"}));
    EXPECT_FALSE(a.GetDragInside());
    EXPECT_TRUE(b.GetDragInside());
    m_aLog.clear();
    EXPECT_EQ(m_pScreen->DragDrop(96, 26, records), 2);
    EXPECT_EQ(m_aLog, (Events{"b drop 16,16"}));
    EXPECT_FALSE(b.GetDragInside());

    // Leaving the window tells the control the drag is over.
    m_aLog.clear();
    m_pScreen->DragMoveTo(30, 20, records);
    m_pScreen->DragMoveTo(500, 500, records);
    EXPECT_EQ(m_aLog, (Events{"a drag enter 10,10", "a drag leave"}));
    EXPECT_EQ(m_pScreen->GetLastDragEffect(), 0);
}

TEST_F(LayerTest, DestroyRefusedByOnDestroyKeepsTheLayerButReleasesFocusAndCapture) {
    class Stubborn : public ColourLayer {
    public:
        bool OnDestroy() override { return m_bAllow; }
        bool OnHfcMouseLostCapture(CHfcMouse*) override {
            m_bLost = true;
            return true;
        }
        using CHfcKeyListener::OnHfcKeyLostFocus;
        void OnHfcKeyLostFocus(CHfcKeyFocus*) override { m_bFocusLost = true; }
        bool m_bAllow = false, m_bLost = false, m_bFocusLost = false;
    } layer;
    ASSERT_TRUE(layer.Make(m_pWindow, 0, 0, 30, 30, 0xFF112233));
    layer.Show(false);
    RecordingControl control("c", &m_aLog);
    ASSERT_TRUE(control.Make(&layer, 0, 0, 10, 10));
    ASSERT_TRUE(m_pWindow->SetFocus(&layer));
    CHfcMouse::GetInstance()->SetCapture(&layer, m_pWindow);

    EXPECT_FALSE(layer.Destroy());
    EXPECT_TRUE(layer.IsCreated());
    EXPECT_TRUE(layer.IsVisible());
    EXPECT_NE(layer.GetOffscreen(), nullptr);
    EXPECT_EQ(layer.GetControlCount(), 1);
    EXPECT_TRUE(layer.m_bLost);
    EXPECT_TRUE(layer.m_bFocusLost);
    EXPECT_EQ(CHfcMouse::GetInstance()->GetCapture(), nullptr);

    layer.m_bAllow = true;
    EXPECT_TRUE(layer.Destroy());
    EXPECT_FALSE(layer.IsCreated());
    EXPECT_EQ(layer.GetControlCount(), 0);
    EXPECT_EQ(control.GetParent(), nullptr);
    EXPECT_EQ(layer.GetWidth(), 0);
    m_pWindow->RemoveLayer(&layer, false);
}

TEST_F(LayerTest, ShowQueuesOrPaintsAtOnce) {
    m_pWindow->SetUpdateMethod(1);
    m_pWindow->FlushUpdateRect();
    CHfcHeadlessWindow* screen = Screen(m_pWindow);
    screen->ResetPresentCounts();
    ColourLayer layer;
    ASSERT_TRUE(layer.Make(m_pWindow, 5, 5, 10, 10, 0xFFFF0000));
    EXPECT_FALSE(layer.IsVisible());  // created hidden, on top
    EXPECT_EQ(layer.GetIndex(), m_pWindow->GetLayerCount() - 1);
    layer.Show(false);
    EXPECT_EQ(screen->GetPresentCount(), 0);
    EXPECT_EQ(m_pWindow->GetUpdateRects(), (std::vector<tagHfcRect>{{5, 5, 15, 15}}));
    layer.Hide(true);
    EXPECT_EQ(screen->GetPresentCount(), 1);
    EXPECT_EQ(screen->GetScreen().GetPixel(6, 6), m_pWindow->GetFrame().GetPixel(6, 6));
    layer.Show(true);
    EXPECT_EQ(screen->GetScreen().GetPixel(6, 6), 0xFFFF0000u);
    m_pWindow->RemoveLayer(&layer, false);
}

TEST_F(LayerTest, CoordinatesConvertThroughTheLayerAndTheWindow) {
    Screen(m_pWindow)->MoveTo(300, 200);
    tagHfcPoint point{1, 2};
    EXPECT_TRUE(m_mLayer.LocalToGlobal(&point));
    EXPECT_EQ(point.x, 321);
    EXPECT_EQ(point.y, 212);
    EXPECT_TRUE(m_mLayer.GlobalToLocal(&point));
    EXPECT_EQ(point.x, 1);
    EXPECT_EQ(point.y, 2);
    RecordingControl control("c", &m_aLog);
    ASSERT_TRUE(control.Make(&m_mLayer, 7, 8, 10, 10));
    EXPECT_EQ(m_mLayer.FindControlByPosition(9, 9, true), &control);
    EXPECT_EQ(m_mLayer.FindControlByPosition(17, 9, true), nullptr);
    control.Hide(false);
    EXPECT_EQ(m_mLayer.FindControlByPosition(9, 9, true), nullptr);
    EXPECT_EQ(m_mLayer.FindControlByPosition(9, 9, false), &control);
}

}  // namespace
