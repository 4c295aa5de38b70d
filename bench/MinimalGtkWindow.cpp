// The floor of the toolkit itself, for the program-cost benchmark: a GTK 3 program that maps one
// window of the main window's content size and paints it in one colour. A button press paints it
// in the other colour, the floor of a click shown on the screen. It starts the toolkit as the
// editor does, with the same environment set in the process before the display is opened. With
// ZQ7_TRACE set it traces the end of its first frame as the editor does, with its content's place
// on the screen.
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/ui/gtk/HfcGtkMainThread.h"

namespace {

bool g_bOther = false;
bool g_bPainted = false;

void OnAfterPaint(GdkFrameClock* clock, gpointer data);

gboolean OnDraw(GtkWidget* area, cairo_t* cr, gpointer) {
    const char* trace = std::getenv("ZQ7_TRACE");
    if (!g_bPainted && trace && *trace && std::strcmp(trace, "0") != 0)
        g_signal_connect_object(gtk_widget_get_frame_clock(area), "after-paint", G_CALLBACK(OnAfterPaint),
                                area, GConnectFlags(0));
    g_bPainted = true;
    if (g_bOther)
        cairo_set_source_rgb(cr, 0.2, 0.3, 0.6);
    else
        cairo_set_source_rgb(cr, 0.8, 0.6, 0.2);
    cairo_paint(cr);
    return TRUE;
}

gboolean OnPress(GtkWidget* area, GdkEventButton*, gpointer) {
    g_bOther = !g_bOther;
    gtk_widget_queue_draw(area);
    return TRUE;
}

void OnAfterPaint(GdkFrameClock* clock, gpointer data) {
    g_signal_handlers_disconnect_by_func(clock, reinterpret_cast<gpointer>(OnAfterPaint), data);
    GtkWidget* area = GTK_WIDGET(data);
    int x = 0, y = 0;
    gdk_window_get_origin(gtk_widget_get_window(area), &x, &y);
    std::fprintf(stderr, "minimal trace: window \"Minimal\" first frame presented: content %dx%d at %d,%d\n",
                 gtk_widget_get_allocated_width(area), gtk_widget_get_allocated_height(area), x, y);
    std::fflush(stderr);
}

}  // namespace

int main(int argc, char** argv) {
    HfcGtkSetStartEnvironment();
    if (!gtk_init_check(&argc, &argv)) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "Minimal");
    gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
    GtkWidget* area = gtk_drawing_area_new();
    // The page's size, or the size the benchmark gives (ZQ7_MINIMAL_SIZE=WIDTHxHEIGHT) to stand
    // beside a zoomed page.
    int width = 700, height = 526;
    if (const char* size = std::getenv("ZQ7_MINIMAL_SIZE"))
        if (std::sscanf(size, "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0)
            width = 700, height = 526;
    gtk_widget_set_size_request(area, width, height);
    gtk_widget_add_events(area, GDK_BUTTON_PRESS_MASK);
    gtk_container_add(GTK_CONTAINER(window), area);
    g_signal_connect(area, "draw", G_CALLBACK(OnDraw), nullptr);
    g_signal_connect(area, "button-press-event", G_CALLBACK(OnPress), nullptr);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
