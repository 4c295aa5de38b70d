// The dialogs on the real toolkit, answered by the test from inside their own modal loops.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/core/T2840ProgressDialogListener.h"
#include "app/midi/T2840ProgressDialog.h"
#include "app/screens/T2840Alert.h"
#include "app/screens/T2840MessageBox.h"
#include "framework/ui/EfModalDialog.h"
#include "platform/core/HfcBackends.h"
#include "platform/ui/HfcFileDialogListener.h"
#include "platform/ui/HfcOpenFileDialog.h"
#include "platform/ui/HfcSaveFileDialog.h"
#include "platform/ui/gtk/HfcGtkDialogBackend.h"
#include "tests/support/Patience.h"
#include "tests/support/TempDir.h"

namespace {

// Drives alerts, a progress window, a framework dialog and file choosers on GTK and checks what
// the program gets back. A call that runs a modal loop does not return until the dialog is
// answered, so the test queues an action through WhenReady first and then makes the call. The
// timer fires inside that loop, and the action finds the dialog among the visible toplevels, reads
// it and answers it. What it read comes back in captured locals, which are checked after the call
// returns. The progress window runs no loop of its own, so its test pumps events by hand.
constexpr uint32_t kT284 = 0x54323834;

// Holds one pending action at a time: m_fAction and m_iStartUs are shared with the timer, so a
// second WhenReady before the first has answered would replace its action and restart its clock.
class GtkDialogsTest : public ::testing::Test {
protected:
    // The program's own backends: the GLib event loop and the GTK dialogs.
    void SetUp() override {
        HfcInstallRealBackends();
        // The cast also gives null when no backend was installed at all, so this one check covers
        // both that case and a backend of another kind.
        ASSERT_NE(dynamic_cast<CHfcGtkDialogBackend*>(HfcGetDialogBackend()), nullptr) << "no display";
    }
    // Runs even when the assertion in SetUp fails, because googletest calls TearDown after a fatal
    // failure there.
    void TearDown() override {
        CHfcBackend<CHfcDialogBackend>::Install(nullptr);
        CHfcBackend<CHfcEventLoop>::Install(nullptr);
    }

    // Tries the action every 20 ms from inside whatever loop runs, until it answers true. When it
    // has waited patiently it gives up and closes every dialog, so a fault fails instead of hanging.
    void WhenReady(std::function<bool()> action) {
        // The timer carries just the fixture's pointer, so the action is kept in the fixture.
        // Actions capture the test's locals by reference, so the modal call that lets them run
        // must return before those locals go out of scope.
        m_fAction = std::move(action);
        m_iStartUs = g_get_monotonic_time();
        g_timeout_add(20, Tick, this);
    }
    // An action that answers false is tried again at the next tick, so it may be entered many
    // times and must leave things fit for another try. Once it answers true the source removes
    // itself, and the dialog is answered once.
    static gboolean Tick(gpointer self) {
        auto* test = static_cast<GtkDialogsTest*>(self);
        if (test->m_fAction()) return G_SOURCE_REMOVE;
        // The monotonic clock counts microseconds and kPatientMs milliseconds, hence the factor
        // 1000. The cast comes before the multiplication, so the product is worked out in 64 bits.
        if (g_get_monotonic_time() - test->m_iStartUs < gint64(kPatientMs) * 1000) return G_SOURCE_CONTINUE;
        ADD_FAILURE() << "the dialog never came up";
        // Toplevels returns a copy, so closing windows does not disturb the list being walked.
        // Closing them is what lets the blocked modal call return and the test end with the
        // failure recorded.
        for (GtkWindow* w : Toplevels()) gtk_window_close(w);
        return G_SOURCE_REMOVE;
    }
    static std::vector<GtkWindow*> Toplevels() {
        std::vector<GtkWindow*> found;
        GList* all = gtk_window_list_toplevels();
        for (GList* l = all; l; l = l->next) {
            // Hidden toplevels are left out: a window that is built but not yet shown does not
            // count as ready.
            if (gtk_widget_get_visible(GTK_WIDGET(l->data))) found.push_back(GTK_WINDOW(l->data));
        }
        // Frees the list's cells alone; the windows belong to the toolkit and are not referenced
        // here.
        g_list_free(all);
        return found;
    }
    static GtkMessageDialog* ShownAlert() {
        for (GtkWindow* w : Toplevels()) {
            if (GTK_IS_MESSAGE_DIALOG(w)) return GTK_MESSAGE_DIALOG(w);
        }
        return nullptr;
    }
    static std::string Property(gpointer object, const char* name) {
        gchar* value = nullptr;
        // For a string property g_object_get hands over a new copy, which the caller frees. An
        // unset property stays null and becomes an empty string.
        g_object_get(object, name, &value, nullptr);
        std::string text = value ? value : "";
        g_free(value);
        return text;
    }
    static std::string Label(GtkWidget* button) {
        // A response with no button gives an empty label, which then fails the comparison with the
        // expected text.
        return button ? gtk_button_get_label(GTK_BUTTON(button)) : "";
    }
    // Handles what is already queued and returns without waiting for more, for a test that sits in
    // no modal loop.
    static void Pump() {
        while (gtk_events_pending()) gtk_main_iteration();
    }

