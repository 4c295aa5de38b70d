/*
 * Drives a host through its public calls and checks how listeners, messages and services respond,
 * and in what order. Most cases share a fixture whose listeners append to one log, so a single
 * comparison shows both who was called and in what sequence. Queued messages and timed reports
 * arrive only when a case pumps or advances the headless loop, so checks stand on both sides of
 * that step. The last two cases build their own host, because they look at it after its
 * destruction or run it with no event loop installed.
 */
#include "app/shell/T2840Host.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/audio/T2840AudioEngine.h"
#include "app/core/T2840DialogFlag.h"
#include "app/core/T2840FontManager.h"
#include "app/core/T2840PreferencesData.h"
#include "app/core/T2840ResourceManager.h"
#include "app/core/T2840StringTable.h"
#include "app/data/T2840AllData.h"
#include "app/data/T2840ClipboardTypeManager.h"
#include "framework/core/EfMessageManager.h"
#include "framework/data/EfDataManager.h"
#include "platform/core/HfcBackends.h"
#include "platform/core/HfcEventTarget.h"
#include "platform/core/headless/HfcHeadlessEventLoop.h"
#include "tests/support/HeadlessHost.h"

namespace {

// Records every call in one shared log, as "name:call:value".
class CLoggingListener : public CT2840HostListener {
public:
    // The log is kept by reference, so it must outlive the listener.
    CLoggingListener(std::string name, std::vector<std::string>& log)
        : m_sName(std::move(name)), m_rLog(log) {}

    bool OnHostPageChanging(int v) override { return Ask("PageChanging", v); }
    void OnHostPageChanged(int v) override { Note("PageChanged", v); }
    bool OnHostGlobalPageChanging(int v) override { return Ask("GlobalChanging", v); }
    void OnHostGlobalPageChanged(int v) override { Note("GlobalChanged", v); }
    bool OnHostExtCtrlPageChanging(int v) override { return Ask("ExtChanging", v); }
    void OnHostExtCtrlPageChanged(int v) override { Note("ExtChanged", v); }
    void OnHostSamplePreviewPlayFinish() override { Preview("Finish"); }
    void OnHostSamplePreviewPlayLooped() override { Preview("Looped"); }
    void OnHostSamplePreviewPlayStart() override { Preview("Start"); }
    int GetHostMenuTarget() override { return m_iMenuTarget; }

    // Read afresh at each question, so a case can flip it between two changes; it governs all
    // three Changing calls.
    bool m_bRefuse = false;
    int m_iMenuTarget = -1;
    // Overwritten by each preview call; until the first one it holds the id that stands for no
    // thread.
    std::thread::id m_mPreviewThread;
    // Runs inside a Changed call, which lets a case alter the listener list in the middle of a
    // pass.
    std::function<void()> m_fOnChanged;

private:
    // The question is logged before it is answered, so a refusal still leaves an entry such as
    // "A:PageChanging:1".
    bool Ask(const char* call, int v) {
        Note(call, v);
        return !m_bRefuse;
    }
    void Note(const char* call, int v) {
        m_rLog.push_back(m_sName + ":" + call + ":" + std::to_string(v));
        // "PageChanging" does not contain "Changed", so the hook stays out of the asking phase.
        // The entry is already in the log by then, so whatever the hook causes is logged after it.
        if (m_fOnChanged && std::string(call).find("Changed") != std::string::npos) m_fOnChanged();
    }
    void Preview(const char* call) {
        m_rLog.push_back(m_sName + ":" + call);
        m_mPreviewThread = std::this_thread::get_id();
    }
    std::string m_sName;
    std::vector<std::string>& m_rLog;
};

// A window standing in for the main window: collects the message types it is told of.
class CMessageWindow : public CHfcEventTarget {
public:
    CMessageWindow() { RegisterEventTarget(); }
    bool OnHfcEvent(const tagHfcEvent& event) override {
        // The event yields only an id; the message is fetched from the manager with it, and
        // nothing is recorded when that fetch fails.
        tagEfMessage message{};
        if (GetMessageManager()->GetMessage(&message, nullptr, EfGetMessageEventId(event)))
            m_aTypes.push_back(message.m_iType);
        return true;
    }
    std::vector<int32_t> m_aTypes;
};

class T2840HostTest : public HeadlessHostTest {
protected:
    // The fixture keeps ownership and the host gets a raw pointer. Each listener has its own
    // allocation, so the returned pointer stays good when the vector grows. The order of these
    // calls is the order in which the cases expect listeners to be called.
    CLoggingListener* Listener(const char* name) {
        m_aListeners.push_back(std::make_unique<CLoggingListener>(name, m_aLog));
        m_pHost->AddListener(m_aListeners.back().get());
        return m_aListeners.back().get();
    }

