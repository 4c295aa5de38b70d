// The host's file and settings dialogs on the real toolkit, driven by real X input from xdotool:
// a path typed into the open dialog, a new name typed into the save dialog, ports picked in the
// Preferences dialog with the keyboard and OK clicked with the mouse. There is no window manager
// under the virtual display, so the test gives each dialog the focus itself.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <sys/stat.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/data/T2840AllData.h"
#include "app/data/T2840AllDataIO.h"
#include "app/data/T2840GlobalData.h"
#include "app/screens/T2840MessageBox.h"
#include "app/shell/T2840Exception.h"
#include "app/shell/T2840Host.h"
#include "app/shell/T2840PreferencesData.h"
#include "platform/core/HfcBackends.h"
#include "platform/core/HfcFile.h"
#include "platform/ui/gtk/HfcGtkDialogBackend.h"
#include "tests/support/TempDir.h"
#include "tests/support/VirtualMidiScope.h"
#include "tests/support/XInputScript.h"

// Last: the X headers define names (None, Bool) that the others use otherwise.
#include <gdk/gdkx.h>

namespace {

// xdotool's typing of a text.
std::string Typed(const std::string& text) {
    return "type --delay 15 '" + text + "'";
}

class FileDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("xdotool version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xdotool";
        HfcInstallRealBackends();
        ASSERT_NE(dynamic_cast<CHfcGtkDialogBackend*>(HfcGetDialogBackend()), nullptr) << "no display";
        // The wire's ports stand in for the system's.
        m_pMidi = std::make_unique<CVirtualMidiScope>();
        m_pMidi->Wire().AddSource("Synth", "Out");
        m_pMidi->Wire().AddSource("ZQ7+", "MIDI Out");
        m_pMidi->Wire().AddDestination("ZQ7+", "MIDI In", [](const uint8_t*, int) {});
        m_pHost = std::make_unique<CT2840Host>(false);
        ASSERT_TRUE(m_pHost->Create());
        CT2840MessageBox::InstallExceptionDisplay();
    }
    void TearDown() override {
        StopWatching();
        if (m_pHost) m_pHost->Destroy();
        m_pHost.reset();
        m_pMidi.reset();
        CT2840Exception::SetDisplayHook(nullptr);
        CHfcBackend<CHfcDialogBackend>::Install(nullptr);
        CHfcBackend<CHfcEventLoop>::Install(nullptr);
    }

