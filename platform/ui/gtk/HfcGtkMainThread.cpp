#include "platform/ui/gtk/HfcGtkMainThread.h"

#include <gtk/gtk.h>

#include <atomic>
#include <cstdlib>

namespace {

std::atomic<GThread*> g_pMainThread{nullptr};

}  // namespace

bool HfcGtkInit() {
    // The program composes every picture itself and asks the toolkit for no OpenGL: without this,
    // opening the display loads and probes the machine's GL drivers, which costs the start-up tens
    // of milliseconds and the process tens of megabytes. A setting of the user's own is kept.
    if (!g_pMainThread.load()) setenv("GDK_GL", "disable", 0);
    if (!gtk_init_check(nullptr, nullptr)) return false;
    g_pMainThread.store(g_thread_self());
    return true;
}

bool HfcGtkIsMainThread() {
    return g_pMainThread.load() == g_thread_self();
}
