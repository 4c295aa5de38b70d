#pragma once

#include <gtk/gtk.h>

#include <functional>

// Runs the toolkit's loop (and with it the program's, on the same context) until the condition
// holds or ms milliseconds have passed; answers the condition.
inline bool GtkWaitFor(const std::function<bool()>& condition, int ms) {
    for (int waited = 0; waited < ms; waited += 5) {
        if (condition()) return true;
        while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
        g_usleep(5000);
    }
    return condition();
}
