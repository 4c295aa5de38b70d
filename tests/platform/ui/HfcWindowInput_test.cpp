// The mouse, the keyboard and the keyboard focus, from the headless window system through the
// window and its layers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/HfcAppBase.h"
#include "platform/ui/HfcClickCounter.h"
#include "platform/ui/HfcKeyFocus.h"
#include "platform/ui/HfcKeyFocusListener.h"
#include "platform/ui/HfcKeyTable.h"
#include "tests/support/HeadlessWindows.h"

namespace {

using Events = std::vector<std::string>;

class InputTest : public HeadlessWindowsTest {
protected:
    void SetUp() override {
        HeadlessWindowsTest::SetUp();
        m_pWindow = new CHfcWindow;
        ASSERT_TRUE(m_pWindow->Create("Input", 100, 50, 200, 100, 1, nullptr, nullptr, nullptr));
        m_pWindow->Show();
        m_pScreen->ActivateWindow(Screen(m_pWindow));
        ASSERT_TRUE(m_mBottom.Make(m_pWindow, 0, 0, 200, 100, 0xFF000000));
        ASSERT_TRUE(m_mTop.Make(m_pWindow, 50, 20, 60, 40, 0xFF00FF00));
        m_mBottom.Show(false);
        m_mTop.Show(false);
    }
    void TearDown() override {
        if (m_pWindow) m_pWindow->Destroy();
        HeadlessWindowsTest::TearDown();
    }
    void Click(int x, int y, int button = 1) { m_pScreen->Click(Screen(m_pWindow), x, y, button); }
    // Only the press-like events of a log.
    static Events Presses(const Events& log) {
        Events presses;
        for (const std::string& e : log)
            if (e.rfind("move", 0) != 0 && e.rfind("up", 0) != 0) presses.push_back(e);
        return presses;
    }

    CHfcWindow* m_pWindow = nullptr;
    ColourLayer m_mBottom, m_mTop;
};

TEST_F(InputTest, PressesGoToTheTopLayerUnderThePointAndFallThroughWhereItDeclines) {
    Click(60, 30);
    EXPECT_EQ(Presses(m_mTop.m_aEvents), (Events{"down 10,10"}));
    EXPECT_TRUE(Presses(m_mBottom.m_aEvents).empty());

    m_mTop.m_bHandles = false;
    Advance(1000);
    Click(61, 31);
    EXPECT_EQ(Presses(m_mBottom.m_aEvents), (Events{"down 61,31"}));

    m_mTop.Hide(false);
    m_mTop.m_aEvents.clear();
    Advance(1000);
    Click(62, 32, 2);  // the secondary button
    Advance(1000);
    Click(62, 32, 3);  // the middle one
    EXPECT_TRUE(m_mTop.m_aEvents.empty());
    EXPECT_EQ(Presses(m_mBottom.m_aEvents), (Events{"down 61,31", "rdown 62,32", "mdown 62,32"}));
}

TEST_F(InputTest, ClicksAreCountedByTheSystemsOwnRule) {
    struct Case {
        const char* what;
        uint32_t pauseMs;
        int dx, button;
        Events expected;
    };
    const Case cases[] = {
        {"quick and close", 150, 0, 1, {"down 10,10", "double 10,10"}},
        {"just in time", 400, 4, 1, {"down 10,10", "double 14,10"}},
        {"too slow", 401, 0, 1, {"down 10,10", "down 10,10"}},
        {"too far", 100, 5, 1, {"down 10,10", "down 15,10"}},
        {"another button", 100, 0, 2, {"down 10,10", "rdown 10,10"}},
    };
    for (const Case& c : cases) {
        Advance(5000);
        m_mTop.m_aEvents.clear();
        Click(60, 30);
        Advance(c.pauseMs);
        Click(60 + c.dx, 30, c.button);
        EXPECT_EQ(Presses(m_mTop.m_aEvents), c.expected) << c.what;
    }
}

TEST_F(InputTest, TheClickThatActivatesAWindowIsNotDeliveredNorStartsADoubleClick) {
    m_pScreen->ActivateWindow(nullptr);
    ASSERT_FALSE(m_pWindow->IsPlatformWindowActive());
    Click(60, 30);
    EXPECT_TRUE(m_pWindow->IsPlatformWindowActive());  // the system activated it
    Advance(100);
    Click(60, 30);
    // Click count 2, but the first click was the system's: a press, not a double click.
    EXPECT_EQ(Presses(m_mTop.m_aEvents), (Events{"down 10,10"}));
}

// Holds the mouse capture and records the events it gets in screen coordinates.
class CaptureHolder : public CHfcMouseListener {
public:
    bool OnHfcMouseLButtonDownGlobal(CHfcMouse*, int x, int y, int) override { return Log("down", x, y); }
    bool OnHfcMouseLButtonUpGlobal(CHfcMouse* mouse, int x, int y, int) override {
        Log("up", x, y);
        if (m_bReleaseOnUp) mouse->ReleaseCapture();
        return true;
    }
    bool OnHfcMouseMoveGlobal(CHfcMouse*, int x, int y, int) override { return Log("move", x, y); }
    bool OnHfcMouseLostCapture(CHfcMouse*) override {
        m_aEvents.push_back("lost");
        return true;
    }
    bool Log(const char* what, int x, int y) {
        m_aEvents.push_back(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y));
        return true;
    }
    Events m_aEvents;
    bool m_bReleaseOnUp = false;
};

