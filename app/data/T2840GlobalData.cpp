/*
 * Keeps the global settings as one raw byte block and gives several views of it: bit fields by
 * number and sub-index, four-byte controller assignments, a ten-character text, a memory image
 * with an id, and a checked GLOB chunk in a file. FindField turns a field's id into byte, shift
 * and mask from the static tables, while the assignment methods use the type and offset tables.
 * All views share the same bytes, so an assignment set as a whole shows at once through
 * GetParameter. A new object starts from the initial block, which Clear restores.
 */
#include "app/data/T2840GlobalData.h"

#include <cstring>

#include "app/core/T2840Exception.h"
#include "app/data/T2840DataFile.h"

namespace {

constexpr tagT2840GlobalData MakeInitGlobalData() {
    tagT2840GlobalData block{};
    block.aucData[1] = 0x0A;
    const char text[] = "VORTA PAD ";
    // Ten characters fill bytes 2 to 11. The string's own zero is not copied, because byte 12 is
    // already zero from the {} above.
    for (int i = 0; i < 10; ++i) block.aucData[2 + i] = static_cast<unsigned char>(text[i]);
    block.aucData[13] = 0x01;
    block.aucData[14] = 0x01;
    block.aucData[16] = 0x1E;
    block.aucData[22] = 0x01;
    block.aucData[23] = 0x02;
    const unsigned char controls[10] = {0x24, 0x25, 0x26, 0x27, 0x0C, 0x0D, 0x5C, 0x5E, 0x5D, 0x5F};
    // Bit 7 is clear in all ten values, which GetParameter reports as switched on.
    for (int i = 0; i < 10; ++i) block.aucData[33 + i] = controls[i];
    const unsigned char assigns[16][4] = {
        {0x80, 0x24, 0x40, 0x64}, {0x80, 0x25, 0x40, 0x64}, {0x80, 0x26, 0x40, 0x64},
        {0x80, 0x27, 0x40, 0x64}, {0xC0, 0xB1, 0x00, 0x7F}, {0xC0, 0xB2, 0x00, 0x7F},
        {0xC0, 0xB3, 0x00, 0x7F}, {0xC0, 0xB4, 0x00, 0x7F}, {0xC0, 0xB5, 0x00, 0x7F},
        {0xC0, 0xB6, 0x00, 0x7F}, {0xC0, 0xB7, 0x00, 0x7F}, {0xC0, 0xB8, 0x00, 0x7F},
        {0x80, 0xDF, 0x00, 0x7F}, {0x80, 0xDC, 0x00, 0x7F}, {0x80, 0x5E, 0x00, 0x7F},
        {0x80, 0x5D, 0x00, 0x7F}};
    // Sixteen records of four bytes fill bytes 80 to 143, in the order of the first sixteen
    // entries of sm_aiControllerOffsetTable.
    for (int c = 0; c < 16; ++c)
        for (int i = 0; i < 4; ++i) block.aucData[80 + 4 * c + i] = assigns[c][i];
    // The eight records from byte 192 on get the second bytes 0x46 to 0x4D; their last two bytes
    // stay zero.
    for (int pad = 0; pad < 8; ++pad) {
        block.aucData[192 + 4 * pad] = 0x80;
        block.aucData[193 + 4 * pad] = static_cast<unsigned char>(0x46 + pad);
    }
    return block;
}

constexpr int kAssignBytes = 4;

// The four bytes of a switch's and a slider's empty assignment.
const unsigned char kClearSwitch[kAssignBytes] = {0x80, 0x80, 0x00, 0xFF};
// Differs from the switch's bytes in the second one, where bit 7 is clear.
const unsigned char kClearSlider[kAssignBytes] = {0x80, 0x00, 0x00, 0xFF};

}  // namespace

// The function is constexpr, so the block is filled before the constructors of static objects run,
// and any of them may copy it.
const tagT2840GlobalData CT2840GlobalData::sm_mInitGlobalData = MakeInitGlobalData();

