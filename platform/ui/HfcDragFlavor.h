#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/HfcFourCC.h"
#include "platform/core/HfcScale.h"

class CHfcOffscreenContext;

// The payload of a drag: typed records of data, or files by path, and the picture that follows the
// pointer. A control builds one for the drag it starts and runs it with TrackDrag; a window builds
// one, marked received, for a drag that comes in from outside. The records' data belongs to whoever
// added it and must stay alive until the drag ends.
class CHfcDragFlavor {
public:
    // The type of a record that names a file.
    static constexpr uint32_t kTypeFile = HfcFourCC("FILE");
    // Flag bit 0: built from a drag the window received; such a flavor cannot be tracked again.
    static constexpr int32_t kFlagReceived = 1;

    struct tagFlavorData {
        uint32_t type = 0;
        const void* data = nullptr;  // not owned
        int32_t size = 0;
        int32_t item = 0;
        std::string path;  // the file of a 'FILE' record
    };

    CHfcDragFlavor() = default;
    ~CHfcDragFlavor();
    CHfcDragFlavor(const CHfcDragFlavor&) = delete;
    CHfcDragFlavor& operator=(const CHfcDragFlavor&) = delete;

    // A drag image of width x height (transparent) at a device scale (a zoomed window's, so that
    // the window's pictures copy into it) and no records; false when created already.
    bool Create(int width, int height, const tagHfcScale& scale = {});
    // Empties the records and deletes the image; the records' data is not freed.
    bool Destroy();
    bool IsCreated() const { return m_bCreated; }

    // Appends a record; an item of -1 means the next item (the record count).
    bool AddData(uint32_t type, const void* data, int32_t size, int32_t item);
    bool SetData(uint32_t type, const void* data, int32_t size, int32_t item);
    void ClearData() { m_aRecords.clear(); }
    // Appends a 'FILE' record naming the file at path.
    bool AddMacFSRef(const char* path, int32_t item);

    int GetCount() const { return int(m_aRecords.size()); }
    // 0 for an index outside the records.
    uint32_t GetType(int index = 0) const;
    int32_t GetDataSize(int index = 0) const;
    int32_t GetIndex(int index = 0) const;
    // Copies the record's data into buffer, never more than the record holds nor than size;
    // false for an index outside the records.
    bool GetData(int index, void* buffer, int32_t size) const;
    bool GetData(void* buffer, int32_t size) const { return GetData(0, buffer, size); }
    // The path of a record; false for an index outside the records.
    bool GetMacFSRef(int index, std::string* path) const;
    bool GetMacFSRef(std::string* path) const { return GetMacFSRef(0, path); }
    // The paths of the file ('FILE') records, in order.
    std::vector<std::string> GetFilePaths() const;
    const tagFlavorData* GetRecord(int index) const;

    int32_t GetFlags() const { return m_iFlags; }
    void SetFlags(int32_t flags) { m_iFlags = flags; }
    CHfcOffscreenContext* GetDragImage() const { return m_pDragImage; }

    // Runs the drag from the pointer's position with the image's top-left corner at the offset from
    // the pointer, and answers what the drop did: 0 none, 1 move, 2 copy, 3 link. 0 at once for a
    // received flavor, one not created or one without records.
    int TrackDrag(int xOffset, int yOffset);

private:
    CHfcOffscreenContext* m_pDragImage = nullptr;
    int32_t m_iFlags = 0;
    std::vector<tagFlavorData> m_aRecords;
    bool m_bCreated = false;
};
