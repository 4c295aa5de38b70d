// The framework window: its layers, its tick and the delivery of messages.
#include "framework/ui/EfWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/controls/EfControlHorizontalVuMeter.h"
#include "framework/controls/EfControlValueParameter.h"
#include "framework/ui/EfWindowLayer.h"
#include "platform/core/HfcFourCC.h"
#include "platform/ui/HfcMenuBar.h"
#include "tests/framework/controls/FrameworkControlsTest.h"
#include "tests/support/HeadlessFrameworkWindows.h"

namespace {

using Events = std::vector<std::string>;

// Records its idle calls and the messages it is given.
class LogLayer : public CEfWindowLayer {
public:
    LogLayer(std::string name, Events* log) : m_sName(std::move(name)), m_pLog(log) {}
    void OnIdle(int elapsed) override {
        m_aIdles.push_back(elapsed);
        CEfWindowLayer::OnIdle(elapsed);
    }
    bool OnEfMessageReceived(CEfMessageManager*, tagEfMessage message, CEfMessageManagerListener*) override {
        m_pLog->push_back(m_sName + " " + std::to_string(message.m_iType));
        return true;
    }
    void OnEfAddLayer(bool) override { m_pLog->push_back(m_sName + " added"); }
    void OnEfRemoveLayer(bool) override { m_pLog->push_back(m_sName + " removed"); }
    std::string m_sName;
    Events* m_pLog;
    std::vector<int> m_aIdles;
};

class LogWindow : public CEfWindow {
public:
    explicit LogWindow(Events* log) : m_pLog(log) {}
    bool OnEfMessageReceived(CEfMessageManager*, tagEfMessage message, CEfMessageManagerListener*) override {
        m_pLog->push_back("window " + std::to_string(message.m_iType));
        return true;
    }
    Events* m_pLog;
};

class EfWindowTest : public HeadlessFrameworkWindowsTest {
protected:
    void SetUp() override {
        HeadlessFrameworkWindowsTest::SetUp();
        m_pWindow = new LogWindow(&m_aLog);
        ASSERT_TRUE(m_pWindow->Create("Framework", 0, 0, 100, 100, 1, nullptr, nullptr));
        m_pWindow->Show();
    }
    void TearDown() override {
        if (m_pWindow) {
            m_pWindow->PreDestroy();
            for (LogLayer* layer : {&m_mA, &m_mB, &m_mC}) layer->Destroy();
            m_pWindow->Destroy();
        }
        HeadlessFrameworkWindowsTest::TearDown();
    }
    void MakeLayers() {
        for (LogLayer* layer : {&m_mA, &m_mB, &m_mC}) {
            ASSERT_TRUE(layer->Create(0, 0, 10, 10, m_pWindow));
            ASSERT_TRUE(m_pWindow->EfAddLayer(layer, false));
        }
    }
    void Send(int type) { GetMessageManager()->SendMessage(EfMakeMessage(type, -1, -1, -1, -1), nullptr); }