// Rows 11-20 and 22-45 are reached through the sub-tables; their own shift and mask are unused.
const tagT2840ParameterMap CT2840GlobalData::sm_amParameterMap[48] = {
    {0, 0, 3},   {1, 0, 15},  {2, 0, 127}, {13, 0, 1},  {14, 0, 7},  {16, 4, 1},  {16, 3, 1},  {16, 2, 1},
    {16, 1, 1},  {17, 0, 3},  {32, 0, 15}, {33, 0, 0},  {34, 0, 0},  {35, 0, 0},  {36, 0, 0},  {37, 0, 0},
    {38, 0, 0},  {39, 0, 0},  {40, 0, 0},  {41, 0, 0},  {42, 0, 0},  {64, 0, 15}, {80, 0, 0},  {84, 0, 0},
    {88, 0, 0},  {92, 0, 0},  {96, 0, 0},  {100, 0, 0}, {104, 0, 0}, {108, 0, 0}, {112, 0, 0}, {116, 0, 0},
    {120, 0, 0}, {124, 0, 0}, {128, 0, 0}, {132, 0, 0}, {136, 0, 0}, {140, 0, 0}, {192, 0, 0}, {196, 0, 0},
    {200, 0, 0}, {204, 0, 0}, {208, 0, 0}, {212, 0, 0}, {216, 0, 0}, {220, 0, 0}, {22, 0, 1},  {0, 0, 0},
};

// A row with a zero mask reads as 0, and writing through it changes nothing.
const tagT2840ParameterMap CT2840GlobalData::sm_amCcSubParameterMap[8] = {
    {0, 7, 1}, {0, 0, 127}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0},
};

// Byte numbers count from the start of a four-byte assignment. Number 23 with sub-index 5 is row
// 23's byte 84 plus 2: the low seven bits of byte 86, initially 64.
const tagT2840ParameterMap CT2840GlobalData::sm_amExtSubParameterMap[8] = {
    {0, 7, 1}, {1, 0, 127}, {0, 6, 1}, {0, 0, 15}, {1, 7, 1}, {2, 0, 127}, {3, 0, 127}, {0, 4, 3},
};

const int32_t CT2840GlobalData::sm_aiControllerTypeTable[kNumControllers] = {0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                                             0, 0, 0, 0, 0, 1, 1, 2};

// These are the start bytes of rows 22 to 38 of sm_amParameterMap. Both tables lead to the same
// data, so a change in one needs the same change in the other.
const int32_t CT2840GlobalData::sm_aiControllerOffsetTable[kNumControllers] = {
    80, 84, 88, 92, 96, 100, 104, 108, 112, 116, 120, 124, 128, 132, 136, 140, 192};

// The two integers are copied in the machine's own byte order, unlike the big-endian numbers of
// the data files.
bool tagT2840ExtAssignBlock::ToImage(void* buf, int size) const {
    if (!buf || size < kImageSize) return false;
    auto* out = static_cast<unsigned char*>(buf);
    std::memcpy(out, &iIndex, 4);
    std::memcpy(out + 4, &iType, 4);
    std::memcpy(out + 8, aucAssign, 4);
    return true;
}

// Decodes into a local block first, so a refused image leaves *out untouched.
bool tagT2840ExtAssignBlock::FromImage(const void* buf, int size, tagT2840ExtAssignBlock* out) {
    if (!buf || !out || size < kImageSize) return false;
    const auto* in = static_cast<const unsigned char*>(buf);
    tagT2840ExtAssignBlock block;
    std::memcpy(&block.iIndex, in, 4);
    std::memcpy(&block.iType, in + 4, 4);
    std::memcpy(block.aucAssign, in + 8, 4);
    const int32_t type = CT2840GlobalData::GetControllerType(block.iIndex);
    // Equal types are not enough: an index outside the table yields -1, which a stored type of -1
    // would match. The second test refuses that and the XY pad.
    if (type != block.iType ||
        (type != CT2840GlobalData::kTypeSwitch && type != CT2840GlobalData::kTypeSlider))
        return false;
    *out = block;
    return true;
}

CT2840GlobalData::CT2840GlobalData() : m_mGlobalData(sm_mInitGlobalData) {}

void CT2840GlobalData::Clear() {
    m_mGlobalData = sm_mInitGlobalData;
}

bool CT2840GlobalData::Assign(CT2840GlobalData* other) {
    if (!other) return false;
    m_mGlobalData = other->m_mGlobalData;
    return true;
}

void CT2840GlobalData::SetGlobalData(const tagT2840GlobalData* block) {
    if (block) m_mGlobalData = *block;
}

