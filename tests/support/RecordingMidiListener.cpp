/*
 * Keeps a record of MIDI callbacks that may come from other threads, with one mutex guarding the
 * lists, the count and the trace. Each callback form has its own list, so a test can tell whether
 * a message came as an object or as raw bytes. The byte form of a long message and a send
 * completion also wake the waiting methods.
 */
#include "tests/support/RecordingMidiListener.h"

#include <chrono>

namespace {
// Copies the bytes so the record does not depend on the caller's buffer; a null pointer or a count
// of zero or less gives an empty entry.
CRecordingMidiListener::Bytes Copy(const uint8_t* bytes, int n) {
    return bytes && n > 0 ? CRecordingMidiListener::Bytes(bytes, bytes + n) : CRecordingMidiListener::Bytes();
}
}  // namespace

void CRecordingMidiListener::OnHfcMidiInShortMessage(CHfcMidi*, CHfcMidiMessage& message) {
    std::lock_guard<std::mutex> lock(m_mMutex);
    m_aShortMessages.push_back(Copy(message.GetBytes(), static_cast<int>(message.GetSize())));
    m_sTrace += 's';
}

void CRecordingMidiListener::OnHfcMidiInLongMessageReceived(CHfcMidi*, CHfcMidiMessage& message) {
    std::lock_guard<std::mutex> lock(m_mMutex);
    // Kept apart from the byte form and wakes nobody: WaitLongs counts only m_aLongs.
    m_aLongMessages.push_back(Copy(message.GetBytes(), static_cast<int>(message.GetSize())));
    m_sTrace += 'l';
}

void CRecordingMidiListener::OnHfcMidiInLongMessageReceiving(CHfcMidi*, int count, uint8_t*) {
    std::lock_guard<std::mutex> lock(m_mMutex);
    // Only the count is kept, not the bytes received so far.
    m_aProgress.push_back(count);
    m_sTrace += 'p';
}

void CRecordingMidiListener::OnHfcMidiOutSysExSendComplete(CHfcMidi*, int size) {
    {
        std::lock_guard<std::mutex> lock(m_mMutex);
        m_aCompletions.push_back(size);
        m_sTrace += 'c';
    }
    // Notified after the lock is released, so a woken waiter need not block on it again.
    m_mChanged.notify_all();
}

void CRecordingMidiListener::OnHfcMidiNotification(CHfcMidi*, int, int) {
    std::lock_guard<std::mutex> lock(m_mMutex);
    // Counted only; notifications leave no letter in the trace.
    ++m_iNotifications;
}

void CRecordingMidiListener::OnHfcMidiInShortMessage(CHfcMidi*, int length, uint8_t* bytes) {
    std::lock_guard<std::mutex> lock(m_mMutex);
    m_aShorts.push_back(Copy(bytes, length));
    m_sTrace += 'S';
}

void CRecordingMidiListener::OnHfcMidiInLongMessageReceived(CHfcMidi*, int size, uint8_t* bytes) {
    {
        std::lock_guard<std::mutex> lock(m_mMutex);
        m_aLongs.push_back(Copy(bytes, size));
        m_sTrace += 'L';
    }
    m_mChanged.notify_all();
}

std::vector<CRecordingMidiListener::Bytes> CRecordingMidiListener::Shorts() {
    std::lock_guard<std::mutex> lock(m_mMutex);
    return m_aShorts;
}

std::vector<CRecordingMidiListener::Bytes> CRecordingMidiListener::Longs() {
    std::lock_guard<std::mutex> lock(m_mMutex);
    return m_aLongs;
}

std::vector<int> CRecordingMidiListener::Progress() {
    std::lock_guard<std::mutex> lock(m_mMutex);
    return m_aProgress;
}

std::vector<int> CRecordingMidiListener::Completions() {
    std::lock_guard<std::mutex> lock(m_mMutex);
    return m_aCompletions;
}

int CRecordingMidiListener::Notifications() {
    std::lock_guard<std::mutex> lock(m_mMutex);
    return m_iNotifications;
}

std::string CRecordingMidiListener::Trace() {
    std::lock_guard<std::mutex> lock(m_mMutex);
    return m_sTrace;
}

// Exactly one list is given, the other being null. The size is checked under the lock before
// waiting and after each wake, so entries that came earlier count and a stray wake does no harm.
// False means the time ran out with fewer than n.
bool CRecordingMidiListener::WaitFor(const std::vector<Bytes>* longs, const std::vector<int>* completions,
                                     size_t n, unsigned timeoutMs) {
    std::unique_lock<std::mutex> lock(m_mMutex);
    return m_mChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                               [&] { return longs ? longs->size() >= n : completions->size() >= n; });
}

bool CRecordingMidiListener::WaitLongs(size_t n, unsigned timeoutMs) {
    return WaitFor(&m_aLongs, nullptr, n, timeoutMs);
}

bool CRecordingMidiListener::WaitCompletions(size_t n, unsigned timeoutMs) {
    return WaitFor(nullptr, &m_aCompletions, n, timeoutMs);
}

// Waits count from zero again: after this, WaitLongs(1) needs a new message.
void CRecordingMidiListener::Clear() {
    std::lock_guard<std::mutex> lock(m_mMutex);
    m_aShorts.clear();
    m_aShortMessages.clear();
    m_aLongs.clear();
    m_aLongMessages.clear();
    m_aProgress.clear();
    m_aCompletions.clear();
    m_iNotifications = 0;
    m_sTrace.clear();
}
