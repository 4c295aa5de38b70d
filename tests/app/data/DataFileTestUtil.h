#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "app/core/T2840Exception.h"

// The code a call throws as a file exception; -1 when it throws nothing.
template <class F>
int FileErrorOf(F&& call) {
    try {
        call();
    } catch (const CT2840FileException& e) {
        return e.GetErrorCode();
    }
    return -1;
}

inline std::vector<unsigned char> RandomBytes(size_t size, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<unsigned char> bytes(size);
    for (auto& b : bytes) b = static_cast<unsigned char>(random());
    return bytes;
}

// A file's bytes with one byte changed, and cut short: the damaged files of the load tests.
inline std::vector<unsigned char> ChangedBytes(std::vector<unsigned char> bytes, size_t at,
                                               unsigned char value) {
    bytes[at] = value;
    return bytes;
}
inline std::vector<unsigned char> CutBytes(const std::vector<unsigned char>& bytes, size_t size) {
    return std::vector<unsigned char>(bytes.begin(), bytes.begin() + size);
}