void CT2840GlobalData::SetSubParameter(unsigned char* data, const tagT2840ParameterMap* row, int value) {
    unsigned char& byte = data[row->iByte];
    // A value too large for the field loses its high bits and is not clamped: 130 under the mask
    // 127 is stored as 2.
    const int field = (value & 0xFF & row->iMask) << row->iShift;
    // The byte's other bits survive: writing 0 with shift 3 and mask 1 turns 0x1E into 0x16.
    byte = static_cast<unsigned char>((byte & ~(row->iMask << row->iShift)) | field);
}

int32_t CT2840GlobalData::GetSubParameter(const unsigned char* data, const tagT2840ParameterMap* row) {
    return (data[row->iByte] >> row->iShift) & row->iMask;
}

bool CT2840GlobalData::FindField(const tagEfDataId& id, tagT2840ParameterMap* field, bool* inverted) {
    // Compared unsigned, so negative numbers and sub-indexes fall outside every table.
    const uint32_t n = static_cast<uint32_t>(id.iNumber);
    const uint32_t s = static_cast<uint32_t>(id.iSub);
    *inverted = false;
    // These rows describe a whole field by themselves, so the sub-index is ignored. Row 47 is
    // reached by no number.
    if (n <= 10 || n == 21 || n == 46) {
        *field = sm_amParameterMap[n];
        return true;
    }
    const tagT2840ParameterMap* sub = nullptr;
    if (n >= 11 && n <= 20)
        sub = sm_amCcSubParameterMap;
    else if (n >= 22 && n <= 45)
        sub = sm_amExtSubParameterMap;
    // Catches both a number outside all the ranges, which left sub null, and a sub-index beyond
    // the eight rows. *field is then unset, so callers must test the result first.
    if (!sub || s >= 8) return false;
    *field = tagT2840ParameterMap{sm_amParameterMap[n].iByte + sub[s].iByte, sub[s].iShift, sub[s].iMask};
    // The enable bit of a control byte is stored inverted: bit 7 clear means on.
    *inverted = sub == sm_amCcSubParameterMap && s == 0;
    return true;
}

int32_t CT2840GlobalData::GetParameter(tagEfDataId id) {
    tagT2840ParameterMap field;
    bool inverted;
    // An unknown id reads as 0, which a caller can't tell from a field that holds 0.
    if (!FindField(id, &field, &inverted)) return 0;
    const int32_t value = GetSubParameter(m_mGlobalData.aucData, &field);
    // Number 11, sub-index 0, is bit 7 of byte 33: the initial 0x24 has it clear, so the answer is
    // 1.
    return inverted ? (value == 0 ? 1 : 0) : value;
}

void CT2840GlobalData::SetParameter(tagEfDataId id, int value) {
    tagT2840ParameterMap field;
    bool inverted;
    if (!FindField(id, &field, &inverted)) return;
    // Any non-zero value counts as on and clears the bit; 0 sets it, turning 0x24 into 0xA4.
    if (inverted) value = value == 0 ? 1 : 0;
    SetSubParameter(m_mGlobalData.aucData, &field, value);
}

int32_t CT2840GlobalData::GetControllerType(int controller) {
    // The cast makes a negative number huge, so one comparison rejects both ends of the range. The
    // callers take -1 as "no such controller".
    return static_cast<uint32_t>(controller) < kNumControllers ? sm_aiControllerTypeTable[controller] : -1;
}

bool CT2840GlobalData::GetExtCtrlData(tagT2840ExtAssignBlock* out, int controller) {
    const int32_t type = GetControllerType(controller);
    if (!out || type < 0 || type == kTypeXyPad) return false;
    out->iIndex = controller;
    out->iType = type;
    std::memcpy(out->aucAssign, m_mGlobalData.aucData + sm_aiControllerOffsetTable[controller], kAssignBytes);
    return true;
}

bool CT2840GlobalData::SetExtCtrlData(int controller, const tagT2840ExtAssignBlock* in) {
    const int32_t type = GetControllerType(controller);
    // The block's type must fit the controller, but its iIndex is not compared, so an assignment
    // taken from one switch can be set on another.
    if (!in || type < 0 || type == kTypeXyPad || in->iType != type) return false;
    std::memcpy(m_mGlobalData.aucData + sm_aiControllerOffsetTable[controller], in->aucAssign, kAssignBytes);
    return true;
}

