#include "platform/ui/gtk/HfcGtkFileChooser.h"

#include <gtk/gtk.h>
#include <sys/stat.h>

#include <functional>
#include <list>
#include <string>

#include "platform/core/HfcBackends.h"
#include "platform/core/HfcEventLoop.h"
#include "platform/ui/gtk/HfcGtkDialogWindow.h"

namespace {

struct tagChooserRun {
    CHfcModalRun run;
    int response = GTK_RESPONSE_NONE;
    bool destroyed = false;
    const tagHfcFileChooserParam* chooser = nullptr;
    std::string chosen;  // the path accepted; a save's with the name it writes
};

// A name in the file system's encoding, as the chooser shows it.
std::string DisplayName(const char* name) {
    gchar* utf8 = g_filename_to_utf8(name, -1, nullptr, nullptr, nullptr);
    std::string shown = utf8 ? utf8 : HfcGtkValidText(name);
    g_free(utf8);
    return shown;
}

// The path the chooser would answer now, as typed; empty when there is none.
std::string TypedPath(GtkFileChooser* files) {
    gchar* typed = gtk_file_chooser_get_filename(files);
    std::string path = typed ? typed : "";
    g_free(typed);
    return path;
}

// The toolkit asks before a save replaces the file typed. When the name written is another (its
// extension appended), the question is about that one, once the answer comes (below), and the
// file typed is none of the save's business.
GtkFileChooserConfirmation OnConfirmOverwrite(GtkFileChooser* files, gpointer data) {
    const auto* state = static_cast<const tagChooserRun*>(data);
    const std::string typed = TypedPath(files);
    return state->chooser->SavedPath(typed) == typed ? GTK_FILE_CHOOSER_CONFIRMATION_CONFIRM
                                                     : GTK_FILE_CHOOSER_CONFIRMATION_ACCEPT_FILENAME;
}

// One of the toolkit's own texts in the user's language, with a name put in for its "%s".
std::string ToolkitText(const char* text, const std::string& name = std::string()) {
    std::string translated = g_dgettext("gtk30", text);
    const size_t at = translated.find("%s");
    if (at != std::string::npos) translated.replace(at, 2, name);
    return translated;
}

// The toolkit's question before a save replaces a file, in its words and with its buttons, asked
// over the chooser for the path written; answers whether to replace it. The name is never put
// into the chooser's entry for the toolkit to ask: its completion would pop up and take the
// pointer, and with it the click meant for the question.
bool ReplaceConfirmed(GtkWidget* chooser, const std::string& path) {
    CHfcDialogBackend* backend = HfcGetDialogBackend();
    if (!backend) return false;
    const size_t slash = path.rfind('/');
    const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
    gchar* name = g_filename_display_basename(path.c_str());
    gchar* where = g_filename_display_basename(folder.c_str());
    const std::string message =
        ToolkitText("A file named \u201c%s\u201d already exists.  Do you want to replace it?", name);
    const std::string informative = ToolkitText(
        "The file already exists in \u201c%s\u201d.  Replacing it will overwrite its contents.", where);
    g_free(name);
    g_free(where);
    const std::string cancel = ToolkitText("_Cancel"), replace = ToolkitText("_Replace");
    tagHfcAlertParam alert;
    alert.message = message.c_str();
    alert.informative = informative.c_str();
    alert.defaultButton = replace.c_str();
    alert.cancelButton = cancel.c_str();
    alert.icon = EHfcAlertIcon::kQuestion;
    alert.parentWindow = chooser;
    return backend->RunAlert(alert) == CHfcDialogBackend::kAlertDefault;
}

// The toolkit's chooser notes the path it accepts in the desktop's recent list itself, once it has
// looked the file's type up: a moment later, and of a name typed without its extension that is no
// file at all (its type then unknown). A save that writes another name takes that entry off again
// as it comes; the program notes the file it wrote. Given up after a few changes of the list.
struct tagForgetRecent {
    std::string uri;
    gulong handler = 0;
    int changes = 0;
};

// The entries waiting to be taken off, held until they are.
std::list<tagForgetRecent>& ForgetsWaiting() {
    static std::list<tagForgetRecent> s_aWaiting;
    return s_aWaiting;
}

void OnRecentChanged(GtkRecentManager* manager, gpointer data) {
    constexpr int kMostChanges = 8;
    auto* forget = static_cast<tagForgetRecent*>(data);
    const bool listed = gtk_recent_manager_has_item(manager, forget->uri.c_str());
    if (!listed && ++forget->changes < kMostChanges) return;
    g_signal_handler_disconnect(manager, forget->handler);
    if (listed) gtk_recent_manager_remove_item(manager, forget->uri.c_str(), nullptr);
    ForgetsWaiting().remove_if([forget](const tagForgetRecent& f) { return &f == forget; });
}

void ForgetTypedInRecent(const std::string& typed) {
    GtkRecentManager* manager = gtk_recent_manager_get_default();
    gchar* uri = g_filename_to_uri(typed.c_str(), nullptr, nullptr);
    // An entry of a file that is there is the user's, whoever noted it.
    if (manager && uri && !g_file_test(typed.c_str(), G_FILE_TEST_EXISTS)) {
        tagForgetRecent& forget = ForgetsWaiting().emplace_back();
        forget.uri = uri;
        forget.handler = g_signal_connect(manager, "changed", G_CALLBACK(OnRecentChanged), &forget);
        if (gtk_recent_manager_has_item(manager, uri)) OnRecentChanged(manager, &forget);
    }
    g_free(uri);
}

void OnResponse(GtkDialog* dialog, int response, gpointer data) {
    auto* state = static_cast<tagChooserRun*>(data);
    if (response == GTK_RESPONSE_ACCEPT) {
        GtkFileChooser* files = GTK_FILE_CHOOSER(dialog);
        const std::string typed = TypedPath(files);
        state->chosen = state->chooser->save ? state->chooser->SavedPath(typed) : typed;
        if (!typed.empty() && state->chosen != typed &&
            g_file_test(state->chosen.c_str(), G_FILE_TEST_EXISTS)) {
            // The name written is there already: a no leaves the chooser up.
            const bool replace = ReplaceConfirmed(GTK_WIDGET(dialog), state->chosen);
            // The chooser may have been closed or destroyed from elsewhere while the question was
            // up: that answer stands.
            if (!replace || state->destroyed || state->response != GTK_RESPONSE_NONE) return;
        }
    }
    state->response = response;
    if (response == GTK_RESPONSE_ACCEPT && state->chooser->save) {
        const std::string typed = TypedPath(GTK_FILE_CHOOSER(dialog));
        if (!typed.empty() && typed != state->chosen) ForgetTypedInRecent(typed);
    }
    if (CHfcEventLoop* loop = HfcGetEventLoop()) loop->EndModal(state->run);
}

void OnDestroyed(GtkWidget*, gpointer data) {
    auto* state = static_cast<tagChooserRun*>(data);
    state->destroyed = true;
    if (CHfcEventLoop* loop = HfcGetEventLoop()) loop->EndModal(state->run);
}

// What decides which items of a folder the chooser lists: a copy of the caller's, owned by the
// toolkit's filter. The toolkit keeps the filter, and may still ask it, after the chooser has
// gone (a folder's listing that was under way): by then the caller's decision and what it looks at
// are gone, the copy is empty, and nothing is listed.
using FilterDecision = std::function<bool(const char* path, bool isFolder)>;

gboolean OnFilter(const GtkFileFilterInfo* info, gpointer data) {
    const auto* decision = static_cast<const FilterDecision*>(data);
    if (!info->filename || !*decision) return FALSE;  // only local files can be opened
    struct stat st;
    const bool folder = stat(info->filename, &st) == 0 && S_ISDIR(st.st_mode);
    try {
        return (*decision)(info->filename, folder) ? TRUE : FALSE;
    } catch (...) {
        return FALSE;
    }
}

void DeleteFilterDecision(gpointer data) {
    delete static_cast<FilterDecision*>(data);
}

}  // namespace

