/*
 * Keeps clipboard data in a map from type to bytes, with one mutex taken by each method that
 * touches it. SetData empties the map before it stores, so at most one type is held at a time.
 * Each call locks for itself, so a size read with GetSize may be out of date when GetData runs.
 */
#include "platform/ui/headless/HfcHeadlessClipboard.h"

#include <algorithm>
#include <cstring>

bool CHfcHeadlessClipboard::IsFormatAvailable(uint32_t type) {
    std::lock_guard<std::mutex> lock(m_mMutex);
    return m_mData.count(type) != 0;
}

int32_t CHfcHeadlessClipboard::GetSize(uint32_t type) {
    std::lock_guard<std::mutex> lock(m_mMutex);
    auto it = m_mData.find(type);
    return it == m_mData.end() ? 0 : static_cast<int32_t>(it->second.size());
}

bool CHfcHeadlessClipboard::Empty() {
    std::lock_guard<std::mutex> lock(m_mMutex);
    m_mData.clear();
    return true;
}

bool CHfcHeadlessClipboard::SetData(uint32_t type, const void* data, int32_t size) {
    // Refused arguments leave the old contents in place, as this comes before the clear. Size 0 is
    // accepted: the type is then available with no bytes.
    if (type == 0 || size < 0 || (size > 0 && !data)) return false;
    std::lock_guard<std::mutex> lock(m_mMutex);
    m_mData.clear();
    try {
        const auto* bytes = static_cast<const unsigned char*>(data);
        m_mData[type].assign(bytes, bytes + size);
    } catch (...) {
        m_mData.clear();
        return false;
    }
    return true;
}

bool CHfcHeadlessClipboard::GetData(uint32_t type, void* buffer, int32_t size) {
    if (size < 0 || (size > 0 && !buffer)) return false;
    std::lock_guard<std::mutex> lock(m_mMutex);
    auto it = m_mData.find(type);
    if (it == m_mData.end()) return false;
    // A short buffer gets the front part and still succeeds: 10 bytes stored and a size of 4 copy
    // 4.
    const size_t count = std::min(it->second.size(), static_cast<size_t>(size));
    if (count) std::memcpy(buffer, it->second.data(), count);
    return true;
}

void CHfcHeadlessClipboard::TakenByOtherProcess(uint32_t) {
    std::lock_guard<std::mutex> lock(m_mMutex);
    m_mData.clear();
}
