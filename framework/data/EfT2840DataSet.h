#pragma once

#include <cstdint>

#include "framework/data/EfDataId.h"
#include "framework/data/EfDataSet.h"
#include "platform/core/HfcUtil.h"

class CHfcFile;

// The device's data sets: like the device data objects, every operation answers "nothing" until a
// set class gives it a meaning.
class CEfT2840DataSet : public CEfDataSet {
public:
    CEfT2840DataSet() = default;
    ~CEfT2840DataSet() override = default;

    // Deletes the members; the device sets initialise theirs instead.
    void Initialize() override { Clear(); }

    virtual bool LoadFromFile(CHfcFile*) { return false; }
    virtual bool SaveToFile(CHfcFile*) { return false; }
    virtual int32_t GetFileSize() { return 0; }
    virtual int32_t GetBlockSize() { return 0; }
    virtual bool GetBlockData(void*, int) { return false; }
    virtual bool SetBlockData(const void*, int) { return false; }
    virtual bool IsBlockDataValid(const void*, int) { return false; }
    virtual uint32_t GetBlockId() { return HfcFourCC("EFDs"); }
    virtual bool IsBlockId(uint32_t id) { return id == GetBlockId(); }
};
