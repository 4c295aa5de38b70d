/*
 * Shows a loaded menu bar as a GtkMenuBar and carries what the user does in it back to the
 * CHfcMenuBar. The view has CHfcGtkMenuWidgets build the items, whose hooks lead to OnItemChosen,
 * OnShortcut and OnTrackingBegins. Packing the bar or taking it out makes GTK emit
 * hierarchy-changed, whose handler moves the accel group, so Attach and Detach leave the shortcuts
 * alone. The free functions at the end look up a bar's view and forward to it; without one they do
 * nothing or give false or null.
 */
#include "platform/ui/gtk/HfcGtkMenuBar.h"

#include <memory>

#include "platform/ui/HfcMenuBackend.h"
#include "platform/ui/HfcMenuBar.h"
#include "platform/ui/gtk/HfcGtkMenuWidgets.h"

namespace {

// A loaded bar's widgets: the GtkMenuBar and the accel group of its shortcuts, which go onto
// whichever window the bar is packed into.
class CHfcGtkMenuBarView : public CHfcMenuBarView {
public:
    explicit CHfcGtkMenuBarView(CHfcMenuBar* menuBar) : m_pMenuBar(menuBar) {
        m_pBar = gtk_menu_bar_new();
        // Turns the floating reference into the view's own, so removing the bar from a box does
        // not destroy it and it can be packed again.
        g_object_ref_sink(m_pBar);
        m_pAccelGroup = gtk_accel_group_new();
        CHfcGtkMenuWidgets::tagHooks hooks;
        hooks.data = this;
        hooks.activate = &OnActivate;
        hooks.shortcut = &OnShortcut;
        hooks.opening = &OnOpening;
        hooks.accelGroup = m_pAccelGroup;
        hooks.mnemonics = true;
        hooks.observe = true;
        m_pWidgets =
            std::make_unique<CHfcGtkMenuWidgets>(menuBar->GetMenuBarHandle(), GTK_MENU_SHELL(m_pBar), hooks);
        m_uHierarchyHandler =
            g_signal_connect(m_pBar, "hierarchy-changed", G_CALLBACK(OnHierarchyChanged), this);
        gtk_widget_show(m_pBar);
    }
    // The order matters: the hierarchy handler is cut before the bar is destroyed, and the item
    // widgets are taken down while the shell they sit in still exists.
    ~CHfcGtkMenuBarView() override {
        Detach();
        g_signal_handler_disconnect(m_pBar, m_uHierarchyHandler);
        SetShortcutWindow(nullptr);
        m_pWidgets.reset();
        gtk_widget_destroy(m_pBar);
        g_object_unref(m_pBar);
        g_object_unref(m_pAccelGroup);
    }

    bool Attach(GtkWindow* window, GtkBox* box) {
        // A GTK widget has one parent, so a packed bar is refused, as is a box that does not lie
        // in the given window.
        if (gtk_widget_get_parent(m_pBar) || !window || !box ||
            gtk_widget_get_toplevel(GTK_WIDGET(box)) != GTK_WIDGET(window))
            return false;
        gtk_box_pack_start(box, m_pBar, FALSE, FALSE, 0);
        // Packing at the start puts the bar behind children packed there earlier; position 0
        // brings it to the front.
        gtk_box_reorder_child(box, m_pBar, 0);
        return true;
    }
    void Detach() {
        if (GtkWidget* parent = gtk_widget_get_parent(m_pBar))
            gtk_container_remove(GTK_CONTAINER(parent), m_pBar);
    }

