/*
 * Returns the build's version text, a literal callers must not free.
 */
#include "app/shell/T2840Version.h"

#ifndef ZQ7_VERSION
#define ZQ7_VERSION "unknown"
#endif

const char* T2840GetVersion() {
    return ZQ7_VERSION;
}
