#pragma once

#include <cstdint>

// The address of one data parameter: its number, a sub-index inside a parameter made of several
// fields, and three further fields that every caller sets to -1.
struct tagEfDataId {
    int32_t iNumber;
    int32_t iSub;
    int32_t iC;
    int32_t iD;
    int32_t iE;
};

constexpr tagEfDataId EfMakeId(int32_t number, int32_t sub, int32_t c = -1, int32_t d = -1, int32_t e = -1) {
    return tagEfDataId{number, sub, c, d, e};
}
