/*
 * Checks the container format that the editor's files share: a 512-byte header, then chunks that
 * begin with a 16-byte header and fill whole 512-byte blocks. Chunks are built by hand or written
 * into a memory file, then parsed or loaded back. Outcomes are compared as numbers: -1 when
 * nothing is thrown, 2 for short data or a bad length, 3 for a short write, 4 for a wrong magic or
 * id, 6 for a wrong checksum.
 */
#include "app/data/T2840DataFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/core/HfcUtil.h"
#include "tests/app/data/DataFileTestUtil.h"
#include "tests/support/MemoryFile.h"

namespace {

// The declared payloadSize and the payloadBytes really present are separate, so a test can build a
// chunk whose header disagrees with its data. The payload stays zero until the caller fills it.
std::vector<unsigned char> ChunkBytes(const char* id, uint32_t payloadSize, uint16_t length,
                                      uint16_t checkSum, size_t payloadBytes) {
    std::vector<unsigned char> bytes(16 + payloadBytes, 0);
    CT2840DataFile::MakeChunkHeader(bytes.data(), {HfcGetBE32(reinterpret_cast<const unsigned char*>(id)),
                                                   payloadSize, length, checkSum});
    return bytes;
}

}  // namespace

// Bytes pair up high byte first, and a last odd byte counts as a high byte: 0x0102 + 0x0300 =
// 0x0402. The sum keeps 16 bits, so 128 words of 0xFFFF give 0xFF80.
TEST(CalcCheckSum, SumsBigEndianWords) {
    const unsigned char odd[] = {0x01, 0x02, 0x03};
    EXPECT_EQ(CalcCheckSum(odd, 3), 0x0402);
    std::vector<unsigned char> ff(256, 0xFF);
    EXPECT_EQ(CalcCheckSum(ff.data(), 256), 0xFF80);
    const unsigned char one[] = {0x12};
    EXPECT_EQ(CalcCheckSum(one, 1), 0x1200);
    EXPECT_EQ(CalcCheckSum(one, 0), 0);
    EXPECT_EQ(CalcCheckSum(nullptr, 4), 0);
}

TEST(T2840DataFile, FileHeaderLayout) {
    unsigned char header[512];
    CT2840DataFile::MakeFileHeader(header, 1, 8, 4, 11264);
    const unsigned char expected[12] = {'Z', 'Q', '7', 'F', 0x01, 0x08, 0x04, 0xFF, 0x00, 0x00, 0x2C, 0x00};
    EXPECT_EQ(std::memcmp(header, expected, 12), 0);
    for (int i = 12; i < 512; ++i) ASSERT_EQ(header[i], 0xFF) << i;
}

TEST(T2840DataFile, FileHeaderReadChecksMagicAndLength) {
    unsigned char header[512];
    CT2840DataFile::MakeFileHeader(header, 0, 8, 0, 8704);
    unsigned char out[512];
    struct {
        const char* magic;
        size_t size;
        int code;
    } cases[] = {{"ZQ7F", 512, -1}, {"ZQ7+", 512, -1}, {"ZQ7G", 512, 4}, {"zq7f", 512, 4}, {"ZQ7F", 511, 2}};
    for (const auto& c : cases) {
        // Only the first four bytes change, and the last row puts a valid magic back, so its error
        // comes from the missing byte alone.
        std::memcpy(header, c.magic, 4);
        CTestMemoryFile file(header, c.size);
        EXPECT_EQ(FileErrorOf([&] { CT2840DataFile::ReadFileHeader(&file, out); }), c.code)
            << c.magic << c.size;
    }
}

// The length counts 512-byte blocks and includes the 16-byte header: 496 + 16 = 512 fits one
// block, 497 needs two, and an empty payload still needs one. For 0xFFFFFFFF, adding 16 in 32 bits
// would wrap to 15 and seem to fit.
TEST(T2840DataFile, ChunkLengthMustHoldHeaderAndPayload) {
    struct {
        uint32_t payload;
        uint16_t length;
        bool sound;
    } cases[] = {{256, 1, true},
                 {496, 1, true},
                 {497, 1, false},
                 {702, 2, true},
                 {0, 0, false},
                 {0, 1, true},
                 {0xFFFFFFFFu, 0xFFFF, false}};
    for (const auto& c : cases)
        EXPECT_EQ(CT2840DataFile::IsChunkLengthSound({0, c.payload, c.length, 0}), c.sound) << c.payload;
    EXPECT_EQ(CT2840DataFile::GetChunkLength(256), 1);
    EXPECT_EQ(CT2840DataFile::GetChunkLength(496), 1);
    EXPECT_EQ(CT2840DataFile::GetChunkLength(497), 2);
    EXPECT_EQ(CT2840DataFile::GetChunkLength(702), 2);
}

