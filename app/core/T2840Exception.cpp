/*
 * Turns an error code into a message key through a table for each exception class and passes the
 * key to an installed hook; while none is installed, nothing is shown.
 */
#include "app/core/T2840Exception.h"

#include <atomic>

namespace {

const int kFileKeys[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 42};
const int kMidiKeys[13] = {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28};

std::atomic<CT2840Exception::DisplayHook> g_pfnDisplayHook{nullptr};

template <unsigned N>
int KeyFromTable(const int (&table)[N], int code) {
    // Compared unsigned, so a negative code is out of range too.
    return static_cast<unsigned>(code) < N ? table[code] : 0;
}

}  // namespace

int CT2840Exception::GetErrorStringResourceKey(int) const {
    return 0;
}

void CT2840Exception::DisplayErrorString() {
    // Loaded once into a local, so a hook cleared by another thread can't become null between the
    // test and the call.
    if (DisplayHook hook = g_pfnDisplayHook.load())
        hook(GetErrorStringResourceKey(GetErrorCode()), kStyleStopOk);
}

void CT2840Exception::SetDisplayHook(DisplayHook hook) {
    g_pfnDisplayHook.store(hook);
}

int CT2840FileException::GetErrorStringResourceKey(int code) const {
    return KeyFromTable(kFileKeys, code);
}

int CT2840MidiException::GetErrorStringResourceKey(int code) const {
    return KeyFromTable(kMidiKeys, code);
}
