#pragma once

#include <cstdint>

// A four-character code ('MsgQ', 'quit', ...) as the big-endian 32-bit value the system uses.
// Written as a function because multi-character literals are implementation-defined.
constexpr uint32_t HfcFourCC(const char (&code)[5]) {
    return (uint32_t(uint8_t(code[0])) << 24) | (uint32_t(uint8_t(code[1])) << 16) |
           (uint32_t(uint8_t(code[2])) << 8) | uint32_t(uint8_t(code[3]));
}