    Events m_aLog;
    LogWindow* m_pWindow = nullptr;
    LogLayer m_mA{"A", &m_aLog}, m_mB{"B", &m_aLog}, m_mC{"C", &m_aLog};
};

TEST_F(EfWindowTest, LayersAreHeldOnceAndTheWindowsStackFollows) {
    MakeLayers();
    EXPECT_FALSE(m_pWindow->EfAddLayer(&m_mB, false));
    EXPECT_FALSE(m_pWindow->EfAddLayer(nullptr, false));
    EXPECT_EQ(m_pWindow->EfGetLayerCount(), 3);
    EXPECT_EQ(m_pWindow->GetLayerCount(), 3);
    EXPECT_EQ(m_aLog, (Events{"A added", "B added", "C added"}));
    m_aLog.clear();
    EXPECT_TRUE(m_pWindow->EfRemoveLayer(&m_mB, false));
    EXPECT_FALSE(m_pWindow->EfRemoveLayer(&m_mB, false));
    EXPECT_EQ(m_pWindow->GetLayerIndex(&m_mB), -1);
    EXPECT_TRUE(m_pWindow->EfReplaceLayer(&m_mC, &m_mB, false));
    EXPECT_EQ(m_pWindow->EfGetLayer(1), &m_mB);
    EXPECT_EQ(m_pWindow->GetLayerByIndex(1), &m_mB);
    m_pWindow->EfRemoveAllLayers(false);
    EXPECT_EQ(m_pWindow->GetLayerCount(), 0);
    EXPECT_EQ(m_aLog, (Events{"B removed", "B removed", "C removed", "B added", "B removed", "A removed"}));
}

TEST_F(EfWindowTest, MessagesReachTheLayersInOrderThenTheWindow) {
    MakeLayers();
    Send(4);
    EXPECT_TRUE(m_aLog.size() == 3);  // only the additions: delivery waits for the loop
    m_aLog.clear();
    Advance(0);
    EXPECT_EQ(m_aLog, (Events{"A 4", "B 4", "C 4", "window 4"}));

    // A targeted message's event is answered as handled and delivers nothing.
    m_aLog.clear();
    const tagHfcEvent targeted =
        HfcMakeEvent(kEfMessageEventClass, kEfMessageEventTargeted, m_pWindow->GetEventTargetHandle(), 0);
    EXPECT_TRUE(CHfcEventTarget::Dispatch(targeted));
    EXPECT_TRUE(m_aLog.empty());

    // Once the window has left the message manager, no message reaches it or its layers: neither
    // one posted before nor one sent later.
    Send(6);
    m_pWindow->PreDestroy();
    Send(5);
    Advance(0);
    EXPECT_TRUE(m_aLog.empty());
    EXPECT_FALSE(m_pWindow->OnClose());
}

TEST_F(EfWindowTest, EachTickIdlesEveryLayerWithTheElapsedTimeThenFlushes) {
    MakeLayers();
    Advance(0);
    m_mA.m_aIdles.clear();
    m_mC.m_aIdles.clear();
    Advance(30);
    Advance(30);
    EXPECT_EQ(m_mA.m_aIdles, (std::vector<int>{30, 30}));
    EXPECT_EQ(m_mC.m_aIdles, (std::vector<int>{30, 30}));

    // A queued change reaches the screen at the next tick, not before, and not during a swap.
    CHfcHeadlessWindow* screen = Screen(m_pWindow);
    screen->ResetPresentCounts();
    m_mA.Show(false);
    EXPECT_EQ(screen->GetPresentCount(), 0);
    m_pWindow->SetLayerSwapInProgress(true);
    Advance(30);
    EXPECT_EQ(screen->GetPresentCount(), 0);
    m_pWindow->SetLayerSwapInProgress(false);
    Advance(30);
    EXPECT_EQ(screen->GetPresentCount(), 1);
    // A tick that changes nothing presents nothing.
    Advance(300);
    EXPECT_EQ(screen->GetPresentCount(), 1);
}

TEST_F(EfWindowTest, DestroyingStopsTheTimerAndTheMessages) {
    MakeLayers();
    const size_t timers = m_pLoop->GetTimerCount();
    m_pWindow->Destroy();
    m_pWindow = nullptr;
    EXPECT_EQ(m_pLoop->GetTimerCount(), timers - 1);
    Send(1);
    Advance(100);
    EXPECT_EQ(m_aLog, (Events{"A added", "B added", "C added"}));
    EXPECT_EQ(m_mA.GetParentWindow(), nullptr);
}

TEST_F(EfWindowTest, WithoutAnApplicationNoWindowIsMade) {
    RegistApplication(nullptr);
    auto* window = new LogWindow(&m_aLog);
    EXPECT_FALSE(window->Create("None", 0, 0, 10, 10, 1, nullptr, nullptr));
    delete window;
    RegistApplication(m_pApplication.get());
}

// A control that takes every input it is given and shows it in a colour of its own: presses,
// releases, wheel steps, keys and drops, and, when told, pointer moves. It counts its idle calls.
class Swatch : public CHfcControl {
public:
    static constexpr uint32_t kIdle = 0xFF808080;

    bool Make(CHfcWindowLayer* layer, int x, int y) {
        if (!Create(x, y, 20, 20, 0) || !layer->AddControl(this, false)) return false;
        m_bEnabled = true;
        Show(true);
        return true;
    }
    void Draw(CHfcDrawContext* dc) override {
        dc->SetBrushColor(m_uColour);
        dc->FillRect(&m_mRect);
    }
    void OnIdle(int elapsed) override {
        ++m_iIdles;
        CHfcControl::OnIdle(elapsed);
    }
    void Take(uint32_t colour) {
        m_uColour = colour;
        SetDirty(true);
    }
    bool OnHfcMouseLButtonDown(CHfcMouse*, int, int, int) override { return Took(0xFF0000C0); }
    bool OnHfcMouseLButtonUp(CHfcMouse*, int, int, int) override { return Took(0xFF00C000); }
    bool OnHfcMouseWheelMoved(CHfcMouse*, int, int, int, int, int) override { return Took(0xFFC00000); }
    bool OnHfcMouseMove(CHfcMouse*, int, int, int) override { return m_bTakeMoves && Took(0xFFC0C000); }
    bool OnKeyDown(int, int, int) override { return Took(0xFF00C0C0); }
    bool OnHfcDragTrackingEnterWindow(CHfcDrag*, CHfcDragFlavor*, int, int, int, int* effect) override {
        *effect = 2;
        return true;
    }
    bool OnHfcDragTrackingInWindow(CHfcDrag*, CHfcDragFlavor*, int, int, int, int* effect) override {
        *effect = 2;
        return true;
    }
    bool OnHfcDragReceive(CHfcDrag*, CHfcDragFlavor*, int, int, int, int* effect) override {
        *effect = 2;
        return Took(0xFFC000C0);
    }

