#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

// Last: the X headers define names (None, Bool) that the others use otherwise.
#include <gdk/gdkx.h>

// The toolkit's windows as the real-input tests find them: the windows on the screen, one by its
// title, the widgets in one, and xdotool's input aimed at them.
namespace gtk_toplevels {

inline std::vector<GtkWindow*> Toplevels() {
    std::vector<GtkWindow*> found;
    GList* all = gtk_window_list_toplevels();
    for (GList* l = all; l; l = l->next)
        if (gtk_widget_get_mapped(GTK_WIDGET(l->data))) found.push_back(GTK_WINDOW(l->data));
    g_list_free(all);
    return found;
}
inline GtkWindow* Shown(const char* title) {
    for (GtkWindow* w : Toplevels()) {
        const char* t = gtk_window_get_title(w);
        if (t && std::string(t) == title) return w;
    }
    return nullptr;
}
// A popup of the toolkit is up: a completion list, a menu. The one-pixel popups the toolkit keeps
// off the screen for itself (a drag and drop leaves one) are not counted.
inline bool PopupShown() {
    for (GtkWindow* w : Toplevels()) {
        int width = 0, height = 0;
        gtk_window_get_size(w, &width, &height);
        if (gtk_window_get_window_type(w) == GTK_WINDOW_POPUP && (width > 1 || height > 1)) return true;
    }
    return false;
}
// A popup menu is up (a combo box's list).
inline bool MenuShown() {
    for (GtkWindow* w : Toplevels())
        if (gtk_window_get_window_type(w) == GTK_WINDOW_POPUP && GTK_IS_MENU(gtk_bin_get_child(GTK_BIN(w))))
            return true;
    return false;
}
// The popup menu on the screen (a control's list, a popup menu), or null.
inline GtkMenu* ShownMenu() {
    for (GtkWindow* w : Toplevels()) {
        GtkWidget* child = gtk_bin_get_child(GTK_BIN(w));
        if (child && GTK_IS_MENU(child) && gtk_widget_get_mapped(child)) return GTK_MENU(child);
    }
    return nullptr;
}
// The first widget of the window (depth first) for which match holds, or null.
inline GtkWidget* FindWidget(GtkWindow* w, const std::function<bool(GtkWidget*)>& match) {
    GtkWidget* found = nullptr;
    std::function<void(GtkWidget*)> walk = [&](GtkWidget* widget) {
        if (found) return;
        if (match(widget)) {
            found = widget;
            return;
        }
        if (GTK_IS_CONTAINER(widget)) {
            GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
            for (GList* c = children; c; c = c->next) walk(GTK_WIDGET(c->data));
            g_list_free(children);
        }
    };
    walk(GTK_WIDGET(w));
    return found;
}
// The window's item of the builder id ("T284-8004").
inline GtkWidget* FindItem(GtkWindow* w, const char* id) {
    return FindWidget(w, [id](GtkWidget* widget) {
        const char* name = GTK_IS_BUILDABLE(widget) ? gtk_buildable_get_name(GTK_BUILDABLE(widget)) : nullptr;
        return name && std::string(name) == id;
    });
}
// A label as it reads, its access-key marks left out: "_Save" is "Save".
inline std::string Plain(const char* label) {
    std::string plain;
    for (const char* c = label ? label : ""; *c; ++c)
        if (*c != '_') plain += *c;
    return plain;
}
// The window's button of the label (access-key marks left out).
inline GtkWidget* FindButton(GtkWindow* w, const std::string& label) {
    return FindWidget(w, [&label](GtkWidget* widget) {
        return GTK_IS_BUTTON(widget) && gtk_widget_get_mapped(widget) &&
               Plain(gtk_button_get_label(GTK_BUTTON(widget))) == label;
    });
}
// The mapped item of the label (access-key marks left out) in a shown popup menu (a combo box's
// list, a popup menu or one of its submenus, a menu of the menu bar); with its window.
inline std::pair<GtkWindow*, GtkWidget*> FindMenuItem(const std::string& label) {
    for (GtkWindow* w : Toplevels()) {
        if (gtk_window_get_window_type(w) != GTK_WINDOW_POPUP) continue;
        GtkWidget* item = FindWidget(w, [&label](GtkWidget* widget) {
            return GTK_IS_MENU_ITEM(widget) && gtk_widget_get_mapped(widget) &&
                   Plain(gtk_menu_item_get_label(GTK_MENU_ITEM(widget))) == label;
        });
        if (item) return {w, item};
    }
    return {nullptr, nullptr};
}
// The text of the entry that has the window's focus; empty when the focus is elsewhere.
inline std::string FocusedEntryText(GtkWindow* w) {
    GtkWidget* focus = gtk_window_get_focus(w);
    return focus && GTK_IS_ENTRY(focus) ? gtk_entry_get_text(GTK_ENTRY(focus)) : "";
}
inline bool EntryFocused(GtkWindow* w) {
    GtkWidget* focus = gtk_window_get_focus(w);
    return focus && GTK_IS_ENTRY(focus);
}
// xdotool's input giving the window the focus, as there is no window manager to give it.
inline std::string FocusInput(GtkWindow* w) {
    return "windowfocus --sync " +
           std::to_string(gdk_x11_window_get_xid(gtk_widget_get_window(GTK_WIDGET(w))));
}
// The screen point in the middle of a widget of the window, as xdotool takes it ("x y").
inline std::string ScreenPointOf(GtkWindow* w, GtkWidget* widget) {
    int ox = 0, oy = 0, x = 0, y = 0;
    gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(w)), &ox, &oy);
    GtkAllocation box;
    gtk_widget_get_allocation(widget, &box);
    gtk_widget_translate_coordinates(widget, GTK_WIDGET(w), box.width / 2, box.height / 2, &x, &y);
    return std::to_string(ox + x) + " " + std::to_string(oy + y);
}
// xdotool's input moving the mouse onto a widget of the window and clicking.
inline std::string ClickOn(GtkWindow* w, GtkWidget* widget) {
    return "mousemove --sync " + ScreenPointOf(w, widget) + " click 1";
}
// xdotool's typing of a text.
inline std::string Typed(const std::string& text) {
    return "type --delay 15 '" + text + "'";
}

}  // namespace gtk_toplevels
