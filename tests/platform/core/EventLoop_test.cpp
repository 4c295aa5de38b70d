#include <glib.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/HfcBackends.h"
#include "platform/core/HfcEventTarget.h"
#include "platform/core/HfcFourCC.h"
#include "platform/core/glib/HfcGlibEventLoop.h"
#include "platform/core/headless/HfcHeadlessEventLoop.h"
#include "tests/support/Patience.h"

namespace {

constexpr uint32_t kTestClass = HfcFourCC("Test");

// A target that records what reaches it and can run a hook on each event.
class CRecorder : public CHfcEventTarget {
public:
    bool OnHfcEvent(const tagHfcEvent& event) override {
        m_aSeen.push_back(event.m_aiParam[0]);
        if (m_fHook) m_fHook(event);
        return true;
    }
    std::vector<int64_t> m_aSeen;
    std::function<void(const tagHfcEvent&)> m_fHook;
};

enum class Backend { Headless, Glib };

class EventLoopTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        if (GetParam() == Backend::Headless) {
            m_pLoop = HfcInstallHeadlessEventLoop();
        } else {
            auto loop = std::make_unique<CHfcGlibEventLoop>();
            ASSERT_TRUE(loop->Create());
            m_pLoop = loop.get();
            CHfcBackend<CHfcEventLoop>::Install(std::move(loop));
        }
    }
    void TearDown() override { CHfcBackend<CHfcEventLoop>::Install(nullptr); }

    bool Post(const CHfcEventTarget& target, int64_t value) {
        return m_pLoop->PostEvent(HfcMakeEvent(kTestClass, 1, target.GetEventTargetHandle(), value));
    }

    // What the signal does: the real one for the loop on GLib.
    void RequestQuit(int signal) {
        if (GetParam() == Backend::Headless)
            static_cast<CHfcHeadlessEventLoop*>(m_pLoop)->RequestQuit();
        else
            raise(signal);
    }
    // A nested run for about ms, ended from another thread.
    void RunFor(int ms) {
        CHfcModalRun run;
        std::thread ender([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            m_pLoop->EndModal(run);
        });
        m_pLoop->RunModal(run);
        ender.join();
    }

    CHfcEventLoop* m_pLoop = nullptr;
};

TEST_P(EventLoopTest, DeliversInPostingOrderOnlyWhenDispatched) {
    CRecorder a, b;
    a.RegisterEventTarget();
    b.RegisterEventTarget();
    ASSERT_TRUE(Post(a, 1));
    ASSERT_TRUE(Post(b, 2));
    ASSERT_TRUE(Post(a, 3));
    EXPECT_TRUE(a.m_aSeen.empty());  // posting never delivers
    m_pLoop->ProcessMessage();
    EXPECT_EQ(a.m_aSeen, (std::vector<int64_t>{1, 3}));
    EXPECT_EQ(b.m_aSeen, (std::vector<int64_t>{2}));
}

TEST_P(EventLoopTest, EventsForGoneTargetsAreDropped) {
    CRecorder survivor;
    survivor.RegisterEventTarget();
    auto gone = std::make_unique<CRecorder>();
    gone->RegisterEventTarget();
    const uint64_t goneHandle = gone->GetEventTargetHandle();
    ASSERT_TRUE(m_pLoop->PostEvent(HfcMakeEvent(kTestClass, 1, goneHandle, 7)));
    ASSERT_TRUE(Post(survivor, 8));
    gone.reset();  // dies with an event on its way
    // A handle is never handed out again, so a new target cannot receive the old one's events.
    CRecorder newcomer;
    EXPECT_NE(newcomer.RegisterEventTarget(), goneHandle);
    ASSERT_TRUE(m_pLoop->PostEvent(HfcMakeEvent(kTestClass, 1, 0, 9)));  // no target at all
    m_pLoop->ProcessMessage();
    EXPECT_EQ(survivor.m_aSeen, (std::vector<int64_t>{8}));
    EXPECT_TRUE(newcomer.m_aSeen.empty());

    CRecorder unregistered;
    unregistered.RegisterEventTarget();
    ASSERT_TRUE(Post(unregistered, 10));
    unregistered.UnregisterEventTarget();
    m_pLoop->ProcessMessage();
    EXPECT_TRUE(unregistered.m_aSeen.empty());
}

