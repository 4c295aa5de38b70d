/*
 * Drives the message manager through a headless event loop. SendMessage gives each message an id,
 * queues it and posts an event for each listed window; a later ProcessMessage delivers the events,
 * and the window then fetches the message by the id its event carries. The fixture installs the
 * loop before creating the manager and removes it after destroying the manager. The tests fix what
 * a fetch drops, the order of delivery, the window list and the lifetimes of manager and host.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "framework/core/EfHost.h"
#include "framework/core/EfMessageManagerApp.h"
#include "platform/core/HfcBackends.h"
#include "platform/core/HfcEventTarget.h"
#include "platform/core/headless/HfcHeadlessEventLoop.h"

namespace {

// Stands in for a window: fetches each announced message by id, as a window does.
class CTestWindow : public CHfcEventTarget, public CEfMessageManagerListener {
public:
    // Registered at once, because AddWindow refuses a target that is not.
    explicit CTestWindow(CEfMessageManager* manager) : m_pManager(manager) { RegisterEventTarget(); }
    bool OnHfcEvent(const tagHfcEvent& event) override {
        if (event.m_uClass != kEfMessageEventClass) return false;
        m_aKinds.push_back(event.m_uKind);
        // Both kinds of event are recorded, but only a broadcast is fetched; a targeted message
        // stays in its queue for the test to take with GetTargetMessage.
        if (event.m_uKind != kEfMessageEventBroadcast) return true;
        tagEfMessage message{};
        CEfMessageManagerListener* sender = nullptr;
        if (m_pManager->GetMessage(&message, &sender, EfGetMessageEventId(event))) {
            m_aTypes.push_back(message.m_iType);
            m_aSenders.push_back(sender);
        }
        return true;
    }
    CEfMessageManager* m_pManager;
    std::vector<int32_t> m_aTypes;
    std::vector<uint32_t> m_aKinds;
    std::vector<CEfMessageManagerListener*> m_aSenders;
};

class CTargetListener : public CEfMessageManagerListener {
public:
    CHfcEventTarget* MessageGetMessageTargetWindow() override { return m_pWindow; }
    CHfcEventTarget* m_pWindow = nullptr;
};

class MessageManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_pLoop = HfcInstallHeadlessEventLoop();
        ASSERT_TRUE(m_mManager.Create());
    }
    void TearDown() override {
        // Runs after the test body, when windows local to a test are already destroyed but may
        // still be listed, so Destroy must not call into them.
        m_mManager.Destroy();
        CHfcBackend<CHfcEventLoop>::Install(nullptr);
    }

    tagEfMessage Message(int type) { return EfMakeMessage(type, -1, -1, -1, -1); }
    int Fetch(int id) {
        tagEfMessage message{};
        // -100 stands for no message, as no test sends that type. Fetching is more than a read: it
        // drops the messages older than id.
        return m_mManager.GetMessage(&message, nullptr, id) ? message.m_iType : -100;
    }

    CHfcHeadlessEventLoop* m_pLoop = nullptr;
    CEfMessageManagerApp m_mManager;
};

TEST_F(MessageManagerTest, FetchByIdReturnsThatOrTheOldestNewerAndDropsOlder) {
    // Ids count from 0; types 100 + id make each message recognisable.
    for (int id = 0; id < 8; ++id) m_mManager.SendMessage(Message(100 + id), nullptr);
    EXPECT_EQ(Fetch(6), 106);  // 0..5 dropped, 6 and 7 stay
    EXPECT_EQ(Fetch(5), 106);  // nothing older is left: 6 again
    EXPECT_EQ(Fetch(7), 107);
    EXPECT_EQ(Fetch(8), -100);  // newer than everything: false, and the queue is emptied
    EXPECT_EQ(Fetch(0), -100);
}

TEST_F(MessageManagerTest, MessagesArriveAfterTheSenderInOrderAtEveryWindow) {
    CTestWindow first(&m_mManager), second(&m_mManager);
    ASSERT_TRUE(m_mManager.AddWindow(&first));
    ASSERT_TRUE(m_mManager.AddWindow(&second));
    CTargetListener sender;
    m_mManager.SendMessage(EfMakeMessage(4, -1, -1, -1, -1), &sender);
    m_mManager.SendMessage(EfMakeMessage(0, -1, -1, -1, -1), nullptr);
    EXPECT_TRUE(first.m_aTypes.empty());  // nothing is delivered inside SendMessage
    ProcessMessage();                     // no host: the framework function still pumps the loop
    EXPECT_EQ(first.m_aTypes, (std::vector<int32_t>{4, 0}));
    // Holds only because a fetch leaves the message in the queue for the next window. Had the
    // first window's fetch removed type 4, this one would have got 0 in its place.
    EXPECT_EQ(second.m_aTypes, (std::vector<int32_t>{4, 0}));
    EXPECT_EQ(first.m_aSenders, (std::vector<CEfMessageManagerListener*>{&sender, nullptr}));
}

TEST_F(MessageManagerTest, WindowListAddRemoveAndTwice) {
    CTestWindow window(&m_mManager);
    CHfcEventTarget unregistered;
    EXPECT_FALSE(m_mManager.AddWindow(nullptr));
    EXPECT_FALSE(m_mManager.AddWindow(&unregistered));
    ASSERT_TRUE(m_mManager.AddWindow(&window));
    ASSERT_TRUE(m_mManager.AddWindow(&window));  // twice: two events per message
    m_mManager.SendMessage(Message(3), nullptr);
    m_pLoop->ProcessMessage();
    EXPECT_EQ(window.m_aTypes, (std::vector<int32_t>{3, 3}));
    // Each call takes one of the two entries off, so the third finds none and fails.
    EXPECT_TRUE(m_mManager.RemoveWindow(&window));
    EXPECT_TRUE(m_mManager.RemoveWindow(&window));
    EXPECT_FALSE(m_mManager.RemoveWindow(&window));
    m_mManager.SendMessage(Message(5), nullptr);
    m_pLoop->ProcessMessage();
    EXPECT_EQ(window.m_aTypes.size(), 2u);
}

TEST_F(MessageManagerTest, EventForAWindowThatWentAwayIsDropped) {
    auto doomed = std::make_unique<CTestWindow>(&m_mManager);
    CTestWindow stays(&m_mManager);
    m_mManager.AddWindow(doomed.get());
    m_mManager.AddWindow(&stays);
    m_mManager.SendMessage(Message(1), nullptr);
    // The window dies with its event queued (its node still listed, as a careless owner would leave it).
    doomed.reset();
    m_pLoop->ProcessMessage();
    EXPECT_EQ(stays.m_aTypes, (std::vector<int32_t>{1}));
}

TEST_F(MessageManagerTest, SendersOnManyThreadsAreDeliveredOnceEachInIdOrder) {
    CTestWindow window(&m_mManager);
    m_mManager.AddWindow(&window);
    std::vector<std::thread> senders;
    for (int t = 0; t < 4; ++t)
        senders.emplace_back([&, t] {
            // The type encodes sender and position: 2003 is message 3 of thread 2. t is captured
            // by value because the loop goes on changing it while the thread runs.
            for (int i = 0; i < 500; ++i) m_mManager.SendMessage(Message(t * 1000 + i), nullptr);
        });
    // All events are queued before the loop runs, so a single ProcessMessage on the test's own
    // thread has to deliver the whole 4 x 500.
    for (auto& s : senders) s.join();
    m_pLoop->ProcessMessage();
    ASSERT_EQ(window.m_aTypes.size(), 2000u);
    // Each thread's messages keep their order and none is delivered twice.
    std::vector<int> last(4, -1);
    for (int32_t type : window.m_aTypes) {
        int t = type / 1000, i = type % 1000;
        // Starting at -1 and stepping by exactly one finds losses, repeats and reordering. It also
        // shows events out of id order: if id 6 came before id 5, fetching 6 would drop 5, and
        // fetching 5 would then return 6 a second time.
        EXPECT_EQ(i, last[t] + 1);
        last[t] = i;
    }
}

TEST_F(MessageManagerTest, TargetedMessagesShareTheIdCounterAndUseTheirOwnQueue) {
    CTestWindow window(&m_mManager);
    CTargetListener target;
    target.m_pWindow = &window;
    m_mManager.SendMessage(Message(1), nullptr);           // id 0
    m_mManager.SendMessage(&target, Message(2), nullptr);  // id 1
    m_mManager.SendMessage(Message(3), nullptr);           // id 2
    m_pLoop->ProcessMessage();
    // The window was not passed to AddWindow, so the two broadcasts miss it and only the event for
    // its listener arrives.
    EXPECT_EQ(window.m_aKinds, (std::vector<uint32_t>{kEfMessageEventTargeted}));
    tagEfMessage message{};
    CEfMessageManagerListener* gotTarget = nullptr;
    ASSERT_TRUE(m_mManager.GetTargetMessage(&message, nullptr, &gotTarget, 1));
    EXPECT_EQ(message.m_iType, 2);
    EXPECT_EQ(gotTarget, &target);
    EXPECT_FALSE(m_mManager.GetTargetMessage(&message, nullptr, nullptr, 0));  // only exact ids
    // The broadcast queue holds ids 0 and 2. Asking for 1 drops 0 and returns the next newer
    // message, which has type 3.
    EXPECT_EQ(Fetch(1), 3);  // the broadcast queue skipped id 1
}

TEST(MessageManagerLifeTest, UncreatedManagerAcceptsAndDropsCreateAndDestroyOnce) {
    HfcInstallHeadlessEventLoop();
    CEfMessageManagerApp manager;
    EXPECT_TRUE(manager.SendMessage(EfMakeMessage(0, -1, -1, -1, -1), nullptr));
    EXPECT_FALSE(manager.Destroy());
    EXPECT_FALSE(manager.RemoveWindow(nullptr));
    ASSERT_TRUE(manager.Create());
    EXPECT_FALSE(manager.Create());
    tagEfMessage message{};
    // A fetch falls back to newer messages, so id 0 would find anything queued; false means the
    // queue is empty.
    EXPECT_FALSE(manager.GetMessage(&message, nullptr, 0));  // the early message was not kept
    EXPECT_TRUE(manager.GetSendEnable());
    manager.SetSendEnable(false);
    EXPECT_FALSE(manager.GetSendEnable());
    EXPECT_TRUE(manager.Destroy());
    EXPECT_TRUE(manager.SendMessage(EfMakeMessage(0, -1, -1, -1, -1), nullptr));
    CHfcBackend<CHfcEventLoop>::Install(nullptr);
}

TEST(EfHostTest, HostOwnsTheMessageManagerFromCreateToDestroy) {
    HfcInstallHeadlessEventLoop();
    EXPECT_EQ(GetHost(), nullptr);
    EXPECT_EQ(GetMessageManager(), nullptr);
    {
        // The inner block ends both hosts before the loop is removed and lets the last check see
        // GetHost go back to null.
        CEfHost host(false);
        CEfHost second(false);  // the first host stays the application's
        EXPECT_EQ(GetHost(), &host);
        ASSERT_TRUE(host.Create());
        ASSERT_NE(GetMessageManager(), nullptr);
        EXPECT_EQ(host.GetTimerInterval(), 50);
        // Ends the manager while the host object itself lives on.
        host.Destroy();
        EXPECT_EQ(GetMessageManager(), nullptr);
    }
    EXPECT_EQ(GetHost(), nullptr);
    CHfcBackend<CHfcEventLoop>::Install(nullptr);
}

}  // namespace