    static std::vector<GtkWindow*> Toplevels() {
        std::vector<GtkWindow*> found;
        GList* all = gtk_window_list_toplevels();
        for (GList* l = all; l; l = l->next)
            if (gtk_widget_get_mapped(GTK_WIDGET(l->data))) found.push_back(GTK_WINDOW(l->data));
        g_list_free(all);
        return found;
    }
    static GtkWindow* Shown(const char* title) {
        for (GtkWindow* w : Toplevels()) {
            const char* t = gtk_window_get_title(w);
            if (t && std::string(t) == title) return w;
        }
        return nullptr;
    }
    // A popup of the toolkit is up: a completion list, a menu.
    static bool PopupShown() {
        for (GtkWindow* w : Toplevels())
            if (gtk_window_get_window_type(w) == GTK_WINDOW_POPUP) return true;
        return false;
    }
    // A popup menu is up (a combo box's list).
    static bool MenuShown() {
        for (GtkWindow* w : Toplevels())
            if (gtk_window_get_window_type(w) == GTK_WINDOW_POPUP &&
                GTK_IS_MENU(gtk_bin_get_child(GTK_BIN(w))))
                return true;
        return false;
    }
    // The dialog's item of the builder id ("T284-8004").
    static GtkWidget* FindItem(GtkWindow* w, const char* id) {
        GtkWidget* found = nullptr;
        std::function<void(GtkWidget*)> walk = [&](GtkWidget* widget) {
            if (GTK_IS_BUILDABLE(widget) && gtk_buildable_get_name(GTK_BUILDABLE(widget)) &&
                std::string(gtk_buildable_get_name(GTK_BUILDABLE(widget))) == id)
                found = widget;
            if (GTK_IS_CONTAINER(widget)) {
                GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
                for (GList* c = children; c; c = c->next) walk(GTK_WIDGET(c->data));
                g_list_free(children);
            }
        };
        walk(GTK_WIDGET(w));
        return found;
    }
    // The text of the entry that has the dialog's focus; empty when the focus is elsewhere.
    static std::string FocusedEntryText(GtkWindow* w) {
        GtkWidget* focus = gtk_window_get_focus(w);
        return focus && GTK_IS_ENTRY(focus) ? gtk_entry_get_text(GTK_ENTRY(focus)) : "";
    }
    static bool EntryFocused(GtkWindow* w) {
        GtkWidget* focus = gtk_window_get_focus(w);
        return focus && GTK_IS_ENTRY(focus);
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
    // First of all: the dialog gets the focus, as there is no window manager to give it.
    static tagStep FocusStep() {
        return Step([](GtkWindow*) { return true; },
                    [](GtkWindow* w) {
                        return "windowfocus --sync " +
                               std::to_string(gdk_x11_window_get_xid(gtk_widget_get_window(GTK_WIDGET(w))));
                    });
    }
    // The mouse moved onto a widget of the dialog and clicked.
    static std::string ClickOn(GtkWindow* w, GtkWidget* widget) {
        int ox = 0, oy = 0, x = 0, y = 0;
        gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(w)), &ox, &oy);
        GtkAllocation box;
        gtk_widget_get_allocation(widget, &box);
        gtk_widget_translate_coordinates(widget, GTK_WIDGET(w), box.width / 2, box.height / 2, &x, &y);
        return "mousemove --sync " + std::to_string(ox + x) + " " + std::to_string(oy + y) + " click 1";
    }

    // Once the window of the title is up, runs the steps in turn from inside whatever loop runs;
    // the script ends when the window has gone. When it has not gone two minutes later (never
    // shown, or the input missed), every window is closed, so a fault fails the test instead of
    // hanging it. A busy machine can lose the last key to the toolkit's own doings (a completion
    // that pops up): while the window stays, the last step goes again every three seconds.
    void WhenShown(const char* title, std::vector<tagStep> steps) {
        const std::string name = title;
        std::vector<CXInputScript::tagStep> script;
        for (tagStep& step : steps)
            script.push_back(CXInputScript::Step(
                [name, ready = std::move(step.ready)] {
                    GtkWindow* w = Shown(name.c_str());
                    return w && ready(w);
                },
                [name, input = std::move(step.input)] { return input(Shown(name.c_str())); }, name));
        m_cScript.Start(
            std::move(script), 120000,
            [] {
                for (GtkWindow* t : Toplevels()) gtk_window_close(t);
            },
            [this, name] { return m_cScript.StepsTaken() > 0 && !Shown(name.c_str()); },
            [name] { return Shown(name.c_str()) != nullptr; }, 3000);
    }
    void StopWatching() { m_cScript.Stop(); }

    std::unique_ptr<CVirtualMidiScope> m_pMidi;
    std::unique_ptr<CT2840Host> m_pHost;
    CTestTempDir m_cDir;
    CXInputScript m_cScript;
};

