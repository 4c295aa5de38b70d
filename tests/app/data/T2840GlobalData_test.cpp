/*
 * Checks the 256-byte block of global settings along each way in and out of it: single parameters,
 * the display text, controller assignments, the 260-byte block image and the file with its GLOB
 * chunk. Tests change the object through one of these ways and then look at the raw bytes, so they
 * pin the layout as well as the values. The defaults in sm_mInitGlobalData serve as the reference
 * for a block that a refused or failed operation must leave untouched.
 */
#include "app/data/T2840GlobalData.h"

#include <gtest/gtest.h>

#include <cstring>

#include "app/data/T2840DataFile.h"
#include "app/data/T2840ProgramMemoryData.h"
#include "platform/core/HfcFile.h"
#include "tests/app/data/DataFileTestUtil.h"
#include "tests/support/MemoryFile.h"
#include "tests/support/TempDir.h"

namespace {

// Points into the object's own block, so it shows later changes and must not outlive the object.
const unsigned char* Block(const CT2840GlobalData& data) {
    return data.GetGlobalData().aucData;
}

// Such bytes can hold values that no parameter setter would store; SetGlobalData takes the block
// as it is, without masking.
tagT2840GlobalData RandomBlock(uint32_t seed) {
    tagT2840GlobalData block;
    const auto bytes = RandomBytes(256, seed);
    std::memcpy(block.aucData, bytes.data(), 256);
    return block;
}

// Uses EXPECT because the ASSERT macros return without a value and cannot stand in a function that
// returns one. A failed save therefore still hands back whatever was written.
std::vector<unsigned char> SavedFile(CT2840GlobalData& data) {
    CTestMemoryFile file;
    EXPECT_TRUE(data.SaveToFile(&file));
    return file.Bytes();
}

}  // namespace