void CT2840GlobalData::InitExtCtrlData(int controller) {
    if (GetControllerType(controller) < 0) return;
    const int offset = sm_aiControllerOffsetTable[controller];
    // The same offset serves both blocks. Controller 4 has offset 96, so bytes 96 to 99 return to
    // C0 B1 00 7F.
    std::memcpy(m_mGlobalData.aucData + offset, sm_mInitGlobalData.aucData + offset, kAssignBytes);
}

void CT2840GlobalData::ClearExtCtrlData(int controller) {
    const int32_t type = GetControllerType(controller);
    // Stricter than InitExtCtrlData, which accepts the XY pad too: there are empty assignments
    // just for switches and sliders.
    if (type != kTypeSwitch && type != kTypeSlider) return;
    std::memcpy(m_mGlobalData.aucData + sm_aiControllerOffsetTable[controller],
                type == kTypeSwitch ? kClearSwitch : kClearSlider, kAssignBytes);
}

void CT2840GlobalData::GetDisplayText(char* buf, int size) {
    // Ten characters and the closing zero need 11 bytes; a smaller buffer is left as it was.
    if (!buf || size <= 10) return;
    std::memcpy(buf, m_mGlobalData.aucData + 2, 10);
    buf[10] = 0;
}

void CT2840GlobalData::SetDisplayText(const char* text) {
    if (!text) return;
    // strncpy semantics: at most 11 characters, zero bytes after a shorter text.
    const size_t length = strnlen(text, 11);
    // Clears bytes 2 to 12 first, so that a shorter text leaves nothing of the old one behind:
    // "AB" is followed by nine zeros.
    std::memset(m_mGlobalData.aucData + 2, 0, 11);
    std::memcpy(m_mGlobalData.aucData + 2, text, length);
    // An eleventh character would have landed here; the zero cuts the text to ten.
    m_mGlobalData.aucData[12] = 0;
}

bool CT2840GlobalData::GetBlockData(void* buf, int size) {
    if (!buf || size < kImageSize) return false;
    auto* out = static_cast<unsigned char*>(buf);
    const uint32_t id = GetBlockId();
    // The id leads the image and the block follows from byte 4, the layout SetBlockData reads
    // back.
    std::memcpy(out, &id, 4);
    std::memcpy(out + 4, m_mGlobalData.aucData, kBlockBytes);
    return true;
}

bool CT2840GlobalData::IsBlockDataValid(const void* buf, int size) {
    return IsBlockImage(buf, size, kImageSize);
}

bool CT2840GlobalData::SetBlockData(const void* buf, int size) {
    // The check comes before the copy, so a refused image leaves the settings unchanged.
    if (!IsBlockDataValid(buf, size)) return false;
    std::memcpy(m_mGlobalData.aucData, static_cast<const unsigned char*>(buf) + 4, kBlockBytes);
    return true;
}

bool CT2840GlobalData::SaveChunk(CHfcFile* file) {
    CT2840DataFile::WriteCheckedChunk(file, HfcFourCC("GLOB"), m_mGlobalData.aucData, kBlockBytes);
    return true;
}

bool CT2840GlobalData::LoadChunk(CHfcFile* file) {
    // Failures arrive as exceptions, hence the fixed true below; the settings change only once the
    // checksum has matched.
    CT2840DataFile::LoadCheckedChunk(file, HfcFourCC("GLOB"), m_mGlobalData.aucData, kBlockBytes);
    return true;
}

bool CT2840GlobalData::SaveToFile(CHfcFile* file) {
    // Announces one GLOB chunk and no others, the count LoadFromFile looks for in byte 4.
    if (!CT2840DataFile::WriteFileHeader(file, 1, 0, 0, static_cast<uint32_t>(GetFileSize()))) return false;
    return SaveChunk(file);
}

bool CT2840GlobalData::LoadFromFile(CHfcFile* file) {
    unsigned char header[CT2840DataFile::kFileHeaderSize];
    CT2840DataFile::ReadFileHeader(file, header);
    // Byte 4, right after the four magic bytes, is the GLOB count. With none there, LoadChunk
    // would meet some other chunk or the end of the file.
    if (header[4] == 0) throw CT2840FileException(CT2840FileException::kUnknownId);
    return LoadChunk(file);
}
