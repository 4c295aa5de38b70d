#include "platform/midi/SysExBuffer.h"

#include <cstring>
#include <new>

bool CSysExBuffer::Append(uint8_t byte) {
    // The last place is kept for the F7, so a message that fits always ends in one.
    if (GetSize() >= (byte == 0xF7 ? kMaxSize : kMaxSize - 1)) return false;
    try {
        m_aBytes.push_back(byte);
    } catch (...) {
        return false;
    }
    return true;
}

uint8_t* CSysExBuffer::GetBufferPtr() const {
    if (m_aBytes.empty()) return nullptr;
    uint8_t* copy = new (std::nothrow) uint8_t[m_aBytes.size()];
    if (copy) std::memcpy(copy, m_aBytes.data(), m_aBytes.size());
    return copy;
}