TEST_P(EventLoopTest, ProcessMessageLeavesEventsPostedMeanwhileForTheNextCall) {
    CRecorder echo;
    echo.RegisterEventTarget();
    // Each delivery posts the next one: a single call must still come back.
    echo.m_fHook = [&](const tagHfcEvent& event) { Post(echo, event.m_aiParam[0] + 1); };
    Post(echo, 0);
    m_pLoop->ProcessMessage();
    EXPECT_EQ(echo.m_aSeen, (std::vector<int64_t>{0}));
    m_pLoop->ProcessMessage();
    EXPECT_EQ(echo.m_aSeen, (std::vector<int64_t>{0, 1}));
}

TEST_P(EventLoopTest, AHandlerThatDispatchesAgainKeepsThePostingOrder) {
    CRecorder sink;
    sink.RegisterEventTarget();
    // The first handler posts once more and then dispatches (as a progress window does): the event
    // already waiting behind it must still come before the one posted meanwhile.
    sink.m_fHook = [&](const tagHfcEvent& event) {
        if (event.m_aiParam[0] != 1) return;
        Post(sink, 3);
        m_pLoop->ProcessMessage();
    };
    Post(sink, 1);
    Post(sink, 2);
    m_pLoop->ProcessMessage();
    m_pLoop->ProcessMessage();
    EXPECT_EQ(sink.m_aSeen, (std::vector<int64_t>{1, 2, 3}));
}

TEST_P(EventLoopTest, BusySenderThreadDoesNotStarveTheCaller) {
    CRecorder sink;
    sink.RegisterEventTarget();
    std::atomic<bool> stop{false};
    std::atomic<int64_t> sent{0};
    // The flood is bounded, so a slow build (sanitizers, a loaded machine) whose dispatch falls
    // behind the sender can't grow the queue without end; every call below still starts while the
    // sender is posting.
    constexpr int64_t kMaxPosts = 200000;
    std::thread sender([&] {
        while (!stop && sent < kMaxPosts) {
            Post(sink, sent.load());
            ++sent;
        }
    });
    while (sent < 1000) std::this_thread::yield();
    for (int i = 0; i < 20; ++i) m_pLoop->ProcessMessage();  // each call returns despite the flood
    stop = true;
    sender.join();
    m_pLoop->ProcessMessage();
    m_pLoop->ProcessMessage();
    // Everything arrived, once each, in the order sent.
    ASSERT_EQ(int64_t(sink.m_aSeen.size()), sent.load());
    for (size_t i = 0; i < sink.m_aSeen.size(); ++i) ASSERT_EQ(sink.m_aSeen[i], int64_t(i));
}

TEST_P(EventLoopTest, TimerFirstFiresAtTheNextDispatchNeverInsideInstall) {
    int fired = 0;
    uint32_t id = m_pLoop->InstallTimer(10000, [&] { ++fired; });
    ASSERT_NE(id, 0u);
    EXPECT_EQ(fired, 0);
    m_pLoop->ProcessMessage();
    EXPECT_EQ(fired, 1);
    m_pLoop->ProcessMessage();
    EXPECT_EQ(fired, 1);  // the period has not passed
    EXPECT_TRUE(m_pLoop->RemoveTimer(id));
    EXPECT_FALSE(m_pLoop->RemoveTimer(id));
}

TEST_P(EventLoopTest, TimerMayRemoveItselfFromItsCallback) {
    int fired = 0;
    uint32_t id = 0;
    id = m_pLoop->InstallTimer(1, [&] {
        ++fired;
        EXPECT_TRUE(m_pLoop->RemoveTimer(id));
    });
    CHfcModalRun run;
    int calls = 0;  // one count per loop under test
    uint32_t stopper = m_pLoop->InstallTimer(50, [&] {
        if (++calls == 2) m_pLoop->EndModal(run);
    });
    m_pLoop->RunModal(run);
    m_pLoop->RemoveTimer(stopper);
    EXPECT_EQ(fired, 1);
}

TEST_P(EventLoopTest, ThreadDrivesANestedRunToItsEnd) {
    CRecorder dialog;
    dialog.RegisterEventTarget();
    CHfcModalRun run;
    std::atomic<int> ticks{0};
    uint32_t timer = m_pLoop->InstallTimer(5, [&] { ++ticks; });
    dialog.m_fHook = [&](const tagHfcEvent& event) {
        if (event.m_aiParam[0] == 3) m_pLoop->EndModal(run);
    };
    std::thread device([&] {
        for (int i = 1; i <= 3; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            // The last event only once the timer has run in the nested loop, however slowly it runs.
            if (i == 3) WaitUntil([&] { return ticks >= 3; });
            Post(dialog, i);
        }
    });
    m_pLoop->RunModal(run);
    device.join();
    m_pLoop->RemoveTimer(timer);
    EXPECT_EQ(dialog.m_aSeen, (std::vector<int64_t>{1, 2, 3}));
    EXPECT_GE(ticks.load(), 3);  // timers run on the monotonic clock inside the nested run
    EXPECT_TRUE(run.IsEnded());
}

