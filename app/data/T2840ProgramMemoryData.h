#pragma once

#include <cstdint>

#include "app/data/T2840ParameterMap.h"
#include "framework/data/EfT2840Data.h"

// One program memory as the device stores it; multi-byte fields inside are big-endian.
struct tagT2840ProgramMemoryData {
    unsigned char aucData[702];
};

#if defined(__clang__)
#pragma clang diagnostic push
// The by-value parameter pair hides the base's by-reference pair on purpose.
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif

// One of the eight program memories. The editor reads and writes only a few of its fields (the
// program number, the pad motion) and carries every other byte as stored.
class CT2840ProgramMemoryData : public CEfT2840Data {
public:
    enum {
        kBlockBytes = 702,
        kImageSize = 712,
        kNumMemories = 8,
        kNumPrograms = 150,
        kNumCategories = 13,
    };

    CT2840ProgramMemoryData();
    ~CT2840ProgramMemoryData() override = default;

    // Like every data object's: the versions and the modified flag, never the block.
    CT2840ProgramMemoryData& operator=(CT2840ProgramMemoryData& other) {
        CEfT2840Data::operator=(other);
        return *this;
    }

    using CEfT2840Data::Assign;
    using CEfT2840Data::GetBlockData;
    void Clear() override;
    // Clears the memory and gives it the preload program of memory index (0-7).
    virtual void Init(int index);
    virtual bool Assign(CT2840ProgramMemoryData* other);
    virtual bool LoadChunk(CHfcFile* file);
    virtual bool SaveChunk(CHfcFile* file);
    virtual int32_t GetChunkSize() { return 1024; }
    virtual void SetParameter(tagEfDataId id, int value);
    virtual int32_t GetParameter(tagEfDataId id);
    // The image with extra (the index of the memory it was taken from) in its second word.
    virtual bool GetBlockData(void* buf, int size, int extra);

    int32_t GetFileSize() override { return GetChunkSize() + 512; }
    int32_t GetBlockSize() override { return kImageSize; }
    bool SetBlockData(const void* buf, int size) override;
    bool IsBlockDataValid(const void* buf, int size) override;
    uint32_t GetBlockId() override { return HfcFourCC("ZQ7P"); }

    // Copies a received block in; null is ignored.
    void SetProgramMemoryData(const tagT2840ProgramMemoryData* block);
    const tagT2840ProgramMemoryData& GetProgramMemoryData() const { return m_mData; }

    int32_t GetProgramNumber();
    int32_t GetProgramCategory();
    // The pad motion's length: (end - start) x 6 ms.
    int32_t GetPadMotionLengthByMSec();

    // The number of programs in a category; 0 for another number.
    static int32_t GetNumItemsInCategory(int category);
    // The category of a program; 13 for a number outside 0-149.
    static int32_t NumberToCategory(int program);
    static int32_t GetProgramCategory(int program) { return NumberToCategory(program); }
    // The position of a program inside its category; 0 for a number outside 0-149.
    static int32_t NumberToCategoryIndex(int program);
    // The program that memory index (0-7) holds after File New; 0 for another index.
    static int32_t GetPreloadProgram(int index);

    static const tagT2840ParameterMap sm_amParameterMap[8];
    static const int32_t sm_aiNumList[kNumCategories];
    static const int32_t sm_aiPreloadProgramNumber[kNumMemories];

private:
    tagT2840ProgramMemoryData m_mData;
};

#if defined(__clang__)
#pragma clang diagnostic pop
#endif
