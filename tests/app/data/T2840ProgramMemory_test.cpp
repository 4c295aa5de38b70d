/*
 * Exercises the 702-byte program memory block and the set of eight that is saved as one file.
 * Small helpers fill a set with repeatable random blocks, save it to an in-memory file and compare
 * sets byte by byte, so the tests can follow data from parameters to block bytes to file bytes and
 * back. Single blocks are checked for category lookup, parameter packing and their 712-byte
 * transfer image. Sets are checked for defaults, copying, exact file layout, and what damaged
 * input or a short write does.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "app/data/T2840DataFile.h"
#include "app/data/T2840GlobalData.h"
#include "app/data/T2840ProgramMemoryData.h"
#include "app/data/T2840ProgramMemorySet.h"
#include "tests/app/data/DataFileTestUtil.h"
#include "tests/support/MemoryFile.h"

namespace {

const unsigned char* Block(CT2840ProgramMemoryData* memory) {
    return memory->GetProgramMemoryData().aucData;
}

// Block i is drawn from seed * 8 + i, so seeds 1 and 2 use 8 to 15 and 16 to 23 and share none.
// Since the blocks of a set come from different seeds, memories stored in the wrong order show up
// as a mismatch.
void Randomize(CT2840ProgramMemorySet& set, uint32_t seed) {
    for (int i = 0; i < 8; ++i) {
        tagT2840ProgramMemoryData block;
        const auto bytes = RandomBytes(702, seed * 8 + i);
        std::memcpy(block.aucData, bytes.data(), 702);
        set.GetProgramMemory(i)->SetProgramMemoryData(&block);
    }
}

std::vector<unsigned char> SavedFile(CT2840ProgramMemorySet& set) {
    CTestMemoryFile file;
    EXPECT_TRUE(set.SaveToFile(&file));
    return file.Bytes();
}

bool SameBlocks(CT2840ProgramMemorySet& a, CT2840ProgramMemorySet& b) {
    for (int i = 0; i < 8; ++i)
        if (std::memcmp(Block(a.GetProgramMemory(i)), Block(b.GetProgramMemory(i)), 702) != 0) return false;
    return true;
}

}  // namespace

TEST(T2840ProgramMemorySet, NewSetHoldsThePreloadPrograms) {
    CT2840ProgramMemorySet set;
    ASSERT_EQ(set.GetNumData(), 8);
    const int programs[8] = {0, 22, 40, 67, 84, 92, 98, 145};
    const int categories[8] = {0, 2, 3, 4, 5, 6, 7, 12};
    for (int i = 0; i < 8; ++i) {
        CT2840ProgramMemoryData* memory = set.GetProgramMemory(i);
        EXPECT_EQ(memory->GetProgramNumber(), programs[i]);
        EXPECT_EQ(memory->GetProgramCategory(), categories[i]);
        // Index 0 means each preload is the first program of its category: 22 opens category 2,
        // 145 opens category 12.
        EXPECT_EQ(CT2840ProgramMemoryData::NumberToCategoryIndex(programs[i]), 0);
        EXPECT_EQ(Block(memory)[6], 127);
        EXPECT_EQ(memory->GetPadMotionLengthByMSec(), 0);
    }
    EXPECT_EQ(set.GetProgramMemory(8), nullptr);

    // File New brings them back.
    set.GetProgramMemory(3)->SetParameter(EfMakeId(0, -1), 149);
    // Parameter 4 is stored in byte 6, the byte that starts at 127, so this edit lets the check
    // after Initialize prove that the block itself was restored and not just the program number.
    set.GetProgramMemory(3)->SetParameter(EfMakeId(4, -1), 1);
    set.Initialize();
    EXPECT_EQ(set.GetProgramMemory(3)->GetProgramNumber(), 67);
    EXPECT_EQ(Block(set.GetProgramMemory(3))[6], 127);
    EXPECT_EQ(set.GetNumData(), 8);
}

TEST(T2840ProgramMemoryData, Categories) {
    struct {
        // The pairs sit on category edges: 19 ends category 0 and 20 starts category 1. Numbers
        // outside 0 to 149, negative ones included, give category 13 with index 0.
        int program, category, index;
    } cases[] = {{0, 0, 0},    {19, 0, 19},  {20, 1, 0},    {21, 1, 1},  {22, 2, 0},
                 {149, 12, 4}, {150, 13, 0}, {1000, 13, 0}, {-1, 13, 0}, {-2147483647 - 1, 13, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(CT2840ProgramMemoryData::NumberToCategory(c.program), c.category) << c.program;
        EXPECT_EQ(CT2840ProgramMemoryData::NumberToCategoryIndex(c.program), c.index) << c.program;
    }
    int total = 0;
    // Categories 0 to 12 together must cover programs 0 to 149 exactly. Category 3 runs from 40 to
    // 66, hence its 27 items; an index outside the 13 categories has none.
    for (int c = 0; c < 13; ++c) total += CT2840ProgramMemoryData::GetNumItemsInCategory(c);
    EXPECT_EQ(total, 150);
    EXPECT_EQ(CT2840ProgramMemoryData::GetNumItemsInCategory(3), 27);
    EXPECT_EQ(CT2840ProgramMemoryData::GetNumItemsInCategory(13), 0);
    EXPECT_EQ(CT2840ProgramMemoryData::GetNumItemsInCategory(-1), 0);
}

TEST(T2840ProgramMemoryData, Parameters) {
    CT2840ProgramMemoryData memory;
    memory.SetParameter(EfMakeId(6, -1), 100);
    memory.SetParameter(EfMakeId(7, -1), 600);
    // The length is end minus start, times 6: (600 - 100) * 6 = 3000.
    EXPECT_EQ(memory.GetPadMotionLengthByMSec(), 3000);
    // Parameter 6 occupies four bytes from offset 22, high byte first, so 100 ends in 0x64.
    const unsigned char start[4] = {0x00, 0x00, 0x00, 0x64};
    EXPECT_EQ(std::memcmp(Block(&memory) + 22, start, 4), 0);

    // Parameter 2 is a signed 16-bit value stored high byte first: -2 becomes 0xFF 0xFE and must
    // be sign-extended when read back.
    memory.SetParameter(EfMakeId(2, -1), -2);
    EXPECT_EQ(Block(&memory)[2], 0xFF);
    EXPECT_EQ(Block(&memory)[3], 0xFE);
    EXPECT_EQ(memory.GetParameter(EfMakeId(2, -1)), -2);
    memory.SetParameter(EfMakeId(3, -1), 0x12345);  // the low 16 bits
    EXPECT_EQ(memory.GetParameter(EfMakeId(3, -1)), 0x2345);

    struct {
        // Each row is parameter, value set, value kept and byte offset. Parameter 0 keeps eight
        // bits, 1 keeps one, and 4 and 5 keep seven, so 0x80 in parameter 5 turns into 0.
        int number, value, expected, byte;
    } masked[] = {{0, 0x1FF, 0xFF, 0}, {1, 3, 1, 1}, {4, 0xFF, 0x7F, 6}, {5, 0x80, 0, 20}};
    for (const auto& m : masked) {
        memory.SetParameter(EfMakeId(m.number, -1), m.value);
        EXPECT_EQ(memory.GetParameter(EfMakeId(m.number, -1)), m.expected) << m.number;
        EXPECT_EQ(Block(&memory)[m.byte], m.expected) << m.number;
    }

    CT2840ProgramMemoryData untouched;
    // Only parameters 0 to 7 exist. Setting another must change no byte, which the comparison with
    // a fresh block confirms, and reading it gives 0.
    for (int number : {-1, 8, 100}) {
        untouched.SetParameter(EfMakeId(number, -1), 55);
        EXPECT_EQ(untouched.GetParameter(EfMakeId(number, -1)), 0);
    }
    CT2840ProgramMemoryData fresh;
    EXPECT_EQ(std::memcmp(Block(&untouched), Block(&fresh), 702), 0);

    // Extreme fields from a file: the length wraps, it never overflows.
    memory.SetParameter(EfMakeId(6, -1), -2147483647 - 1);
    memory.SetParameter(EfMakeId(7, -1), 2147483647);
    // The difference of the two extremes is 0xFFFFFFFF in 32-bit unsigned arithmetic; times 6 it
    // wraps to 0xFFFFFFFA, which reads as -6.
    EXPECT_EQ(memory.GetPadMotionLengthByMSec(), static_cast<int32_t>(0xFFFFFFFFu * 6u));
}

TEST(T2840ProgramMemoryData, BlockImage) {
    CT2840ProgramMemoryData memory;
    memory.Init(7);
    EXPECT_EQ(memory.GetProgramNumber(), 145);
    EXPECT_EQ(memory.GetBlockSize(), 712);
    // The 0xEE fill exposes bytes that GetBlockData fails to write. The image is a 4-byte id, a
    // 4-byte number, the 702 data bytes from offset 8, and two zero bytes at the end.
    std::vector<unsigned char> image(712, 0xEE);
    EXPECT_FALSE(memory.GetBlockData(image.data(), 711, 3));
    EXPECT_FALSE(memory.GetBlockData(image.data(), 712));  // the two-argument form answers false
    ASSERT_TRUE(memory.GetBlockData(image.data(), 712, 3));
    uint32_t id;
    int32_t extra;
    std::memcpy(&id, image.data(), 4);
    std::memcpy(&extra, image.data() + 4, 4);
    EXPECT_EQ(id, HfcFourCC("ZQ7P"));
    EXPECT_EQ(extra, 3);
    EXPECT_EQ(image[8], 145);
    EXPECT_EQ(image[710], 0);  // never stale memory
    EXPECT_EQ(image[711], 0);

    CT2840ProgramMemoryData other;
    EXPECT_FALSE(other.SetBlockData(image.data(), 711));
    EXPECT_FALSE(other.SetBlockData(nullptr, 712));
    ASSERT_TRUE(other.SetBlockData(image.data(), 712));
    EXPECT_EQ(other.GetProgramNumber(), 145);

    CT2840GlobalData global;
    std::vector<unsigned char> globalImage(712, 0);
    // This image has the same 712-byte size as a program memory's, so the refusals below must come
    // from its content, not its length.
    ASSERT_TRUE(global.GetBlockData(globalImage.data(), 712));
    CT2840ProgramMemoryData untouched;
    EXPECT_FALSE(untouched.IsBlockDataValid(globalImage.data(), 712));
    EXPECT_FALSE(untouched.SetBlockData(globalImage.data(), 712));
    EXPECT_EQ(untouched.GetProgramNumber(), 0);
}

TEST(T2840ProgramMemorySet, AssignRebuildsEightCopies) {
    CT2840ProgramMemorySet a, b;
    Randomize(a, 5);
    EXPECT_TRUE(b.Assign(&a));
    EXPECT_EQ(b.GetNumData(), 8);
    EXPECT_TRUE(SameBlocks(a, b));
    // Different addresses show that the copy has its own memories, so editing one set can't alter
    // the other.
    EXPECT_NE(a.GetProgramMemory(0), b.GetProgramMemory(0));
}

TEST(T2840ProgramMemorySet, FileLayoutAndRoundTrip) {
    for (uint32_t seed : {1u, 2u}) {
        CT2840ProgramMemorySet set;
        Randomize(set, seed);
        EXPECT_EQ(set.GetChunkSize(), 8192);
        // 8704 is a 512-byte header plus eight chunks of 1024.
        EXPECT_EQ(set.GetFileSize(), 8704);
        const auto bytes = SavedFile(set);
        ASSERT_EQ(bytes.size(), 8704u);
        // The last four bytes are the file size, high byte first: 0x2200 is 8704. Byte 5 holds the
        // number of chunks.
        const unsigned char head[12] = {'Z', 'Q', '7', 'F', 0, 8, 0, 0xFF, 0x00, 0x00, 0x22, 0x00};
        EXPECT_EQ(std::memcmp(bytes.data(), head, 12), 0);
        for (int i = 0; i < 8; ++i) {
            const unsigned char* chunk = bytes.data() + 512 + 1024 * i;
            // After the tag comes the data length, high byte first: 0x02BE is 702.
            const unsigned char top[10] = {'P', 'R', 'O', 'G', 0x00, 0x00, 0x02, 0xBE, 0x00, 0x02};
            EXPECT_EQ(std::memcmp(chunk, top, 10), 0) << i;
            const unsigned char* block = Block(set.GetProgramMemory(i));
            EXPECT_EQ(HfcGetBE16(chunk + 10), CalcCheckSum(block, 702));
            EXPECT_EQ(std::memcmp(chunk + 16, block, 702), 0);
            // The data ends at 16 + 702 = 718; the rest of the 1024-byte chunk is filled with
            // 0xFF.
            for (int j = 718; j < 1024; ++j) ASSERT_EQ(chunk[j], 0xFF);
        }

        CT2840ProgramMemorySet loaded;
        CTestMemoryFile in(bytes);
        ASSERT_TRUE(loaded.LoadFromFile(&in));
        EXPECT_TRUE(SameBlocks(set, loaded));
        EXPECT_EQ(SavedFile(loaded), bytes);
    }
}

TEST(T2840ProgramMemorySet, LoadErrorsLeaveEveryMemoryAsItWas) {
    CT2840ProgramMemorySet source;
    Randomize(source, 9);
    const auto good = SavedFile(source);
    auto changed = [&](size_t at, unsigned char value) { return ChangedBytes(good, at, value); };
    auto cut = [&](size_t size) { return CutBytes(good, size); };
    // The eighth chunk starts at 7680, so cutting there leaves seven whole chunks. Damage placed
    // in this last chunk shows that the seven good ones before it aren't applied early.
    const size_t eighth = 512 + 7 * 1024;
    // The checksum case flips a bit with XOR, so the byte differs whatever random value it held.
    // The length 0 cases clear byte 9 of a chunk, not the 702 in bytes 4 to 7.
    struct {
        const char* name;
        std::vector<unsigned char> bytes;
        int code;
    } cases[] = {
        {"old magic", changed(3, '+'), -1},
        {"other magic", changed(2, '8'), 4},
        {"seven chunks in the header", changed(5, 7), 4},
        {"nine chunks in the header", changed(5, 9), 4},
        {"short header", cut(100), 2},
        {"only seven chunks", cut(eighth), 2},
        {"eighth chunk is no PROG", changed(eighth, 'S'), 4},
        {"checksum of the eighth",
         changed(eighth + 400, static_cast<unsigned char>(good[eighth + 400] ^ 0x10)), 6},
        {"eighth chunk length 0", changed(eighth + 9, 0), 2},
        {"first chunk length 0", changed(512 + 9, 0), 2},
    };
    for (auto& c : cases) {
        CT2840ProgramMemorySet target;
        CT2840ProgramMemorySet fresh;
        CTestMemoryFile file(c.bytes);
        EXPECT_EQ(FileErrorOf([&] { target.LoadFromFile(&file); }), c.code) << c.name;
        // The case with code -1 is left out here, since only a load that ends in an error code has
        // to leave the target equal to a new set.
        if (c.code >= 0) {
            EXPECT_TRUE(SameBlocks(target, fresh)) << c.name;
        }
    }
}

TEST(T2840ProgramMemorySet, ShortWritesThrow) {
    CT2840ProgramMemorySet set;
    // The limits stop the write at the very start, one byte short of the full header, and 20 bytes
    // into the fourth chunk, just past its 16-byte head.
    for (long limit : {0L, 511L, 512L + 1024 * 3 + 20}) {
        CTestMemoryFile file;
        file.SetWriteLimit(limit);
        EXPECT_EQ(FileErrorOf([&] { set.SaveToFile(&file); }), 3) << limit;
    }
}