TEST_P(EventLoopTest, QuitFromAnotherThreadEndsRunAndAnEarlyQuitReturnsAtOnce) {
    std::thread quitter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        m_pLoop->Quit();
    });
    m_pLoop->Run();
    quitter.join();
    m_pLoop->Quit();
    m_pLoop->Run();  // returns, since the quit came first
    SUCCEED();
}

TEST_P(EventLoopTest, QuitRequestReachesTheHandlerOnTheLoop) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        bool asked = false;
        ASSERT_TRUE(m_pLoop->SetQuitRequestHandler([&] {
            asked = true;
            m_pLoop->Quit();
        }));
        RequestQuit(signal);
        m_pLoop->Run();
        EXPECT_TRUE(asked) << signal;
        m_pLoop->SetQuitRequestHandler(nullptr);
    }
}

// A quit hold (a dialog is up) holds quit requests alone: events go on meanwhile, and the request
// comes once the last hold of either kind has ended, or never when it was dropped meanwhile.
TEST_P(EventLoopTest, AQuitHoldHoldsTheQuitRequestAlone) {
    CRecorder target;
    target.RegisterEventTarget();
    int asked = 0;
    ASSERT_TRUE(m_pLoop->SetQuitRequestHandler([&] { ++asked; }));
    m_pLoop->BeginQuitHold();
    m_pLoop->BeginQuitHold();
    m_pLoop->BeginHold();
    RequestQuit(SIGTERM);
    ASSERT_TRUE(Post(target, 1));
    m_pLoop->EndHold();
    m_pLoop->EndQuitHold();
    RunFor(50);
    EXPECT_EQ(target.m_aSeen, (std::vector<int64_t>{1}));
    EXPECT_EQ(asked, 0);
    m_pLoop->EndQuitHold();
    EXPECT_FALSE(m_pLoop->IsQuitHeld());
    RunFor(50);
    EXPECT_EQ(asked, 1) << "once the last hold ended";

    m_pLoop->BeginQuitHold();
    RequestQuit(SIGINT);
    RunFor(50);
    m_pLoop->DropQuitRequest();
    m_pLoop->EndQuitHold();
    RunFor(50);
    EXPECT_EQ(asked, 1) << "dropped";
    m_pLoop->SetQuitRequestHandler(nullptr);
}

TEST_P(EventLoopTest, AHeldLoopDeliversNothingOfOursUntilTheHoldEnds) {
    CRecorder target;
    target.RegisterEventTarget();
    int ticks = 0;
    uint32_t timer = m_pLoop->InstallTimer(5, [&] { ++ticks; });
    bool asked = false;
    ASSERT_TRUE(m_pLoop->SetQuitRequestHandler([&] { asked = true; }));
    ASSERT_TRUE(Post(target, 1));

    m_pLoop->BeginHold();
    m_pLoop->BeginHold();  // holds nest
    m_pLoop->EndHold();
    EXPECT_TRUE(m_pLoop->IsHeld());
    // A nested run under the hold, ended from another thread as the window system would end it.
    CHfcModalRun run;
    std::thread other([&] {
        Post(target, 2);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        m_pLoop->EndModal(run);
    });
    if (GetParam() == Backend::Headless)
        static_cast<CHfcHeadlessEventLoop*>(m_pLoop)->RequestQuit();
    else
        raise(SIGTERM);
    m_pLoop->RunModal(run);
    other.join();
    m_pLoop->ProcessMessage();
    EXPECT_TRUE(target.m_aSeen.empty());
    EXPECT_EQ(ticks, 0);
    EXPECT_FALSE(asked);

    m_pLoop->EndHold();
    EXPECT_FALSE(m_pLoop->IsHeld());
    CHfcModalRun after;
    std::thread ender([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        m_pLoop->EndModal(after);
    });
    m_pLoop->RunModal(after);
    ender.join();
    EXPECT_EQ(target.m_aSeen, (std::vector<int64_t>{1, 2}));
    EXPECT_GE(ticks, 1);
    EXPECT_TRUE(asked) << "the quit request waited for the end of the hold";
    m_pLoop->RemoveTimer(timer);
    m_pLoop->SetQuitRequestHandler(nullptr);
}

