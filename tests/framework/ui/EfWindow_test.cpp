// The framework window: its layers, its tick and the delivery of messages.
#include "framework/ui/EfWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ui/EfWindowLayer.h"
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

}  // namespace
