/*
 * Holds a message as one byte vector and answers queries from fixed positions: status at 0,
 * parameters at 1 and 2. Copies go through Assign, which leaves the message empty when memory runs
 * out. Three or more bytes starting with FF count as a meta event, for which the status and
 * parameter getters answer 0.
 */
#include "platform/midi/HfcMidiMessage.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

CHfcMidiMessage::CHfcMidiMessage() : m_iTimeStamp(0) {}

CHfcMidiMessage::CHfcMidiMessage(uint8_t b0) : CHfcMidiMessage() {
    Assign(&b0, 1);
}

CHfcMidiMessage::CHfcMidiMessage(uint8_t b0, uint8_t b1) : CHfcMidiMessage() {
    const uint8_t bytes[2] = {b0, b1};
    Assign(bytes, 2);
}

CHfcMidiMessage::CHfcMidiMessage(uint8_t b0, uint8_t b1, uint8_t b2) : CHfcMidiMessage() {
    const uint8_t bytes[3] = {b0, b1, b2};
    Assign(bytes, 3);
}

CHfcMidiMessage::CHfcMidiMessage(const uint8_t* bytes, uint32_t size) : CHfcMidiMessage() {
    Assign(bytes, size);
}

CHfcMidiMessage::CHfcMidiMessage(std::vector<uint8_t>&& bytes)
    : m_aBytes(std::move(bytes)), m_iTimeStamp(0) {}

// Input out of range is cut: a length of 300 keeps the first 255 bytes, a negative length or null
// data gives none, and type 0x81 becomes 0x01.
CHfcMidiMessage CHfcMidiMessage::MetaEvent(int type, const uint8_t* data, int length) {
    // The length travels in one byte.
    const int n = std::clamp(data ? length : 0, 0, 255);
    uint8_t bytes[3 + 255];
    bytes[0] = 0xFF;
    bytes[1] = static_cast<uint8_t>(type & 0x7F);
    bytes[2] = static_cast<uint8_t>(n);
    if (n > 0) std::memcpy(bytes + 3, data, n);
    return CHfcMidiMessage(bytes, static_cast<uint32_t>(3 + n));
}

CHfcMidiMessage::CHfcMidiMessage(const CHfcMidiMessage& other) : CHfcMidiMessage() {
    Assign(other.GetBytes(), other.GetSize());
    m_iTimeStamp = other.m_iTimeStamp;
}

CHfcMidiMessage& CHfcMidiMessage::operator=(const CHfcMidiMessage& other) {
    // Assign clears the vector before copying, so assigning a message to itself would lose its
    // bytes.
    if (this != &other) {
        Assign(other.GetBytes(), other.GetSize());
        m_iTimeStamp = other.m_iTimeStamp;
    }
    return *this;
}

CHfcMidiMessage::~CHfcMidiMessage() = default;

std::vector<uint8_t> CHfcMidiMessage::ReleaseBytes() {
    return std::exchange(m_aBytes, {});
}

void CHfcMidiMessage::Assign(const uint8_t* bytes, uint32_t size) {
    m_aBytes.clear();
    if (!bytes || size == 0) return;
    try {
        m_aBytes.assign(bytes, bytes + size);
    } catch (const std::bad_alloc&) {
        m_aBytes.clear();
    }
}

uint8_t CHfcMidiMessage::GetStatusByte() const {
    if (GetSize() < 1 || IsMetaEvent()) return 0;
    return m_aBytes[0];
}

// Only 0x80 to 0xEF carry a channel: 0x93 gives 3. Anything else gives 0, which is also a valid
// channel.
int CHfcMidiMessage::GetChannel() const {
    const uint8_t status = GetStatusByte();
    return (status >= 0x80 && status <= 0xEF) ? (status & 0x0F) : 0;
}

// Keeps the upper four bits and wraps the channel: 0x93 with channel 17 becomes 0x91. A message
// without a channel stays unchanged.
void CHfcMidiMessage::SetChannel(int channel) {
    const uint8_t status = GetStatusByte();
    if (status >= 0x80 && status <= 0xEF)
        m_aBytes[0] = static_cast<uint8_t>((status & 0xF0) | (channel & 0x0F));
}

uint8_t CHfcMidiMessage::GetParam1() const {
    return (GetSize() >= 2 && !IsMetaEvent()) ? m_aBytes[1] : 0;
}

uint8_t CHfcMidiMessage::GetParam2() const {
    return (GetSize() >= 3 && !IsMetaEvent()) ? m_aBytes[2] : 0;
}

const uint8_t* CHfcMidiMessage::GetMetaEventData() const {
    // IsMetaEvent must come first, as it proves that byte 2 exists.
    if (!IsMetaEvent() || m_aBytes[2] == 0 || GetSize() < 4) return nullptr;
    return m_aBytes.data() + 3;
}

bool CHfcMidiMessage::GetMetaEventString(char* dst, int n) const {
    if (!IsMetaEvent() || !dst || n < 1) return false;
    // Bounded by the buffer, the event's own length byte and the bytes actually held.
    const int held = static_cast<int>(GetSize()) - 3;
    // With n 4, a length byte of 10 and 6 bytes held, 3 bytes are copied and the terminator takes
    // the last place.
    const int count = std::min({n - 1, static_cast<int>(m_aBytes[2]), held});
    if (count > 0) std::memcpy(dst, m_aBytes.data() + 3, count);
    dst[count > 0 ? count : 0] = '\0';
    return true;
}