// A call before the wait comes once, after what was ready (here a posted event), never inside
// the request; a call asked for from inside one waits for the next pass; a cancelled one never
// comes; a nested run makes the calls as the top-level run does.
TEST_P(EventLoopTest, ACallBeforeTheWaitComesOnceAfterTheReadyWork) {
    CRecorder target;
    target.RegisterEventTarget();
    std::vector<std::string> log;
    target.m_fHook = [&](const tagHfcEvent&) { log.push_back("event"); };
    ASSERT_TRUE(Post(target, 1));
    uint32_t again = 0;
    ASSERT_NE(m_pLoop->CallBeforeWait([&] {
        log.push_back("call");
        again = m_pLoop->CallBeforeWait([&] { log.push_back("again"); });
    }),
              0u);
    EXPECT_TRUE(log.empty());
    m_pLoop->ProcessMessage();
    EXPECT_EQ(log, (std::vector<std::string>{"event", "call"}));
    m_pLoop->ProcessMessage();
    EXPECT_EQ(log, (std::vector<std::string>{"event", "call", "again"}));
    m_pLoop->ProcessMessage();
    EXPECT_EQ(log.size(), 3u);
    EXPECT_FALSE(m_pLoop->CancelCallBeforeWait(again)) << "made already";

    const uint32_t cancelled = m_pLoop->CallBeforeWait([&] { log.push_back("cancelled"); });
    EXPECT_TRUE(m_pLoop->CancelCallBeforeWait(cancelled));
    m_pLoop->ProcessMessage();
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(m_pLoop->CallBeforeWait(nullptr), 0u);

    CHfcModalRun run;
    uint32_t timer = m_pLoop->InstallTimer(5, [&] {
        m_pLoop->CallBeforeWait([&] {
            log.push_back("nested");
            m_pLoop->EndModal(run);
        });
    });
    m_pLoop->RunModal(run);
    m_pLoop->RemoveTimer(timer);
    EXPECT_EQ(log.back(), "nested");
}

INSTANTIATE_TEST_SUITE_P(Backends, EventLoopTest, ::testing::Values(Backend::Headless, Backend::Glib),
                         [](const auto& info) {
                             return info.param == Backend::Headless ? "Headless" : "Glib";
                         });

TEST(HeadlessEventLoopTest, AdvanceFiresTimersAtTheirDueTimesInOrder) {
    CHfcHeadlessEventLoop* loop = HfcInstallHeadlessEventLoop();
    std::vector<std::pair<char, uint64_t>> log;
    loop->InstallTimer(30, [&] { log.emplace_back('a', loop->GetNowMs()); });
    loop->Advance(20);
    loop->InstallTimer(25, [&] { log.emplace_back('b', loop->GetNowMs()); });
    loop->Advance(80);
    std::vector<std::pair<char, uint64_t>> expected = {{'a', 0},  {'b', 20}, {'a', 30}, {'b', 45},
                                                       {'a', 60}, {'b', 70}, {'a', 90}, {'b', 95}};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(loop->GetNowMs(), 100u);
    CHfcBackend<CHfcEventLoop>::Install(nullptr);
}

TEST(HeadlessEventLoopTest, TimerInstalledByATimerWaitsForTheNextDispatch) {
    CHfcHeadlessEventLoop* loop = HfcInstallHeadlessEventLoop();
    int inner = 0;
    loop->InstallTimer(1000, [&] { loop->InstallTimer(1000, [&] { ++inner; }); });
    loop->ProcessMessage();
    EXPECT_EQ(inner, 0);
    loop->ProcessMessage();
    EXPECT_EQ(inner, 1);
    CHfcBackend<CHfcEventLoop>::Install(nullptr);
}

