#pragma once

#include <cstdint>

#include "framework/data/EfData.h"
#include "framework/data/EfDataId.h"
#include "platform/core/HfcUtil.h"

class CHfcFile;

// The device's data objects: files, numbered parameters and block images. Every operation here
// answers "nothing" until a data class gives it a meaning.
class CEfT2840Data : public CEfData {
public:
    CEfT2840Data() = default;
    ~CEfT2840Data() override = default;

    void Initialize() override { Clear(); }

    virtual bool LoadFromFile(CHfcFile*) { return false; }
    virtual bool SaveToFile(CHfcFile*) { return false; }
    virtual int32_t GetFileSize() { return 0; }

    // The by-reference parameter interface. The device classes add a by-value pair of their own,
    // which the screens call, and leave these alone.
    virtual void SetParameter(const tagEfDataId&, int) {}
    virtual int32_t GetParameter(const tagEfDataId&) { return 0; }
    virtual int32_t GetParameterMinValue(const tagEfDataId&) { return 0; }
    virtual int32_t GetParameterMaxValue(const tagEfDataId&) { return 127; }
    virtual void GetParameterString(char* buf, const tagEfDataId& id, int size) {
        GetParameterString(buf, id, GetParameter(id), size);
    }
    virtual void GetParameterString(char*, const tagEfDataId&, int, int) {}
    virtual void GetParameterName(char*, const tagEfDataId&, int) {}

    virtual int32_t GetBlockSize() { return 0; }
    virtual bool GetBlockData(void*, int) { return false; }
    virtual bool SetBlockData(const void*, int) { return false; }
    virtual bool IsBlockDataValid(const void*, int) { return false; }
    virtual uint32_t GetBlockId() { return HfcFourCC("EFDt"); }
    virtual bool IsBlockId(uint32_t id) { return id == GetBlockId(); }

protected:
    // The test every block image passes before it is taken: a buffer of at least imageSize bytes
    // whose first word, in the machine's byte order, is this class's block id.
    bool IsBlockImage(const void* buf, int size, int imageSize);
    // Starts an image: the block id, then the extra word.
    void PutBlockImageHead(void* buf, int32_t extra);
};
