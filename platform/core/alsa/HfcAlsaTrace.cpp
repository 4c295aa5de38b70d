/*
 * Passes errors raised inside the ALSA library to the debug trace as single formatted lines,
 * adding the error's text when there is a code.
 */
#include "platform/core/alsa/HfcAlsaTrace.h"

#include <alsa/asoundlib.h>

#include <cstdarg>
#include <cstdio>

#include "platform/core/HfcUtil.h"

namespace {

void TraceAlsaMessage(const char* file, int line, const char* function, int error, const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // Either name may be null, which %s must not be given.
    if (!file) file = "";
    if (!function) function = "";
    if (error)
        HfcDebugPrintf("ALSA %s:%d (%s): %s: %s", file, line, function, text, snd_strerror(error));
    else
        HfcDebugPrintf("ALSA %s:%d (%s): %s", file, line, function, text);
}

}  // namespace

void HfcRouteAlsaMessagesToTrace() {
    snd_lib_error_set_handler(&TraceAlsaMessage);
}