    uint32_t m_uColour = kIdle;
    int m_iIdles = 0;
    bool m_bTakeMoves = false;

private:
    bool Took(uint32_t colour) {
        Take(colour);
        return true;
    }
};

// What a menu command does, for a target the command is sent to.
class CommandTarget : public CHfcEventTarget {
public:
    static constexpr uint32_t kCommand = HfcFourCC("tst1");
    bool OnHfcEvent(const tagHfcEvent& event) override {
        if (event.m_uClass != HfcFourCC("cmds") || uint32_t(event.m_aiParam[0]) != kCommand) return false;
        if (m_fDo) m_fDo();
        return true;
    }
    std::function<void()> m_fDo;
};

// A window whose page holds a swatch at (10, 10) and a level meter falling from its top at
// (50, 10), both drawn and on the screen; the tick has not yet come since.
class EfWindowInputTest : public FrameworkControlsTest {
protected:
    void SetUp() override {
        FrameworkControlsTest::SetUp();
        ASSERT_TRUE(m_mSwatch.Make(&m_mLayer, 10, 10));
        const tagEfControlHorizontalVuMeterParam meter = MeterRecord(50, 10);
        m_pMeter = m_mLayer.Make<CEfControlHorizontalVuMeter>(meter, CEfControlHorizontalVuMeter::kType);
        ASSERT_NE(m_pMeter, nullptr);
        m_mTarget.RegisterEventTarget();
        Advance(30);
        m_pMeter->SetFloatValue(0.0f, true);
        Advance(30);
        Win()->ResetPresentCounts();
        NoteIdleState();
    }
    void TearDown() override {
        m_mSwatch.Destroy();
        FrameworkControlsTest::TearDown();
    }
    uint32_t OnScreen(int x, int y) { return Win()->GetScreen().GetPixel(x, y); }
    tagHfcPoint ScreenPoint(int x, int y) {
        const tagHfcRect content = Win()->GetContentRect();
        return {content.left + x, content.top + y};
    }
    // The loop goes on with what it has ready, and no time passes: no tick comes.
    void LoopGoesOn() { m_pLoop->ProcessMessage(); }
    // What an idle call would change: the swatch's count and the falling meter.
    void NoteIdleState() {
        m_iIdles = m_mSwatch.m_iIdles;
        m_fLevel = m_pMeter->GetFloatValue();
    }
    bool IdledNothing() { return m_mSwatch.m_iIdles == m_iIdles && m_pMeter->GetFloatValue() == m_fLevel; }

