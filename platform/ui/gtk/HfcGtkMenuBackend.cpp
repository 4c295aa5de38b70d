#include "platform/ui/gtk/HfcGtkMenuBackend.h"

#include <gtk/gtk.h>

#include "platform/core/HfcEventLoop.h"
#include "platform/ui/HfcMenu.h"
#include "platform/ui/HfcWindowBackend.h"
#include "platform/ui/gtk/HfcGtkMainThread.h"
#include "platform/ui/gtk/HfcGtkMenuBar.h"
#include "platform/ui/gtk/HfcGtkMenuWidgets.h"
#include "platform/ui/gtk/HfcGtkWindow.h"

namespace {

struct tagTracking {
    CHfcEventLoop* loop = nullptr;
    CHfcModalRun run;
    tagHfcMenuChoice choice;
    bool chosen = false;
    guint idle = 0;
};

void OnChosen(void* data, CHfcMenu* menu, int index) {
    auto* tracking = static_cast<tagTracking*>(data);
    tracking->choice = tagHfcMenuChoice{menu, index};
    tracking->chosen = true;
}

gboolean OnTrackingIdle(gpointer data) {
    auto* tracking = static_cast<tagTracking*>(data);
    tracking->idle = 0;
    tracking->loop->EndModal(tracking->run);
    return G_SOURCE_REMOVE;
}

// The menu goes down before the chosen item is activated: the run ends from an idle, after the
// activation has come in.
void OnDeactivate(GtkMenuShell*, gpointer data) {
    auto* tracking = static_cast<tagTracking*>(data);
    if (!tracking->idle) tracking->idle = g_idle_add(OnTrackingIdle, tracking);
}

// Opens the menu at the place; false when the toolkit could not show it (no grab to be had).
bool Popup(GtkMenu* menu, const tagHfcPopupPlace& place) {
    GtkWidget* widget = place.m_pWidget ? GTK_WIDGET(place.m_pWidget) : nullptr;
    GtkWidget* toplevel = widget ? gtk_widget_get_toplevel(widget) : nullptr;
    GdkWindow* window =
        toplevel && gtk_widget_get_realized(toplevel) ? gtk_widget_get_window(toplevel) : nullptr;
    GdkRectangle rect = {0, 0, 1, 1};
    if (window && place.m_bScreen &&
        CHfcGtkWindow::ToToplevel(toplevel, place.m_iX, place.m_iY, &rect.x, &rect.y)) {
        // A point of one of the program's windows, in its content's pixels.
    } else if (window && place.m_bScreen) {
        int originX = 0, originY = 0;
        gdk_window_get_origin(window, &originX, &originY);
        rect.x = place.m_iX - originX;
        rect.y = place.m_iY - originY;
    } else if (window) {
        if (!gtk_widget_translate_coordinates(widget, toplevel, place.m_iX, place.m_iY, &rect.x, &rect.y)) {
            rect.x = place.m_iX;
            rect.y = place.m_iY;
        }
    } else if (place.m_bScreen) {
        window = gdk_screen_get_root_window(gdk_screen_get_default());
        rect.x = place.m_iX;
        rect.y = place.m_iY;
    }
    // The click that opened the menu is its trigger; a menu opened otherwise gets a stand-in, so
    // that the toolkit knows which pointer to grab.
    GdkEvent* trigger = gtk_get_current_event();
    if (!trigger) {
        trigger = gdk_event_new(GDK_BUTTON_PRESS);
        GdkWindow* eventWindow = window ? window : gdk_screen_get_root_window(gdk_screen_get_default());
        trigger->button.window = GDK_WINDOW(g_object_ref(eventWindow));
        trigger->button.time = GDK_CURRENT_TIME;
        trigger->button.button = 1;
        gdk_event_set_device(trigger,
                             gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
    }
    if (window)
        gtk_menu_popup_at_rect(menu, window, &rect, GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST, trigger);
    else
        gtk_menu_popup_at_pointer(menu, trigger);
    gdk_event_free(trigger);
    return gtk_widget_get_visible(GTK_WIDGET(menu));
}

// The selected item's submenu opened as the Right key opens it, the keyboard going with it, and
// its item picked out: the keys and the screen reader start there.
void OpenOnSubItem(GtkMenuShell* shell, GtkMenuShell* submenu, GtkWidget* item) {
    if (!submenu || !item || !gtk_widget_is_sensitive(item) || GTK_IS_SEPARATOR_MENU_ITEM(item)) return;
    g_signal_emit_by_name(shell, "move-current", GTK_MENU_DIR_CHILD);
    if (gtk_widget_get_visible(GTK_WIDGET(submenu))) gtk_menu_shell_select_item(submenu, item);
}

}  // namespace

bool CHfcGtkMenuBackend::Create() {
    if (!HfcGtkInit()) return false;
    // Windows show the bar's widget above their content.
    HfcSetMenuBarWidgetSource([](CHfcMenuBar* menuBar) -> void* { return HfcGtkGetMenuBarWidget(menuBar); });
    return true;
}

CHfcMenuBarView* CHfcGtkMenuBackend::CreateMenuBarView(CHfcMenuBar* menuBar) {
    return HfcGtkIsMainThread() ? HfcGtkCreateMenuBarView(menuBar) : nullptr;
}

bool CHfcGtkMenuBackend::TrackPopup(CHfcMenu& menu, const tagHfcPopupPlace& place, int initialIndex,
                                    tagHfcMenuChoice* choice) {
    tagTracking tracking;
    tracking.loop = HfcGetEventLoop();
    if (!HfcGtkIsMainThread() || !tracking.loop || !choice) return false;

    GtkWidget* popup = gtk_menu_new();
    g_object_ref(popup);
    if (!place.m_sName.empty()) atk_object_set_name(gtk_widget_get_accessible(popup), place.m_sName.c_str());
    bool chosen = false;
    {
        CHfcGtkMenuWidgets::tagHooks hooks;
        hooks.data = &tracking;
        hooks.activate = &OnChosen;
        CHfcGtkMenuWidgets widgets(&menu, GTK_MENU_SHELL(popup), hooks);
        const gulong deactivate = g_signal_connect(popup, "deactivate", G_CALLBACK(OnDeactivate), &tracking);
        if (Popup(GTK_MENU(popup), place)) {
            GtkWidget* initial = widgets.GetItemWidget(initialIndex);
            if (initial && gtk_widget_is_sensitive(initial) && !GTK_IS_SEPARATOR_MENU_ITEM(initial)) {
                gtk_menu_shell_select_item(GTK_MENU_SHELL(popup), initial);
                OpenOnSubItem(GTK_MENU_SHELL(popup), widgets.GetSubMenuShell(initialIndex),
                              widgets.GetSubItemWidget(initialIndex, place.m_iInitialSubIndex));
            }
            // Only the toolkit's events run until the menu is gone: no posted event and no timer of
            // ours re-enters the code that opened the menu.
            tracking.loop->BeginHold();
            tracking.loop->RunModal(tracking.run);
            tracking.loop->EndHold();
            chosen = tracking.chosen;
        }
        g_signal_handler_disconnect(popup, deactivate);
        if (tracking.idle) g_source_remove(tracking.idle);
    }
    gtk_widget_destroy(popup);
    g_object_unref(popup);
    if (chosen) *choice = tracking.choice;
    return chosen;
}