    std::function<bool()> m_fAction;
    gint64 m_iStartUs = 0;
};

TEST_F(GtkDialogsTest, MessageBoxAnswersByButtonAndEscape) {
    struct Case {
        unsigned key, style;
        int response;  // the button to press; 0 for the Escape key
        const char* label;
        GtkMessageType type;
        int answer;
    };
    // The first three rows ask the same question: No gives 3, Yes gives 2, and Escape gives 3 as
    // No does. The last row is an alert with an OK button, which answers 1.
    const Case cases[] = {
        {32, 140, CHfcDialogBackend::kAlertCancel, "No", GTK_MESSAGE_WARNING, 3},
        {32, 140, CHfcDialogBackend::kAlertDefault, "Yes", GTK_MESSAGE_WARNING, 2},
        {32, 140, 0, nullptr, GTK_MESSAGE_WARNING, 3},
        {20, 34, CHfcDialogBackend::kAlertDefault, "OK", GTK_MESSAGE_ERROR, 1},
    };
    for (const Case& c : cases) {
        std::string text, message, pressed;
        GtkMessageType type = GTK_MESSAGE_OTHER;
        WhenReady([&] {
            GtkMessageDialog* alert = ShownAlert();
            if (!alert) return false;
            text = Property(alert, "secondary-text");
            message = Property(alert, "text");
            g_object_get(alert, "message-type", &type, nullptr);
            if (c.response == 0) {
                g_signal_emit_by_name(alert, "close");  // what the Escape key does
            } else {
                GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(alert), c.response);
                // The label and the texts are read before the click, since the click ends the
                // alert's run and the widgets may go with it.
                pressed = Label(button);
                gtk_button_clicked(GTK_BUTTON(button));
            }
            return true;
        });
        // Execute blocks until the queued action has pressed something, so WhenReady has to come
        // before it.
        CT2840MessageBox box;
        EXPECT_EQ(box.Execute(c.key, c.style, nullptr), c.answer)
            << c.key << " " << c.style << " " << c.response;
        // The primary text is the same heading in each case; the message looked up by key stands
        // in the secondary text.
        EXPECT_EQ(message, "ZQ7+ Editor");
        EXPECT_EQ(text, CT2840MessageBox::GetMessageText(c.key));
        EXPECT_EQ(type, c.type);
        // The Escape row presses no button and so has no label to compare.
        if (c.label) {
            EXPECT_EQ(pressed, c.label);
        }
    }
}

