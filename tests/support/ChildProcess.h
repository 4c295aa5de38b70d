#pragma once

#include <functional>

// Runs body in a forked child process, for what a test can't undo in its own process (resource
// limits, a lower user, a process that ends abruptly). Answers how the child ended: its exit status
// (the body's answer, 0 to 255; 125 when the body threw), or -N when signal N ended it, or -1 when
// no child could be started. The body reports through its answer only: a failed check inside it
// doesn't reach the test.
int RunInChildProcess(const std::function<int()>& body);
