#pragma once

#include <cstdint>

#include "app/data/T2840ParameterMap.h"
#include "framework/data/EfT2840Data.h"

// The device's global settings block, as the device stores it.
struct tagT2840GlobalData {
    unsigned char aucData[256];
};

// One external controller's assignment as it travels through the clipboard and drags: 12 bytes,
// the index and type as int32 in the machine's byte order, then the 4 assignment bytes.
struct tagT2840ExtAssignBlock {
    int32_t iIndex;
    int32_t iType;
    unsigned char aucAssign[4];

    enum { kImageSize = 12 };
    // Writes the 12-byte image; false for null or a smaller buffer.
    bool ToImage(void* buf, int size) const;
    // Takes a 12-byte image after checking its size and fields (a controller 0-16 of type 0 or
    // 1); false, and out unchanged, otherwise.
    static bool FromImage(const void* buf, int size, tagT2840ExtAssignBlock* out);
};

#if defined(__clang__)
#pragma clang diagnostic push
// The by-value parameter pair hides the base's by-reference pair on purpose.
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif

// The global data: every setting is a bit field of the 256-byte block, reached by parameter
// number and sub-index through three tables.
class CT2840GlobalData : public CEfT2840Data {
public:
    enum {
        kBlockBytes = 256,
        kImageSize = 260,
        kNumControllers = 17,
        kControllerXyPad = 16,
        kTypeSwitch = 0,
        kTypeSlider = 1,
        kTypeXyPad = 2,
    };

    CT2840GlobalData();
    ~CT2840GlobalData() override = default;

    // Like every data object's: the versions and the modified flag, never the block.
    CT2840GlobalData& operator=(CT2840GlobalData& other) {
        CEfT2840Data::operator=(other);
        return *this;
    }

    using CEfT2840Data::Assign;
    void Clear() override;
    virtual bool Assign(CT2840GlobalData* other);
    virtual bool LoadChunk(CHfcFile* file);
    virtual bool SaveChunk(CHfcFile* file);
    virtual int32_t GetChunkSize() { return 512; }
    virtual void SetParameter(tagEfDataId id, int value);
    virtual int32_t GetParameter(tagEfDataId id);

    bool LoadFromFile(CHfcFile* file) override;
    bool SaveToFile(CHfcFile* file) override;
    int32_t GetFileSize() override { return GetChunkSize() + 512; }

    int32_t GetBlockSize() override { return kImageSize; }
    bool GetBlockData(void* buf, int size) override;
    bool SetBlockData(const void* buf, int size) override;
    bool IsBlockDataValid(const void* buf, int size) override;
    uint32_t GetBlockId() override { return HfcFourCC("ZQ7G"); }

    // Copies a received block in; null is ignored.
    void SetGlobalData(const tagT2840GlobalData* block);
    const tagT2840GlobalData& GetGlobalData() const { return m_mGlobalData; }

    // The field rule of a table row, applied to data at the row's byte.
    static void SetSubParameter(unsigned char* data, const tagT2840ParameterMap* row, int value);
    static int32_t GetSubParameter(const unsigned char* data, const tagT2840ParameterMap* row);

    // 0 switch, 1 slider, 2 XY pad for controllers 0-16; -1 for any other number.
    static int32_t GetControllerType(int controller);
    // The assignment of a switch or slider; false for the XY pad, another number or null.
    bool GetExtCtrlData(tagT2840ExtAssignBlock* out, int controller);
    // Stores an assignment onto a controller of the same type; false otherwise.
    bool SetExtCtrlData(int controller, const tagT2840ExtAssignBlock* in);
    // The controller's default assignment (the XY pad's first pad).
    void InitExtCtrlData(int controller);
    // An empty assignment for a switch or slider; the XY pad is left alone.
    void ClearExtCtrlData(int controller);

    // The pad scroll text: at most 10 characters. GetDisplayText writes 11 bytes, and only into
    // a buffer of more than 10.
    void GetDisplayText(char* buf, int size);
    void SetDisplayText(const char* text);

    static const tagT2840GlobalData sm_mInitGlobalData;
    static const tagT2840ParameterMap sm_amParameterMap[48];
    static const tagT2840ParameterMap sm_amCcSubParameterMap[8];
    static const tagT2840ParameterMap sm_amExtSubParameterMap[8];
    static const int32_t sm_aiControllerTypeTable[kNumControllers];
    static const int32_t sm_aiControllerOffsetTable[kNumControllers];

private:
    // The field a parameter number and sub-index reach, with its byte offset in the block;
    // false outside every table. inverted: the field stores the opposite of its value.
    static bool FindField(const tagEfDataId& id, tagT2840ParameterMap* field, bool* inverted);

    tagT2840GlobalData m_mGlobalData;
};

#if defined(__clang__)
#pragma clang diagnostic pop
#endif