TEST_F(GtkDialogsTest, SaveQuestionOffersSaveDontSaveAndCancel) {
    std::vector<std::string> labels;
    WhenReady([&] {
        GtkMessageDialog* alert = ShownAlert();
        if (!alert) return false;
        for (int response : {CHfcDialogBackend::kAlertDefault, CHfcDialogBackend::kAlertOther,
                             CHfcDialogBackend::kAlertCancel}) {
            labels.push_back(Label(gtk_dialog_get_widget_for_response(GTK_DIALOG(alert), response)));
        }
        // The middle choice is pressed after all three labels are collected; SaveAlert reports it
        // as 3.
        gtk_button_clicked(GTK_BUTTON(
            gtk_dialog_get_widget_for_response(GTK_DIALOG(alert), CHfcDialogBackend::kAlertOther)));
        return true;
    });
    CT2840Alert alert;
    EXPECT_EQ(alert.SaveAlert("Untitled", nullptr), 3);
    EXPECT_EQ(labels, (std::vector<std::string>{"Save", "Don't Save", "Cancel"}));
}

TEST_F(GtkDialogsTest, ProgressWindowShowsProgressAndReportsCancel) {
    CT2840ProgressDialogListener listener;
    CT2840ProgressDialog dialog;
    dialog.SetListener(&listener);
    // Unlike Execute, this returns while the window is still up, so the test can go on working
    // with it directly.
    dialog.ShowModalWindow(static_cast<void*>(nullptr), true, nullptr);
    auto* bar = static_cast<GtkWidget*>(dialog.MacGetControl(kT284, CT2840ProgressDialog::kItemProgress));
    auto* cancel = static_cast<GtkWidget*>(dialog.MacGetControl(kT284, CT2840ProgressDialog::kItemCancel));
    ASSERT_TRUE(bar && GTK_IS_PROGRESS_BAR(bar));
    ASSERT_TRUE(cancel && GTK_IS_BUTTON(cancel));
    GtkWidget* window = gtk_widget_get_toplevel(bar);
    EXPECT_TRUE(gtk_widget_get_visible(window));
    EXPECT_TRUE(gtk_window_get_modal(GTK_WINDOW(window)));

    dialog.SetMaxProgress(409);
    dialog.SetProgress(100);
    dialog.SetComment("Receiving...");
    Pump();
    // 100 of 409 is 24.4 percent, and the bar stands at 0.24: progress moves in whole percents.
    EXPECT_DOUBLE_EQ(gtk_progress_bar_get_fraction(GTK_PROGRESS_BAR(bar)), 0.24);
    char comment[32] = {};
    dialog.GetComment(comment, sizeof comment);
    EXPECT_STREQ(comment, "Receiving...");

    dialog.SetCancelEnable(false);
    EXPECT_FALSE(gtk_widget_get_sensitive(cancel));
    // The button must be enabled again before the click that is to cancel.
    dialog.SetCancelEnable(true);
    gtk_button_clicked(GTK_BUTTON(cancel));
    Pump();
    EXPECT_TRUE(listener.IsProgressDialogCanceled());

    dialog.Destroy();
    Pump();
    EXPECT_FALSE(dialog.HasWindow());
    // The old pointer is compared by address and not followed, since its widget may already be
    // destroyed.
    for (GtkWindow* w : Toplevels()) EXPECT_NE(GTK_WIDGET(w), window);
}

// A dialog run by Execute over the Preferences window.
class CPreferencesProbe : public CEfModalDialog {
public:
    const char* MacGetNibName() override { return "main"; }
    const char* GetDialogName() override { return "Preferences"; }
    void OnInitialize(void*) override {
        SetItemCheck(kT284, 8006, true);  // sends no command: the program set it
        AddComboItem(kT284, 8000, "Not use MIDI In port");
        AddComboItem(kT284, 8000, "Port \xff broken name");  // not UTF-8: shown repaired
        // Indexes count from zero, so this selects the second entry, the one with the repaired
        // name.
        SetComboSelected(kT284, 8000, 1);
    }
    void OnEvent(unsigned int command, int, void*) override {
        // Recorded before the command is acted on, so the command that ends the run is in the list
        // too.
        m_aCommands.push_back(command);
        // The value 7 differs from the -1 of the close box and the 1 of the third run, so the
        // result tells which way the dialog ended.
        if (command == 0x6F6B2020) Exit(7);    // 'ok  '
        if (command == 0x6E6F7421) Destroy();  // 'not!': ends the run through the posted close request
    }
    std::vector<unsigned int> m_aCommands;
};

