#pragma once

#include <cstdint>

#include "platform/core/HfcBackends.h"

// What the clipboard needs of the window system: typed blocks of bytes, one clipboard for the
// process. It lives in the backend registry; with none installed the clipboard cannot be reached
// and the callers answer false or 0.
class CHfcClipboardBackend {
public:
    CHfcClipboardBackend() = default;
    virtual ~CHfcClipboardBackend() = default;
    CHfcClipboardBackend(const CHfcClipboardBackend&) = delete;
    CHfcClipboardBackend& operator=(const CHfcClipboardBackend&) = delete;

    // True when the clipboard holds data of the type.
    virtual bool IsFormatAvailable(uint32_t type) = 0;
    // The byte count of the data of the type; 0 when there is none.
    virtual int32_t GetSize(uint32_t type) = 0;
    virtual bool Empty() = 0;
    // Clears the clipboard, then puts the block under the type.
    virtual bool SetData(uint32_t type, const void* data, int32_t size) = 0;
    // Copies at most size bytes of the data of the type; false when there is none.
    virtual bool GetData(uint32_t type, void* buffer, int32_t size) = 0;
};

// The clipboard backend in use, or null.
inline CHfcClipboardBackend* HfcGetClipboardBackend() {
    return CHfcBackend<CHfcClipboardBackend>::Get();
}
