#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// The assembly buffer of one incoming System Exclusive message, from its F0 on. It holds at most
// kMaxSize bytes, the length of the longest message the device sends (the sample data dump of a
// full bank), so a source that never sends F7 can't make it grow without bound.
class CSysExBuffer {
public:
    // Frames of a full bank plus the one the end value rounds up to, 4 bytes each, packed 7 in 8,
    // after the 9-byte header and before the F7.
    static constexpr int kMaxFrames = 671744 + 1;
    static constexpr int kMaxSize =
        (kMaxFrames * 4) / 7 * 8 + ((kMaxFrames * 4) % 7 ? (kMaxFrames * 4) % 7 + 1 : 0) + 10;

    CSysExBuffer() = default;
    virtual ~CSysExBuffer() = default;

    void Clear() { m_aBytes.clear(); }
    // false, leaving the buffer as it was, when the byte would pass the cap (only an F7 may take
    // the last place).
    bool Append(uint8_t byte);
    // Appends a run of bytes other than F7, as many as the cap leaves room for (or none when the
    // memory is not there); answers how many.
    int Append(const uint8_t* bytes, int count);
    int GetSize() const { return static_cast<int>(m_aBytes.size()); }
    const uint8_t* GetData() const { return m_aBytes.data(); }
    // A copy of the bytes for the caller to keep; null when empty or when the memory is not there.
    std::unique_ptr<uint8_t[]> GetBufferPtr() const;
    // The message itself, lent out without a copy and given back with ReturnBytes, so that its
    // memory serves the next message.
    std::vector<uint8_t> LendBytes() { return std::move(m_aBytes); }
    void ReturnBytes(std::vector<uint8_t>&& bytes) { m_aBytes = std::move(bytes); }

    bool IsAssembling() const { return m_bAssembling; }
    void SetAssembling(bool assembling) { m_bAssembling = assembling; }

private:
    bool m_bAssembling = false;
    std::vector<uint8_t> m_aBytes;
};
