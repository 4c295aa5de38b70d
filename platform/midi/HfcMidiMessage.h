#pragma once

#include <cstdint>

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
    // A meta event: FF, type & 0x7F, length, data.
    static CHfcMidiMessage MetaEvent(int type, const uint8_t* data, int length);
    CHfcMidiMessage(const CHfcMidiMessage& other);
    CHfcMidiMessage& operator=(const CHfcMidiMessage& other);
    virtual ~CHfcMidiMessage();

    uint8_t operator[](uint32_t i) const { return i < m_uSize ? m_pBytes[i] : 0; }
    const uint8_t* GetBytes() const { return m_pBytes; }
    uint8_t* GetBytes() { return m_pBytes; }
    uint32_t GetSize() const { return m_uSize; }
    int64_t GetTimeStamp() const { return m_iTimeStamp; }
    void SetTimeStamp(int64_t time) { m_iTimeStamp = time; }

    uint8_t GetStatusByte() const;
    int GetChannel() const;
    void SetChannel(int channel);
    uint8_t GetParam1() const;
    uint8_t GetParam2() const;

    bool IsClock() const { return m_uSize >= 1 && m_pBytes[0] == 0xF8; }
    bool IsSysEx() const { return m_uSize >= 1 && m_pBytes[0] == 0xF0; }
    bool IsProgramChange() const { return HasStatusKind(0xC0); }
    bool IsPitchBend() const { return HasStatusKind(0xE0); }
    bool IsControlChange() const { return HasStatusKind(0xB0); }
    bool IsNoteOff() const { return HasStatusKind(0x80); }
    bool IsNoteOn() const { return HasStatusKind(0x90); }
    bool IsNote() const { return IsNoteOff() || IsNoteOn(); }

    bool IsMetaEvent() const { return m_uSize >= 3 && m_pBytes[0] == 0xFF; }
    int GetMetaEventType() const { return IsMetaEvent() ? m_pBytes[1] : -1; }
    int GetMetaEventSize() const { return IsMetaEvent() ? m_pBytes[2] : 0; }
    const uint8_t* GetMetaEventData() const;
    bool GetMetaEventString(char* dst, int n) const;

private:
    void Assign(const uint8_t* bytes, uint32_t size);
    bool HasStatusKind(uint8_t kind) const { return m_uSize >= 1 && (m_pBytes[0] & 0xF0) == kind; }

    uint8_t* m_pBytes;
    uint32_t m_uSize;
    int64_t m_iTimeStamp;
};