TEST_F(GtkDialogsTest, ExecuteEndsByCommandOrCloseBox) {
    {
        CPreferencesProbe dialog;
        WhenReady([&] {
            auto* check = static_cast<GtkWidget*>(dialog.MacGetControl(kT284, 8006));
            // The control may not exist yet, or its window may not be shown yet; in both cases the
            // action waits for the next tick.
            if (!check || !gtk_widget_get_visible(gtk_widget_get_toplevel(check))) return false;
            EXPECT_EQ(dialog.GetComboSelected(kT284, 8000), 1);
            gtk_button_clicked(GTK_BUTTON(check));  // the user unchecks it
            EXPECT_FALSE(dialog.GetItemCheck(kT284, 8006));
            gtk_button_clicked(GTK_BUTTON(dialog.MacGetControl(kT284, 8004)));
            return true;
        });
        EXPECT_EQ(dialog.Execute(static_cast<void*>(nullptr), nullptr), 7);
        // Two commands, one from the user's click and one from the button. Had the check set in
        // OnInitialize sent its command as well, there would be three.
        EXPECT_EQ(dialog.m_aCommands, (std::vector<unsigned int>{0x5A617464, 0x6F6B2020}));  // 'Zatd', 'ok  '
    }
    {
        CPreferencesProbe dialog;
        WhenReady([&] {
            auto* item = static_cast<GtkWidget*>(dialog.MacGetControl(kT284, 8004));
            if (!item || !gtk_widget_get_visible(gtk_widget_get_toplevel(item))) return false;
            gtk_window_close(GTK_WINDOW(gtk_widget_get_toplevel(item)));  // the close box
            return true;
        });
        // The close box ends the run with -1 and sends no command, so OnEvent is not involved.
        EXPECT_EQ(dialog.Execute(static_cast<void*>(nullptr), nullptr), -1);
        EXPECT_TRUE(dialog.m_aCommands.empty());
    }
    {
        CPreferencesProbe dialog;
        WhenReady([&] {
            auto* cancel = static_cast<GtkWidget*>(dialog.MacGetControl(kT284, 8005));
            if (!cancel || !gtk_widget_get_visible(gtk_widget_get_toplevel(cancel))) return false;
            gtk_button_clicked(GTK_BUTTON(cancel));
            return true;
        });
        EXPECT_EQ(dialog.Execute(static_cast<void*>(nullptr), nullptr), 1);
        EXPECT_FALSE(dialog.HasWindow());
    }
}

