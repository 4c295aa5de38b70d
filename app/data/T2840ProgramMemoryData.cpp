/*
 * Holds one 702-byte program memory and translates between its raw bytes and the numbers the
 * editor works with. GetParameter and SetParameter reach the small bit fields through
 * sm_amParameterMap and the field rule of CT2840GlobalData, and the wider fields as big-endian
 * words. The category functions are static and work from sm_aiNumList alone, so they need no
 * memory object. The whole block travels either as a block image or as a PROG chunk, and bytes
 * without a parameter go along untouched.
 */
#include "app/data/T2840ProgramMemoryData.h"

#include <cstring>

#include "app/data/T2840DataFile.h"
#include "app/data/T2840GlobalData.h"

// Numbers 2, 3, 6 and 7 are whole 16-bit and 32-bit fields; their rows name the first byte.
const tagT2840ParameterMap CT2840ProgramMemoryData::sm_amParameterMap[8] = {
    {0, 0, 255}, {1, 0, 1}, {2, 0, 255}, {4, 0, 255}, {6, 0, 127}, {20, 0, 127}, {22, 0, 255}, {26, 0, 255},
};

// The counts add up to kNumPrograms (150), and NumberToCategory relies on that to place every
// valid number, so they have to change together.
const int32_t CT2840ProgramMemoryData::sm_aiNumList[kNumCategories] = {20, 2, 18, 27, 17, 8, 6,
                                                                       20, 7, 4,  6,  10, 5};

// Each entry is the first program of a category: 22 is 20 + 2, the start of category 2, and 145
// starts category 12. A change to sm_aiNumList moves these starts.
const int32_t CT2840ProgramMemoryData::sm_aiPreloadProgramNumber[kNumMemories] = {0,  22, 40, 67,
                                                                                  84, 92, 98, 145};

CT2840ProgramMemoryData::CT2840ProgramMemoryData() {
    CT2840ProgramMemoryData::Clear();
}

void CT2840ProgramMemoryData::Clear() {
    std::memset(m_mData.aucData, 0, kBlockBytes);
    // Byte 6 is parameter 4, so a cleared memory reads 127 there and 0 in the other parameters.
    m_mData.aucData[6] = 127;
}

void CT2840ProgramMemoryData::Init(int index) {
    Clear();
    m_mData.aucData[0] = static_cast<unsigned char>(GetPreloadProgram(index));
}

bool CT2840ProgramMemoryData::Assign(CT2840ProgramMemoryData* other) {
    if (!other) return false;
    m_mData = other->m_mData;
    return true;
}

void CT2840ProgramMemoryData::SetProgramMemoryData(const tagT2840ProgramMemoryData* block) {
    if (block) m_mData = *block;
}

// The sub-index of id is not looked at. The wide fields come back signed: bytes FF FE in parameter
// 2 give -2.
int32_t CT2840ProgramMemoryData::GetParameter(tagEfDataId id) {
    const unsigned char* data = m_mData.aucData;
    switch (id.iNumber) {
        case 2:
        case 3:
            return static_cast<int16_t>(HfcGetBE16(data + sm_amParameterMap[id.iNumber].iByte));
        case 6:
        case 7:
            return static_cast<int32_t>(HfcGetBE32(data + sm_amParameterMap[id.iNumber].iByte));
        case 0:
        case 1:
        case 4:
        case 5:
            return CT2840GlobalData::GetSubParameter(data, &sm_amParameterMap[id.iNumber]);
        default:
            return 0;
    }
}

// The wide fields keep the low bits of value, so 40000 stored in parameter 2 reads back as -25536.
// A number outside 0-7 changes nothing.
void CT2840ProgramMemoryData::SetParameter(tagEfDataId id, int value) {
    unsigned char* data = m_mData.aucData;
    switch (id.iNumber) {
        case 2:
        case 3:
            HfcPutBE16(data + sm_amParameterMap[id.iNumber].iByte, static_cast<uint16_t>(value));
            break;
        case 6:
        case 7:
            HfcPutBE32(data + sm_amParameterMap[id.iNumber].iByte, static_cast<uint32_t>(value));
            break;
        case 0:
        case 1:
        case 4:
        case 5:
            CT2840GlobalData::SetSubParameter(data, &sm_amParameterMap[id.iNumber], value);
            break;
        default:
            break;
    }
}

