#pragma once

// Opens the display for the toolkit and records the calling thread as the one the toolkit runs
// on; false without a display. Every GTK backend starts with it.
bool HfcGtkInit();
// True on the thread that opened the display.
bool HfcGtkIsMainThread();
