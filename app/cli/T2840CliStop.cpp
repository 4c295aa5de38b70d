#include "app/cli/T2840CliStop.h"

#include <signal.h>

#include "platform/core/HfcFile.h"

namespace {

std::atomic<int> g_iStopSignal{0};

extern "C" void OnStopSignal(int signal) {
    // Only the flag here: the operation sees it at its next step. A second signal takes the
    // default course, for an operation that does not come to a next step.
    g_iStopSignal.store(signal);
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(SIGINT, &fallback, nullptr);
    sigaction(SIGTERM, &fallback, nullptr);
}

}  // namespace

void T2840CliRequestStop(int signal) {
    g_iStopSignal.store(signal);
}

int T2840CliStopSignal() {
    return g_iStopSignal.load();
}

const std::atomic<int>& T2840CliStopFlag() {
    return g_iStopSignal;
}

int T2840CliStopStatus() {
    return 128 + g_iStopSignal.load();
}

void T2840CliCatchStopSignals() {
    static_assert(std::atomic<int>::is_always_lock_free, "the stop flag is set in a signal handler");
    struct sigaction action {};
    action.sa_handler = &OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    CHfcFile::SetSaveStopFlag(&g_iStopSignal);
}
