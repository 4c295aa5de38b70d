#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/HfcGuard.h"
#include "platform/midi/HfcMidiDriver.h"
#include "platform/midi/HfcMidiListener.h"
#include "platform/midi/HfcMidiMessage.h"
#include "platform/midi/SysExBuffer.h"

// The MIDI port object: one client of the MIDI service with at most one input connected to one
// source and one output aimed at one destination. It cuts the incoming bytes into messages,
// reassembles System Exclusive messages and hands them to its listeners, and sends System
// Exclusive messages with a completion report. Failures answer false; nothing throws.
class CHfcMidi : public CHfcMidiDriverSink {
public:
    CHfcMidi();
    virtual ~CHfcMidi();
    CHfcMidi(const CHfcMidi&) = delete;
    CHfcMidi& operator=(const CHfcMidi&) = delete;

    virtual bool Create(const char* clientName);
    virtual bool Destroy();
    virtual void OnMidiInRecv(int, uint8_t*) {}
    virtual void OnMidiInReceiving(int, uint8_t*) {}
    // Called by the send completion before the listeners.
    virtual void OnMidiOutSysExSendComplete(int /*size*/) {}

    int GetNumMidiInDevices();
    int GetNumMidiOutDevices();
    // "device - endpoint", bounded by size; always true.
    bool GetMidiInDeviceName(int index, char* name, int size);
    bool GetMidiOutDeviceName(int index, char* name, int size);

    bool MidiInOpen(int index);
    bool MidiInOpen(const char* name);
    bool MidiOutOpen(int index);
    bool MidiOutOpen(const char* name);
    void MidiInClose();
    void MidiOutClose();
    bool MidiInIsOpen() const { return m_bInPortOpen; }
    bool MidiOutIsOpen() const { return m_bOutPortOpen; }

    // One System Exclusive message, or a slice of one, sent as it is.
    bool Out(int size, uint8_t* bytes);
    bool Out(uint8_t status, uint8_t first, uint8_t second);
    bool Out(int channel, int status, int first, int second);
    bool Out(CHfcMidiMessage& message);

    void AddListener(CHfcMidiListener* listener);
    void RemoveListener(CHfcMidiListener* listener);
    void ClearListeners();
    void SetListener(CHfcMidiListener* listener);
    CHfcMidiListener* GetListener();

    // Whether the MIDI service made this object's client: without it no port is listed or opened.
    bool HasClient() const { return m_pClient != nullptr; }
    // The bytes that arrived and that were handed to the service since the object was made.
    int64_t GetBytesMoved() const { return m_iBytesMoved.load(std::memory_order_relaxed); }
    bool IsSysExReceiving();
    bool IsSysExTransmitting();

    static int GetShortMessageLength(uint8_t status);
    // The parser, on the MIDI read thread: one packet at a time.
    void AnalyzeMidiBuffer(int length, uint8_t* data);
    void OnReceivingSysEx(int length, uint8_t* data);

    // 7-bit packing of data bytes into MIDI data bytes: groups of 7 behind a byte of their top bits.
    static int CalcDumpMessageSize(int n);
    static void MemoryToMidi(uint8_t* dst, const uint8_t* src, int n);
    static void MidiToMemory(uint8_t* dst, const uint8_t* src, int n);

private:
    void OnMidiDriverPacket(int length, const uint8_t* data) override;
    void OnMidiDriverSendComplete(int size) override;
    void OnMidiDriverSetupChanged() override;

    bool GetEndpointName(bool input, int index, char* name, int size);
    int FindEndpointByName(bool input, const char* name);
    // Takes bytes into the open message; answers how many it used (fewer than length when the
    // message ended or was abandoned, the rest to be parsed as outside a message).
    int TakeSysEx(int length, const uint8_t* data);
    void NotifyShortMessage(int length, const uint8_t* data);
    void NotifyReceiving(int count, const uint8_t* data);
    void NotifyComplete();
    void AbandonSysEx();
    void SetReceiving(bool receiving);
    void SetTransmitting(bool transmitting);

    int32_t m_iInIndex;
    int32_t m_iOutIndex;
    CSysExBuffer m_cSysExBuffer;
    std::vector<CHfcMidiListener*> m_apListeners;
    CHfcGuard m_cListenerGuard;
    bool m_bSysExReceiving;
    bool m_bSysExTransmitting;
    CHfcGuard m_cFlagGuard;
    std::unique_ptr<CHfcMidiDriverClient> m_pClient;
    std::atomic<int64_t> m_iBytesMoved{0};
    bool m_bInPortOpen;
    bool m_bOutPortOpen;
};

// The note name and octave of a note number: 60 is "C4", 0 "C-1", 127 "G9".
void NoteNumberToStr(char* dst, int note, int size);