TEST_F(InputTest, TheCaptureHolderGetsEveryEventAndTheReleaseOutsideEveryWindow) {
    CHfcMouse* mouse = CHfcMouse::GetInstance();
    CaptureHolder holder;
    m_pScreen->MoveInWindow(Screen(m_pWindow), 60, 30);
    m_pScreen->PressButton(1);
    mouse->SetCapture(&holder, m_pWindow);
    // The button is held, so the window keeps the pointer: the move arrives through the window and
    // again through the application's handler.
    m_pScreen->MovePointer(500, 500);
    EXPECT_EQ(holder.m_aEvents, (Events{"move 500,500", "move 500,500"}));
    EXPECT_EQ(m_mTop.m_aEvents, (Events{"move 10,10", "down 10,10"}));  // only what came before
    holder.m_aEvents.clear();
    holder.m_bReleaseOnUp = true;
    m_pScreen->ReleaseButton(1);
    // The release that ends the capture reaches no one the second time.
    EXPECT_EQ(holder.m_aEvents, (Events{"up 500,500", "lost"}));
    EXPECT_EQ(mouse->GetCapture(), nullptr);

    // A release with no window under the pointer and no window holding it: the application's
    // handler hands it to the holder.
    holder.m_aEvents.clear();
    holder.m_bReleaseOnUp = false;
    mouse->SetCapture(&holder, m_pWindow);
    m_pScreen->MovePointer(900, 900);
    m_pScreen->ReleaseButton(1);
    EXPECT_EQ(holder.m_aEvents, (Events{"move 900,900", "up 900,900"}));

    // Taking the capture again tells the holder once and leaves it holding it.
    holder.m_aEvents.clear();
    mouse->SetCapture(&holder, m_pWindow);
    EXPECT_EQ(holder.m_aEvents, (Events{"lost"}));
    EXPECT_EQ(mouse->GetCapture(), &holder);
    // The system taking the pointer away is the loss of the capture.
    m_pScreen->BreakGrab();
    EXPECT_EQ(holder.m_aEvents, (Events{"lost", "lost"}));
    EXPECT_EQ(mouse->GetCapture(), nullptr);
}

TEST_F(InputTest, TheWheelReachesTheLayerUnderThePointer) {
    m_pScreen->MoveInWindow(Screen(m_pWindow), 70, 40);
    m_pScreen->Wheel(1, -2);
    m_pScreen->Wheel(0, 1);
    EXPECT_EQ(m_mTop.m_aEvents.back(), "wheel 0 1 20,20");
    EXPECT_EQ(m_mTop.m_aEvents[m_mTop.m_aEvents.size() - 2], "wheel 1 -2 20,20");
}

