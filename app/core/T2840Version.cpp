/*
 * Hands out two build-time strings, with a fallback for each macro left undefined.
 */
#include "app/core/T2840Version.h"

#ifndef ZQ7_VERSION
#define ZQ7_VERSION "unknown"
#endif
#ifndef ZQ7_APP_ID
#define ZQ7_APP_ID "org.zq7editor.Editor"
#endif

const char* T2840GetVersion() {
    return ZQ7_VERSION;
}

const char* T2840GetApplicationId() {
    return ZQ7_APP_ID;
}