// Parameters are addressed by a number and a sub-index. Number 47 lies past the last one and reads
// as 0. Numbers 22 to 37 belong to controllers 0 to 15, and 38 to 45 to the eight pads of the XY
// controller.
TEST(T2840GlobalData, DefaultParameters) {
    CT2840GlobalData data;
    struct {
        int number, sub, value;
    } cases[] = {
        {0, 0, 0},   {1, 0, 10},  {2, 0, 'V'}, {3, 0, 1},    {4, 0, 1},  {5, 0, 1},   {6, 0, 1},
        {7, 0, 1},   {8, 0, 1},   {9, 0, 0},   {10, 0, 0},   {11, 0, 1}, {11, 1, 36}, {14, 1, 39},
        {15, 1, 12}, {17, 1, 92}, {20, 1, 95}, {20, 0, 1},   {21, 0, 0}, {46, 0, 1},  {47, 0, 0},
        {22, 0, 1},  {22, 1, 36}, {22, 5, 64}, {22, 6, 100}, {26, 2, 1}, {26, 1, 49}, {26, 4, 1},
        {34, 1, 95}, {38, 1, 70}, {45, 1, 77}, {38, 6, 0},   {26, 3, 0}, {26, 7, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(data.GetParameter(EfMakeId(c.number, c.sub)), c.value) << c.number << "/" << c.sub;
    // The text has ten characters, trailing space included, so the buffer needs eleven.
    char text[11];
    data.GetDisplayText(text, sizeof text);
    EXPECT_STREQ(text, "VORTA PAD ");
    EXPECT_EQ(Block(data)[23], 0x02);
    // Each of the 16 controllers takes four bytes from byte 80 on, so controller 15 ends at 80 +
    // 15 * 4 + 3 = 143.
    EXPECT_EQ(Block(data)[143], 0x7F);
    EXPECT_EQ(Block(data)[144], 0x00);
}

TEST(T2840GlobalData, SetParameterMasksIntoItsField) {
    CT2840GlobalData data;
    // Bit 7 set means off. The note in the low bits, 0x24 = 36, shares the byte and must survive
    // the change.
    data.SetParameter(EfMakeId(11, 0), 0);  // enable stored inverted
    EXPECT_EQ(Block(data)[33], 0x80 | 0x24);
    EXPECT_EQ(data.GetParameter(EfMakeId(11, 0)), 0);
    // A value other than 0 or 1 still turns it on: bit 7 is cleared and the note stays.
    data.SetParameter(EfMakeId(11, 0), 5);
    EXPECT_EQ(Block(data)[33], 0x24);

    // The value is 0xF9, of which only the low 1 may reach the byte.
    data.SetParameter(EfMakeId(4, 0), 9 | 0xF8);
    EXPECT_EQ(Block(data)[14], 1);
    data.SetParameter(EfMakeId(6, 0), 0);  // one filter bit, the others kept
    EXPECT_EQ(Block(data)[16], 0x16);

    // Controller 1 starts at 80 + 4 = 84. The channel has four bits, so 0x1F is cut to 0x0F and
    // bit 4 does not spill into the field above it.
    data.SetParameter(EfMakeId(23, 3), 0x1F);  // channel of controller 1
    EXPECT_EQ(Block(data)[84], 0x8F);
    // 2 shifted to bit 4 is 0x20, and 0x8F with it becomes 0xAF, so the channel is kept.
    data.SetParameter(EfMakeId(23, 7), 2);  // real-time assignment, bits 4-5
    EXPECT_EQ(Block(data)[84], 0xAF);
    // The pads take four bytes each from byte 192 on, so the last byte of the eighth is 192 + 7 *
    // 4 + 3 = 223.
    data.SetParameter(EfMakeId(45, 6), 127);
    EXPECT_EQ(Block(data)[223], 0x7F);
}

// Sub-indexes run from 0 to 7. The smallest int is among the cases because an offset worked out
// before the range check could overflow or land outside the block.
TEST(T2840GlobalData, OutsideNumbersAndSubIndexesTouchNothing) {
    CT2840GlobalData data;
    // This must be a copy: a reference would follow the object and the comparison below could not
    // fail.
    const tagT2840GlobalData before = data.GetGlobalData();
    const struct {
        int number, sub;
    } outside[] = {{-1, 0}, {47, 0},  {48, 0}, {1000000, 0},
                   {11, 8}, {11, -1}, {30, 8}, {30, -2147483647 - 1}};
    for (const auto& o : outside) {
        data.SetParameter(EfMakeId(o.number, o.sub), 0x7F);
        EXPECT_EQ(data.GetParameter(EfMakeId(o.number, o.sub)), 0) << o.number << "/" << o.sub;
    }
    EXPECT_EQ(std::memcmp(&before, &data.GetGlobalData(), 256), 0);
}

TEST(T2840GlobalData, DisplayText) {
    CT2840GlobalData data;
    // Only ten characters are kept, in bytes 2 to 11; byte 12 stays 0.
    data.SetDisplayText("TWELVE CHARS");
    char text[16];
    data.GetDisplayText(text, sizeof text);
    EXPECT_STREQ(text, "TWELVE CHA");
    EXPECT_EQ(Block(data)[12], 0);
    // A shorter text must clear the rest of the field, or the tail of the longer one would show
    // behind it.
    data.SetDisplayText("ABC");
    for (int i = 5; i <= 12; ++i) EXPECT_EQ(Block(data)[i], 0) << i;
    std::memset(text, '#', sizeof text);
    // The size is held against the full field of ten characters and a terminator, so 10 is refused
    // even though "ABC" would fit.
    data.GetDisplayText(text, 10);  // too small: nothing written
    EXPECT_EQ(text[0], '#');
    // A null text is ignored and the earlier one stays.
    data.SetDisplayText(nullptr);
    data.GetDisplayText(text, 11);
    EXPECT_STREQ(text, "ABC");
}

TEST(T2840GlobalData, ExternalControllerAssignments) {
    CT2840GlobalData data;
    // Type 0 is a switch, 1 a slider and 2 the XY pad; -1 marks an index outside 0 to 16.
    EXPECT_EQ(CT2840GlobalData::GetControllerType(0), 0);
    EXPECT_EQ(CT2840GlobalData::GetControllerType(15), 1);
    EXPECT_EQ(CT2840GlobalData::GetControllerType(16), 2);
    EXPECT_EQ(CT2840GlobalData::GetControllerType(17), -1);
    EXPECT_EQ(CT2840GlobalData::GetControllerType(-1), -1);

    tagT2840ExtAssignBlock block;
    // The XY pad has a type but no four-byte assignment to hand out, so index 16 is refused like
    // an index out of range.
    EXPECT_FALSE(data.GetExtCtrlData(&block, 16));
    EXPECT_FALSE(data.GetExtCtrlData(&block, 17));
    EXPECT_FALSE(data.GetExtCtrlData(&block, -1));
    EXPECT_FALSE(data.GetExtCtrlData(nullptr, 0));
    ASSERT_TRUE(data.GetExtCtrlData(&block, 2));
    EXPECT_EQ(block.iIndex, 2);
    EXPECT_EQ(block.iType, 0);
    const unsigned char bankC[4] = {0x80, 0x26, 0x40, 0x64};
    EXPECT_EQ(std::memcmp(block.aucAssign, bankC, 4), 0);

    EXPECT_FALSE(data.SetExtCtrlData(14, &block));  // a switch's onto a slider
    EXPECT_FALSE(data.SetExtCtrlData(16, &block));
    EXPECT_FALSE(data.SetExtCtrlData(-5, &block));
    EXPECT_FALSE(data.SetExtCtrlData(0, nullptr));
    // The index argument decides where the bytes go, not the index 2 kept in the block: controller
    // 12 lies at 80 + 12 * 4 = 128. Both are switches, so the types match.
    ASSERT_TRUE(data.SetExtCtrlData(12, &block));
    EXPECT_EQ(std::memcmp(Block(data) + 128, bankC, 4), 0);

    data.ClearExtCtrlData(12);
    // A cleared switch and a cleared slider differ in the second byte, 0x80 against 0x00.
    const unsigned char clearSwitch[4] = {0x80, 0x80, 0x00, 0xFF};
    EXPECT_EQ(std::memcmp(Block(data) + 128, clearSwitch, 4), 0);
    data.ClearExtCtrlData(15);
    const unsigned char clearSlider[4] = {0x80, 0x00, 0x00, 0xFF};
    EXPECT_EQ(std::memcmp(Block(data) + 140, clearSlider, 4), 0);
    // Gives the first two pads a value other than their default, so the calls below show which
    // pads they touch: byte 193 belongs to the first, 197 to the second.
    data.SetParameter(EfMakeId(38, 1), 1);
    data.SetParameter(EfMakeId(39, 1), 1);
    data.ClearExtCtrlData(16);  // the XY pad is left alone
    EXPECT_EQ(Block(data)[193], 1);

    data.InitExtCtrlData(12);
    data.InitExtCtrlData(15);
    data.InitExtCtrlData(16);  // the first pad only
    data.InitExtCtrlData(99);
    EXPECT_EQ(std::memcmp(Block(data) + 128, CT2840GlobalData::sm_mInitGlobalData.aucData + 128, 4), 0);
    EXPECT_EQ(std::memcmp(Block(data) + 140, CT2840GlobalData::sm_mInitGlobalData.aucData + 140, 4), 0);
    // 0x46 = 70 is the default note of the first pad. The second keeps its 1.
    EXPECT_EQ(Block(data)[193], 0x46);
    EXPECT_EQ(Block(data)[197], 1);
}

TEST(T2840GlobalData, AssignBlockImageIsCheckedBeforeUse) {
    CT2840GlobalData data;
    tagT2840ExtAssignBlock block;
    ASSERT_TRUE(data.GetExtCtrlData(&block, 14));
    // The image is three fields of four bytes: index, type and assignment.
    unsigned char image[12];
    EXPECT_FALSE(block.ToImage(image, 11));
    ASSERT_TRUE(block.ToImage(image, 12));
    // Starts out zeroed, so the values compared below can only come from the image.
    tagT2840ExtAssignBlock back{};
    ASSERT_TRUE(tagT2840ExtAssignBlock::FromImage(image, 12, &back));
    EXPECT_EQ(back.iIndex, 14);
    EXPECT_EQ(back.iType, 1);
    EXPECT_EQ(std::memcmp(back.aucAssign, block.aucAssign, 4), 0);
    EXPECT_FALSE(tagT2840ExtAssignBlock::FromImage(image, 11, &back));

    // Keeps the slider's assignment bytes and changes just index and type, so these two alone
    // decide whether the image is accepted.
    auto withFields = [&](int32_t index, int32_t type) {
        tagT2840ExtAssignBlock b = block;
        b.iIndex = index;
        b.iType = type;
        b.ToImage(image, 12);
        return tagT2840ExtAssignBlock::FromImage(image, 12, &back);
    };
    EXPECT_TRUE(withFields(3, 0));
    EXPECT_FALSE(withFields(3, 1));   // the type must be the controller's
    EXPECT_FALSE(withFields(16, 2));  // the XY pad never travels
    EXPECT_FALSE(withFields(17, 0));
    EXPECT_FALSE(withFields(-1, 0));
}

TEST(T2840GlobalData, BlockImage) {
    CT2840GlobalData data;
    data.SetGlobalData(nullptr);
    const tagT2840GlobalData random = RandomBlock(7);
    data.SetGlobalData(&random);
    // A four-byte id and the 256-byte block make 260.
    EXPECT_EQ(data.GetBlockSize(), 260);
    std::vector<unsigned char> image(260, 0xEE);
    EXPECT_FALSE(data.GetBlockData(image.data(), 259));
    EXPECT_FALSE(data.GetBlockData(nullptr, 260));
    ASSERT_TRUE(data.GetBlockData(image.data(), 260));
    uint32_t id;
    // The id is stored as a number in the host's byte order, unlike the ids in the file, which are
    // big-endian.
    std::memcpy(&id, image.data(), 4);
    EXPECT_EQ(id, HfcFourCC("ZQ7G"));
    EXPECT_TRUE(data.IsBlockId(HfcFourCC("ZQ7G")));
    EXPECT_FALSE(data.IsBlockId(HfcFourCC("EFDt")));

    CT2840GlobalData other;
    EXPECT_FALSE(other.SetBlockData(image.data(), 259));
    EXPECT_FALSE(other.IsBlockDataValid(nullptr, 260));
    ASSERT_TRUE(other.SetBlockData(image.data(), 260));
    EXPECT_EQ(std::memcmp(&other.GetGlobalData(), &random, 256), 0);

    // A program memory image is refused and changes nothing.
    CT2840ProgramMemoryData memory;
    // At 712 bytes this image is long enough for a global block, so a check for a minimum size
    // would not stop it; the id tells them apart.
    std::vector<unsigned char> programImage(712);
    ASSERT_TRUE(memory.GetBlockData(programImage.data(), 712, 0));
    CT2840GlobalData untouched;
    EXPECT_FALSE(untouched.SetBlockData(programImage.data(), 712));
    EXPECT_EQ(std::memcmp(&untouched.GetGlobalData(), &CT2840GlobalData::sm_mInitGlobalData, 256), 0);
}

TEST(T2840GlobalData, ClearAssignAndOperator) {
    CT2840GlobalData a, b;
    const tagT2840GlobalData random = RandomBlock(3);
    a.SetGlobalData(&random);
    a.SetModified(true);
    // Plain assignment does not carry the settings over; code that wants the contents must call
    // Assign.
    b = a;  // versions and the flag only
    EXPECT_TRUE(b.IsModified());
    EXPECT_EQ(std::memcmp(&b.GetGlobalData(), &CT2840GlobalData::sm_mInitGlobalData, 256), 0);
    EXPECT_TRUE(b.Assign(&a));
    EXPECT_EQ(std::memcmp(&b.GetGlobalData(), &random, 256), 0);
    EXPECT_FALSE(b.Assign(static_cast<CT2840GlobalData*>(nullptr)));
    b.Initialize();
    EXPECT_EQ(std::memcmp(&b.GetGlobalData(), &CT2840GlobalData::sm_mInitGlobalData, 256), 0);
}

TEST(T2840GlobalData, FileLayoutAndRoundTrip) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        CT2840GlobalData data;
        const tagT2840GlobalData random = RandomBlock(seed);
        data.SetGlobalData(&random);
        // The file header takes 512 bytes and the chunk one block: 16 + 256 = 272, filled up to
        // 512.
        EXPECT_EQ(data.GetFileSize(), 1024);
        const auto bytes = SavedFile(data);
        ASSERT_EQ(bytes.size(), 1024u);
        const unsigned char head[12] = {'Z', 'Q', '7', 'F', 1, 0, 0, 0xFF, 0x00, 0x00, 0x04, 0x00};
        EXPECT_EQ(std::memcmp(bytes.data(), head, 12), 0);
        const unsigned char chunk[12] = {'G', 'L', 'O', 'B', 0, 0, 1, 0, 0, 1};
        // Compares id, payload size 0x100 and length 1; the checksum at bytes 10 and 11 of the
        // chunk is checked on its own next.
        EXPECT_EQ(std::memcmp(bytes.data() + 512, chunk, 10), 0);
        EXPECT_EQ(HfcGetBE16(bytes.data() + 522), CalcCheckSum(random.aucData, 256));
        EXPECT_EQ(std::memcmp(bytes.data() + 528, random.aucData, 256), 0);
        for (size_t i = 784; i < 1024; ++i) ASSERT_EQ(bytes[i], 0xFF);

        CT2840GlobalData loaded;
        CTestMemoryFile in(bytes);
        ASSERT_TRUE(loaded.LoadFromFile(&in));
        // Saving again and comparing whole files covers header, block, checksum and fill at once.
        EXPECT_EQ(SavedFile(loaded), bytes);
    }
}