TEST_F(InputTest, TheDisplaysBoundsAreTheTestsToSet) {
    tagHfcRect desktop{};
    ASSERT_TRUE(m_pScreen->GetDesktopRect(&desktop));
    EXPECT_EQ(desktop, (tagHfcRect{0, 0, 1440, 900}));
    m_pScreen->SetDesktopSize(800, 600);
    ASSERT_TRUE(m_pScreen->GetDesktopRect(&desktop));
    EXPECT_EQ(desktop, (tagHfcRect{0, 0, 800, 600}));
    m_pScreen->SetDesktopSize(0, 0);
    EXPECT_FALSE(m_pScreen->GetDesktopRect(&desktop));
}

TEST_F(InputTest, CursorsOutsideTheTableDoNothing) {
    CHfcMouse* mouse = CHfcMouse::GetInstance();
    mouse->SetCursorById(4);
    EXPECT_EQ(m_pScreen->GetCursor(), 4);
    mouse->SetCursorById(18);
    mouse->SetCursorById(-1);
    EXPECT_EQ(m_pScreen->GetCursor(), 4);
    tagHfcPoint point;
    m_pScreen->MovePointer(3, 4);
    EXPECT_TRUE(mouse->GetPoint(&point));
    EXPECT_EQ(point.x, 3);
    EXPECT_EQ(point.y, 4);
}

// Records what the keyboard focus gives it.
class KeyRecorder : public CHfcKeyFocusListener {
public:
    explicit KeyRecorder(std::string name, Events* log) : m_sName(std::move(name)), m_pLog(log) {}
    void OnHfcKeySetFocus(CHfcKeyFocus*) override { m_pLog->push_back(m_sName + " set"); }
    void OnHfcKeyLostFocus(CHfcKeyFocus*) override { m_pLog->push_back(m_sName + " lost"); }
    bool OnHfcKeyDown(CHfcKeyFocus*, int c, int key, int mods) override {
        m_pLog->push_back(m_sName + " down " + std::to_string(c) + " " + std::to_string(key) + " " +
                          std::to_string(mods));
        return m_bHandles;
    }
    bool OnHfcKeyUp(CHfcKeyFocus*, int c, int key, int) override {
        m_pLog->push_back(m_sName + " up " + std::to_string(c) + " " + std::to_string(key));
        return m_bHandles;
    }
    bool OnHfcKeyChar(CHfcKeyFocus*, int c) override {
        m_pLog->push_back(m_sName + " char " + std::to_string(c));
        return m_bHandles;
    }
    std::string m_sName;
    Events* m_pLog;
    bool m_bHandles = true;
};

TEST_F(InputTest, TheFocusedListenerGetsKeysThroughTheKeyTable) {
    Events log;
    KeyRecorder a("a", &log);
    ASSERT_TRUE(m_pWindow->SetFocus(&a));
    struct Case {
        uint32_t keysym, unicode;
        int modifiers;
        Events expected;
    };
    const Case cases[] = {
        {'a', 'a', 0, {"a down 97 0 0", "a char 97", "a up 97 0"}},
        {'A', 'A', 1, {"a down 65 0 1", "a char 65", "a up 65 0"}},
        {0xFF51, 0, 0, {"a down 28 37 0", "a up 28 37"}},       // left: no character call
        {0xFF8D, '\r', 0, {"a down 13 13 0", "a up 13 13"}},    // keypad Enter
        {0xFF0D, '\r', 2, {"a down 13 0 2", "a up 13 0"}},      // main Return
        {0xFFFF, 0x7F, 0, {"a down 127 46 0", "a up 127 46"}},  // forward delete
        {0xFFBE, 0, 0, {}},                                     // F1: not in the table
        {0xE9, 0xE9, 0, {"a down -114 0 0", "a up -114 0"}},    // e acute, as its byte
    };
    for (const Case& c : cases) {
        log.clear();
        m_pScreen->TypeKey(c.keysym, c.unicode, c.modifiers);
        EXPECT_EQ(log, c.expected) << c.keysym;
    }
    // The listener ends with the test; the window, destroyed after it, must not call it.
    m_pWindow->ReleaseFocus(&a);
}

