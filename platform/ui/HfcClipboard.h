#pragma once

#include <cstdint>

// The system clipboard with typed blocks of bytes. Blocks under the program's own types are read
// back only by the running program that put them there. No state of its own.
class CHfcClipboard {
public:
    CHfcClipboard() = default;
    virtual ~CHfcClipboard() = default;

    bool Open(void*) { return true; }
    bool Close() { return true; }
    // The type value of a name: the same name gives the same value for the life of the process.
    static uint32_t RegisterType(const char* name);
    // False too when the clipboard cannot be reached.
    bool IsFormatAvailable(uint32_t type);
    // 0 when there is no such data.
    int32_t GetSize(uint32_t type);
    bool Empty();
    // Clears the clipboard, then puts the block under the type.
    bool SetData(uint32_t type, const void* data, int32_t size);
    // Copies at most size bytes of the data of the type into buffer.
    bool GetData(uint32_t type, void* buffer, int32_t size);
};
