// The program's dialogs over its main window on the real toolkit, opened and closed by real X input
// (xdotool): every file chooser, alert and dialog window is transient for the window it was opened
// over (the main window, or the dialog that opened it), and once it has gone that window has the
// keyboard again and takes the keys typed. Every case runs twice: on the bare virtual display, where
// the dialog's place is the toolkit's own, and under a window manager (Debian's metacity), which must
// also keep the dialog above its parent and place it over it. The window manager's cases run in a
// process of their own: the toolkit remembers for a while that a window manager was there.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/audio/T2840AudioEngine.h"
#include "app/core/T2840Exception.h"
#include "app/core/T2840PreferencesData.h"
#include "app/data/T2840AllData.h"
#include "app/data/T2840SampleData.h"
#include "app/midi/T2840MidiManager.h"
#include "app/screens/T2840MainContainer.h"
#include "app/screens/T2840MainWindow.h"
#include "app/screens/T2840MessageBox.h"
#include "app/screens/T2840SystemLayer.h"
#include "app/shell/T2840Application.h"
#include "app/shell/T2840Host.h"
#include "framework/ui/EfWindowLayer.h"
#include "platform/core/HfcBackends.h"
#include "platform/core/HfcEventLoop.h"
#include "tests/support/GtkToplevels.h"
#include "tests/support/GtkWaitFor.h"
#include "tests/support/SimulatedUnitPorts.h"
#include "tests/support/SimulatedZq7Unit.h"
#include "tests/support/ToolkitEditor.h"
#include "tests/support/XInputScript.h"

// After the toolkit's X headers.
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include "tests/support/RunningWindowManager.h"

extern char** environ;

namespace {

using namespace gtk_toplevels;

// The display as it is: bare, or with a window manager started for the test suite.
struct CBareDisplay {
    static constexpr bool kWindowManager = false;
};
struct CWindowManager {
    static constexpr bool kWindowManager = true;
};

CRunningWindowManager g_mWindowManager;

template <class TDisplay>
class DialogsOverTheMainWindow : public ::testing::Test {
protected:
    static constexpr bool kWindowManager = TDisplay::kWindowManager;
    static constexpr int kSilentPorts = 16;

    static void SetUpTestSuite() {
        if (!kWindowManager) return;
        if (std::system("command -v metacity >/dev/null 2>&1") != 0) return;
        s_bManaged = g_mWindowManager.Start();
    }
    static void TearDownTestSuite() {
        if (kWindowManager) g_mWindowManager.Stop();
    }