TEST_F(FileDialogsTest, ATypedPathOpensTheFileAndANewNameSavesIt) {
    {
        CT2840AllData doc;
        tagT2840GlobalData global = doc.GetGlobalData()->GetGlobalData();
        global.aucData[50] = 0x5C;
        doc.GetGlobalData()->SetGlobalData(&global);
        CHfcFile file;
        ASSERT_TRUE(file.Open(m_cDir.PathOf("typed.q7a").c_str(), 2));
        ASSERT_TRUE(doc.SaveToFile(&file) && file.Commit());
        file.Close();
    }
    const std::string path = m_cDir.PathOf("typed.q7a");
    // The location field, the path typed into it, and the Open button by its access key (the
    // field's completion may take a Return for itself).
    WhenShown(
        "Open ZQ7+ All Data File",
        {FocusStep(), Step([](GtkWindow*) { return true; }, "key ctrl+l"), Step(EntryFocused, Typed(path)),
         Step([&](GtkWindow* w) { return FocusedEntryText(w).rfind(path, 0) == 0; }, "key alt+o")});
    m_pHost->OnMenuFileOpen();
    EXPECT_EQ(m_pHost->GetAllData()->GetGlobalData()->GetGlobalData().aucData[50], 0x5C);
    EXPECT_STREQ(m_pHost->GetFileName(), "typed.q7a");
    EXPECT_FALSE(m_pHost->IsModified());

    // Save As proposes the file's name; a whole new path typed over it saves there.
    const std::string renamed = m_cDir.PathOf("renamed.q7a");
    std::string proposed;
    WhenShown("Save ZQ7+ All Data File",
              {FocusStep(),
               Step(EntryFocused,
                    [&](GtkWindow* w) {
                        proposed = FocusedEntryText(w);
                        return "key ctrl+a";
                    }),
               Step([](GtkWindow* w) { return EntryFocused(w); }, Typed(renamed)),
               Step([&](GtkWindow* w) { return FocusedEntryText(w) == renamed && !PopupShown(); },
                    "sleep 0.5 key alt+s")});
    m_pHost->SetModified(true);
    m_pHost->OnMenuFileSaveAs();
    EXPECT_EQ(proposed, "typed.q7a");
    EXPECT_STREQ(m_pHost->GetFileName(), "renamed.q7a");
    EXPECT_FALSE(m_pHost->IsModified());
    CT2840AllData check;
    EXPECT_EQ(CT2840AllDataIO().SpecifiedFileOpen(&check, renamed.c_str()), 2);
    EXPECT_EQ(check.GetGlobalData()->GetGlobalData().aucData[50], 0x5C);
}

TEST_F(FileDialogsTest, PreferencesTakesThePortsPickedWithKeyboardAndMouse) {
    CT2840PreferencesData* prefs = m_pHost->GetPreferencesData();
    prefs->SetAutoDetect(false);
    prefs->SetMidiInDeviceName("");
    prefs->SetMidiOutDeviceName("");
    std::vector<std::string> listed;
    auto combo = [](GtkWindow* w, const char* id) { return GTK_COMBO_BOX(FindItem(w, id)); };
    WhenShown("Preferences",
              {FocusStep(),
               // The input menu has the focus: two down is the unit's output.
               Step(
                   [&](GtkWindow* w) {
                       GtkTreeModel* model = gtk_combo_box_get_model(combo(w, "T284-8000"));
                       GtkTreeIter iter;
                       for (gboolean more = gtk_tree_model_get_iter_first(model, &iter); more;
                            more = gtk_tree_model_iter_next(model, &iter)) {
                           gchar* text = nullptr;
                           gtk_tree_model_get(model, &iter, 0, &text, -1);
                           listed.push_back(text ? text : "");
                           g_free(text);
                       }
                       return true;
                   },
                   "key --delay 100 Down Down"),
               // The output menu opened with the mouse, and its next entry taken.
               Step([&](GtkWindow* w) { return gtk_combo_box_get_active(combo(w, "T284-8000")) == 2; },
                    [](GtkWindow* w) { return ClickOn(w, FindItem(w, "T284-8001")); }),
               Step([](GtkWindow*) { return MenuShown(); }, "key --delay 100 Down Return"),
               // Then OK.
               Step(
                   [&](GtkWindow* w) {
                       return !MenuShown() && gtk_combo_box_get_active(combo(w, "T284-8001")) == 1;
                   },
                   [](GtkWindow* w) { return ClickOn(w, FindItem(w, "T284-8004")); })});
    m_pHost->OnMenuPreferences();
    EXPECT_EQ(listed, (std::vector<std::string>{"Not use MIDI In port", "Synth - Out", "ZQ7+ - MIDI Out"}));
    EXPECT_STREQ(prefs->GetMidiInDeviceName(), "ZQ7+ - MIDI Out");
    EXPECT_EQ(prefs->GetMidiInDeviceIndex(), 1);
    EXPECT_STREQ(prefs->GetMidiOutDeviceName(), "ZQ7+ - MIDI In");
    EXPECT_EQ(prefs->GetMidiOutDeviceIndex(), 0);
    EXPECT_FALSE(m_pHost->IsDialogShown());
}

}  // namespace
