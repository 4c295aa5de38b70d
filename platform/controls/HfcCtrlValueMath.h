#pragma once

#include <climits>
#include <cstdint>

// A 64-bit intermediate held to the int range: drag accumulators and value arithmetic of the
// controls never wrap, however far a pointer travels.
inline int32_t HfcSaturateInt(int64_t value) {
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return int32_t(value);
}