// The application's keyboard handler, to see what the window passes on.
class KeyApp : public CHfcAppBase {
public:
    int OnMacEventKeyboardRawKeyDown(const tagHfcAppEvent&) override {
        ++m_iDowns;
        return kNotHandled;
    }
    int m_iDowns = 0;
};

TEST_F(InputTest, KeysNoListenerTakesGoOnToTheApplication) {
    // The test binary may have an application already; this one then only counts what it sees.
    KeyApp app;
    if (CHfcAppBase::GetInstance() != &app) GTEST_SKIP() << "another application object exists";
    Events log;
    KeyRecorder a("a", &log);
    a.m_bHandles = false;
    m_pWindow->SetFocus(&a);
    m_pScreen->TypeKey('x', 'x');
    EXPECT_EQ(app.m_iDowns, 1);  // the listener declined
    m_pWindow->ReleaseFocus(nullptr);
    m_pScreen->TypeKey('y', 'y');
    EXPECT_EQ(app.m_iDowns, 2);
}

TEST_F(InputTest, MovingTheFocusTellsTheOldHolderFirstAndDisposesOfItsFieldLater) {
    Events log;
    KeyRecorder a("a", &log), b("b", &log);
    CHfcKeyFocus* focus = m_pWindow->GetKeyFocus();
    ASSERT_TRUE(m_pWindow->SetFocus(&a));
    ASSERT_TRUE(m_pWindow->SetFocus(&a));  // already held: no second notice
    ASSERT_TRUE(m_pWindow->SetFocus(&b));
    EXPECT_EQ(log, (Events{"a set", "a lost", "b set"}));
    EXPECT_TRUE(m_pWindow->IsFocused(&b));
    EXPECT_FALSE(m_pWindow->IsFocused(&a));
    EXPECT_EQ(focus->GetPendingDisposalCount(), 1u);  // not at once
    Advance(0);
    EXPECT_EQ(focus->GetPendingDisposalCount(), 1u);
    Advance(1000);
    EXPECT_EQ(focus->GetPendingDisposalCount(), 0u);

    log.clear();
    m_pWindow->ReleaseFocus(&a);  // not the holder: nothing
    EXPECT_TRUE(log.empty());
    m_pWindow->ReleaseFocus(&b);
    EXPECT_EQ(log, (Events{"b lost"}));
    m_pScreen->TypeKey('q', 'q');
    EXPECT_EQ(log, (Events{"b lost"}));
    EXPECT_FALSE(m_pWindow->SetFocus(nullptr));
}

TEST_F(InputTest, EventsForAWindowBeingDestroyedReachNoOne) {
    // A layer that destroys the window when the pointer moves over it.
    class Destroyer : public ColourLayer {
    public:
        bool OnHfcMouseMove(CHfcMouse*, int, int, int) override {
            ++m_iMoves;
            GetParentWindow()->Destroy();
            return true;
        }
        int m_iMoves = 0;
    };
    auto destroyer = std::make_unique<Destroyer>();
    ASSERT_TRUE(destroyer->Make(m_pWindow, 0, 0, 200, 100, 0xFF000000));
    destroyer->Show(false);
    CHfcPlatformWindow* screen = m_pWindow->GetPlatformWindow();
    m_pScreen->MoveInWindow(screen, 10, 10);
    m_pWindow = nullptr;
    EXPECT_EQ(destroyer->m_iMoves, 1);
    // The window system forgot it; further input goes nowhere.
    m_pScreen->MovePointer(120, 60);
    m_pScreen->PressButton(1);
    m_pScreen->ReleaseButton(1);
    m_pScreen->TypeKey('z', 'z');
    EXPECT_EQ(destroyer->m_iMoves, 1);
}

