#pragma once

#include <cstdlib>

// The toolkit's environment as the program starts it, set before the display is opened. The
// program composes every picture itself and asks the toolkit for no OpenGL: without this, opening
// the display loads and probes the machine's GL drivers, which costs the start-up tens of
// milliseconds and the process tens of megabytes. A setting of the user's own is kept.
inline void HfcGtkSetStartEnvironment() {
    setenv("GDK_GL", "disable", 0);
}

// Opens the display for the toolkit and records the calling thread as the one the toolkit runs
// on; false without a display. Every GTK backend starts with it.
bool HfcGtkInit();
// True on the thread that opened the display.
bool HfcGtkIsMainThread();
