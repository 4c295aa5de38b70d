/*
 * Collects a drag's records in a list beside its image, and hands itself to the window backend to
 * run the drag. Create comes before the records and the flags are set, since it resets both, and
 * before TrackDrag, which refuses a flavor not created. The getters check their index through
 * GetRecord and read the memory the records point to at the time of the call.
 */
#include "platform/ui/HfcDragFlavor.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/core/HfcCriticalSection.h"
#include "platform/ui/HfcBmp.h"
#include "platform/ui/HfcOffscreenContext.h"
#include "platform/ui/HfcWindowBackend.h"

CHfcDragFlavor::~CHfcDragFlavor() {
    if (m_bCreated) Destroy();
}

bool CHfcDragFlavor::Create(int width, int height, const tagHfcScale& scale) {
    if (m_bCreated) return false;
    m_aRecords.clear();
    m_iFlags = 0;
    m_pDragImage = new (std::nothrow) CHfcOffscreenContext(width, height);
    // A unit scale keeps the bitmap the context made for itself. When no image can be made Create
    // still answers true, so a user of GetDragImage has to allow for null.
    if (m_pDragImage && m_pDragImage->GetBitmap() && !scale.IsUnit())
        m_pDragImage->GetBitmap()->CreateScaled(width, height, scale);
    m_bCreated = true;
    return true;
}

bool CHfcDragFlavor::Destroy() {
    if (!m_bCreated) return false;
    m_aRecords.clear();
    delete m_pDragImage;
    m_pDragImage = nullptr;
    m_bCreated = false;
    return true;
}

bool CHfcDragFlavor::AddData(uint32_t type, const void* data, int32_t size, int32_t item) {
    if (size < 0 || (size > 0 && !data)) return false;
    try {
        tagFlavorData record;
        record.type = type;
        record.data = data;
        record.size = size;
        // The count is taken before the record is appended: with two records present, -1 gives the
        // third the item 2.
        record.item = item == -1 ? int32_t(m_aRecords.size()) : item;
        m_aRecords.push_back(std::move(record));
    } catch (...) {
        return false;
    }
    return true;
}

bool CHfcDragFlavor::SetData(uint32_t type, const void* data, int32_t size, int32_t item) {
    // The old records go first, so a SetData that AddData refuses leaves the list empty.
    ClearData();
    return AddData(type, data, size, item);
}

bool CHfcDragFlavor::AddMacFSRef(const char* path, int32_t item) {
    if (!path) return false;
    try {
        tagFlavorData record;
        // Data stays null and size 0, so GetData on such a record copies nothing and answers true.
        record.type = kTypeFile;
        record.item = item == -1 ? int32_t(m_aRecords.size()) : item;
        record.path = path;
        m_aRecords.push_back(std::move(record));
    } catch (...) {
        return false;
    }
    return true;
}

const CHfcDragFlavor::tagFlavorData* CHfcDragFlavor::GetRecord(int index) const {
    // The pointer leads into the vector, so the next added or cleared record can make it stale.
    return index >= 0 && index < int(m_aRecords.size()) ? &m_aRecords[size_t(index)] : nullptr;
}

uint32_t CHfcDragFlavor::GetType(int index) const {
    const tagFlavorData* record = GetRecord(index);
    return record ? record->type : 0;
}

int32_t CHfcDragFlavor::GetDataSize(int index) const {
    const tagFlavorData* record = GetRecord(index);
    return record ? record->size : 0;
}

int32_t CHfcDragFlavor::GetIndex(int index) const {
    const tagFlavorData* record = GetRecord(index);
    return record ? record->item : 0;
}

bool CHfcDragFlavor::GetData(int index, void* buffer, int32_t size) const {
    const tagFlavorData* record = GetRecord(index);
    if (!record) return false;
    // Never more than the record holds: a caller asking for more gets what there is.
    const int32_t count = std::min(std::max(size, 0), record->size);
    // A record of 12 bytes asked for 20 copies 12; a negative size counts as 0, which succeeds
    // even without a buffer.
    if (count > 0) {
        if (!buffer || !record->data) return false;
        std::memcpy(buffer, record->data, size_t(count));
    }
    return true;
}

bool CHfcDragFlavor::GetMacFSRef(int index, std::string* path) const {
    const tagFlavorData* record = GetRecord(index);
    if (!record || !path) return false;
    try {
        *path = record->path;
    } catch (...) {
        return false;
    }
    return true;
}

std::vector<std::string> CHfcDragFlavor::GetFilePaths() const {
    std::vector<std::string> paths;
    for (int i = 0; i < GetCount(); ++i) {
        std::string path;
        if (GetType(i) == kTypeFile && GetMacFSRef(i, &path)) paths.push_back(path);
    }
    return paths;
}

int CHfcDragFlavor::TrackDrag(int xOffset, int yOffset) {
    CHfcUiLock lock;
    if ((m_iFlags & kFlagReceived) || !m_bCreated || m_aRecords.empty()) return 0;
    CHfcWindowBackend* backend = HfcGetWindowBackend();
    if (!backend) return 0;
    try {
        // The lock is held until the backend returns, and an exception from it ends as 0, no drop.
        return backend->TrackDrag(*this, xOffset, yOffset);
    } catch (...) {
        return 0;
    }
}
