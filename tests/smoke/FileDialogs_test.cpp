// The host's file and settings dialogs on the real toolkit, driven by real X input from xdotool:
// a path typed into the open dialog, a new name typed into the save dialog, ports picked in the
// Preferences dialog with the keyboard and OK clicked with the mouse; then the same operations as
// the user reaches them, from the menu bar of the program's main window, with About and the
// save-changes question at Quit. There is no window manager under the virtual display, so the test
// gives each window the focus itself.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/audio/T2840AudioEngine.h"
#include "app/core/T2840Exception.h"
#include "app/core/T2840PreferencesData.h"
#include "app/data/T2840AllData.h"
#include "app/data/T2840AllDataIO.h"
#include "app/data/T2840GlobalData.h"
#include "app/screens/T2840AboutWindow.h"
#include "app/screens/T2840MainWindow.h"
#include "app/screens/T2840MessageBox.h"
#include "app/shell/T2840Application.h"
#include "app/shell/T2840Host.h"
#include "framework/core/EfApplication.h"
#include "framework/core/EfResourceManager.h"
#include "framework/ui/EfWindow.h"
#include "platform/core/HfcBackends.h"
#include "platform/core/HfcFile.h"
#include "platform/ui/gtk/HfcGtkMenuBar.h"
#include "platform/ui/gtk/HfcGtkWindow.h"
#include "tests/support/GtkToplevels.h"
#include "tests/support/GtkWaitFor.h"
#include "tests/support/RecentFilesListed.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToolkitEditor.h"
#include "tests/support/XInputScript.h"
#include "tests/support/XwdImage.h"

