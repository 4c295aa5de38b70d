#include "platform/midi/SysExBuffer.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {
constexpr size_t kLongMessage = 64 * 1024;
}  // namespace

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

int CSysExBuffer::Append(const uint8_t* bytes, int count) {
    const int room = kMaxSize - 1 - GetSize();
    const int n = count < room ? count : room;
    if (!bytes || n <= 0) return 0;
    try {
        // A long message (only a sample dump is) gets the longest one's room at once rather than
        // doubling its way there, a copy each time.
        const size_t needed = m_aBytes.size() + static_cast<size_t>(n);
        if (needed > m_aBytes.capacity())
            m_aBytes.reserve(needed > kLongMessage ? kMaxSize : std::max(needed, 2 * m_aBytes.capacity()));
        m_aBytes.insert(m_aBytes.end(), bytes, bytes + n);
    } catch (...) {
        return 0;
    }
    return n;
}

std::unique_ptr<uint8_t[]> CSysExBuffer::GetBufferPtr() const {
    if (m_aBytes.empty()) return nullptr;
    std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[m_aBytes.size()]);
    if (copy) std::memcpy(copy.get(), m_aBytes.data(), m_aBytes.size());
    return copy;
}