int HfcGtkRunFileChooser(const tagHfcFileChooserParam& chooser, std::string* path) {
    CHfcEventLoop* loop = HfcGetEventLoop();
    if (!loop || !path) return CHfcDialogBackend::kChooserNotShown;
    const bool save = chooser.save;
    const std::string title = HfcGtkValidText(chooser.title ? chooser.title : (save ? "Save" : "Open"), 255);
    // Transient for the window it is opened over, so that it stays above it and is placed over it.
    GtkWindow* parent = HfcGtkDialogParentFor(chooser.parentWindow);
    GtkWidget* dialog = gtk_file_chooser_dialog_new(
        title.c_str(), parent, save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel",
        GTK_RESPONSE_CANCEL, save ? "_Save" : "_Open", GTK_RESPONSE_ACCEPT, nullptr);
    if (!dialog) return CHfcDialogBackend::kChooserNotShown;
    // The reference keeps the widget alive until we are done with it, whoever destroys it.
    g_object_ref_sink(dialog);
    GtkFileChooser* files = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_local_only(files, TRUE);
    gtk_file_chooser_set_select_multiple(files, FALSE);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    // Always a folder to start in, never the recent files, where a typed path is not taken.
    if (chooser.folder) {
        gtk_file_chooser_set_current_folder(files, chooser.folder);
    } else if (gchar* here = g_get_current_dir()) {
        gtk_file_chooser_set_current_folder(files, here);
        g_free(here);
    }
    GtkFileFilter* filter = nullptr;
    FilterDecision* decision = nullptr;  // the filter's, while it lives
    if (save) {
        gtk_file_chooser_set_do_overwrite_confirmation(files, TRUE);
        if (chooser.defaultName)
            gtk_file_chooser_set_current_name(files, DisplayName(chooser.defaultName).c_str());
    } else if (chooser.filter) {
        filter = GTK_FILE_FILTER(g_object_ref_sink(gtk_file_filter_new()));
        decision = new FilterDecision(chooser.filter);
        gtk_file_filter_add_custom(filter, GTK_FILE_FILTER_FILENAME, OnFilter, decision,
                                   DeleteFilterDecision);
        gtk_file_chooser_set_filter(files, filter);
    }

    tagChooserRun state;
    state.chooser = &chooser;
    if (save) g_signal_connect(dialog, "confirm-overwrite", G_CALLBACK(OnConfirmOverwrite), &state);
    g_signal_connect(dialog, "response", G_CALLBACK(OnResponse), &state);
    // A window destroyed from elsewhere ends the run too, as a cancel.
    g_signal_connect(dialog, "destroy", G_CALLBACK(OnDestroyed), &state);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    gtk_widget_show(dialog);
    gtk_window_present(GTK_WINDOW(dialog));
    {
        CHfcDialogStack::CEntry up(
            dialog, [dialog] { gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL); });
        loop->RunModal(state.run);
    }

    int answer = CHfcDialogBackend::kChooserCanceled;
    if (state.response == GTK_RESPONSE_ACCEPT && !state.destroyed && !state.chosen.empty()) {
        *path = state.chosen;
        answer = CHfcDialogBackend::kChooserAccepted;
    }
    // A window destroyed from elsewhere has let go of its handlers already.
    if (!state.destroyed) {
        g_signal_handlers_disconnect_by_data(dialog, &state);
        gtk_widget_destroy(dialog);
    }
    g_object_unref(dialog);
    if (filter) {
        *decision = nullptr;
        g_object_unref(filter);
    }
    HfcGtkGiveKeyboardBack(parent);
    return answer;
}
