// Another program's drag of one file, for the end-to-end test: a small window at the given place
// that offers the file's URI (text/uri-list) when a drag starts on it, as a file manager does.
//   zq7-test-drag-source FILE X Y
// It says "ready" on its standard output once its window is on the screen, "action N" each time
// the window under the drag answers with another action (0: it would not take the drop here), and
// "ended 1" (the drop was taken) or "ended 0" (refused, or let go where nothing takes it) when the
// drag is over; then it ends.
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string g_sUri;
bool g_bPainted = false;

void OnAfterPaint(GdkFrameClock* clock, gpointer data) {
    g_signal_handlers_disconnect_by_func(clock, reinterpret_cast<gpointer>(OnAfterPaint), data);
    std::printf("ready\n");
    std::fflush(stdout);
}

gboolean OnDraw(GtkWidget* area, cairo_t* cr, gpointer) {
    if (!g_bPainted)
        g_signal_connect_object(gtk_widget_get_frame_clock(area), "after-paint", G_CALLBACK(OnAfterPaint),
                                area, GConnectFlags(0));
    g_bPainted = true;
    cairo_set_source_rgb(cr, 0.2, 0.5, 0.3);
    cairo_paint(cr);
    return TRUE;
}

void OnDataGet(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint, gpointer) {
    gchar* uris[] = {const_cast<gchar*>(g_sUri.c_str()), nullptr};
    gtk_selection_data_set_uris(data, uris);
}

// The action the window under the drag last answered with, looked at every 20 ms.
GdkDragContext* g_pDrag = nullptr;
int g_iAction = 0;

gboolean OnWatch(gpointer) {
    if (!g_pDrag) return G_SOURCE_REMOVE;
    const int action = int(gdk_drag_context_get_selected_action(g_pDrag));
    if (action != g_iAction) {
        g_iAction = action;
        std::printf("action %d\n", action);
        std::fflush(stdout);
    }
    return G_SOURCE_CONTINUE;
}

void OnDragBegin(GtkWidget*, GdkDragContext* context, gpointer) {
    g_pDrag = GDK_DRAG_CONTEXT(g_object_ref(context));
    g_timeout_add(20, OnWatch, nullptr);
}

// A drag let go where nothing takes it is never dropped: the toolkit tells it here, and only
// here, as the drop's own result means nothing then.
bool g_bFailed = false;

gboolean OnDragFailed(GtkWidget*, GdkDragContext*, GtkDragResult, gpointer) {
    g_bFailed = true;
    return TRUE;  // no animation of the drag going back
}

void OnDragEnd(GtkWidget*, GdkDragContext* context, gpointer) {
    if (g_pDrag) g_object_unref(g_pDrag);
    g_pDrag = nullptr;
    std::printf("ended %d\n", !g_bFailed && gdk_drag_drop_succeeded(context) ? 1 : 0);
    std::fflush(stdout);
    gtk_main_quit();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || !gtk_init_check(&argc, &argv)) {
        std::fprintf(stderr, "usage: zq7-test-drag-source FILE X Y (with a display)\n");
        return 2;
    }
    gchar* uri = g_filename_to_uri(argv[1], nullptr, nullptr);
    if (!uri) return 2;
    g_sUri = uri;
    g_free(uri);

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "Drag source");
    gtk_window_move(GTK_WINDOW(window), std::atoi(argv[2]), std::atoi(argv[3]));
    GtkWidget* area = gtk_drawing_area_new();
    gtk_widget_set_size_request(area, 60, 40);
    gtk_container_add(GTK_CONTAINER(window), area);
    g_signal_connect(area, "draw", G_CALLBACK(OnDraw), nullptr);

    GtkTargetEntry target{const_cast<gchar*>("text/uri-list"), 0, 0};
    gtk_drag_source_set(area, GDK_BUTTON1_MASK, &target, 1, GdkDragAction(GDK_ACTION_COPY | GDK_ACTION_MOVE));
    g_signal_connect(area, "drag-data-get", G_CALLBACK(OnDataGet), nullptr);
    g_signal_connect(area, "drag-begin", G_CALLBACK(OnDragBegin), nullptr);
    g_signal_connect(area, "drag-failed", G_CALLBACK(OnDragFailed), nullptr);
    g_signal_connect(area, "drag-end", G_CALLBACK(OnDragEnd), nullptr);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
