#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>

namespace midi {

// One complete message taken in from the MIDI input, with the reply id it analysed to.
class ReceivedMidiBufferItem {
public:
    constexpr ReceivedMidiBufferItem() = default;
    // Copies the bytes; none when size is below 1.
    ReceivedMidiBufferItem(const uint8_t* bytes, int size, int id = -1);
    ReceivedMidiBufferItem(const ReceivedMidiBufferItem& other);
    ReceivedMidiBufferItem& operator=(const ReceivedMidiBufferItem& other);
    // Moves take the bytes over and leave the source empty.
    ReceivedMidiBufferItem(ReceivedMidiBufferItem&& other) noexcept;
    ReceivedMidiBufferItem& operator=(ReceivedMidiBufferItem&& other) noexcept;
    virtual ~ReceivedMidiBufferItem();

    // Frees its own bytes, then copies size, bytes and id when the other holds any.
    void assign(const ReceivedMidiBufferItem& other);
    bool isValidData() const { return m_pBytes != nullptr; }

    int32_t getSize() const { return m_iSize; }
    const uint8_t* getBytes() const { return m_pBytes.get(); }
    uint8_t* getBytes() { return m_pBytes.get(); }
    int32_t getId() const { return m_iId; }
    void setId(int id) { m_iId = id; }

    // The empty item: no bytes, id -1. Constant-initialised, so it exists before any code runs.
    static const ReceivedMidiBufferItem InvalidItem;

private:
    void clear();

    int32_t m_iSize = 0;
    std::unique_ptr<uint8_t[]> m_pBytes;
    int32_t m_iId = -1;
};

// The queue of messages the MIDI thread takes in for the main thread. It has no lock of its own:
// its users hold the manager's receive semaphore.
class ReceivedMidiBuffer {
public:
    ReceivedMidiBuffer() = default;
    virtual ~ReceivedMidiBuffer() = default;

    // Appends a copy. Messages that nobody takes out would pile up without end (a unit or another
    // device on the cable may talk between transfers), so the oldest go once the queue holds more
    // than maxBytes.
    void pushItem(const ReceivedMidiBufferItem& item, size_t maxBytes = kMaxQueuedBytes);
    // The same for an item that is not needed any more: its bytes move into the queue.
    void pushItem(ReceivedMidiBufferItem&& item, size_t maxBytes = kMaxQueuedBytes);
    // The caller checks that the queue is not empty.
    ReceivedMidiBufferItem popItem();
    bool empty() const { return m_aItems.empty(); }
    size_t size() const { return m_aItems.size(); }
    size_t bytes() const { return m_uBytes; }
    void clear() {
        m_aItems.clear();
        m_uBytes = 0;
    }

    // Twice the largest message of the protocol (a full bank's sample data dump).
    static constexpr size_t kMaxQueuedBytes = 16u << 20;

private:
    std::deque<ReceivedMidiBufferItem> m_aItems;
    size_t m_uBytes = 0;
};

}  // namespace midi