TEST(T2840DataFile, WrittenChunkFillsWholeBlocks) {
    std::vector<unsigned char> payload(600);
    for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<unsigned char>(i * 7);
    CTestMemoryFile file;
    CT2840DataFile::WriteCheckedChunk(&file, HfcFourCC("PROG"), payload.data(), 600);
    const auto& bytes = file.Bytes();
    // 600 + 16 = 616 is rounded up to two blocks, which leaves 408 bytes of 0xFF fill.
    ASSERT_EQ(bytes.size(), 1024u);
    const auto header = CT2840DataFile::ParseChunkHeader(bytes.data());
    EXPECT_EQ(header.uId, HfcFourCC("PROG"));
    EXPECT_EQ(header.uPayloadSize, 600u);
    EXPECT_EQ(header.usLength, 2);
    EXPECT_EQ(header.usCheckSum, CalcCheckSum(payload.data(), 600));
    for (int i = 12; i < 16; ++i) EXPECT_EQ(bytes[i], 0xFF);
    EXPECT_EQ(std::memcmp(bytes.data() + 16, payload.data(), 600), 0);
    for (size_t i = 616; i < 1024; ++i) ASSERT_EQ(bytes[i], 0xFF) << i;

    // A write that moves fewer bytes than asked, at the header, the payload or the fill.
    for (long limit : {0L, 10L, 16L, 300L, 616L, 1023L}) {
        CTestMemoryFile shortFile;
        // 16 stops right after the chunk header and 616 right after the payload, so a short write
        // is caught at each stage.
        shortFile.SetWriteLimit(limit);
        EXPECT_EQ(FileErrorOf([&] { CT2840DataFile::WriteCheckedChunk(&shortFile, 1, payload.data(), 600); }),
                  3)
            << limit;
    }
}

TEST(T2840DataFile, CheckedChunkLoadErrors) {
    const uint32_t glob = HfcFourCC("GLOB");
    std::vector<unsigned char> block(256);
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<unsigned char>(i);
    const uint16_t sum = CalcCheckSum(block.data(), 256);
    // Works on its own copy. The size must be at least 16 or the subtraction wraps, so the 15-byte
    // row does not go through here.
    auto withPayload = [&](std::vector<unsigned char> bytes) {
        std::memcpy(bytes.data() + 16, block.data(), std::min<size_t>(256, bytes.size() - 16));
        return bytes;
    };
    struct {
        const char* name;
        std::vector<unsigned char> bytes;
        int code;
    } cases[] = {
        {"sound", withPayload(ChunkBytes("GLOB", 256, 1, sum, 256)), -1},
        {"short header", std::vector<unsigned char>(15, 0), 2},
        {"other id", withPayload(ChunkBytes("PROG", 256, 1, sum, 256)), 4},
        {"length 0", withPayload(ChunkBytes("GLOB", 256, 0, sum, 256)), 2},
        {"length too small", withPayload(ChunkBytes("GLOB", 600, 1, sum, 256)), 2},
        {"short payload", withPayload(ChunkBytes("GLOB", 256, 1, sum, 255)), 2},
        {"checksum", withPayload(ChunkBytes("GLOB", 256, 1, static_cast<uint16_t>(sum + 1), 256)), 6},
    };
    for (auto& c : cases) {
        // The 0xAA pattern shows whether a failed load wrote anything; even a wrong checksum must
        // leave the target as it was.
        std::vector<unsigned char> target(256, 0xAA);
        CTestMemoryFile file(c.bytes);
        EXPECT_EQ(FileErrorOf([&] { CT2840DataFile::LoadCheckedChunk(&file, glob, target.data(), 256); }),
                  c.code)
            << c.name;
        if (c.code < 0) {
            EXPECT_EQ(target, block);
            long pos = 0;
            file.GetPos(&pos);
            // The bytes held end at 272, so this position follows from the block count, not from
            // the amount of data read.
            EXPECT_EQ(pos, 512);  // at the end of the chunk
        } else {
            EXPECT_EQ(target, std::vector<unsigned char>(256, 0xAA)) << c.name;
        }
    }
}

TEST(T2840DataFile, ShortPayloadIsReadIntoZeroFilledBlock) {
    // A payload of 101 bytes: the rest of the block is zero, and the odd byte counts the same way
    // in the checksum of the payload as in that of the whole block.
    std::vector<unsigned char> payload(101, 0x5A);
    // 50 words of 0x5A5A plus a last 0x5A00 add up to 0xFF94 in 16 bits.
    auto bytes = ChunkBytes("GLOB", 101, 1, CalcCheckSum(payload.data(), 101), 101);
    std::memcpy(bytes.data() + 16, payload.data(), 101);
    CTestMemoryFile file(bytes);
    std::vector<unsigned char> target(256, 0xAA);
    ASSERT_EQ(
        FileErrorOf([&] { CT2840DataFile::LoadCheckedChunk(&file, HfcFourCC("GLOB"), target.data(), 256); }),
        -1);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(target[i], i < 101 ? 0x5A : 0) << i;
}