namespace {

using namespace gtk_toplevels;

// The dialogs of the real toolkit typed into: the machinery that waits for a window, then feeds it
// the user's input step by step.
class TypedDialogsTest : public ::testing::Test {
protected:
    // The real backends, and the wire's ports standing in for the system's. Skips without xdotool.
    void StartToolkit() {
        if (std::system("xdotool version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xdotool";
        ASSERT_NO_FATAL_FAILURE(m_cEditor.InstallToolkit());
        m_cEditor.Wire().AddSource("Synth", "Out");
        m_cEditor.Wire().AddSource("ZQ7+", "MIDI Out");
        m_cEditor.Wire().AddDestination("ZQ7+", "MIDI In", [](const uint8_t*, int) {});
    }
    // The program, when it was started, ends first.
    void StopToolkit() {
        StopWatching();
        m_cEditor.Stop();
    }

    // One step of the user's input: xdotool's arguments, run once ready answers true.
    struct tagStep {
        std::function<bool(GtkWindow*)> ready;
        std::function<std::string(GtkWindow*)> input;
    };
    static tagStep Step(std::function<bool(GtkWindow*)> ready, std::function<std::string(GtkWindow*)> input) {
        return {std::move(ready), std::move(input)};
    }
    static tagStep Step(std::function<bool(GtkWindow*)> ready, std::string input) {
        return {std::move(ready), [input](GtkWindow*) { return input; }};
    }
    // The window is on the screen, where it can take the focus: at once on the bare display, under a
    // window manager once that has put it up.
    static bool Viewable(GtkWindow* w) {
        GdkWindow* window = w ? gtk_widget_get_window(GTK_WIDGET(w)) : nullptr;
        if (!window) return false;
        XWindowAttributes attributes;
        gdk_x11_display_error_trap_push(gdk_display_get_default());
        const bool viewable = XGetWindowAttributes(gdk_x11_get_default_xdisplay(),
                                                   gdk_x11_window_get_xid(window), &attributes) &&
                              attributes.map_state == IsViewable;
        gdk_x11_display_error_trap_pop_ignored(gdk_display_get_default());
        return viewable;
    }
    // First of all: the dialog gets the focus, as there is no window manager to give it.
    static tagStep FocusStep() { return Step(Viewable, FocusInput); }

    // Once the window of the title is up, runs the steps in turn from inside whatever loop runs;
    // the script ends when the window has gone. When it has not gone two minutes later (never
    // shown, or the input missed), every window is closed, so a fault fails the test instead of
    // hanging it. A busy machine can lose the last key to the toolkit's own doings (a completion
    // that pops up): while the window stays, the last step goes again every three seconds.
    void WhenShown(const char* title, std::vector<tagStep> steps) {
        const std::string name = title;
        WhenShown(
            title, [name] { return Shown(name.c_str()); }, std::move(steps));
    }
    // The same for the window that find answers (null while none shows), named in a failure; the
    // last step goes again every repeatLastMs (never with 0).
    void WhenShown(const char* name, std::function<GtkWindow*()> find, std::vector<tagStep> steps,
                   int repeatLastMs = 3000) {
        std::vector<CXInputScript::tagStep> script;
        for (tagStep& step : steps)
            script.push_back(CXInputScript::Step(
                [find, ready = std::move(step.ready)] {
                    GtkWindow* w = find();
                    return w && ready(w);
                },
                [find, input = std::move(step.input)] { return input(find()); }, name));
        m_cScript.Start(
            std::move(script), 120000,
            // The dialogs only: the main window's close box would ask its own question, which
            // nobody would answer.
            [] {
                for (GtkWindow* t : Toplevels())
                    if (GTK_IS_DIALOG(t) || gtk_window_get_modal(t)) gtk_window_close(t);
            },
            [this, find] { return m_cScript.StepsTaken() > 0 && !find(); },
            [find] { return find() != nullptr; }, repeatLastMs);
    }
    void StopWatching() { m_cScript.Stop(); }

    // Whether the script of the last WhenShown has ended: its window came and went, or it gave up.
    bool Watched() const { return !m_cScript.IsRunning(); }
    // Runs the toolkit's loop until the condition holds or the time has passed (longer than a
    // window's watching, which gives up after two minutes).
    static bool WaitFor(const std::function<bool()>& condition, int ms = 150000) {
        return GtkWaitFor(condition, ms);
    }

    // An all-data file whose global data holds mark, and the mark of a document.
    static void WriteAllData(const std::string& path, uint8_t mark) {
        CT2840AllData doc;
        SetMark(&doc, mark);
        CHfcFile file;
        ASSERT_TRUE(file.Open(path.c_str(), 2));
        ASSERT_TRUE(doc.SaveToFile(&file) && file.Commit());
        file.Close();
    }
    static void SetMark(CT2840AllData* doc, uint8_t mark) {
        tagT2840GlobalData global = doc->GetGlobalData()->GetGlobalData();
        global.aucData[50] = mark;
        doc->GetGlobalData()->SetGlobalData(&global);
    }
    static int MarkOf(const CT2840AllData* doc) { return doc->GetGlobalData()->GetGlobalData().aucData[50]; }
    static int MarkOfFile(const std::string& path) {
        CT2840AllData check;
        if (CT2840AllDataIO().SpecifiedFileOpen(&check, path.c_str()) != 2) return -1;
        return MarkOf(&check);
    }

    // The open dialog, once up: the location field, the path typed into it, and the Open button by
    // its access key (the field's completion may take a Return for itself).
    void WhenOpenShown(const std::string& path) {
        WhenShown(
            "Open ZQ7+ All Data File",
            {FocusStep(), Step([](GtkWindow*) { return true; }, "key ctrl+l"),
             Step(EntryFocused, Typed(path)),
             Step([path](GtkWindow* w) { return FocusedEntryText(w).rfind(path, 0) == 0; }, "key alt+o")});
    }
    // The save dialog, once up: the name it proposes kept in proposed, a whole new path typed over
    // it, and Save.
    void WhenSaveShown(const std::string& path, std::string* proposed) {
        WhenShown("Save ZQ7+ All Data File",
                  {FocusStep(),
                   Step(EntryFocused,
                        [proposed](GtkWindow* w) {
                            *proposed = FocusedEntryText(w);
                            return "key ctrl+a";
                        }),
                   Step([](GtkWindow* w) { return EntryFocused(w); }, Typed(path)),
                   Step([path](GtkWindow* w) { return FocusedEntryText(w) == path && !PopupShown(); },
                        "sleep 0.5 key alt+s")});
    }
    // Preferences, once up: the input menu's entries kept in listed, the unit's output picked in it
    // with the keyboard, the output menu opened with the mouse and its next entry taken, then OK.
    void WhenPreferencesShown(std::vector<std::string>* listed) {
        auto combo = [](GtkWindow* w, const char* id) { return GTK_COMBO_BOX(FindItem(w, id)); };
        WhenShown(
            "Preferences",
            {FocusStep(),
             // The input menu has the focus: two down is the unit's output.
             Step(
                 [listed, combo](GtkWindow* w) {
                     GtkTreeModel* model = gtk_combo_box_get_model(combo(w, "T284-8000"));
                     GtkTreeIter iter;
                     for (gboolean more = gtk_tree_model_get_iter_first(model, &iter); more;
                          more = gtk_tree_model_iter_next(model, &iter)) {
                         gchar* text = nullptr;
                         gtk_tree_model_get(model, &iter, 0, &text, -1);
                         listed->push_back(text ? text : "");
                         g_free(text);
                     }
                     return true;
                 },
                 "key --delay 100 Down Down"),
             Step([combo](GtkWindow* w) { return gtk_combo_box_get_active(combo(w, "T284-8000")) == 2; },
                  [](GtkWindow* w) { return ClickOn(w, FindItem(w, "T284-8001")); }),
             Step([](GtkWindow*) { return MenuShown(); }, "key --delay 100 Down Return"),
             Step(
                 [combo](GtkWindow* w) {
                     return !MenuShown() && gtk_combo_box_get_active(combo(w, "T284-8001")) == 1;
                 },
                 [](GtkWindow* w) { return ClickOn(w, FindItem(w, "T284-8004")); })});
    }
    // What those Preferences steps leave in the preferences.
    void ExpectThePickedPorts(const std::vector<std::string>& listed) {
        const CT2840PreferencesData* prefs = m_pHost->GetPreferencesData();
        EXPECT_EQ(listed,
                  (std::vector<std::string>{"Not use MIDI In port", "Synth - Out", "ZQ7+ - MIDI Out"}));
        EXPECT_STREQ(prefs->GetMidiInDeviceName(), "ZQ7+ - MIDI Out");
        EXPECT_EQ(prefs->GetMidiInDeviceIndex(), 1);
        EXPECT_STREQ(prefs->GetMidiOutDeviceName(), "ZQ7+ - MIDI In");
        EXPECT_EQ(prefs->GetMidiOutDeviceIndex(), 0);
        EXPECT_FALSE(m_pHost->IsDialogShown());
    }
    // Ports neither stored nor found, so that Preferences starts from nothing.
    void ForgetThePorts() {
        CT2840PreferencesData* prefs = m_pHost->GetPreferencesData();
        prefs->SetAutoDetect(false);
        prefs->SetMidiInDeviceName("");
        prefs->SetMidiOutDeviceName("");
    }

    CTestToolkitEditor m_cEditor;
    CT2840Host* m_pHost = nullptr;
    CTestTempDir m_cDir;
    CXInputScript m_cScript;
};

// The host's operations called as the menu commands call them, on a host of the test's own.
class FileDialogsTest : public TypedDialogsTest {
protected:
    void SetUp() override {
        StartToolkit();
        if (IsSkipped() || HasFatalFailure()) return;
        m_pOwnHost = std::make_unique<CT2840Host>(false);
        m_pHost = m_pOwnHost.get();
        ASSERT_TRUE(m_pHost->Create());
        CT2840MessageBox::InstallExceptionDisplay();
    }
    void TearDown() override {
        StopWatching();
        if (m_pOwnHost) m_pOwnHost->Destroy();
        m_pOwnHost.reset();
        m_pHost = nullptr;
        StopToolkit();
    }

    std::unique_ptr<CT2840Host> m_pOwnHost;
};

TEST_F(FileDialogsTest, ATypedPathOpensTheFileAndANewNameSavesIt) {
    const std::string path = m_cDir.PathOf("typed.q7a");
    WriteAllData(path, 0x5C);
    WhenOpenShown(path);
    m_pHost->OnMenuFileOpen();
    EXPECT_EQ(MarkOf(m_pHost->GetAllData()), 0x5C);
    EXPECT_STREQ(m_pHost->GetFileName(), "typed.q7a");
    EXPECT_FALSE(m_pHost->IsModified());

    // Save As proposes the file's name; a whole new path typed over it saves there.
    const std::string renamed = m_cDir.PathOf("renamed.q7a");
    std::string proposed;
    WhenSaveShown(renamed, &proposed);
    m_pHost->SetModified(true);
    m_pHost->OnMenuFileSaveAs();
    EXPECT_EQ(proposed, "typed.q7a");
    EXPECT_STREQ(m_pHost->GetFileName(), "renamed.q7a");
    EXPECT_FALSE(m_pHost->IsModified());
    EXPECT_EQ(MarkOfFile(renamed), 0x5C);
}

TEST_F(FileDialogsTest, PreferencesTakesThePortsPickedWithKeyboardAndMouse) {
    ForgetThePorts();
    std::vector<std::string> listed;
    WhenPreferencesShown(&listed);
    m_pHost->OnMenuPreferences();
    ExpectThePickedPorts(listed);
}

// The program as it starts: its application, the main window and its menu bar.
class FileDialogsFromTheMenuBarTest : public TypedDialogsTest {
protected:
    void SetUp() override {
        StartToolkit();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_NO_FATAL_FAILURE(m_cEditor.Start());
        m_pHost = m_cEditor.Host();
        m_pWindow = m_cEditor.Window();
        ASSERT_NO_FATAL_FAILURE(m_cEditor.WaitUntilUp(nullptr, 10000));
    }
    void TearDown() override {
        StopWatching();
        if (m_cMenuInput.joinable()) m_cMenuInput.join();
        m_pWindow = nullptr;
        m_pHost = nullptr;
        StopToolkit();
    }

    // xdotool in a thread of its own, so that the loop goes on taking the input.
    void MenuInput(const std::string& commands) {
        if (m_cMenuInput.joinable()) m_cMenuInput.join();
        m_cMenuInput = std::thread([commands] {
            if (std::system(("xdotool " + commands).c_str()) != 0) ADD_FAILURE() << "xdotool " << commands;
        });
    }
    // The menu opened by its key on the window, then its item chosen by its access key. The
    // command runs in the loop of whoever waits next.
    void ChooseFromMenuBar(const std::string& menu, const std::string& item) {
        const unsigned long xid = static_cast<CHfcGtkWindow*>(m_pWindow->GetPlatformWindow())->GetXid();
        ASSERT_TRUE(WaitFor([&] { return Viewable(GTK_WINDOW(m_pWindow->GetToolkitWindow())); }, 10000));
        MenuInput("windowfocus --sync " + std::to_string(xid) + " key " + menu);
        ASSERT_TRUE(WaitFor(MenuShown, 10000)) << menu;
        MenuInput("key " + item);
    }
    // The save-changes question, once up (or any other question of a message dialog).
    static GtkWindow* ShownQuestion() {
        for (GtkWindow* w : Toplevels())
            if (GTK_IS_MESSAGE_DIALOG(w)) return w;
        return nullptr;
    }
    // The save dialog, once up: a whole new path typed over the name it proposes, and Return; when
    // the chooser then asks before replacing a file, its question is kept in asked and answered
    // with the button of that label, by one click; after Cancel, the chooser still up is cancelled
    // too, its name as it then reads kept in kept. Nothing is clicked or typed twice: a click lost
    // leaves the script waiting until it fails.
    void WhenSaveShownAnswering(const std::string& path, std::string* asked, const std::string& answer,
                                std::string* kept) {
        const char* title = "Save ZQ7+ All Data File";
        auto chooser = [title](GtkWindow* w) { return !GTK_IS_MESSAGE_DIALOG(w) && Shown(title) == w; };
        std::vector<tagStep> steps = {
            FocusStep(),
            Step([chooser](GtkWindow* w) { return chooser(w) && EntryFocused(w); }, "key ctrl+a"),
            Step([chooser](GtkWindow* w) { return chooser(w) && EntryFocused(w); }, Typed(path)),
            // A file of the typed name is there: the name's completion lists it, and Escape
            // closes the list.
            Step([chooser, path](GtkWindow* w) { return chooser(w) && FocusedEntryText(w) == path; },
                 [](GtkWindow*) { return PopupShown() ? "key Escape" : ""; }),
            Step([chooser,
                  path](GtkWindow* w) { return chooser(w) && FocusedEntryText(w) == path && !PopupShown(); },
                 "sleep 0.5 key Return"),
            Step(
                [answer](GtkWindow* w) {
                    return GTK_IS_MESSAGE_DIALOG(w) && FindButton(w, answer) && Viewable(w);
                },
                [asked, answer](GtkWindow* w) {
                    gchar* text = nullptr;
                    g_object_get(w, "text", &text, nullptr);
                    *asked = text ? text : "";
                    g_free(text);
                    return FocusInput(w) + " " + ClickOn(w, FindButton(w, answer));
                })};
        if (answer == "Cancel")
            steps.push_back(Step([chooser](GtkWindow* w) { return chooser(w) && FindButton(w, "Cancel"); },
                                 [kept](GtkWindow* w) {
                                     gchar* name = gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(w));
                                     *kept = name ? name : "";
                                     g_free(name);
                                     return FocusInput(w) + " " + ClickOn(w, FindButton(w, "Cancel"));
                                 }));
        WhenShown(
            title, [title] { return ShownQuestion() ? ShownQuestion() : Shown(title); }, std::move(steps), 0);
    }

    // The questions of message dialogs shown while it lives, and when the Return key last reached a
    // window before the first of them.
    class CQuestionsShown {
    public:
        CQuestionsShown()
            : m_uMap(g_signal_lookup("map", GTK_TYPE_WIDGET)),
              m_uKey(g_signal_lookup("key-press-event", GTK_TYPE_WIDGET)),
              m_uMapHook(g_signal_add_emission_hook(m_uMap, 0, OnMap, this, nullptr)),
              m_uKeyHook(g_signal_add_emission_hook(m_uKey, 0, OnKey, this, nullptr)) {}
        ~CQuestionsShown() {
            g_signal_remove_emission_hook(m_uMap, m_uMapHook);
            g_signal_remove_emission_hook(m_uKey, m_uKeyHook);
        }
        CQuestionsShown(const CQuestionsShown&) = delete;
        CQuestionsShown& operator=(const CQuestionsShown&) = delete;

        int Count() const { return m_iShown; }
        // From the Return to the first question; negative without either.
        double SecondsAfterReturn() const {
            if (!m_iShown || m_mReturned == std::chrono::steady_clock::time_point()) return -1;
            return std::chrono::duration<double>(m_mFirst - m_mReturned).count();
        }

    private:
        static gboolean OnMap(GSignalInvocationHint*, guint, const GValue* values, gpointer data) {
            auto* self = static_cast<CQuestionsShown*>(data);
            if (GTK_IS_MESSAGE_DIALOG(g_value_get_object(&values[0])) && self->m_iShown++ == 0)
                self->m_mFirst = std::chrono::steady_clock::now();
            return TRUE;
        }
        static gboolean OnKey(GSignalInvocationHint*, guint, const GValue* values, gpointer data) {
            auto* self = static_cast<CQuestionsShown*>(data);
            const auto* key = static_cast<const GdkEventKey*>(g_value_get_boxed(&values[1]));
            if (GTK_IS_WINDOW(g_value_get_object(&values[0])) && key && key->keyval == GDK_KEY_Return &&
                !self->m_iShown)
                self->m_mReturned = std::chrono::steady_clock::now();
            return TRUE;
        }

        guint m_uMap, m_uKey;
        gulong m_uMapHook, m_uKeyHook;
        int m_iShown = 0;
        std::chrono::steady_clock::time_point m_mReturned, m_mFirst;
    };

    // The About window as the screen shows it: its picture everywhere but in the texts' places, white
    // words in each of those, the version ending before its place's right edge. The screen is kept as a
    // picture to be looked at.
    void ExpectTheAboutWindowShown(CT2840AboutWindow* about) {
        const CHfcBmp* picture = GetBitmap("BG_About");
        ASSERT_NE(picture, nullptr);
        // Its title, and a close box only: it can't be resized.
        GtkWindow* window = GTK_WINDOW(about->GetToolkitWindow());
        EXPECT_STREQ(gtk_window_get_title(window), "About ZQ7+ Editor");
        EXPECT_FALSE(gtk_window_get_resizable(window));
        tagHfcRect content;
        about->GetWindowRect(&content);
        int x = 0, y = 0;
        GetCenter(300, 300, &x, &y);
        EXPECT_EQ(content.left, x);
        EXPECT_EQ(content.top, y);
        const tagHfcRect texts[] = {{0, 260, 250, 272}, {0, 280, 300, 292}};
        auto textAt = [&](int px, int py) {
            for (const tagHfcRect& r : texts)
                if (px >= r.left && px < r.right && py >= r.top && py < r.bottom) return true;
            return false;
        };
        XwdImage image;
        auto differing = [&] {
            int count = 0;
            for (int py = 0; py < 300; ++py)
                for (int px = 0; px < 300; ++px)
                    if (!textAt(px, py) && image.Rgb(content.left + px, content.top + py) !=
                                               (picture->GetPixel(px, py) & 0xFFFFFF))
                        ++count;
            return count;
        };
        // The window draws at its timer's ticks.
        EXPECT_TRUE(WaitFor([&] { return image.CaptureRoot() && differing() == 0; })) << differing();
        // The first and last columns of white in each text's place.
        int columns[2][2] = {{-1, -1}, {-1, -1}};
        for (int t = 0; t < 2; ++t)
            for (int py = texts[t].top; py < texts[t].bottom; ++py)
                for (int px = texts[t].left; px < texts[t].right; ++px)
                    if ((image.Rgb(content.left + px, content.top + py) & 0xC0C0C0) == 0xC0C0C0) {
                        if (columns[t][0] < 0) columns[t][0] = px;
                        columns[t][0] = std::min(columns[t][0], px);
                        columns[t][1] = std::max(columns[t][1], px);
                    }
        // The version right-aligned in its 250 columns, the notice centred in the window's 300.
        EXPECT_GT(columns[0][0], 200);
        EXPECT_GT(columns[0][1], 240);
        EXPECT_LT(columns[0][1], 250);
        ASSERT_GE(columns[1][0], 0);
        EXPECT_NEAR(columns[1][0], 299 - columns[1][1], 3);
        EXPECT_TRUE(image.SavePng(ZQ7_ABOUT_SCREENSHOT, content.left, content.top, 300, 300));
    }

    CEfWindow* m_pWindow = nullptr;  // the application's main window
    std::thread m_cMenuInput;
};

// Save As of a name typed without its extension writes the name with it: the question before
// replacing a file is asked for that file, never for one of the typed name, and the title shows
// the name written.
TEST_F(FileDialogsFromTheMenuBarTest, SaveAsEndsATypedNameInTheAllDataExtension) {
    const std::string typed = m_cDir.PathOf("noext");
    std::ofstream(typed) << "keep";
    GtkWindow* main = GTK_WINDOW(m_pWindow->GetToolkitWindow());
    auto title = [main] { return std::string(gtk_window_get_title(main)); };
    struct Case {
        uint8_t mark;
        const char* answer;  // to a question before replacing
        bool asked;          // first only a file of the typed name is there, then the one written
    };
    for (const Case& c :
         {Case{0x41, "Replace", false}, Case{0x42, "Cancel", true}, Case{0x43, "Replace", true}}) {
        std::string asked, entry;
        WhenSaveShownAnswering(typed, &asked, c.answer, &entry);
        SetMark(m_pHost->GetAllData(), c.mark);
        m_pHost->SetModified(true);
        const CQuestionsShown questions;
        ChooseFromMenuBar("alt+f", "a");
        ASSERT_TRUE(WaitFor([&] { return Watched() && !m_pHost->IsDialogShown(); }));
        EXPECT_FALSE(m_cScript.TimedOut()) << "a click or key lost";
        if (c.asked) {
            EXPECT_NE(asked.find("noext.q7a"), std::string::npos) << asked;
            // One question, at once.
            EXPECT_EQ(questions.Count(), 1);
            EXPECT_GE(questions.SecondsAfterReturn(), 0);
            EXPECT_LT(questions.SecondsAfterReturn(), 1.0);
        } else {
            EXPECT_EQ(asked, "");
            EXPECT_EQ(questions.Count(), 0);
        }
        // After a no the chooser has the name as it was typed: the name written never went into
        // its entry (whose completion would pop up over the chooser and take the pointer).
        if (std::string(c.answer) == "Cancel") {
            EXPECT_EQ(entry, typed);
        }
        // (A file that is not there would be refused with a message waiting for its OK.)
        struct stat st;
        ASSERT_EQ(stat((typed + ".q7a").c_str(), &st), 0);
        // A no to the question leaves the file and the document's mark as they were.
        const bool saved = std::string(c.answer) == "Replace";
        EXPECT_EQ(MarkOfFile(typed + ".q7a"), saved ? c.mark : c.mark - 1);
        EXPECT_EQ(m_pHost->IsModified(), !saved);
        EXPECT_STREQ(m_pHost->GetFileName(), "noext.q7a");
        EXPECT_TRUE(WaitFor([&] { return title().find("noext.q7a") == 0; }, 10000)) << title();
        std::ifstream kept(typed);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep");
    }
    EXPECT_EQ(title(), "noext.q7a - ZQ7+ Editor");
}

// Save As of a name typed without its extension, of no file there: the desktop's recent list gets
// the file written, as an all-data file, and not the name typed, which the toolkit's chooser notes
// a moment later as a file of no known type.
TEST_F(FileDialogsFromTheMenuBarTest, SaveAsOfANameTypedWithoutItsExtensionListsTheFileWritten) {
    const std::string typed = m_cDir.PathOf("fresh");
    gchar* uri = g_filename_to_uri(typed.c_str(), nullptr, nullptr);
    // Whether the list ever held the name typed, looked at as each change of it comes.
    struct tagSeen {
        std::string uri;
        bool listed = false;
    } seen{uri ? uri : ""};
    g_free(uri);
    GtkRecentManager* manager = gtk_recent_manager_get_default();
    const gulong handler =
        g_signal_connect(manager, "changed", G_CALLBACK(+[](GtkRecentManager* m, gpointer data) {
                             auto* s = static_cast<tagSeen*>(data);
                             if (gtk_recent_manager_has_item(m, s->uri.c_str())) s->listed = true;
                         }),
                         &seen);
    std::string asked, entry;
    WhenSaveShownAnswering(typed, &asked, "Replace", &entry);
    SetMark(m_pHost->GetAllData(), 0x44);
    m_pHost->SetModified(true);
    ChooseFromMenuBar("alt+f", "a");
    ASSERT_TRUE(WaitFor([&] { return Watched() && !m_pHost->IsDialogShown(); }));
    EXPECT_EQ(MarkOfFile(typed + ".q7a"), 0x44);
    EXPECT_TRUE(WaitFor([&] { return ListedRecentFile(typed + ".q7a").type == "application/x-zq7-all-data"; },
                        10000));
    // The chooser's note of the name typed, when it comes, goes again, from the list and its file.
    WaitFor([&] { return seen.listed; }, 5000);
    EXPECT_TRUE(WaitFor([&] { return !gtk_recent_manager_has_item(manager, seen.uri.c_str()); }, 10000));
    EXPECT_TRUE(WaitFor([&] { return !ListedRecentFile(typed).listed; }, 10000));
    g_signal_handler_disconnect(manager, handler);
}

TEST_F(FileDialogsFromTheMenuBarTest, OpenSaveAsPreferencesAboutAndQuitAreChosenFromTheMenuBar) {
    // File > Open: a path typed into the dialog loads the file.
    const std::string path = m_cDir.PathOf("menu.q7a");
    WriteAllData(path, 0x5C);
    WhenOpenShown(path);
    ChooseFromMenuBar("alt+f", "o");
    ASSERT_TRUE(WaitFor([&] { return Watched() && !m_pHost->IsDialogShown(); }));
    EXPECT_EQ(MarkOf(m_pHost->GetAllData()), 0x5C);
    EXPECT_STREQ(m_pHost->GetFileName(), "menu.q7a");

    // File > Save As: under a new name.
    const std::string renamed = m_cDir.PathOf("menu-renamed.q7a");
    std::string proposed;
    WhenSaveShown(renamed, &proposed);
    m_pHost->SetModified(true);
    ChooseFromMenuBar("alt+f", "a");
    ASSERT_TRUE(WaitFor([&] { return Watched() && !m_pHost->IsDialogShown(); }));
    EXPECT_EQ(proposed, "menu.q7a");
    EXPECT_STREQ(m_pHost->GetFileName(), "menu-renamed.q7a");
    EXPECT_FALSE(m_pHost->IsModified());
    EXPECT_EQ(MarkOfFile(renamed), 0x5C);

    // Edit > Preferences: ports picked from the wire's lists.
    ForgetThePorts();
    std::vector<std::string> listed;
    WhenPreferencesShown(&listed);
    ChooseFromMenuBar("alt+e", "e");
    ASSERT_TRUE(WaitFor([&] { return Watched() && !m_pHost->IsDialogShown(); }));
    ExpectThePickedPorts(listed);

    // Help > About: the window shows its picture and texts.
    auto mapped = [](CHfcWindow* w) { return w && gtk_widget_get_mapped(GTK_WIDGET(w->GetToolkitWindow())); };
    ChooseFromMenuBar("alt+h", "a");
    ASSERT_TRUE(WaitFor([&] { return mapped(m_pHost->GetAboutWindow()); }));
    CT2840AboutWindow* about = m_pHost->GetAboutWindow();
    ExpectTheAboutWindowShown(about);
    // Its close box (the toolkit's close request, as a window manager sends it) only hides it; the
    // next About shows the same window again.
    gtk_window_close(GTK_WINDOW(about->GetToolkitWindow()));
    ASSERT_TRUE(WaitFor([&] { return !mapped(about); }, 10000));
    EXPECT_EQ(m_pHost->GetAboutWindow(), about);
    EXPECT_TRUE(mapped(m_pWindow));
    EXPECT_FALSE(HfcGetEventLoop()->IsQuitRequested());
    ChooseFromMenuBar("alt+h", "a");
    ASSERT_TRUE(WaitFor([&] { return mapped(about); }, 10000));
    EXPECT_EQ(m_pHost->GetAboutWindow(), about);

    // File > Quit with the document changed since: Save, answered to the question, saves it into
    // its file, and the program ends.
    SetMark(m_pHost->GetAllData(), 0x33);
    m_pHost->SetModified(true);
    WhenShown("the save-changes question", ShownQuestion,
              {FocusStep(), Step([](GtkWindow* w) { return FindButton(w, "Save") != nullptr; },
                                 [](GtkWindow* w) { return ClickOn(w, FindButton(w, "Save")); })});
    ChooseFromMenuBar("alt+f", "q");
    ASSERT_TRUE(WaitFor([&] { return Watched() && HfcGetEventLoop()->IsQuitRequested(); }));
    EXPECT_FALSE(m_pHost->IsModified());
    EXPECT_EQ(MarkOfFile(renamed), 0x33);
}

// Open Recent on the real toolkit and the desktop's own list (recently-used.xbel), by real X input:
// the files opened go on the list the other programs read, written at once; the menu opened by its
// access keys shows them, newest first, and a click on one opens it; Clear Recent, clicked, takes
// them off the list and Open Recent out of reach.
TEST_F(FileDialogsFromTheMenuBarTest, OpenRecentOpensTheFileClickedAndClearRecentEmptiesTheDesktopsList) {
    const std::string older = m_cDir.PathOf("older.q7a");
    const std::string newer = m_cDir.PathOf("newer.q7a");
    WriteAllData(older, 0x21);
    WriteAllData(newer, 0x22);
    ASSERT_TRUE(m_pHost->OnOpenFile(older.c_str()));
    // A second apart: the list keeps its times in seconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    ASSERT_TRUE(m_pHost->OnOpenFile(newer.c_str()));
    EXPECT_EQ(MarkOf(m_pHost->GetAllData()), 0x22);

    // On the desktop's list as another program reads it, each as an all-data file of the editor.
    auto listed = [](const std::string& path) { return ListedRecentFile(path).type; };
    EXPECT_EQ(listed(older), "application/x-zq7-all-data");
    EXPECT_EQ(listed(newer), "application/x-zq7-all-data");

    // File, Open Recent by their access keys; the older file, the second of the list, clicked.
    ChooseFromMenuBar("alt+f", "e");
    ASSERT_TRUE(WaitFor([] { return FindMenuItem("older.q7a").second != nullptr; }, 10000));
    auto [menu, item] = FindMenuItem("older.q7a");
    GtkWidget* parent = gtk_widget_get_parent(item);
    ASSERT_TRUE(GTK_IS_MENU_SHELL(parent));
    GList* items = gtk_container_get_children(GTK_CONTAINER(parent));
    std::vector<std::string> labels;
    for (GList* i = items; i; i = i->next)
        labels.push_back(GTK_IS_SEPARATOR_MENU_ITEM(i->data)
                             ? "-"
                             : Plain(gtk_menu_item_get_label(GTK_MENU_ITEM(i->data))));
    g_list_free(items);
    EXPECT_EQ(labels, (std::vector<std::string>{"newer.q7a", "older.q7a", "-", "Clear Recent"}));
    // The submenu placed, the pointer on the item, then the click.
    WaitFor([] { return false; }, 400);
    MenuInput("mousemove --sync " + ScreenPointOf(menu, item) + " sleep 0.3 click 1");
    GtkWindow* main = GTK_WINDOW(m_pWindow->GetToolkitWindow());
    ASSERT_TRUE(
        WaitFor([&] { return std::string(gtk_window_get_title(main)) == "older.q7a - ZQ7+ Editor"; }, 10000))
        << gtk_window_get_title(main);
    EXPECT_EQ(MarkOf(m_pHost->GetAllData()), 0x21);

    // Clear Recent, clicked: off the desktop's list, and Open Recent is out of reach.
    ChooseFromMenuBar("alt+f", "e");
    ASSERT_TRUE(WaitFor([] { return FindMenuItem("Clear Recent").second != nullptr; }, 10000));
    WaitFor([] { return false; }, 400);
    auto [clearMenu, clear] = FindMenuItem("Clear Recent");
    MenuInput("mousemove --sync " + ScreenPointOf(clearMenu, clear) + " sleep 0.3 click 1");
    ASSERT_TRUE(
        WaitFor([&] { return listed(older).empty() && listed(newer).empty() && !MenuShown(); }, 10000));
    ChooseFromMenuBar("alt+f", "Escape");
    ASSERT_TRUE(WaitFor([] { return !MenuShown(); }, 10000));
    GtkWidget* recent = nullptr;
    GtkWidget* bar = HfcGtkGetMenuBarWidget(m_cEditor.App().GetMenuBar());
    GList* tops = gtk_container_get_children(GTK_CONTAINER(bar));
    GtkWidget* fileMenu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(tops->data));
    g_list_free(tops);
    GList* fileItems = gtk_container_get_children(GTK_CONTAINER(fileMenu));
    for (GList* i = fileItems; i; i = i->next)
        if (GTK_IS_MENU_ITEM(i->data) && !GTK_IS_SEPARATOR_MENU_ITEM(i->data) &&
            Plain(gtk_menu_item_get_label(GTK_MENU_ITEM(i->data))) == "Open Recent")
            recent = GTK_WIDGET(i->data);
    g_list_free(fileItems);
    ASSERT_NE(recent, nullptr);
    EXPECT_FALSE(gtk_widget_get_sensitive(recent));
}

}  // namespace
