#pragma once

#include <cstdint>

#include "framework/data/EfT2840DataSet.h"

class CT2840ProgramMemoryData;

// The eight program memories of the document.
class CT2840ProgramMemorySet : public CEfT2840DataSet {
public:
    CT2840ProgramMemorySet();
    ~CT2840ProgramMemorySet() override = default;

    // Clears each memory and gives it its preload program.
    void Initialize() override;

    using CEfT2840DataSet::Assign;
    // Rebuilds the members as copies of other's; false when one of them could not be made.
    virtual bool Assign(CT2840ProgramMemorySet* other);
    // The eight PROG chunks in order. Loading reads all eight before any memory changes.
    virtual bool LoadChunk(CHfcFile* file);
    virtual bool SaveChunk(CHfcFile* file);
    virtual int32_t GetChunkSize();

    int32_t GetFileSize() override { return GetChunkSize() + 512; }
    bool LoadFromFile(CHfcFile* file) override;
    bool SaveToFile(CHfcFile* file) override;

    // The memory at index (0-7), or null.
    CT2840ProgramMemoryData* GetProgramMemory(int index);

protected:
    CEfData* NewData() override;
};