// The toolkit's file chooser, answered from inside its run: the file chosen, a cancel, and a save's
// folder and name; its filter is the listener's.
TEST_F(GtkDialogsTest, FileChooserAnswersTheChosenFileOrACancel) {
    CTestTempDir dir;
    std::ofstream(dir.PathOf("keep.q7a")) << "k";
    std::ofstream(dir.PathOf("drop.txt")) << "d";
    struct CListener : CHfcFileDialogListener {
        void OnHfcFileDialogAction(CHfcFileDialog* dialog, int action, void*) override {
            // Cleared first, so a path from an earlier round cannot show up in a cancelled one,
            // whose entry must read "0  ", with item and name both empty.
            item.clear();
            dialog->MacGetItemFSRef(0, &item);
            log.push_back(std::to_string(action) + " " + item + " " + dialog->GetSaveFileName());
        }
        bool OnHfcFileDialogBrowseFilterFSRef(CHfcFileDialog*, const char* path, bool, void*) override {
            const std::string p = path;
            filtered.push_back(p.substr(p.rfind('/') + 1));
            // The length is tested first because size() - 4 would wrap round for a shorter path.
            return p.size() > 4 && p.compare(p.size() - 4, 4, ".q7a") == 0;
        }
        std::string item;
        std::vector<std::string> log;
        std::vector<std::string> filtered;
    } listener;
    struct Case {
        bool save, accept;
        std::string answer;
    };
    // An accepted open reports the file's full path and no save name; an accepted save reports the
    // folder as the item and the name apart from it.
    for (const Case& c : {Case{false, true, "1 " + dir.PathOf("keep.q7a") + " "}, Case{false, false, "0  "},
                          Case{true, true, "1 " + dir.Path() + " new.q7a"}}) {
        // The log starts afresh each round, while the filtered names are kept for the check after
        // the loop.
        listener.log.clear();
        WhenReady([&] {
            GtkWindow* found = nullptr;
            for (GtkWindow* w : Toplevels())
                if (GTK_IS_FILE_CHOOSER_DIALOG(w)) found = w;
            if (!found) return false;
            EXPECT_STREQ(gtk_window_get_title(found), "Pick");
            EXPECT_TRUE(gtk_window_get_modal(found));
            GtkFileChooser* chooser = GTK_FILE_CHOOSER(found);
            if (c.accept && !c.save) {
                // The folder lists in the background, through the filter: the file is chosen once
                // the list holds both files.
                const auto& f = listener.filtered;
                if (std::find(f.begin(), f.end(), "keep.q7a") == f.end() ||
                    std::find(f.begin(), f.end(), "drop.txt") == f.end())
                    return false;
                // The chooser takes up a selection in its own time, so the name is read back and
                // the dialog is answered at a tick where it matches.
                gtk_file_chooser_select_filename(chooser, dir.PathOf("keep.q7a").c_str());
                gchar* chosen = gtk_file_chooser_get_filename(chooser);
                const bool ready = chosen && dir.PathOf("keep.q7a") == chosen;
                g_free(chosen);
                if (!ready) return false;
            }
            if (c.save) {
                // The proposed name, then another typed over it; answered once the chooser has it.
                gchar* name = gtk_file_chooser_get_current_name(chooser);
                const std::string current = name ? name : "";
                g_free(name);
                // The first tick finds the proposed name, which shows that SetFilePath reached the
                // chooser, and types the new one; a later tick finds "new.q7a" and goes on.
                if (current != "new.q7a") {
                    EXPECT_EQ(current, "Untitled.q7a");
                    gtk_file_chooser_set_current_name(chooser, "new.q7a");
                    return false;
                }
                gchar* chosen = gtk_file_chooser_get_filename(chooser);
                // The full path matches once the chooser has both the folder and the typed name.
                const bool ready = chosen && dir.PathOf("new.q7a") == chosen;
                g_free(chosen);
                if (!ready) return false;
            }
            gtk_dialog_response(GTK_DIALOG(found), c.accept ? GTK_RESPONSE_ACCEPT : GTK_RESPONSE_CANCEL);
            return true;
        });
        CHfcFileDialog* dialog = c.save ? static_cast<CHfcFileDialog*>(new CHfcSaveFileDialog)
                                        : static_cast<CHfcFileDialog*>(new CHfcOpenFileDialog);
        ASSERT_TRUE(dialog->Create(nullptr, &listener, nullptr));
        dialog->SetTitle("Pick");
        dialog->SetFilePath("Untitled.q7a");
        dialog->SetLocation(dir.Path().c_str());
        // True after a cancel as well; the action number passed to the listener, 1 or 0, tells the
        // two apart.
        EXPECT_TRUE(dialog->GetOneFile());  // it deleted itself at its end
        EXPECT_EQ(listener.log, (std::vector<std::string>{c.answer}));
    }
    // The list asked the filter about the files it showed; folders are the toolkit's.
    EXPECT_NE(std::find(listener.filtered.begin(), listener.filtered.end(), "drop.txt"),
              listener.filtered.end());
}