    GtkWidget* GetBar() const { return m_pBar; }
    GtkAccelGroup* GetAccelGroup() const { return m_pAccelGroup; }
    GtkWidget* FindItem(uint32_t command) const { return m_pWidgets->FindCommandWidget(command); }

private:
    static void OnActivate(void* data, CHfcMenu* menu, int index) {
        static_cast<CHfcGtkMenuBarView*>(data)->m_pMenuBar->OnItemChosen(menu, index);
    }
    static bool OnShortcut(void* data, CHfcMenu* menu, int index) {
        return static_cast<CHfcGtkMenuBarView*>(data)->m_pMenuBar->OnShortcut(menu, index);
    }
    static void OnOpening(void* data) {
        static_cast<CHfcGtkMenuBarView*>(data)->m_pMenuBar->OnTrackingBegins();
    }
    static void OnHierarchyChanged(GtkWidget* bar, GtkWidget*, gpointer data) {
        // Outside a window this gives the topmost ancestor, or the bar itself, hence the type test
        // below.
        GtkWidget* toplevel = gtk_widget_get_toplevel(bar);
        static_cast<CHfcGtkMenuBarView*>(data)->SetShortcutWindow(
            GTK_IS_WINDOW(toplevel) ? GTK_WINDOW(toplevel) : nullptr);
    }
    // Moves the shortcuts onto the window (null: off the window they were on).
    void SetShortcutWindow(GtkWindow* window) {
        if (window == m_pWindow) return;
        // The weak pointer is registered under the address of m_pWindow, so it must be removed
        // before the field takes another window.
        if (m_pWindow) {
            gtk_window_remove_accel_group(m_pWindow, m_pAccelGroup);
            g_object_remove_weak_pointer(G_OBJECT(m_pWindow), reinterpret_cast<gpointer*>(&m_pWindow));
        }
        m_pWindow = window;
        if (m_pWindow) {
            gtk_window_add_accel_group(m_pWindow, m_pAccelGroup);
            // A window that goes while the bar is in it clears this.
            g_object_add_weak_pointer(G_OBJECT(m_pWindow), reinterpret_cast<gpointer*>(&m_pWindow));
        }
    }

    CHfcMenuBar* m_pMenuBar;
    GtkWidget* m_pBar = nullptr;
    GtkAccelGroup* m_pAccelGroup = nullptr;
    std::unique_ptr<CHfcGtkMenuWidgets> m_pWidgets;
    gulong m_uHierarchyHandler = 0;
    GtkWindow* m_pWindow = nullptr;
};

// Null for a null bar, a bar without a view and a view of another class alike.
CHfcGtkMenuBarView* ViewOf(CHfcMenuBar* menuBar) {
    return menuBar ? dynamic_cast<CHfcGtkMenuBarView*>(menuBar->GetView()) : nullptr;
}

}  // namespace

CHfcMenuBarView* HfcGtkCreateMenuBarView(CHfcMenuBar* menuBar) {
    if (!menuBar || !menuBar->GetMenuBarHandle()) return nullptr;
    return new CHfcGtkMenuBarView(menuBar);
}

bool HfcGtkAttachMenuBar(CHfcMenuBar* menuBar, GtkWindow* window, GtkBox* box) {
    CHfcGtkMenuBarView* view = ViewOf(menuBar);
    return view && view->Attach(window, box);
}

void HfcGtkDetachMenuBar(CHfcMenuBar* menuBar) {
    if (CHfcGtkMenuBarView* view = ViewOf(menuBar)) view->Detach();
}

GtkWidget* HfcGtkGetMenuBarWidget(CHfcMenuBar* menuBar) {
    CHfcGtkMenuBarView* view = ViewOf(menuBar);
    return view ? view->GetBar() : nullptr;
}

GtkAccelGroup* HfcGtkGetMenuBarAccelGroup(CHfcMenuBar* menuBar) {
    CHfcGtkMenuBarView* view = ViewOf(menuBar);
    return view ? view->GetAccelGroup() : nullptr;
}

GtkWidget* HfcGtkGetMenuBarItem(CHfcMenuBar* menuBar, uint32_t command) {
    CHfcGtkMenuBarView* view = ViewOf(menuBar);
    return view ? view->FindItem(command) : nullptr;
}
