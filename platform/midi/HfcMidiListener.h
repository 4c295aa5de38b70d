#pragma once

#include <cstdint>

class CHfcMidi;
class CHfcMidiMessage;

// What a MIDI port object tells those who listen to it. Every default does nothing. The calls come
// on the MIDI threads: a listener only queues, signals or posts, and never waits for the main thread.
class CHfcMidiListener {
public:
    virtual ~CHfcMidiListener() = default;

    virtual void OnHfcMidiInShortMessage(CHfcMidi*, CHfcMidiMessage&) {}
    virtual void OnHfcMidiInLongMessageReceived(CHfcMidi*, CHfcMidiMessage&) {}
    // Progress of a System Exclusive message still open: the bytes of this packet that belong to it.
    virtual void OnHfcMidiInLongMessageReceiving(CHfcMidi*, int /*count*/, uint8_t* /*bytes*/) {}
    virtual void OnHfcMidiOutSysExSendComplete(CHfcMidi*, int /*size*/) {}
    virtual void OnHfcMidiNotification(CHfcMidi*, int, int) {}
    virtual void OnHfcMidiInShortMessage(CHfcMidi*, int /*length*/, uint8_t* /*bytes*/) {}
    // A whole System Exclusive message, F0 to F7.
    virtual void OnHfcMidiInLongMessageReceived(CHfcMidi*, int /*size*/, uint8_t* /*bytes*/) {}
    // Kept for the interface's shape; never called.
    virtual void OnHfcMidiInReceive(CHfcMidi*, int, uint8_t*) {}
    virtual void OnHfcMidiInReceiving(CHfcMidi*, int, uint8_t*) {}
};