    // Declared before the listeners so that it is destroyed after them; they hold references to
    // it.
    std::vector<std::string> m_aLog;
    std::vector<std::unique_ptr<CLoggingListener>> m_aListeners;
};

TEST_F(T2840HostTest, StartsWithTheDocumentAndTheDefaultState) {
    EXPECT_EQ(GetT2840Host(), m_pHost.get());
    EXPECT_EQ(m_pHost->GetDataId(), 1);
    EXPECT_NE(GetDataManager(), nullptr);
    ASSERT_NE(m_pHost->GetAllData(), nullptr);
    // The host and the data manager must hand out the same document object, found under the id
    // checked above.
    EXPECT_EQ(m_pHost->GetAllData(), GetDataManager()->GetData(1));
    EXPECT_NE(m_pHost->GetAllData()->GetSampleData(3), nullptr);
    ASSERT_NE(m_pHost->GetPreferencesData(), nullptr);
    EXPECT_EQ(m_pHost->GetCurrentPage(), 0);
    EXPECT_EQ(m_pHost->GetCurrentSampleBank(), 0);
    EXPECT_EQ(m_pHost->GetCurrentGlobalPage(), 1);
    EXPECT_EQ(m_pHost->GetCurrentExtCtrlPage(), 0);
    EXPECT_EQ(m_pHost->GetCurrentExtCtrlController(), 4);
    EXPECT_EQ(m_pHost->GetTimerInterval(), 30);
    EXPECT_STREQ(m_pHost->GetFileName(), "Untitled");
    EXPECT_NE(GetT2840StringTable(), nullptr);
    EXPECT_EQ(CT2840StringTable::GetRefCount(), 1);
    EXPECT_EQ(CT2840ClipboardTypeManager::GetRefCount(), 1);
    // The bitmap manager first, then the fonts, which decoded their three strips from it.
    EXPECT_EQ(CT2840ResourceManager::GetRefCount(), 1);
    EXPECT_EQ(CT2840FontManager::GetRefCount(), 1);
    ASSERT_NE(GetBmpFontInfo("TrebuchetMS12P"), nullptr);
    // Comparing pointers shows that the font uses the resource manager's own bitmap and not a
    // copy.
    EXPECT_EQ(GetBmpFontInfo("TrebuchetMS12P")->pBmp, GetBitmap("TrebuchetMS12P"));
    // One bitmap is loaded at this point and another is not, so creating the host does not load
    // the whole set.
    EXPECT_TRUE(GetResourceManager()->IsLoaded(58));
    EXPECT_FALSE(GetResourceManager()->IsLoaded(0));
    EXPECT_FALSE(m_pHost->IsModified());
    int x = 0, y = 0;
    m_pHost->GetWindowPosition(x, y);
    EXPECT_EQ(x, m_pHost->GetPreferencesData()->GetWindowX());
    EXPECT_EQ(y, m_pHost->GetPreferencesData()->GetWindowY());
}

// The three two-phase setters behave alike; each row drives one of them.
struct tagTwoPhaseCase {
    const char* name;
    // Pointers to members let one loop body drive all three setters and read back the matching
    // value.
    void (CT2840Host::*set)(int);
    int (CT2840Host::*get)() const;
    const char* changing;
    const char* changed;
    // Differs from the starting value (0, 1 and 0 in row order), otherwise a refused change could
    // not be told from a stored one.
    int valid;
    // The first value past the upper end: pages run 0 to 2, global pages 0 to 1, controller pages
    // 0 to 2.
    int outOfRange;
};

const tagTwoPhaseCase kTwoPhaseCases[] = {
    {"page", &CT2840Host::SetCurrentPage, &CT2840Host::GetCurrentPage, "PageChanging", "PageChanged", 1, 3},
    {"global", &CT2840Host::SetCurrentGlobalPage, &CT2840Host::GetCurrentGlobalPage, "GlobalChanging",
     "GlobalChanged", 0, 2},
    {"ext", &CT2840Host::SetCurrentExtCtrlPage, &CT2840Host::GetCurrentExtCtrlPage, "ExtChanging",
     "ExtChanged", 2, 3},
};

// The sound system is not probed while the program starts: the preview's output waits for the
// host's deferred services (or for the preview's first use), and is then set up once.
TEST_F(T2840HostTest, ThePreviewsOutputWaitsForTheDeferredServices) {
    CT2840AudioEngine* engine = m_pHost->GetAudioEngine();
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(engine->IsSetUpPending());
    m_pHost->SetUpDeferredServices();
    EXPECT_FALSE(engine->IsSetUpPending());
    CHfcAudioOutput* output = engine->GetAudioOutput();
    ASSERT_NE(output, nullptr);
    // A repeated call must keep the existing output; a different pointer would mean it had been
    // built again.
    m_pHost->SetUpDeferredServices();
    EXPECT_EQ(engine->GetAudioOutput(), output);
}

TEST_F(T2840HostTest, TwoPhaseChangesAskEveryoneThenStoreThenTellEveryone) {
    CLoggingListener* a = Listener("A");
    Listener("B");
    for (const tagTwoPhaseCase& c : kTwoPhaseCases) {
        SCOPED_TRACE(c.name);
        const int before = (m_pHost.get()->*c.get)();
        const std::string v = std::to_string(c.valid);

        // Values out of range are dropped before anyone is asked, so neither call may leave an
        // entry.
        m_aLog.clear();
        (m_pHost.get()->*c.set)(c.outOfRange);
        (m_pHost.get()->*c.set)(-1);
        EXPECT_TRUE(m_aLog.empty());
        EXPECT_EQ((m_pHost.get()->*c.get)(), before);

        a->m_bRefuse = true;  // the first refusal ends the change: B is not even asked
        (m_pHost.get()->*c.set)(c.valid);
        EXPECT_EQ(m_aLog, (std::vector<std::string>{std::string("A:") + c.changing + ":" + v}));
        EXPECT_EQ((m_pHost.get()->*c.get)(), before);

        a->m_bRefuse = false;
        m_aLog.clear();
        (m_pHost.get()->*c.set)(c.valid);
        // Both listeners are asked before either is told. For the page row this reads
        // A:PageChanging:1, B:PageChanging:1, A:PageChanged:1, B:PageChanged:1.
        EXPECT_EQ(m_aLog,
                  (std::vector<std::string>{
                      std::string("A:") + c.changing + ":" + v, std::string("B:") + c.changing + ":" + v,
                      std::string("A:") + c.changed + ":" + v, std::string("B:") + c.changed + ":" + v}));
        EXPECT_EQ((m_pHost.get()->*c.get)(), c.valid);

        m_aLog.clear();
        (m_pHost.get()->*c.set)(c.valid);  // the same value runs the whole change again
        EXPECT_EQ(m_aLog.size(), 4u);
    }
}

TEST_F(T2840HostTest, ListenerAddedDuringAChangedPassIsCalledInThatPass) {
    CLoggingListener* first = Listener("A");
    CLoggingListener late("Late", m_aLog);
    bool added = false;
    first->m_fOnChanged = [&] {
        // Keeps the listener from being registered twice should the hook run again.
        if (added) return;
        added = true;
        m_pHost->AddListener(&late);  // a page created when first shown
    };
    m_pHost->SetCurrentPage(2);
    // Late joined after the questions were over, so it is told of a change it was never asked
    // about. A pass working from a copy of the list taken beforehand would miss it.
    EXPECT_EQ(m_aLog,
              (std::vector<std::string>{"A:PageChanging:2", "A:PageChanged:2", "Late:PageChanged:2"}));
    // The listener is a local object, so the host must drop its pointer before the scope ends.
    m_pHost->DeleteListener(&late);
}

TEST_F(T2840HostTest, ControllerChoosesItsPageAndIsStoredEvenWhenThePageIsRefused) {
    // The rows sit on the edges of the ranges: controllers up to 13 belong to page 0, 14 and 15 to
    // page 1, and 16 to page 2.
    struct {
        int controller, page;
    } rows[] = {{0, 0}, {13, 0}, {14, 1}, {15, 1}, {16, 2}};
    for (const auto& r : rows) {
        m_pHost->SetCurrentExtCtrlController(r.controller);
        EXPECT_EQ(m_pHost->GetCurrentExtCtrlPage(), r.page) << r.controller;
        EXPECT_EQ(m_pHost->GetCurrentExtCtrlController(), r.controller);
    }
    m_pHost->SetCurrentExtCtrlController(17);
    m_pHost->SetCurrentExtCtrlController(-1);
    // Both calls were ignored, leaving the 16 stored by the last row.
    EXPECT_EQ(m_pHost->GetCurrentExtCtrlController(), 16);

    // Returns to page 0 before the refusing listener joins. Controller 15 then asks for page 1, is
    // refused, and is stored all the same, so controller and page can disagree.
    m_pHost->SetCurrentExtCtrlController(0);
    Listener("A")->m_bRefuse = true;
    m_pHost->SetCurrentExtCtrlController(15);
    EXPECT_EQ(m_pHost->GetCurrentExtCtrlPage(), 0);
    EXPECT_EQ(m_pHost->GetCurrentExtCtrlController(), 15);
}

TEST_F(T2840HostTest, SampleBankIsStoredWithinRangeWithoutListeners) {
    Listener("A");
    m_pHost->SetCurrentSampleBank(3);
    m_pHost->SetCurrentSampleBank(4);
    m_pHost->SetCurrentSampleBank(-1);
    // Values out of range are ignored, not clamped: clamping -1 would have left 0 here.
    EXPECT_EQ(m_pHost->GetCurrentSampleBank(), 3);
    EXPECT_TRUE(m_aLog.empty());
}

TEST_F(T2840HostTest, PageListenerIsTheFirstAnsweringForThePage) {
    EXPECT_EQ(m_pHost->GetPageListener(2), nullptr);
    CLoggingListener* none = Listener("none");
    CLoggingListener* global = Listener("global");
    CLoggingListener* second = Listener("second");
    global->m_iMenuTarget = 2;
    second->m_iMenuTarget = 2;
    EXPECT_EQ(m_pHost->GetPageListener(2), global);
    // -1 gets no special treatment; it matches the first listener, whose menu target still has its
    // default of -1.
    EXPECT_EQ(m_pHost->GetPageListener(-1), none);
    // Only the registration ends here; the object stays alive in the fixture, and the search moves
    // on to the next match.
    m_pHost->DeleteListener(global);
    EXPECT_EQ(m_pHost->GetPageListener(2), second);
}

TEST_F(T2840HostTest, SetModifiedAlwaysSendsMessageFour) {
    CMessageWindow window;
    GetMessageManager()->AddWindow(&window);
    m_pHost->SetModified(false);  // not modified before: still sent
    m_pHost->SetModified(true);
    EXPECT_TRUE(m_pHost->IsModified());
    EXPECT_TRUE(window.m_aTypes.empty());  // delivered only when the loop dispatches
    m_pLoop->ProcessMessage();
    // Setting false and setting true send the same type, and two pending messages are not merged
    // into one.
    EXPECT_EQ(window.m_aTypes, (std::vector<int32_t>{4, 4}));
    m_pHost->SetModified(false);
    EXPECT_FALSE(m_pHost->IsModified());
    // The window is a local object and must leave the manager before it is destroyed.
    GetMessageManager()->RemoveWindow(&window);
}

TEST_F(T2840HostTest, DialogFlagAdmitsOneAtATime) {
    {
        CT2840DialogFlag first;
        ASSERT_TRUE(first.Show());
        EXPECT_TRUE(m_pHost->IsDialogShown());
        {
            CT2840DialogFlag second;
            EXPECT_FALSE(second.Show());
            EXPECT_FALSE(second.Owns());
        }  // a flag that did not take the guard gives nothing back
        EXPECT_TRUE(m_pHost->IsDialogShown());
    }
    // Leaving the scope destroyed the owning flag, which gave the guard back.
    EXPECT_FALSE(m_pHost->IsDialogShown());
    CT2840DialogFlag again;
    EXPECT_TRUE(again.Show());
}

TEST_F(T2840HostTest, FileLockIsReadAcrossThreads) {
    m_pHost->SetFileLock(true);
    bool seen = false;
    std::thread reader([&] { seen = m_pHost->GetFileLock(); });
    // Joining first makes the plain bool safe to read, since the thread's write is complete by
    // then.
    reader.join();
    EXPECT_TRUE(seen);
    m_pHost->SetFileLock(false);
    EXPECT_FALSE(m_pHost->GetFileLock());
}

TEST_F(T2840HostTest, PreviewReportsFromTheAudioThreadReachListenersOnceOnTheMainThread) {
    CLoggingListener* a = Listener("A");
    Listener("B");
    std::thread audio([&] {
        // The engine repeats a finish report on every render call.
        for (int i = 0; i < 1000; ++i) m_pHost->SamplePreviewFinish();
    });
    audio.join();
    EXPECT_TRUE(m_aLog.empty());  // nothing is called on the audio thread
    // One timer interval is enough for delivery. The thousand reports collapse into a single one,
    // so each listener hears Finish once.
    m_pLoop->Advance(uint32_t(m_pHost->GetTimerInterval()));
    EXPECT_EQ(m_aLog, (std::vector<std::string>{"A:Finish", "B:Finish"}));
    EXPECT_EQ(a->m_mPreviewThread, std::this_thread::get_id());

    m_aLog.clear();
    m_pHost->SamplePreviewLooped();
    m_pHost->SamplePreviewStart();
    m_pLoop->Advance(uint32_t(m_pHost->GetTimerInterval()));
    // Start comes first although Looped was reported first: delivery follows a fixed order, not
    // the order of arrival.
    EXPECT_EQ(m_aLog, (std::vector<std::string>{"A:Start", "B:Start", "A:Looped", "B:Looped"}));
    m_aLog.clear();
    // Three further intervals stay silent because a report is used up when it is delivered.
    m_pLoop->Advance(uint32_t(m_pHost->GetTimerInterval()) * 3);
    EXPECT_TRUE(m_aLog.empty());
}

TEST(T2840HostLifeTest, DestroyTakesTheServicesDownAndWritesThePositionBack) {
    // There is no fixture here, so the case installs the backends itself.
    HfcInstallHeadlessBackends();
    {
        CT2840Host host(false);
        ASSERT_TRUE(host.Create());
        host.OnWindowPositionChanged(123, 77);
        // Called explicitly, ahead of the destructor, so that the emptied host can still be
        // questioned.
        host.Destroy();
        EXPECT_EQ(host.GetDataId(), -1);
        EXPECT_EQ(GetDataManager(), nullptr);
        EXPECT_EQ(GetMessageManager(), nullptr);
        EXPECT_EQ(host.GetPreferencesData(), nullptr);
        EXPECT_FALSE(host.IsModified());
        host.SetModified(true);  // no document: nothing to mark, nothing sent
        EXPECT_FALSE(host.IsModified());
        EXPECT_EQ(CT2840StringTable::GetRefCount(), 0);
        EXPECT_EQ(CT2840ClipboardTypeManager::GetRefCount(), 0);
        EXPECT_EQ(GetFontManager(), nullptr);
        EXPECT_EQ(GetResourceManager(), nullptr);
    }
    // The host is gone by now, so a fresh preferences object can find 123 and 77 only if Destroy
    // wrote them to storage.
    CT2840PreferencesData preferences;
    ASSERT_TRUE(preferences.Create());
    EXPECT_EQ(preferences.GetWindowX(), 123);
    EXPECT_EQ(preferences.GetWindowY(), 77);
    preferences.Destroy();
    // Takes the event loop out again so that it does not carry over into later tests.
    CHfcBackend<CHfcEventLoop>::Install(nullptr);
}

TEST(T2840HostLifeTest, HostRunsWithoutAnEventLoopAndDialogFlagNeedsAHost) {
    CHfcBackend<CHfcEventLoop>::Install(nullptr);
    CT2840DialogFlag orphan;
    // With no host there is no guard to take, so the flag is refused.
    EXPECT_FALSE(orphan.Show());
    CT2840Host host(false);
    ASSERT_TRUE(host.Create());
    host.SamplePreviewFinish();  // no relay: the report waits, nothing breaks
    host.SetModified(true);
    // The modified state is set at once and does not depend on a loop delivering the message.
    EXPECT_TRUE(host.IsModified());
    host.Destroy();
}

}  // namespace
