/*
 * Keeps received MIDI messages as items that own their bytes, and queues them oldest first under a
 * byte budget. A push makes room by popping from the front, then appends; a pop moves the front
 * item out to the caller. Both keep the queue's byte total in step with the sizes of the items it
 * holds.
 */
#include "app/midi/ReceivedMidiBuffer.h"

#include <cstring>
#include <utility>

namespace midi {

constinit const ReceivedMidiBufferItem ReceivedMidiBufferItem::InvalidItem;

ReceivedMidiBufferItem::ReceivedMidiBufferItem(const uint8_t* bytes, int size, int id) : m_iId(id) {
    if (size < 1 || !bytes) return;
    m_pBytes = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(size));
    std::memcpy(m_pBytes.get(), bytes, static_cast<size_t>(size));
    m_iSize = size;
}

// An item without bytes passes a null pointer and size 0, so the copy is empty too but keeps the
// id.
ReceivedMidiBufferItem::ReceivedMidiBufferItem(const ReceivedMidiBufferItem& other)
    : ReceivedMidiBufferItem(other.m_pBytes.get(), other.m_iSize, other.m_iId) {}

ReceivedMidiBufferItem& ReceivedMidiBufferItem::operator=(const ReceivedMidiBufferItem& other) {
    if (this != &other) assign(other);
    return *this;
}

ReceivedMidiBufferItem::ReceivedMidiBufferItem(ReceivedMidiBufferItem&& other) noexcept
    : m_iSize(other.m_iSize), m_pBytes(std::move(other.m_pBytes)), m_iId(other.m_iId) {
    other.m_iSize = 0;
    other.m_iId = -1;
}

ReceivedMidiBufferItem& ReceivedMidiBufferItem::operator=(ReceivedMidiBufferItem&& other) noexcept {
    if (this != &other) {
        clear();
        std::swap(m_pBytes, other.m_pBytes);
        std::swap(m_iSize, other.m_iSize);
        std::swap(m_iId, other.m_iId);
    }
    return *this;
}

ReceivedMidiBufferItem::~ReceivedMidiBufferItem() {
    clear();
}

void ReceivedMidiBufferItem::clear() {
    m_pBytes.reset();
    m_iSize = 0;
    m_iId = -1;
}

void ReceivedMidiBufferItem::assign(const ReceivedMidiBufferItem& other) {
    if (this == &other) return;
    clear();
    if (other.m_iSize < 1 || !other.m_pBytes) return;
    ReceivedMidiBufferItem copy(other);
    std::swap(m_pBytes, copy.m_pBytes);
    std::swap(m_iSize, copy.m_iSize);
    m_iId = other.m_iId;
}

void ReceivedMidiBuffer::pushItem(const ReceivedMidiBufferItem& item, size_t maxBytes) {
    pushItem(ReceivedMidiBufferItem(item), maxBytes);
}

void ReceivedMidiBuffer::pushItem(ReceivedMidiBufferItem&& item, size_t maxBytes) {
    // Read before the move, which leaves the item with size 0. With a limit of 100 and items of
    // 40, 40 and 15, a push of 30 drops the first 40 (125 is too much, 85 fits). An item larger
    // than the limit empties the queue and is still appended.
    const size_t size = static_cast<size_t>(item.getSize());
    while (!m_aItems.empty() && m_uBytes + size > maxBytes) popItem();
    m_aItems.push_back(std::move(item));
    m_uBytes += size;
}

ReceivedMidiBufferItem ReceivedMidiBuffer::popItem() {
    ReceivedMidiBufferItem item = std::move(m_aItems.front());
    m_aItems.pop_front();
    m_uBytes -= static_cast<size_t>(item.getSize());
    return item;
}

}  // namespace midi