// Timers of one period installed at different moments fire in one pass of the loop from their
// first turn on, so that between them they wake it once a period. Told by the passes that fired
// them, counted here, never by how far apart they came: a loaded machine delays both.
TEST(GlibEventLoopTest, TimersOfOnePeriodInstalledApartFireInOnePass) {
    auto owned = std::make_unique<CHfcGlibEventLoop>();
    ASSERT_TRUE(owned->Create());
    CHfcEventLoop* loop = owned.get();
    CHfcBackend<CHfcEventLoop>::Install(std::move(owned));
    long pass = 0;
    std::vector<long> first, second;
    // Passes until the condition holds, each a short nap apart, as an idle loop would run.
    const auto runUntil = [&pass](const std::function<bool()>& done) {
        for (long n = 0; n < 200000 && !done(); ++n) {
            ++pass;
            g_main_context_iteration(nullptr, FALSE);
            g_usleep(200);
        }
    };
    const uint32_t a = loop->InstallTimer(30, [&] { first.push_back(pass); });
    runUntil([&] { return first.size() >= 1; });
    g_usleep(15000);
    const uint32_t b = loop->InstallTimer(30, [&] { second.push_back(pass); });
    runUntil([&] { return second.size() >= 8; });
    loop->RemoveTimer(a);
    loop->RemoveTimer(b);
    CHfcBackend<CHfcEventLoop>::Install(nullptr);
    ASSERT_GE(second.size(), 8u);
    // Its at-once firing aside, each firing of the second came in a pass that fired the first.
    for (size_t i = 1; i < second.size(); ++i)
        EXPECT_NE(std::find(first.begin(), first.end(), second[i]), first.end()) << "firing " << i;
}

// On the toolkit's main context the call waits behind every event source of the default priority
// that is ready (the window system's events come at that priority) and comes before the toolkit's
// redraw, so that what it draws is painted in the same pass.
TEST(GlibEventLoopTest, ACallBeforeTheWaitComesAfterTheReadyEventsAndBeforeTheRedraw) {
    auto owned = std::make_unique<CHfcGlibEventLoop>();
    ASSERT_TRUE(owned->Create());
    CHfcEventLoop* loop = owned.get();
    CHfcBackend<CHfcEventLoop>::Install(std::move(owned));
    std::vector<std::string> log;
    struct tagEvents {
        std::vector<std::string>* log;
        int left;
    } events{&log, 3};
    // Three window-system events waiting, handled one per pass as the toolkit's source does.
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            auto* e = static_cast<tagEvents*>(data);
            e->log->push_back("event");
            return --e->left > 0;
        },
        &events, nullptr);
    g_idle_add_full(
        G_PRIORITY_HIGH_IDLE + 20,
        [](gpointer data) -> gboolean {
            static_cast<std::vector<std::string>*>(data)->push_back("redraw");
            return G_SOURCE_REMOVE;
        },
        &log, nullptr);
    loop->CallBeforeWait([&] { log.push_back("call"); });
    for (int i = 0; i < 10; ++i) g_main_context_iteration(nullptr, FALSE);
    CHfcBackend<CHfcEventLoop>::Install(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"event", "event", "event", "call", "redraw"}));
}

// The window system's source hands out one event a pass: a long operation's call dispatches every
// event waiting (a key pressed meanwhile is taken at once), and one that is always ready does not
// keep it.
TEST(GlibEventLoopTest, ProcessMessageDispatchesEveryEventWaitingAndReturns) {
    auto owned = std::make_unique<CHfcGlibEventLoop>();
    ASSERT_TRUE(owned->Create());
    CHfcEventLoop* loop = owned.get();
    CHfcBackend<CHfcEventLoop>::Install(std::move(owned));
    int events = 5;
    const guint waiting = g_idle_add_full(
        G_PRIORITY_DEFAULT, [](gpointer data) -> gboolean { return --*static_cast<int*>(data) > 0; }, &events,
        nullptr);
    loop->ProcessMessage();
    EXPECT_EQ(events, 0);
    if (events) g_source_remove(waiting);
    int passes = 0;
    const guint busy = g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            ++*static_cast<int*>(data);
            return G_SOURCE_CONTINUE;
        },
        &passes, nullptr);
    loop->ProcessMessage();
    g_source_remove(busy);
    CHfcBackend<CHfcEventLoop>::Install(nullptr);
    EXPECT_GT(passes, 1);
    EXPECT_LE(passes, 100);
}

TEST(EventLoopRegistryTest, NoLoopMeansNoPosting) {
    CHfcBackend<CHfcEventLoop>::Install(nullptr);
    EXPECT_EQ(HfcGetEventLoop(), nullptr);
    CHfcGlibEventLoop uncreated;
    EXPECT_FALSE(uncreated.PostEvent(HfcMakeEvent(kTestClass, 1, 1)));
    EXPECT_EQ(uncreated.InstallTimer(10, [] {}), 0u);
    HfcInstallHeadlessBackends();
    EXPECT_NE(HfcGetEventLoop(), nullptr);
    HfcInstallRealBackends();
    EXPECT_NE(dynamic_cast<CHfcGlibEventLoop*>(HfcGetEventLoop()), nullptr);
    CHfcBackend<CHfcEventLoop>::Install(nullptr);
}

}  // namespace