// A save's name as the toolkit's chooser has it typed: the spaces it ends in are not written, and a
// dot it ends in is the extension's own.
TEST_F(GtkDialogsTest, ASaveWritesTheTypedNameWithoutItsTrailingSpacesOrASecondDot) {
    CTestTempDir dir;
    struct CListener : CHfcFileDialogListener {
        void OnHfcFileDialogAction(CHfcFileDialog* dialog, int action, void*) override {
            written = action == 1 ? dialog->GetSaveFileName() : "(cancelled)";
        }
        std::string written;
    } listener;
    // "b. " shows both rules in turn: without its space it is "b.", and that dot then serves the
    // extension, giving "b.q7a". "song.q7a " already ends in the extension once trimmed, so none
    // is added.
    const std::pair<const char*, const char*> cases[] = {
        {"song.q7a ", "song.q7a"}, {"a.", "a.q7a"}, {"b. ", "b.q7a"}, {"c", "c.q7a"}};
    for (const auto& [typed, written] : cases) {
        WhenReady([&] {
            for (GtkWindow* w : Toplevels()) {
                if (!GTK_IS_FILE_CHOOSER_DIALOG(w)) continue;
                GtkFileChooser* chooser = GTK_FILE_CHOOSER(w);
                gchar* name = gtk_file_chooser_get_current_name(chooser);
                const bool typedIn = name && std::string(name) == typed;
                g_free(name);
                if (!typedIn) {
                    gtk_file_chooser_set_current_name(chooser, typed);
                    // The name is typed at one tick and confirmed at a later one, so the chooser
                    // is accepted with the name in place.
                    return false;
                }
                gtk_dialog_response(GTK_DIALOG(w), GTK_RESPONSE_ACCEPT);
                return true;
            }
            return false;
        });
        auto* dialog = new CHfcSaveFileDialog;
        ASSERT_TRUE(dialog->Create(nullptr, &listener, nullptr));
        dialog->SetRequiredExtension(".q7a");
        dialog->SetLocation(dir.Path().c_str());
        // Emptied so that the answer of the round before cannot pass for this one's.
        listener.written.clear();
        EXPECT_TRUE(dialog->GetOneFile());
        EXPECT_EQ(listener.written, written) << "typed \"" << typed << "\"";
    }
}

// The toolkit keeps a chooser's filter, and may still ask it about the items of its folder once the
// chooser has gone (files that came into the folder are looked up, and listed, when their turn
// comes). The filter's decision belongs to the caller, who may be gone by then with all it looks
// at: it is never asked after its chooser's run, and lists nothing.
TEST_F(GtkDialogsTest, AChoosersFilterIsNeverAskedAfterItsRun) {
    CTestTempDir dir;
    const std::string file = dir.PathOf("keep.q7a");
    std::ofstream(file) << "x";
    int asked = 0;
    tagHfcFileChooserParam chooser;
    chooser.title = "Pick";
    chooser.folder = dir.Path().c_str();
    chooser.filter = [&](const char*, bool) {
        ++asked;
        return true;
    };
    // The toolkit's filter, held as the toolkit may hold it, once the folder has been listed.
    GtkFileFilter* kept = nullptr;
    WhenReady([&] {
        for (GtkWindow* w : Toplevels())
            if (GTK_IS_FILE_CHOOSER_DIALOG(w) && asked > 0) {
                // The test's own reference keeps the filter alive after the chooser is destroyed.
                // Waiting for asked to rise above zero makes sure the filter was in use during the
                // run.
                kept = GTK_FILE_FILTER(g_object_ref(gtk_file_chooser_get_filter(GTK_FILE_CHOOSER(w))));
                gtk_dialog_response(GTK_DIALOG(w), GTK_RESPONSE_CANCEL);
                return true;
            }
        return false;
    });
    std::string path;
    EXPECT_EQ(HfcGetDialogBackend()->RunFileChooser(chooser, &path), CHfcDialogBackend::kChooserCanceled);
    ASSERT_NE(kept, nullptr);
    // The count may have risen further before the run ended, so it is taken after the return.
    const int during = asked;
    GtkFileFilterInfo info = {};
    info.contains = GTK_FILE_FILTER_FILENAME;
    info.filename = file.c_str();
    // Asks as the toolkit would, about a file the caller's function would accept. A refusal
    // together with an unchanged count shows that the function was not reached.
    EXPECT_FALSE(gtk_file_filter_filter(kept, &info));
    EXPECT_EQ(asked, during);
    g_object_unref(kept);
}

}  // namespace