int32_t CT2840ProgramMemoryData::GetProgramNumber() {
    return GetParameter(EfMakeId(0, -1));
}

int32_t CT2840ProgramMemoryData::GetProgramCategory() {
    return NumberToCategory(GetProgramNumber());
}

// Parameter 6 is the start and 7 the end: 100 and 350 give 250 x 6 = 1500. An end before the start
// gives a negative length.
int32_t CT2840ProgramMemoryData::GetPadMotionLengthByMSec() {
    // Worked out wide, so fields from a file cannot overflow; the result wraps like a 32-bit sum.
    const int64_t length =
        (static_cast<int64_t>(GetParameter(EfMakeId(7, -1))) - GetParameter(EfMakeId(6, -1))) * 6;
    return static_cast<int32_t>(static_cast<uint32_t>(length));
}

int32_t CT2840ProgramMemoryData::GetNumItemsInCategory(int category) {
    return static_cast<uint32_t>(category) < kNumCategories ? sm_aiNumList[category] : 0;
}

// Adds up the counts until the sum passes the program: for 41 the sums run 20, 22, 40, 67, so the
// category is 3.
int32_t CT2840ProgramMemoryData::NumberToCategory(int program) {
    // Compared unsigned: a negative number is outside the programs as well.
    if (static_cast<uint32_t>(program) >= kNumPrograms) return kNumCategories;
    int total = 0;
    for (int category = 0; category < kNumCategories; ++category) {
        total += sm_aiNumList[category];
        if (total > program) return category;
    }
    return kNumCategories;
}

// Takes off the counts of the categories before: 41 - 20 - 2 - 18 = 1, the second program of
// category 3.
int32_t CT2840ProgramMemoryData::NumberToCategoryIndex(int program) {
    if (static_cast<uint32_t>(program) >= kNumPrograms) return 0;
    const int category = NumberToCategory(program);
    for (int before = 0; before < category; ++before) program -= sm_aiNumList[before];
    return program;
}

int32_t CT2840ProgramMemoryData::GetPreloadProgram(int index) {
    return static_cast<uint32_t>(index) < kNumMemories ? sm_aiPreloadProgramNumber[index] : 0;
}

// The image is 8 bytes of head, the block, then 2 more: 8 + 702 + 2 = 712. A smaller buffer is
// left unwritten.
bool CT2840ProgramMemoryData::GetBlockData(void* buf, int size, int extra) {
    if (!buf || size < kImageSize) return false;
    auto* out = static_cast<unsigned char*>(buf);
    PutBlockImageHead(out, extra);
    std::memcpy(out + 8, m_mData.aucData, kBlockBytes);
    // The two bytes after the block carry nothing; they are never left as stale memory.
    std::memset(out + 8 + kBlockBytes, 0, kImageSize - 8 - kBlockBytes);
    return true;
}

bool CT2840ProgramMemoryData::IsBlockDataValid(const void* buf, int size) {
    return IsBlockImage(buf, size, kImageSize);
}

// The memory index in the image's head is not read here, so an image may go into a different
// memory than it came from.
bool CT2840ProgramMemoryData::SetBlockData(const void* buf, int size) {
    if (!IsBlockDataValid(buf, size)) return false;
    std::memcpy(m_mData.aucData, static_cast<const unsigned char*>(buf) + 8, kBlockBytes);
    return true;
}

bool CT2840ProgramMemoryData::SaveChunk(CHfcFile* file) {
    CT2840DataFile::WriteCheckedChunk(file, HfcFourCC("PROG"), m_mData.aucData, kBlockBytes);
    return true;
}

bool CT2840ProgramMemoryData::LoadChunk(CHfcFile* file) {
    CT2840DataFile::LoadCheckedChunk(file, HfcFourCC("PROG"), m_mData.aucData, kBlockBytes);
    return true;
}
