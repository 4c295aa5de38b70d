#pragma once

#include <cstdint>

// A point in pixels, y downwards.
struct tagHfcPoint {
    int32_t x;
    int32_t y;
};

// A rectangle in pixels; right and bottom are exclusive.
struct tagHfcRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};
