#include "platform/ui/gtk/HfcGtkMainThread.h"

#include <gtk/gtk.h>
#include <pango/pangocairo.h>

#include <atomic>

namespace {

std::atomic<GThread*> g_pMainThread{nullptr};

}  // namespace

bool HfcGtkInit() {
    const bool first = !g_pMainThread.load();
    if (first) HfcGtkSetStartEnvironment();
    if (!gtk_init_check(nullptr, nullptr)) return false;
    // The toolkit's font map, which the menu bar's text is laid out with, made as soon as there is
    // a display: it reads the system's font configuration on a thread of its own while the
    // program starts its services and the theme is read, instead of when the menu bar is first
    // measured.
    if (first) pango_cairo_font_map_get_default();
    g_pMainThread.store(g_thread_self());
    return true;
}

bool HfcGtkIsMainThread() {
    return g_pMainThread.load() == g_thread_self();
}
