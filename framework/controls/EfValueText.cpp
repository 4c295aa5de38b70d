/*
 * Converts between values and their text, keeping no state between calls.
 */
#include "framework/controls/EfValueText.h"

#include <cstdio>

#include "platform/core/HfcUtil.h"

void EfFormatValueText(char* buffer, int value, int size, int minimum) {
    if (!buffer || size < 1) return;
    // With minimum -12, 5 gives "+5" but 0 gives "0".
    std::snprintf(buffer, size_t(size), minimum < 0 && value > 0 ? "+%d" : "%d", value);
    buffer[size - 1] = 0;
}

int EfReadValueText(const char* text) {
    int value = 0;
    return HfcParseLeadingInt(text, &value) ? value : 0;
}