// A load must check everything before it replaces the block. Offsets in the rows count from the
// file's start: 512 is the chunk id, 521 the low byte of its length, and 600 is payload byte 600 -
// 528 = 72. Flipping a bit there shifts the sum by 256.
TEST(T2840GlobalData, LoadErrorsLeaveTheBlockAsItWas) {
    CT2840GlobalData source;
    const tagT2840GlobalData random = RandomBlock(11);
    source.SetGlobalData(&random);
    const auto good = SavedFile(source);
    auto changed = [&](size_t at, unsigned char value) { return ChangedBytes(good, at, value); };
    auto cut = [&](size_t size) { return CutBytes(good, size); };
    struct {
        const char* name;
        std::vector<unsigned char> bytes;
        int code;
    } cases[] = {
        {"old magic", changed(3, '+'), -1},
        {"other magic", changed(0, 'X'), 4},
        {"no GLOB count", changed(4, 0), 4},
        {"short header", cut(500), 2},
        {"short chunk header", cut(520), 2},
        {"short payload", cut(700), 2},
        {"other chunk id", changed(512, 'P'), 4},
        {"length 0", changed(521, 0), 2},
        {"checksum", changed(600, static_cast<unsigned char>(good[600] ^ 1)), 6},
    };
    for (auto& c : cases) {
        CT2840GlobalData target;
        CTestMemoryFile file(c.bytes);
        EXPECT_EQ(FileErrorOf([&] { target.LoadFromFile(&file); }), c.code) << c.name;
        if (c.code >= 0) {
            EXPECT_EQ(std::memcmp(&target.GetGlobalData(), &CT2840GlobalData::sm_mInitGlobalData, 256), 0)
                << c.name;
        }
    }

    // A program memory file has no GLOB chunk.
    unsigned char header[512];
    // The GLOB count is 0 and no chunk follows the header. The expected 4, not the 2 of a short
    // read, shows that the count is tested before any chunk is read.
    CT2840DataFile::MakeFileHeader(header, 0, 8, 0, 8704);
    CTestMemoryFile programFile(header, 512);
    CT2840GlobalData target;
    EXPECT_EQ(FileErrorOf([&] { target.LoadFromFile(&programFile); }), 4);
}

