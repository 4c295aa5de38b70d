/*
 * Answers the program's requests for dialogs with GTK ones, each refused away from the main
 * thread. A dialog window is built from its description file and handed, with its builder, to a
 * CHfcGtkDialogWindow that lives on. An alert lives only inside RunAlert: it is built, entered in
 * CHfcDialogStack, run in a nested loop, destroyed, and its response turned into one of the kAlert
 * answers. Text is made valid UTF-8 before the toolkit sees it.
 */
#include "platform/ui/gtk/HfcGtkDialogBackend.h"

#include <gtk/gtk.h>

#include <string>

#include "platform/core/HfcFile.h"
#include "platform/core/HfcUtil.h"
#include "platform/ui/HfcDialogDescription.h"
#include "platform/ui/gtk/HfcGtkDialogWindow.h"
#include "platform/ui/gtk/HfcGtkFileChooser.h"
#include "platform/ui/gtk/HfcGtkMainThread.h"

namespace {

// A value that matches no case falls out of the switch and gets the information icon, like kNote.
GtkMessageType MessageTypeOf(EHfcAlertIcon icon) {
    switch (icon) {
        case EHfcAlertIcon::kNone:
            return GTK_MESSAGE_OTHER;
        case EHfcAlertIcon::kStop:
            return GTK_MESSAGE_ERROR;
        case EHfcAlertIcon::kCaution:
            return GTK_MESSAGE_WARNING;
        case EHfcAlertIcon::kQuestion:
            return GTK_MESSAGE_QUESTION;
        case EHfcAlertIcon::kNote:
            break;
    }
    return GTK_MESSAGE_INFO;
}

}  // namespace

bool CHfcGtkDialogBackend::Create() {
    return HfcGtkInit();
}

bool CHfcGtkDialogBackend::IsMainThread() {
    return HfcGtkIsMainThread();
}

CHfcDialogWindow* CHfcGtkDialogBackend::CreateDialogWindow(const char* nib, const char* window,
                                                           EHfcDialogFailure* failure) {
    // Set ahead, so that each return before the window is looked up reports a missing description;
    // the later steps overwrite it.
    if (failure) *failure = EHfcDialogFailure::kNoDescription;
    std::string path;
    if (!IsMainThread() || !CHfcDialogDescription::FindFile(nib, path) || !window) return nullptr;
    std::string description;
    if (!CHfcFile::ReadWholeFile(path.c_str(), &description)) return nullptr;
    GtkBuilder* builder = gtk_builder_new();
    // Only the named object and its children are built. Something outside the window that a widget
    // refers to, such as a model, would have to be named in this null-terminated list too.
    gchar* ids[] = {const_cast<gchar*>(window), nullptr};
    if (!gtk_builder_add_objects_from_string(builder, description.data(), description.size(), ids, nullptr)) {
        g_object_unref(builder);
        return nullptr;
    }
    GObject* object = gtk_builder_get_object(builder, window);
    // The name may belong to an object that is no window, and the cast below must not be made on
    // it.
    if (!object || !GTK_IS_WINDOW(object)) {
        if (failure) *failure = EHfcDialogFailure::kNoWindow;
        g_object_unref(builder);
        return nullptr;
    }
    if (failure) *failure = EHfcDialogFailure::kNone;
    // The builder's reference passes to the new object, whose destructor gives it up; it is not
    // released here.
    return new CHfcGtkDialogWindow(builder, GTK_WINDOW(object));
}

int CHfcGtkDialogBackend::RunAlert(const tagHfcAlertParam& alert) {
    if (!IsMainThread()) return kAlertNotShown;
    const std::string message = HfcGtkValidText(alert.message);
    // Transient for the window it is opened over, so that it stays above it and is placed over it.
    GtkWindow* parent = HfcGtkDialogParentFor(alert.parentWindow);
    // The message goes in as an argument of "%s", so a percent sign in it is not read as a format.
    GtkWidget* dialog = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, MessageTypeOf(alert.icon),
                                               GTK_BUTTONS_NONE, "%s", message.c_str());
    if (!dialog) return kAlertNotShown;
    if (alert.informative) {
        const std::string informative = HfcGtkValidText(alert.informative);
        gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", informative.c_str());
    }
    // The default button stands last, at the right, as on this desktop.
    if (alert.otherButton)
        gtk_dialog_add_button(GTK_DIALOG(dialog), HfcGtkValidText(alert.otherButton).c_str(), kAlertOther);
    if (alert.cancelButton) {
        gtk_dialog_add_button(GTK_DIALOG(dialog), HfcGtkValidText(alert.cancelButton).c_str(), kAlertCancel);
    }
    // This button is there in any case, named OK when the alert gives no text. The kAlert numbers
    // serve as response ids, so the run below returns the answer directly.
    gtk_dialog_add_button(GTK_DIALOG(dialog),
                          HfcGtkValidText(alert.defaultButton ? alert.defaultButton : "OK").c_str(),
                          kAlertDefault);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), kAlertDefault);
    gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);
    // With the trace on, a tool driving the program learns which question is up.
    std::string traced = alert.informative ? alert.informative : "";
    // Keeps the trace to one line for an alert: "Quit?" and "Unsaved." on two lines are traced as
    // "Quit? Unsaved.".
    for (char& c : traced)
        if (c == '\n') c = ' ';
    HfcDebugPrintf("alert shown: %s", traced.c_str());
    // Beside the button ids, the run may return the toolkit's own responses, such as the delete
    // event sent by the stack entry; the switch below maps those to a button.
    int response = GTK_RESPONSE_NONE;
    {
        // Closed by the program as by its close box: the cancel button, or the default.
        CHfcDialogStack::CEntry up(
            dialog, [dialog] { gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_DELETE_EVENT); });
        response = gtk_dialog_run(GTK_DIALOG(dialog));
    }
    // The run leaves the dialog standing, so it is destroyed here, after the stack entry with its
    // bare pointer to it has ended. The parent may have gone during the run;
    // HfcGtkGiveKeyboardBack looks it up again before using it.
    gtk_widget_destroy(dialog);
    HfcGtkGiveKeyboardBack(parent);
    switch (response) {
        case kAlertDefault:
        case kAlertCancel:
        case kAlertOther:
            return response;
        default:
            // Escape and the close box answer the cancel button; an alert without one its default.
            return alert.cancelButton ? kAlertCancel : kAlertDefault;
    }
}

int CHfcGtkDialogBackend::RunFileChooser(const tagHfcFileChooserParam& chooser, std::string* path) {
    if (!IsMainThread()) return kChooserNotShown;
    return HfcGtkRunFileChooser(chooser, path);
}

void CHfcGtkDialogBackend::Beep() {
    if (!IsMainThread()) return;
    // There may be no default display, and then nothing sounds.
    if (GdkDisplay* display = gdk_display_get_default()) gdk_display_beep(display);
}
