#include "platform/midi/HfcMidiMessage.h"

#include <algorithm>
#include <cstring>
#include <new>

CHfcMidiMessage::CHfcMidiMessage() : m_pBytes(nullptr), m_uSize(0), m_iTimeStamp(0) {}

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
    Assign(other.m_pBytes, other.m_uSize);
    m_iTimeStamp = other.m_iTimeStamp;
}

CHfcMidiMessage& CHfcMidiMessage::operator=(const CHfcMidiMessage& other) {
    if (this != &other) {
        Assign(other.m_pBytes, other.m_uSize);
        m_iTimeStamp = other.m_iTimeStamp;
    }
    return *this;
}

CHfcMidiMessage::~CHfcMidiMessage() {
    delete[] m_pBytes;
}

void CHfcMidiMessage::Assign(const uint8_t* bytes, uint32_t size) {
    delete[] m_pBytes;
    m_pBytes = nullptr;
    m_uSize = 0;
    if (!bytes || size == 0) return;
    m_pBytes = new (std::nothrow) uint8_t[size];
    if (!m_pBytes) return;
    std::memcpy(m_pBytes, bytes, size);
    m_uSize = size;
}

uint8_t CHfcMidiMessage::GetStatusByte() const {
    if (m_uSize < 1 || IsMetaEvent()) return 0;
    return m_pBytes[0];
}

int CHfcMidiMessage::GetChannel() const {
    const uint8_t status = GetStatusByte();
    return (status >= 0x80 && status <= 0xEF) ? (status & 0x0F) : 0;
}

void CHfcMidiMessage::SetChannel(int channel) {
    const uint8_t status = GetStatusByte();
    if (status >= 0x80 && status <= 0xEF)
        m_pBytes[0] = static_cast<uint8_t>((status & 0xF0) | (channel & 0x0F));
}

uint8_t CHfcMidiMessage::GetParam1() const {
    return (m_uSize >= 2 && !IsMetaEvent()) ? m_pBytes[1] : 0;
}

uint8_t CHfcMidiMessage::GetParam2() const {
    return (m_uSize >= 3 && !IsMetaEvent()) ? m_pBytes[2] : 0;
}

const uint8_t* CHfcMidiMessage::GetMetaEventData() const {
    if (!IsMetaEvent() || m_pBytes[2] == 0 || m_uSize < 4) return nullptr;
    return m_pBytes + 3;
}

bool CHfcMidiMessage::GetMetaEventString(char* dst, int n) const {
    if (!IsMetaEvent() || !dst || n < 1) return false;
    // Bounded by the buffer, the event's own length byte and the bytes actually held.
    const int held = static_cast<int>(m_uSize) - 3;
    const int count = std::min({n - 1, static_cast<int>(m_pBytes[2]), held});
    if (count > 0) std::memcpy(dst, m_pBytes + 3, count);
    dst[count > 0 ? count : 0] = '\0';
    return true;
}
