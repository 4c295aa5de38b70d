#pragma once

#include <cstdint>

// One row of a parameter table: a bit field inside a device block. The field's value is
// (byte >> shift) & mask.
struct tagT2840ParameterMap {
    int32_t iByte;
    int32_t iShift;
    int32_t iMask;
};
