#include "platform/ui/gtk/HfcGtkMainThread.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <pango/pangocairo.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "platform/ui/HfcWindowBackend.h"

namespace {

std::atomic<GThread*> g_pMainThread{nullptr};

// The display's connection is gone: the program keeps what it must, then the process ends as the
// toolkit's own handler ends it. Nothing here may call the display or the toolkit again.
int DisplayLost(Display*) {
    HfcRunDisplayLostHandler();
    _exit(1);
}

}  // namespace

bool HfcGtkInit() {
    const bool first = !g_pMainThread.load();
    if (first) HfcGtkSetStartEnvironment();
    // The program's name for the desktop: the windows' class, which the desktop's entry names as
    // the windows it started, and the application id a Wayland compositor matches it by.
    // Named once: a display that could not be opened is tried again by the next backend.
    const std::string& id = HfcGetApplicationId();
    static std::atomic<bool> s_bNamed{false};
    if (!s_bNamed.exchange(true)) {
        if (!id.empty()) g_set_prgname(id.c_str());
        if (!HfcGetApplicationName().empty()) g_set_application_name(HfcGetApplicationName().c_str());
    }
    if (!gtk_init_check(nullptr, nullptr)) return false;
    // Opening the display made the class of the program's name, capitalised: the windows made
    // from here on take the id as it is.
    if (first && !id.empty()) gdk_set_program_class(id.c_str());
    // In place of the toolkit's handler of a lost X connection, which ends the process there and
    // then: no exit handler runs after it, and no signal comes first.
    if (first && GDK_IS_X11_DISPLAY(gdk_display_get_default())) XSetIOErrorHandler(DisplayLost);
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