TEST(HfcKeyTable, KnownKeysGiveTheSystemsCodesOthersNone) {
    struct Case {
        uint32_t keysym, unicode;
        bool known;
        int character, key;
    };
    const Case cases[] = {
        {0xFF08, 8, true, 8, 8},     {0xFF1B, 27, true, 27, 27},     {0xFF8D, 13, true, 13, 13},
        {0xFF0D, 13, true, 13, 0},   {0xFFFF, 0x7F, true, 0x7F, 46}, {0xFF9F, 0, true, 0x7F, 46},
        {0xFF51, 0, true, 0x1C, 37}, {0xFF52, 0, true, 0x1E, 38},    {0xFF53, 0, true, 0x1D, 39},
        {0xFF54, 0, true, 0x1F, 40}, {0xFF96, 0, true, 0x1C, 37},    {0xFF09, 9, true, 9, 0},
        {0xFF50, 0, true, 1, 0},     {0xFF57, 0, true, 4, 0},        {0xFF55, 0, true, 11, 0},
        {0xFF56, 0, true, 12, 0},    {' ', ' ', true, 32, 0},        {'~', '~', true, 126, 0},
        {0xFC, 0xFC, true, -97, 0},  {0x20AC, 0x20AC, true, -37, 0},  // u umlaut, the euro sign
        {0xFFE1, 0, false, 0, 0},    {0xFFBE, 0, false, 0, 0},       {0x4E00, 0x4E00, false, 0, 0},
        {0, 0x110000, false, 0, 0},  {0, 0xD800, false, 0, 0},       {0, 0x85, false, 0, 0},
    };
    for (const Case& c : cases) {
        tagHfcKeyCode code{-1, -1};
        EXPECT_EQ(HfcTranslateKey(c.keysym, c.unicode, &code), c.known) << std::hex << c.keysym;
        if (!c.known) continue;
        EXPECT_EQ(code.character, c.character) << std::hex << c.keysym;
        EXPECT_EQ(code.key, c.key) << std::hex << c.keysym;
    }
    EXPECT_FALSE(HfcTranslateKey('a', 'a', nullptr));
}

// The window system's masks: Shift, Lock, Control, Mod1 to Mod5, then the toolkit's Super.
TEST(HfcKeyTable, ModifierMasksGiveTheSystemsBitsAndTheThirdLevelNone) {
    constexpr uint32_t kShift = 1u << 0, kLock = 1u << 1, kControl = 1u << 2, kMod1 = 1u << 3,
                       kMod2 = 1u << 4, kMod3 = 1u << 5, kMod4 = 1u << 6, kMod5 = 1u << 7, kSuper = 1u << 26;
    const struct {
        uint32_t state;
        int bits;
    } cases[] = {
        {0, 0},
        {kShift, 1},
        {kControl, 2},
        {kMod1, 4},  // Alt
        {kMod4, 8},
        {kSuper, 8},
        {kMod4 | kSuper, 8},
        {kMod5, 0},           // AltGr, the third level
        {kMod5 | kShift, 1},  // and its fourth
        {kMod2 | kLock, 0},   // Num Lock and Caps Lock
        {kMod3, 0},
        {kShift | kControl | kMod1 | kSuper | kMod5 | kMod2, 15},
    };
    for (const auto& c : cases) EXPECT_EQ(HfcTranslateModifiers(c.state), c.bits) << std::hex << c.state;
}

TEST(HfcClickCounter, SeriesGrowWithinTheIntervalAndDistanceAcrossTheClocksWrap) {
    CHfcClickCounter counter;
    EXPECT_EQ(counter.Press(1, 0, 0, 0xFFFFFF00u, 400, 4), 1);
    EXPECT_EQ(counter.Press(1, 1, 1, 0x00000010u, 400, 4), 2);  // 0x110 ms later, across the wrap
    EXPECT_EQ(counter.Press(1, 1, 1, 0x00000020u, 400, 4), 3);
    EXPECT_EQ(counter.Press(1, 1, 1, 0x00000020u + 401, 400, 4), 1);
    counter.Reset();
    EXPECT_EQ(counter.Press(1, 1, 1, 0x00000020u + 402, 400, 4), 1);
}

}  // namespace