    Swatch m_mSwatch;
    CEfControlHorizontalVuMeter* m_pMeter = nullptr;
    CommandTarget m_mTarget;
    int m_iIdles = 0;
    float m_fLevel = 0;
};

// Each kind of input is on the screen once the loop has dealt with it, before the next tick, and
// without an idle call: the meter has not fallen and no control was idled. The tick after it has
// nothing more of the input to show.
TEST_F(EfWindowInputTest, EachInputIsOnTheScreenAtOnceWithoutAnIdleCall) {
    const std::vector<tagHfcDragRecord> records(1);
    const struct {
        const char* name;
        std::function<void()> input;
        uint32_t shows;
    } inputs[] = {
        {"press", [&] { Press(15, 15); }, 0xFF0000C0},
        {"release", [&] { Release(); }, 0xFF00C000},
        {"wheel", [&] { Wheel(15, 15, 1); }, 0xFFC00000},
        {"key", [&] { Type("a"); }, 0xFF00C0C0},
        {"drop",
         [&] {
             const tagHfcPoint at = ScreenPoint(15, 15);
             m_pScreen->DragMoveTo(at.x, at.y, records);
             m_pScreen->DragDrop(at.x, at.y, records);
         },
         0xFFC000C0},
        {"menu command",
         [&] {
             m_mTarget.m_fDo = [&] { m_mSwatch.Take(0xFF404040); };
             CHfcMenuBar::SendCommand(CommandTarget::kCommand, m_mTarget.GetEventTargetHandle());
         },
         0xFF404040},
    };
    m_mSwatch.SetFocus(0);
    Advance(30);
    for (const auto& each : inputs) {
        SCOPED_TRACE(each.name);
        Win()->ResetPresentCounts();
        NoteIdleState();
        each.input();
        LoopGoesOn();
        EXPECT_EQ(OnScreen(15, 15), each.shows);
        EXPECT_EQ(Win()->GetPresentCount(), 1);
        EXPECT_EQ(Win()->GetLastPresented(), (std::vector<tagHfcRect>{{10, 10, 30, 30}}));
        EXPECT_TRUE(IdledNothing());
        Advance(30);
        EXPECT_EQ(OnScreen(15, 15), each.shows);
        for (const tagHfcRect& r : Win()->GetLastPresented()) EXPECT_EQ(r, m_pMeter->GetRect());
    }
}

// Pointer moves stay with the tick; an input that changes nothing presents nothing.
TEST_F(EfWindowInputTest, MovesWaitForTheTickAndAnInputThatChangesNothingPresentsNothing) {
    m_mSwatch.m_bTakeMoves = true;
    m_pScreen->MoveInWindow(Win(), 15, 15);
    LoopGoesOn();
    EXPECT_EQ(OnScreen(15, 15), Swatch::kIdle);
    EXPECT_EQ(Win()->GetPresentCount(), 0);
    Advance(30);
    EXPECT_EQ(OnScreen(15, 15), 0xFFC0C000u);

    m_pMeter->SetFloatValue(-48.0f, true);
    Advance(1000);
    Win()->ResetPresentCounts();
    Click(150, 80);  // the page's background
    LoopGoesOn();
    EXPECT_EQ(Win()->GetPresentCount(), 0);
}

// A held step button repeats on the window's idle calls only: inputs meanwhile draw what they
// change and count no time for it. The value parameter's own parts draw in the pass.
TEST_F(EfWindowInputTest, AHeldButtonRepeatsOnTheTicksAloneWhateverTheInputsMeanwhile) {
    auto* vp = m_mLayer.Make<CEfControlValueParameter>(ValueParameterRecord(100, 10), 17, "vp");
    ASSERT_NE(vp, nullptr);
    vp->SetValue(5, false);
    Advance(30);
    m_mLayer.m_bSetBack = true;
    Press(135, 15);
    LoopGoesOn();
    EXPECT_EQ(Proposals().size(), 1u);
    EXPECT_EQ(OnScreen(135, 12), Frame(1)) << "the button is shown pressed at once";
    m_mTarget.m_fDo = [&] { m_mSwatch.Take(m_mSwatch.m_uColour ^ 0x00FFFFFF); };
    NoteIdleState();
    for (int i = 0; i < 30; ++i) {
        CHfcMenuBar::SendCommand(CommandTarget::kCommand, m_mTarget.GetEventTargetHandle());
        LoopGoesOn();
    }
    EXPECT_EQ(Proposals().size(), 1u) << "no repeat without a tick";
    EXPECT_TRUE(IdledNothing());
    Advance(30 * 14);
    EXPECT_GT(Proposals().size(), 1u);
    Release();
}

// A background refreshed by an input reaches the screen only together with the controls drawn
// over it, in one present of the merged rectangles; while pages are exchanged nothing reaches it.
TEST_F(EfWindowInputTest, ARefreshedBackgroundIsShownOnlyWithItsControlsAndNotDuringAPageChange) {
    m_mTarget.m_fDo = [&] {
        m_mLayer.Refresh(false);
        m_mSwatch.Take(0xFF404040);
        m_pMeter->SetDirty(true);
    };
    CHfcMenuBar::SendCommand(CommandTarget::kCommand, m_mTarget.GetEventTargetHandle());
    LoopGoesOn();
    EXPECT_FALSE(m_mLayer.IsRefreshPending());
    EXPECT_EQ(Win()->GetPresentCount(), 1);
    EXPECT_EQ(Win()->GetLastPresented(), (std::vector<tagHfcRect>{{0, 0, 200, 100}}));
    EXPECT_EQ(OnScreen(15, 15), 0xFF404040u);
    EXPECT_EQ(OnScreen(150, 80), Back(150, 80));
    // The meter drawn over the new background, not the background alone.
    EXPECT_NE(Pixel(52, 12), Back(52, 12));
    EXPECT_EQ(OnScreen(52, 12), Pixel(52, 12));
    EXPECT_TRUE(IdledNothing());

    Win()->ResetPresentCounts();
    m_mTarget.m_fDo = [&] {
        m_pWindow->SetLayerSwapInProgress(true);
        m_mSwatch.Take(0xFF0000C0);
    };
    CHfcMenuBar::SendCommand(CommandTarget::kCommand, m_mTarget.GetEventTargetHandle());
    LoopGoesOn();
    EXPECT_EQ(Win()->GetPresentCount(), 0);
    EXPECT_EQ(OnScreen(15, 15), 0xFF404040u);
    m_pWindow->SetLayerSwapInProgress(false);
    Advance(30);
    EXPECT_EQ(OnScreen(15, 15), 0xFF0000C0u);
}

}  // namespace
