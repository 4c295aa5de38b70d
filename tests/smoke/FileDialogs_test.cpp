// The host's file and settings dialogs on the real toolkit, driven by real X input from xdotool:
// a path typed into the open dialog, a new name typed into the save dialog, ports picked in the
// Preferences dialog with the keyboard and OK clicked with the mouse. There is no window manager
// under the virtual display, so the test gives each dialog the focus itself.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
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

// Last: the X headers define names (None, Bool) that the others use otherwise.
#include <gdk/gdkx.h>

namespace {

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
        if (m_cInput.joinable()) m_cInput.join();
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
    static unsigned long Xid(GtkWindow* window) {
        return gdk_x11_window_get_xid(gtk_widget_get_window(GTK_WIDGET(window)));
    }

    // Once the window of the title is up (tried every 50 ms from inside whatever loop runs), calls
    // act on the main thread and then runs the xdotool commands it answers, in a thread of their
    // own so that the loop goes on taking the input. After 30 seconds without it every window is
    // closed, so a fault fails the test instead of hanging it.
    void WhenShown(const char* title, std::function<std::string(GtkWindow*)> act) {
        m_sTitle = title;
        m_fAct = std::move(act);
        m_iTries = 0;
        g_timeout_add(50, Tick, this);
    }
    static gboolean Tick(gpointer data) {
        auto* self = static_cast<FileDialogsTest*>(data);
        if (GtkWindow* w = Shown(self->m_sTitle.c_str())) {
            const std::string commands = self->m_fAct(w);
            if (self->m_cInput.joinable()) self->m_cInput.join();
            self->m_cInput = std::thread([commands] {
                // No window manager: the dialog is given the focus before anything is typed.
                const int status = std::system(commands.c_str());
                if (status != 0) ADD_FAILURE() << commands;
            });
            return G_SOURCE_REMOVE;
        }
        if (++self->m_iTries < 600) return G_SOURCE_CONTINUE;
        ADD_FAILURE() << "\"" << self->m_sTitle << "\" never came up";
        for (GtkWindow* w : Toplevels()) gtk_window_close(w);
        return G_SOURCE_REMOVE;
    }
    // Shell commands of xdotool, run one after the other.
    // The dialog's item of the builder id ("T284-8004"), found by its place in the window.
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
    static std::string Focus(GtkWindow* w) { return "xdotool windowfocus --sync " + std::to_string(Xid(w)); }
    static std::string Keys(const std::string& keys) {
        return " && sleep 0.3 && xdotool key --delay 60 " + keys;
    }
    static std::string Type(const std::string& text) {
        return " && sleep 0.3 && xdotool type --delay 15 '" + text + "'";
    }

    std::unique_ptr<CVirtualMidiScope> m_pMidi;
    std::unique_ptr<CT2840Host> m_pHost;
    CTestTempDir m_cDir;
    std::string m_sTitle;
    std::function<std::string(GtkWindow*)> m_fAct;
    int m_iTries = 0;
    std::thread m_cInput;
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
    WhenShown("Open ZQ7+ All Data File", [&](GtkWindow* w) {
        // The location field, the path typed into it, and Return.
        return Focus(w) + Keys("ctrl+l") + Type(path) + Keys("Return");
    });
    m_pHost->OnMenuFileOpen();
    EXPECT_EQ(m_pHost->GetAllData()->GetGlobalData()->GetGlobalData().aucData[50], 0x5C);
    EXPECT_STREQ(m_pHost->GetFileName(), "typed.q7a");
    EXPECT_FALSE(m_pHost->IsModified());
    if (m_cInput.joinable()) m_cInput.join();

    // Save As proposes the file's name; a whole new path typed over it saves there.
    const std::string renamed = m_cDir.PathOf("renamed.q7a");
    std::string proposed;
    WhenShown("Save ZQ7+ All Data File", [&](GtkWindow* w) {
        gchar* name = gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(w));
        proposed = name ? name : "";
        g_free(name);
        return Focus(w) + Keys("ctrl+a") + Type(renamed) + Keys("Return");
    });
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
    WhenShown("Preferences", [&](GtkWindow* w) {
        GtkTreeModel* model = gtk_combo_box_get_model(GTK_COMBO_BOX(FindItem(w, "T284-8000")));
        GtkTreeIter iter;
        for (gboolean more = gtk_tree_model_get_iter_first(model, &iter); more;
             more = gtk_tree_model_iter_next(model, &iter)) {
            gchar* text = nullptr;
            gtk_tree_model_get(model, &iter, 0, &text, -1);
            listed.push_back(text ? text : "");
            g_free(text);
        }
        // Where a widget of the dialog stands on the screen, for the mouse.
        int ox = 0, oy = 0;
        gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(w)), &ox, &oy);
        auto at = [&](GtkWidget* widget) {
            GtkAllocation box;
            gtk_widget_get_allocation(widget, &box);
            int x = 0, y = 0;
            gtk_widget_translate_coordinates(widget, GTK_WIDGET(w), box.width / 2, box.height / 2, &x, &y);
            return " && sleep 0.3 && xdotool mousemove --sync " + std::to_string(ox + x) + " " +
                   std::to_string(oy + y) + " click 1";
        };
        // The input menu has the focus: two down is the unit's output. The output menu is opened
        // with the mouse and its next entry taken; then OK.
        return Focus(w) + Keys("Down Down") + at(FindItem(w, "T284-8001")) + Keys("Down Return") +
               at(FindItem(w, "T284-8004"));
    });
    m_pHost->OnMenuPreferences();
    EXPECT_EQ(listed, (std::vector<std::string>{"Not use MIDI In port", "Synth - Out", "ZQ7+ - MIDI Out"}));
    EXPECT_STREQ(prefs->GetMidiInDeviceName(), "ZQ7+ - MIDI Out");
    EXPECT_EQ(prefs->GetMidiInDeviceIndex(), 1);
    EXPECT_STREQ(prefs->GetMidiOutDeviceName(), "ZQ7+ - MIDI In");
    EXPECT_EQ(prefs->GetMidiOutDeviceIndex(), 0);
    EXPECT_FALSE(m_pHost->IsDialogShown());
}

}  // namespace
