#pragma once

#include <cstdint>
#include <vector>

// One MIDI message or meta event (FF, type, length, data). The bytes are owned; an empty message
// holds none. Every query of a message too short for it answers 0, false or -1.
class CHfcMidiMessage {
public:
    CHfcMidiMessage();
    // The time stamp is set apart (SetTimeStamp), so that three byte values can never be taken for
    // two bytes and a time.
    explicit CHfcMidiMessage(uint8_t b0);
    CHfcMidiMessage(uint8_t b0, uint8_t b1);
    CHfcMidiMessage(uint8_t b0, uint8_t b1, uint8_t b2);
    CHfcMidiMessage(const uint8_t* bytes, uint32_t size);
    // Takes the bytes over without a copy (a System Exclusive message may be megabytes long).
    explicit CHfcMidiMessage(std::vector<uint8_t>&& bytes);
    // A meta event: FF, type & 0x7F, length, data.
    static CHfcMidiMessage MetaEvent(int type, const uint8_t* data, int length);
    CHfcMidiMessage(const CHfcMidiMessage& other);
    CHfcMidiMessage& operator=(const CHfcMidiMessage& other);
    virtual ~CHfcMidiMessage();

    uint8_t operator[](uint32_t i) const { return i < GetSize() ? m_aBytes[i] : 0; }
    // Null for an empty message.
    const uint8_t* GetBytes() const { return m_aBytes.empty() ? nullptr : m_aBytes.data(); }
    uint8_t* GetBytes() { return m_aBytes.empty() ? nullptr : m_aBytes.data(); }
    uint32_t GetSize() const { return static_cast<uint32_t>(m_aBytes.size()); }
    // Hands the bytes back, leaving the message empty.
    std::vector<uint8_t> ReleaseBytes();
    int64_t GetTimeStamp() const { return m_iTimeStamp; }
    void SetTimeStamp(int64_t time) { m_iTimeStamp = time; }

    uint8_t GetStatusByte() const;
    int GetChannel() const;
    void SetChannel(int channel);
    uint8_t GetParam1() const;
    uint8_t GetParam2() const;

    bool IsClock() const { return GetSize() >= 1 && m_aBytes[0] == 0xF8; }
    bool IsSysEx() const { return GetSize() >= 1 && m_aBytes[0] == 0xF0; }
    bool IsProgramChange() const { return HasStatusKind(0xC0); }
    bool IsPitchBend() const { return HasStatusKind(0xE0); }
    bool IsControlChange() const { return HasStatusKind(0xB0); }
    bool IsNoteOff() const { return HasStatusKind(0x80); }
    bool IsNoteOn() const { return HasStatusKind(0x90); }
    bool IsNote() const { return IsNoteOff() || IsNoteOn(); }

    bool IsMetaEvent() const { return GetSize() >= 3 && m_aBytes[0] == 0xFF; }
    int GetMetaEventType() const { return IsMetaEvent() ? m_aBytes[1] : -1; }
    int GetMetaEventSize() const { return IsMetaEvent() ? m_aBytes[2] : 0; }
    const uint8_t* GetMetaEventData() const;
    bool GetMetaEventString(char* dst, int n) const;

private:
    // A copy of the bytes; none when they cannot be had.
    void Assign(const uint8_t* bytes, uint32_t size);
    bool HasStatusKind(uint8_t kind) const { return GetSize() >= 1 && (m_aBytes[0] & 0xF0) == kind; }

    std::vector<uint8_t> m_aBytes;
    int64_t m_iTimeStamp;
};
