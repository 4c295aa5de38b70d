#pragma once

#include <atomic>

// The command-line program's stop: SIGINT or SIGTERM asks the running operation to stop at its next
// message or block. The signal number is kept (0 while none came); a save asked to stop fails
// before its file is put in place, so that no file and no temporary is left.
void T2840CliRequestStop(int signal);
// The signal that asked the program to stop, or 0.
int T2840CliStopSignal();
// The flag itself, for the file layer's save stop.
const std::atomic<int>& T2840CliStopFlag();
// The exit status of a stop by that signal: 128 + its number (130 for SIGINT, 143 for SIGTERM).
int T2840CliStopStatus();
// Catches SIGINT and SIGTERM for the stop; a second signal of either ends the program at once.
void T2840CliCatchStopSignals();
