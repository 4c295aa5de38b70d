#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "platform/ui/HfcClipboardBackend.h"

// The clipboard of one process, in memory: what was put on it is read back by this process only.
class CHfcHeadlessClipboard : public CHfcClipboardBackend {
public:
    bool IsFormatAvailable(uint32_t type) override;
    int32_t GetSize(uint32_t type) override;
    bool Empty() override;
    bool SetData(uint32_t type, const void* data, int32_t size) override;
    bool GetData(uint32_t type, void* buffer, int32_t size) override;
    // Another process took the clipboard, with data under a type of one of our names. Data of the
    // program's types is read back only from the program that put it there: ours is gone and
    // theirs is never offered.
    void TakenByOtherProcess(uint32_t type);

private:
    std::mutex m_mMutex;
    std::map<uint32_t, std::vector<unsigned char>> m_mData;
};