    void SetUp() override {
        if (std::system("xdotool version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xdotool";
        if (kWindowManager && std::system("command -v metacity >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "no metacity";
        if (kWindowManager) {
            ASSERT_TRUE(s_bManaged) << "the window manager did not take the screen";
        }
        ASSERT_NO_FATAL_FAILURE(m_cEditor.InstallToolkit());
        // Ports that never answer come first, so that a detection takes its time before it finds
        // the unit at the end.
        for (int i = 0; i < kSilentPorts; ++i)
            m_cEditor.Wire().AddDestination(("Silent " + std::to_string(i)).c_str(), "In",
                                            [](const uint8_t*, int) {});
        m_pUnit = &m_cEditor.AddUnit();
        ASSERT_NO_FATAL_FAILURE(m_cEditor.Start());
        m_pHost = m_cEditor.Host();
        m_pWindow = m_cEditor.Window();
        SelectSimulatedUnitPorts(*m_pHost->GetPreferencesData());
        m_pMain = m_cEditor.Toplevel();
        m_uKeyHandler = g_signal_connect(m_pMain, "key-press-event", G_CALLBACK(CountKey), &m_iMainKeys);
        ASSERT_NO_FATAL_FAILURE(m_cEditor.WaitUntilUp([&] { return IsUp(m_pMain); }));
    }
    void TearDown() override {
        m_cScript.Stop();
        if (m_cInput.joinable()) m_cInput.join();
        if (m_pMain && m_uKeyHandler) g_signal_handler_disconnect(m_pMain, m_uKeyHandler);
        m_pMain = nullptr;
        m_pWindow = nullptr;
        m_pHost = nullptr;
        m_pUnit = nullptr;
        m_cEditor.Stop();
    }

    static gboolean CountKey(GtkWidget*, GdkEvent*, gpointer count) {
        ++*static_cast<int*>(count);
        return FALSE;
    }
    static bool WaitFor(const std::function<bool()>& condition, int ms = 90000) {
        return GtkWaitFor(condition, ms);
    }

    // --- what the X server says, asked on the toolkit's own connection --------------------------

    static Display* X() { return gdk_x11_get_default_xdisplay(); }
    static Window Xid(GtkWindow* w) {
        GdkWindow* window = w ? gtk_widget_get_window(GTK_WIDGET(w)) : nullptr;
        return window ? gdk_x11_window_get_xid(window) : None;
    }
    // The windows of a property of the root window (or of another window), in its order.
    static std::vector<Window> WindowsOf(const char* property, Window of = None) {
        std::vector<Window> windows;
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        gdk_x11_display_error_trap_push(gdk_display_get_default());
        if (XGetWindowProperty(X(), of ? of : DefaultRootWindow(X()), XInternAtom(X(), property, False), 0,
                               4096, False, XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
            data && format == 32) {
            const auto* ids = reinterpret_cast<const unsigned long*>(data);
            windows.assign(ids, ids + count);
        }
        if (data) XFree(data);
        gdk_x11_display_error_trap_pop_ignored(gdk_display_get_default());
        return windows;
    }
    static Window TransientFor(GtkWindow* w) {
        Window parent = None;
        gdk_x11_display_error_trap_push(gdk_display_get_default());
        if (!XGetTransientForHint(X(), Xid(w), &parent)) parent = None;
        gdk_x11_display_error_trap_pop_ignored(gdk_display_get_default());
        return parent;
    }
    // The window manager's stacking, bottom first.
    static std::vector<Window> Stacking() { return WindowsOf("_NET_CLIENT_LIST_STACKING"); }
    static int StackIndex(GtkWindow* w) {
        const std::vector<Window> stack = Stacking();
        const auto it = std::find(stack.begin(), stack.end(), Xid(w));
        return it == stack.end() ? -1 : int(it - stack.begin());
    }
    // The window on the screen; under the window manager, once it manages it (it leaves popups be).
    static bool IsUp(GtkWindow* w) {
        if (!w || !gtk_widget_get_mapped(GTK_WIDGET(w))) return false;
        return !kWindowManager || gtk_window_get_window_type(w) == GTK_WINDOW_POPUP || StackIndex(w) >= 0;
    }
    // The window that has the keyboard is w or lies inside it.
    static bool HasKeyboard(GtkWindow* w) {
        Window focus = None;
        int revert = 0;
        XGetInputFocus(X(), &focus, &revert);
        const Window target = Xid(w);
        gdk_x11_display_error_trap_push(gdk_display_get_default());
        for (int depth = 0; focus != None && focus != PointerRoot && depth < 16; ++depth) {
            if (focus == target) break;
            Window root = None, parent = None;
            Window* children = nullptr;
            unsigned int count = 0;
            if (!XQueryTree(X(), focus, &root, &parent, &children, &count)) parent = None;
            if (children) XFree(children);
            focus = parent == root ? None : parent;
        }
        gdk_x11_display_error_trap_pop_ignored(gdk_display_get_default());
        if (focus != target) return false;
        if (!kWindowManager) return true;
        const std::vector<Window> active = WindowsOf("_NET_ACTIVE_WINDOW");
        return !active.empty() && active[0] == target;
    }
    static GdkRectangle ScreenRect(GtkWindow* w) {
        GdkRectangle r = {0, 0, 0, 0};
        GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(w));
        gdk_window_get_origin(window, &r.x, &r.y);
        r.width = gdk_window_get_width(window);
        r.height = gdk_window_get_height(window);
        return r;
    }

    // The dialog stands over its parent: transient for it and, under the window manager, above it
    // and placed over it (its middle inside the parent).
    static void ExpectOver(GtkWindow* dialog, GtkWindow* parent, const std::string& name) {
        EXPECT_EQ(TransientFor(dialog), Xid(parent)) << name;
        if (!kWindowManager) return;
        EXPECT_GT(StackIndex(dialog), StackIndex(parent)) << name << " above its parent";
        const GdkRectangle d = ScreenRect(dialog), p = ScreenRect(parent);
        const int x = d.x + d.width / 2, y = d.y + d.height / 2;
        EXPECT_TRUE(x >= p.x && x < p.x + p.width && y >= p.y && y < p.y + p.height)
            << name << " at " << d.x << "," << d.y << " " << d.width << "x" << d.height << " over " << p.x
            << "," << p.y << " " << p.width << "x" << p.height;
    }

    // --- the user ---------------------------------------------------------------------------------

    // xdotool in a thread of its own, so that the loop goes on taking the input.
    void Input(const std::string& commands) {
        if (m_cInput.joinable()) m_cInput.join();
        m_cInput = std::thread([commands] {
            if (std::system(("xdotool " + commands).c_str()) != 0) ADD_FAILURE() << "xdotool " << commands;
        });
    }
    std::string FocusMain() const { return "windowfocus --sync " + std::to_string(Xid(m_pMain)); }
    // A menu of the menu bar opened by its key, then its item chosen by its access key.
    void ChooseFromMenuBar(const std::string& menu, const std::string& item) {
        Input(FocusMain() + " key " + menu);
        ASSERT_TRUE(WaitFor(MenuShown, 20000)) << menu;
        Input("key " + item);
    }
    // A click on a control of the tool bar or of the page shown, placed by where the toolkit has the
    // window's content.
    void ClickControl(const char* name) {
        CT2840MainContainer* container = m_pWindow->GetMainContainer();
        CEfWindowLayer* layers[] = {container->GetSystemLayer(),
                                    container->GetPage(container->GetCurrentPage())};
        GtkWidget* area = FindWidget(m_pMain, [](GtkWidget* w) { return GTK_IS_DRAWING_AREA(w); });
        ASSERT_NE(area, nullptr);
        int x = 0, y = 0;
        gdk_window_get_origin(gtk_widget_get_window(area), &x, &y);
        for (CEfWindowLayer* layer : layers) {
            CEfControl* control = layer ? layer->EfGetControlByName(name) : nullptr;
            if (!control) continue;
            const tagHfcRect& r = control->GetHfcControl()->GetRect();
            const tagHfcRect& at = layer->GetRect();
            Input(FocusMain() + " mousemove --sync " + std::to_string(x + at.left + (r.left + r.right) / 2) +
                  " " + std::to_string(y + at.top + (r.top + r.bottom) / 2) + " click 1");
            return;
        }
        ADD_FAILURE() << "no control " << name;
    }

    // One dialog of a case: how it is found once it shows, the window it must stand over (none for
    // a popup menu on the way), what else must hold before it is answered, and the input that
    // answers it (none when it closes by itself). What the answer does runs on the main thread
    // before the input goes.
    struct tagDialog {
        std::string name;
        std::function<GtkWindow*()> find;
        std::function<GtkWindow*()> over;
        std::function<std::string(GtkWindow*)> answer;
        std::function<bool(GtkWindow*)> ready;
    };
    // Watches for the dialogs, one after the other, as the opening input (already given) brings
    // them up: each is checked as it shows and answered; once the last has gone and the operation
    // is over, the main window has the keyboard again and takes a key typed.
    void ExpectDialogs(std::vector<tagDialog> dialogs) {
        std::vector<CXInputScript::tagStep> steps;
        for (tagDialog& d : dialogs) {
            steps.push_back(CXInputScript::Step(
                [d] {
                    GtkWindow* w = d.find();
                    return IsUp(w) && (!d.ready || d.ready(w));
                },
                [d] {
                    GtkWindow* w = d.find();
                    if (d.over) ExpectOver(w, d.over(), d.name);
                    return d.answer ? d.answer(w) : std::string();
                },
                d.name));
        }
        const auto last = dialogs.back().find;
        m_cScript.Start(
            std::move(steps), 90000,
            [] {
                for (GtkWindow* t : Toplevels())
                    if (GTK_IS_DIALOG(t) || gtk_window_get_modal(t)) gtk_window_close(t);
            },
            [this, last] { return m_cScript.AllTaken() && !IsUp(last()); });
        ASSERT_TRUE(WaitFor([&] { return !m_cScript.IsRunning() && !m_pHost->IsDialogShown(); }));
        EXPECT_FALSE(m_cScript.TimedOut());
        EXPECT_TRUE(WaitFor([&] { return HasKeyboard(m_pMain); }, 20000))
            << "the main window has the keyboard";
        const int keys = m_iMainKeys;
        Input("key shift");
        EXPECT_TRUE(WaitFor([&] { return m_iMainKeys > keys; }, 20000))
            << "a key typed reaches the main window";
        if (m_cInput.joinable()) m_cInput.join();
    }

    // The kinds of dialog, as the screen shows them.
    static GtkWindow* Chooser() {
        for (GtkWindow* w : Toplevels())
            if (GTK_IS_FILE_CHOOSER_DIALOG(w)) return w;
        return nullptr;
    }
    static GtkWindow* Alert() {
        for (GtkWindow* w : Toplevels())
            if (GTK_IS_MESSAGE_DIALOG(w)) return w;
        return nullptr;
    }
    static GtkWindow* Preferences() { return Shown("Preferences"); }
    // The progress window of a long operation, or the sample dump's.
    static GtkWindow* Progress() {
        for (GtkWindow* w : Toplevels())
            if (FindItem(w, "T284-9001")) return w;
        return nullptr;
    }
    std::function<GtkWindow*()> Main() const {
        return [this] { return m_pMain; };
    }
    tagDialog Over(const char* name, GtkWindow* (*find)(), const std::string& keys) const {
        return {name, find, Main(), [keys](GtkWindow*) { return keys; }, nullptr};
    }

    CT2840PreferencesData* Prefs() const { return m_pHost->GetPreferencesData(); }

    static bool s_bManaged;
    CTestToolkitEditor m_cEditor;
    CSimulatedZq7Unit* m_pUnit = nullptr;
    CT2840Host* m_pHost = nullptr;
    CT2840MainWindow* m_pWindow = nullptr;
    GtkWindow* m_pMain = nullptr;
    gulong m_uKeyHandler = 0;
    int m_iMainKeys = 0;
    CXInputScript m_cScript;
    std::thread m_cInput;
};

template <class TDisplay>
bool DialogsOverTheMainWindow<TDisplay>::s_bManaged = false;

class CDisplayNames {
public:
    template <class T>
    static std::string GetName(int) {
        return T::kWindowManager ? "WindowManager" : "BareDisplay";
    }
};

using Displays = ::testing::Types<CBareDisplay, CWindowManager>;
TYPED_TEST_SUITE(DialogsOverTheMainWindow, Displays, CDisplayNames);

// Where the window has its content is where the toolkit put it, below the menu bar: on the bare
// display from the moment the window is up, under a window manager once it has placed the window
// in its frame (pop-ups and the dialogs are placed from it).
TYPED_TEST(DialogsOverTheMainWindow, TheWindowKnowsWhereItsContentIs) {
    GtkWidget* area = FindWidget(this->m_pMain, [](GtkWidget* w) { return GTK_IS_DRAWING_AREA(w); });
    ASSERT_NE(area, nullptr);
    const auto placed = [&] {
        int x = 0, y = 0;
        gdk_window_get_origin(gtk_widget_get_window(area), &x, &y);
        tagHfcRect content;
        this->m_pWindow->GetWindowRect(&content);
        return content.left == x && content.top == y && content.right - content.left == 700 &&
               content.bottom - content.top == 526;
    };
    if (TypeParam::kWindowManager)
        EXPECT_TRUE(this->WaitFor(placed, 5000));
    else
        EXPECT_TRUE(placed());
}

TYPED_TEST(DialogsOverTheMainWindow, FileChoosers) {
    // File > Open, File > Save As.
    this->ChooseFromMenuBar("alt+f", "o");
    this->ExpectDialogs({this->Over("the open chooser", TestFixture::Chooser, "key Escape")});
    this->ChooseFromMenuBar("alt+f", "a");
    this->ExpectDialogs({this->Over("the save chooser", TestFixture::Chooser, "key Escape")});
    // A bank's export, its kind chosen from the button's menu.
    CT2840SampleData* bank = this->m_pHost->GetAllData()->GetSampleData(0);
    for (int i = 0; i < 480; ++i) bank->SetAudioData(i, 0, i * 20);
    bank->SetLoadedSampleFrameLength(480);
    this->ClickControl("BtnWaveExport");
    this->ExpectDialogs(
        {{"the export menu", [] { return FindMenuItem("WAVE File...").first; }, nullptr,
          [](GtkWindow* w) { return ClickOn(w, FindMenuItem("WAVE File...").second); }, nullptr},
         this->Over("the export chooser", TestFixture::Chooser, "key Escape")});
}

TYPED_TEST(DialogsOverTheMainWindow, Alerts) {
    // File > New with the document changed asks first: Escape is Cancel, and the changes stay.
    this->m_pHost->SetModified(true);
    this->ChooseFromMenuBar("alt+f", "n");
    this->ExpectDialogs({this->Over("the save-changes question", TestFixture::Alert, "key Escape")});
    EXPECT_TRUE(this->m_pHost->IsModified());
    // Transmit All Data asks first: Escape is No, and nothing is sent.
    this->Prefs()->SetWarnBeforeTransmit(true);
    this->m_pUnit->ClearRecords();
    this->ClickControl("BtnTransmit");
    this->ExpectDialogs({this->Over("the question before a transmission", TestFixture::Alert, "key Escape")});
    EXPECT_TRUE(this->m_pUnit->Received().empty());
    // Receive All Data without a port chosen: the error, answered with Return.
    this->Prefs()->SetMidiInDeviceName("");
    this->ClickControl("BtnReceive");
    this->ExpectDialogs({this->Over("the error", TestFixture::Alert, "key Return")});
}

TYPED_TEST(DialogsOverTheMainWindow, PreferencesAndAnAlertOverIt) {
    // Return on a focused check box is OK, and leaves the box as it was.
    this->Prefs()->SetWarnBeforeTransmit(true);
    this->ChooseFromMenuBar("alt+e", "e");
    this->ExpectDialogs({{"Preferences", TestFixture::Preferences, this->Main(),
                          [](GtkWindow* w) {
                              gtk_combo_box_set_active(GTK_COMBO_BOX(FindItem(w, "T284-8000")), 0);
                              gtk_widget_grab_focus(FindItem(w, "T284-8002"));
                              return std::string("key Return");
                          },
                          nullptr}});
    EXPECT_STREQ(this->Prefs()->GetMidiInDeviceName(), "") << "stored by OK";
    EXPECT_TRUE(this->Prefs()->GetWarnBeforeTransmit());

    // An alert opened while Preferences is up stands over it and gives it the keyboard back; then
    // Escape is Cancel, after a click on a check box.
    SelectSimulatedUnitPorts(*this->Prefs());
    this->ChooseFromMenuBar("alt+e", "e");
    CT2840MainWindow* main = this->m_pWindow;
    this->ExpectDialogs(
        {{"Preferences", TestFixture::Preferences, this->Main(),
          [main](GtkWindow*) {
              g_idle_add(
                  [](gpointer window) {
                      CT2840MessageBox().Execute(20, CT2840MessageBox::kStyleError,
                                                 static_cast<CT2840MainWindow*>(window));
                      return G_SOURCE_REMOVE;
                  },
                  main);
              return std::string();
          },
          nullptr},
         {"the alert over Preferences", TestFixture::Alert, TestFixture::Preferences,
          [](GtkWindow*) { return std::string("key Return"); }, nullptr},
         {"Preferences again", TestFixture::Preferences, this->Main(),
          [](GtkWindow* w) { return ClickOn(w, FindItem(w, "T284-8002")) + " key Escape"; },
          [](GtkWindow* w) { return !TestFixture::Alert() && TestFixture::HasKeyboard(w); }}});
    EXPECT_TRUE(this->Prefs()->GetWarnBeforeTransmit()) << "nothing stored by Cancel";
    EXPECT_STREQ(this->Prefs()->GetMidiInDeviceName(), "ZQ7+ - MIDI Out");
}

TYPED_TEST(DialogsOverTheMainWindow, ProgressWindow) {
    // OK with automatic detection on runs the detection behind its progress window; Escape cancels it.
    this->ChooseFromMenuBar("alt+e", "e");
    this->ExpectDialogs(
        {{"Preferences", TestFixture::Preferences, this->Main(),
          [](GtkWindow* w) { return ClickOn(w, FindItem(w, "T284-8006")) + " key Return"; }, nullptr},
         this->Over("the detection's progress window", TestFixture::Progress, "key Escape")});
    EXPECT_TRUE(this->Prefs()->GetAutoDetect());
    EXPECT_STREQ(this->Prefs()->GetCacheMidiOutDeviceName(), "") << "cancelled before the unit was found";
}

TYPED_TEST(DialogsOverTheMainWindow, SampleDumpWindowAndTheErrorAfterIt) {
    // The unit announces a bank but never sends its data: the dump's window waits for its time-out,
    // then the error says so.
    CSimulatedZq7Unit::Bytes header = CSimulatedZq7Unit::EmptyBankHeader();
    const int32_t end = 479 << 10;
    for (int i = 0; i < 4; ++i) header[size_t(4 + i)] = uint8_t(end >> (24 - 8 * i));
    this->m_pUnit->SetBank(0, header, CSimulatedZq7Unit::Bytes(480 * 4));
    this->m_pUnit->SetReplyOverride(2, CSimulatedZq7Unit::kFallSilent);
    this->ClickControl("BtnWaveReceive");
    this->ExpectDialogs({this->Over("the sample dump's window", TestFixture::Progress, ""),
                         this->Over("the time-out", TestFixture::Alert, "key Return")});
    EXPECT_EQ(this->m_pHost->GetAllData()->GetSampleData(0)->GetLoadedSampleFrameLength(), 0);
}

// The alert that is up: one answered before may not have been destroyed yet.
GtkWindow* ShownAlert() {
    for (GtkWindow* w : Toplevels())
        if (GTK_IS_MESSAGE_DIALOG(w) && gtk_widget_get_mapped(GTK_WIDGET(w))) return w;
    return nullptr;
}
// The same for a progress window.
GtkWindow* ShownProgress() {
    for (GtkWindow* w : Toplevels())
        if (FindItem(w, "T284-9001") && gtk_widget_get_mapped(GTK_WIDGET(w))) return w;
    return nullptr;
}

// A signal to quit (SIGTERM, SIGINT, SIGHUP) that comes while a dialog is up: with nothing to lose
// (the document not modified) the dialog closes at once as its Cancel would and the quit follows,
// no key pressed; with a modified document the signal waits until the last dialog has gone, then
// runs as one that came with none up: the save question, where Cancel keeps the program running.
TYPED_TEST(DialogsOverTheMainWindow, ASignalDuringADialogClosesItOrWaitsForItsEnd) {
    using Dialogs = std::vector<typename TestFixture::tagDialog>;
    using Answer = std::function<std::string(GtkWindow*)>;
    struct Kind {
        const char* name;
        bool modifiedOnly;  // the dialog comes up only for a modified document
        std::function<void()> open;
        // The dialogs on the way; the signal comes while the last is up, just before its answer
        // (what is done in the dialog first, then the key of a modified round).
        std::function<Dialogs(
            const std::function<Answer(std::function<void(GtkWindow*)>, const char*)>& signal)>
            dialogs;
        // After a round with nothing to lose: what the dialog's Cancel leaves.
        std::function<void()> cancelled;
    };
    auto* self = this;
    const auto over = [self](const char* name, GtkWindow* (*find)(), const Answer& answer) {
        return typename TestFixture::tagDialog{name, find, self->Main(), answer, nullptr};
    };
    bool warn = false;
    const Kind kinds[] = {
        // A check box clicked before the signal: Cancel stores nothing.
        {"Preferences", false,
         [self, &warn] {
             warn = self->Prefs()->GetWarnBeforeTransmit();
             self->ChooseFromMenuBar("alt+e", "e");
         },
         [&](const auto& signal) {
             return Dialogs{over("Preferences", TestFixture::Preferences,
                                 signal(
                                     [](GtkWindow* w) {
                                         GtkToggleButton* box = GTK_TOGGLE_BUTTON(FindItem(w, "T284-8002"));
                                         gtk_toggle_button_set_active(box,
                                                                      !gtk_toggle_button_get_active(box));
                                     },
                                     "Escape"))};
         },
         [self, &warn] { EXPECT_EQ(self->Prefs()->GetWarnBeforeTransmit(), warn) << "nothing stored"; }},
        // Save As, which asks nothing before its chooser.
        {"the save chooser", false, [self] { self->ChooseFromMenuBar("alt+f", "a"); },
         [&](const auto& signal) {
             return Dialogs{over("the save chooser", TestFixture::Chooser, signal(nullptr, "Escape"))};
         },
         nullptr},
        {"New's save question", true, [self] { self->ChooseFromMenuBar("alt+f", "n"); },
         [&](const auto& signal) {
             return Dialogs{over("New's save question", ShownAlert, signal(nullptr, "Escape"))};
         },
         nullptr},
        {"an error", false,
         [self] {
             // No port chosen and none to look for: the error comes at once.
             self->Prefs()->SetAutoDetect(false);
             self->Prefs()->SetMidiInDeviceName("");
             self->ClickControl("BtnReceive");
         },
         [&](const auto& signal) {
             return Dialogs{over("the error", ShownAlert, signal(nullptr, "Return"))};
         },
         [] {}},
        // The detection is cancelled before it reaches the unit behind the silent ports.
        {"the detection's progress window", false,
         [self] {
             SelectSimulatedUnitPorts(*self->Prefs());
             self->Prefs()->SetAutoDetect(false);
             self->Prefs()->SetCacheMidiOutDeviceName("");
             self->ChooseFromMenuBar("alt+e", "e");
         },
         [&](const auto& signal) {
             return Dialogs{
                 over("Preferences", TestFixture::Preferences,
                      [](GtkWindow* w) { return ClickOn(w, FindItem(w, "T284-8006")) + " key Return"; }),
                 over("the progress window", ShownProgress, signal(nullptr, "Escape"))};
         },
         [self] {
             EXPECT_STREQ(self->Prefs()->GetCacheMidiOutDeviceName(), "") << "the detection was cancelled";
         }},
    };
    CHfcEventLoop* loop = HfcGetEventLoop();
    ASSERT_NE(loop, nullptr);
    for (const Kind& kind : kinds) {
        for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
            for (bool modified : {false, true}) {
                if (kind.modifiedOnly && !modified) continue;
                SCOPED_TRACE(std::string(kind.name) + ", signal " + std::to_string(sig) +
                             (modified ? ", modified" : ", nothing to lose"));
                this->m_pHost->SetModified(modified);
                // What is done in the dialog, the signal, then (modified) the key that answers it;
                // with nothing to lose no key is pressed: the dialog must go by itself.
                const auto signal = [this, sig, modified](std::function<void(GtkWindow*)> first,
                                                          const char* key) {
                    return [this, sig, modified, first, key](GtkWindow* w) {
                        if (first) first(w);
                        // No input runs meanwhile: while the C library's system() waits for a
                        // command, the whole process ignores SIGINT.
                        if (this->m_cInput.joinable()) this->m_cInput.join();
                        kill(getpid(), sig);
                        // Time for the loop to take the signal while the dialog is still up.
                        return modified ? std::string("sleep 0.3 key ") + key : std::string();
                    };
                };
                Dialogs dialogs = kind.dialogs(signal);
                if (modified)
                    dialogs.push_back(this->Over("the signal's save question", ShownAlert, "key Escape"));
                // The pointer away from where the round clicks: xdotool's synchronous move to where
                // the pointer already is waits for a motion that never comes.
                this->Input("mousemove 0 0");
                kind.open();
                this->ExpectDialogs(dialogs);
                if (modified) {
                    EXPECT_FALSE(loop->IsQuitRequested()) << "Cancel keeps the program running";
                    EXPECT_TRUE(this->m_pHost->IsModified());
                } else {
                    EXPECT_TRUE(this->WaitFor([&] { return loop->IsQuitRequested(); }, 20000))
                        << "the quit follows the dialog's close";
                    if (kind.cancelled) kind.cancelled();
                    loop->Run();  // takes the quit, which returns at once
                }
            }
        }
    }
}

// A signal that comes while the save question of a quit under way (Ctrl+Q) is up is that quit's:
// Cancel there drops both, and nothing asks again.
TYPED_TEST(DialogsOverTheMainWindow, ASignalDuringAQuitsQuestionIsThatQuits) {
    CHfcEventLoop* loop = HfcGetEventLoop();
    ASSERT_NE(loop, nullptr);
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        this->m_pHost->SetModified(true);
        this->Input(this->FocusMain() + " key ctrl+q");
        this->ExpectDialogs({{"the quit's save question", TestFixture::Alert, this->Main(),
                              [this, sig](GtkWindow*) {
                                  if (this->m_cInput.joinable()) this->m_cInput.join();
                                  kill(getpid(), sig);
                                  return std::string("sleep 0.3 key Escape");
                              },
                              nullptr}});
        // Nothing asks again meanwhile.
        EXPECT_FALSE(this->WaitFor([] { return ShownAlert() != nullptr; }, 1000)) << sig;
        EXPECT_FALSE(loop->IsQuitRequested()) << sig;
        EXPECT_TRUE(this->m_pHost->IsModified()) << sig;
    }
}

}  // namespace