// A caller has to handle both ways of failing: a short file header makes SaveToFile return false,
// while a short chunk throws error 3. The limit of 700 ends inside the payload, which starts at
// 528.
TEST(T2840GlobalData, ShortWrites) {
    CT2840GlobalData data;
    CTestMemoryFile header;
    header.SetWriteLimit(511);
    EXPECT_EQ(FileErrorOf([&] { EXPECT_FALSE(data.SaveToFile(&header)); }), -1);  // false, not thrown
    CTestMemoryFile chunk;
    chunk.SetWriteLimit(700);
    EXPECT_EQ(FileErrorOf([&] { data.SaveToFile(&chunk); }), 3);
}

TEST(T2840GlobalData, SavesAndLoadsThroughARealFile) {
    CTestTempDir dir;
    CT2840GlobalData data;
    // The default here is 0, so a 9 after loading must have come from the file.
    data.SetParameter(EfMakeId(10, 0), 9);
    CHfcFile out;
    ASSERT_TRUE(out.MacCreateOpen(dir.Path().c_str(), "settings.q7g", 2, 0, 0));
    ASSERT_TRUE(data.SaveToFile(&out));
    ASSERT_TRUE(out.Commit());
    out.Close();
    unsigned long long size = 0;
    // The size is asked for by path, after the file is committed and closed.
    ASSERT_TRUE(CHfcFile::GetFileSize(dir.PathOf("settings.q7g").c_str(), &size));
    EXPECT_EQ(size, 1024u);

    CHfcFile in;
    ASSERT_TRUE(in.Open(dir.PathOf("settings.q7g").c_str(), 1));
    CT2840GlobalData loaded;
    ASSERT_TRUE(loaded.LoadFromFile(&in));
    in.Close();
    EXPECT_EQ(loaded.GetParameter(EfMakeId(10, 0)), 9);
}

TEST(T2840GlobalData, SeedFilesLoad) {
    struct {
        const char* name;
        int defaultsUpTo;  // bytes that equal the defaults
    } seeds[] = {{"default.q7g", 256}, {"earlier_short_payload.zqg", 200}};
    for (const auto& s : seeds) {
        CHfcFile file;
        ASSERT_TRUE(
            file.Open((std::string(ZQ7_SOURCE_DIR) + "/fuzz/corpus/global_data/" + s.name).c_str(), 1));
        CT2840GlobalData data;
        // Moves one parameter off its default of 10, so the load has to overwrite it for the
        // comparison to hold.
        data.SetParameter(EfMakeId(1, 0), 3);
        EXPECT_TRUE(data.LoadFromFile(&file)) << s.name;
        file.Close();
        EXPECT_EQ(std::memcmp(Block(data), CT2840GlobalData::sm_mInitGlobalData.aucData, s.defaultsUpTo), 0);
        // Bytes past a short payload become 0, not defaults and not what the block held before.
        // For the full-length file this loop has nothing to do.
        for (int i = s.defaultsUpTo; i < 256; ++i) ASSERT_EQ(Block(data)[i], 0) << s.name << i;
    }
}
