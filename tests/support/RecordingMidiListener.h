#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/midi/HfcMidi.h"
#include "tests/support/Patience.h"

// Records everything a port object tells its listeners, from any thread, and lets a test wait for it.
class CRecordingMidiListener : public CHfcMidiListener {
public:
    using Bytes = std::vector<uint8_t>;

    void OnHfcMidiInShortMessage(CHfcMidi*, CHfcMidiMessage& message) override;
    void OnHfcMidiInLongMessageReceived(CHfcMidi*, CHfcMidiMessage& message) override;
    void OnHfcMidiInLongMessageReceiving(CHfcMidi*, int count, uint8_t* bytes) override;
    void OnHfcMidiOutSysExSendComplete(CHfcMidi*, int size) override;
    void OnHfcMidiNotification(CHfcMidi*, int, int) override;
    void OnHfcMidiInShortMessage(CHfcMidi*, int length, uint8_t* bytes) override;
    void OnHfcMidiInLongMessageReceived(CHfcMidi*, int size, uint8_t* bytes) override;

    // Copies taken under the lock.
    std::vector<Bytes> Shorts();
    std::vector<Bytes> Longs();
    std::vector<int> Progress();
    std::vector<int> Completions();
    int Notifications();
    // The order of the calls, one letter each: s/S short (message, bytes), l/L long (message,
    // bytes), p progress, c completion.
    std::string Trace();

    // Waits until at least n complete System Exclusive messages (or completions) have arrived.
    bool WaitLongs(size_t n, unsigned timeoutMs = kPatientMs);
    bool WaitCompletions(size_t n, unsigned timeoutMs = kPatientMs);
    void Clear();

private:
    bool WaitFor(const std::vector<Bytes>* longs, const std::vector<int>* completions, size_t n,
                 unsigned timeoutMs);

    std::mutex m_mMutex;
    std::condition_variable m_mChanged;
    std::vector<Bytes> m_aShorts;
    std::vector<Bytes> m_aShortMessages;
    std::vector<Bytes> m_aLongs;
    std::vector<Bytes> m_aLongMessages;
    std::vector<int> m_aProgress;
    std::vector<int> m_aCompletions;
    int m_iNotifications = 0;
    std::string m_sTrace;
};
