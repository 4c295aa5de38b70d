#include "platform/ui/gtk/HfcGtkMainThread.h"

#include <gtk/gtk.h>

#include <atomic>

namespace {

std::atomic<GThread*> g_pMainThread{nullptr};

}  // namespace

bool HfcGtkInit() {
    if (!g_pMainThread.load()) HfcGtkSetStartEnvironment();
    if (!gtk_init_check(nullptr, nullptr)) return false;
    g_pMainThread.store(g_thread_self());
    return true;
}

bool HfcGtkIsMainThread() {
    return g_pMainThread.load() == g_thread_self();
}
