#pragma once

#include <cstddef>
#include <cstdint>

// Numbers in a byte buffer in a stated byte order, for every file, clipboard and device layout:
// they are read and written byte by byte, never by copying a struct.
inline uint16_t HfcGetBE16(const uint8_t* p) {
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}
inline uint32_t HfcGetBE32(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}
inline uint16_t HfcGetLE16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t HfcGetLE32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline void HfcPutBE16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
}
inline void HfcPutBE32(uint8_t* p, uint32_t v) {
    HfcPutBE16(p, v >> 16);
    HfcPutBE16(p + 2, v);
}
inline void HfcPutLE16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void HfcPutLE32(uint8_t* p, uint32_t v) {
    HfcPutLE16(p, v);
    HfcPutLE16(p + 2, v >> 16);
}

// Exchanges the two bytes of each of count 16-bit values from src into dst: big-endian samples to
// little-endian ones and back. dst may be src itself; the two must not overlap otherwise.
void HfcSwapBytes16(uint8_t* dst, const uint8_t* src, size_t count);
