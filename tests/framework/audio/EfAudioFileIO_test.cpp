#include "framework/audio/EfAudioFileIO.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/data/EfAudioData.h"
#include "tests/support/CountingFile.h"
#include "tests/support/MemoryFile.h"
#include "tests/support/TempDir.h"

namespace {

TEST(EfAudioFileIO, ImportLengthCapKeepsA441SampleInsideTheBankAfterConversion) {
    EXPECT_EQ(CEfAudioFileIO::GetMaxImportFrames(48000), 671744);
    EXPECT_EQ(CEfAudioFileIO::GetMaxImportFrames(44100), 617164);
    EXPECT_EQ(CEfAudioFileIO::GetMaxImportFrames(0), 0);
}

TEST(EfAudioFileIO, TempoDetectionTable) {
    struct Case {
        int32_t frames;
        int32_t rate;
        bool found;
        float bpm;
        int32_t beats;
    };
    const Case cases[] = {
        {96000, 48000, true, 120.0f, 4},     // 2 s: 30, 60, 120
        {768000, 48000, true, 120.0f, 16},   // 16 s: all below 90, halved to 8 s
        {12000, 48000, true, 240.0f, 1},     // 0.25 s: above 180, taken in the upper range
        {4800, 48000, false, 0, 0},          // 0.1 s: 600 BPM
        {1000000, 48000, true, 92.16f, 16},  // 20.8 s, halved once
        {88200, 44100, true, 120.0f, 4},
        {0, 48000, false, 0, 0},  // nothing to measure
        {96000, 0, false, 0, 0},
        {1, 48000, false, 0, 0},
        {INT32_MAX, 48000, true, 0, 0},  // very long: halved many times, still ends
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        float bpm = -1;
        int32_t beats = -1;
        const bool found = CEfAudioFileIO::DetectTempo(cases[i].frames, cases[i].rate, &bpm, &beats);
        EXPECT_EQ(found, cases[i].found) << "case " << i;
        if (found && cases[i].beats) {
            EXPECT_FLOAT_EQ(bpm, cases[i].bpm) << "case " << i;
            EXPECT_EQ(beats, cases[i].beats) << "case " << i;
        }
        if (found) {
            EXPECT_GE(bpm, 90.0f);
            EXPECT_LT(bpm, 300.0f);
        }
    }
}

TEST(EfAudioFileIO, DecodesEachWidthIntoStereo16Bits) {
    struct Case {
        std::vector<uint8_t> bytes;  // one frame
        int32_t channels;
        int32_t bits;
        bool bigEndian;
        int32_t left, right;
    };
    const Case cases[] = {
        {{0x80, 0xFF}, 2, 8, false, 0, 32512},      // unsigned 8-bit
        {{0x00}, 1, 8, false, -32768, -32768},      // mono copied into channel 1
        {{0x80, 0x7F}, 2, 8, true, -32768, 32512},  // signed 8-bit
        {{0x34, 0x12, 0xFE, 0xFF}, 2, 16, false, 0x1234, -2},
        {{0x12, 0x34, 0xFF, 0xFE}, 2, 16, true, 0x1234, -2},
        {{0x00, 0x00, 0x80}, 1, 24, false, -32768, -32768},  // the low byte is dropped
        {{0xFF, 0x34, 0x12, 0x80, 0x00, 0x00}, 2, 24, false, 0x1234, 0},
        {{0x12, 0x34, 0xFF, 0x80, 0x00, 0x01}, 2, 24, true, 0x1234, -32768},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        CEfAudioData data;
        ASSERT_TRUE(CEfAudioFileIO::PrepareImportBuffer(&data, 4));
        data.SetAudioData(1, 0, 99);
        ASSERT_TRUE(CEfAudioFileIO::PrepareImportBuffer(&data, 4));  // silent again
        CEfAudioFileIO::DecodeFrames(&data, cases[i].bytes.data(), 1, cases[i].channels, cases[i].bits,
                                     cases[i].bigEndian);
        EXPECT_EQ(data.GetNumChannels(), 2);
        EXPECT_EQ(data.GetBitsPerSample(), 16);
        EXPECT_EQ(data.GetAudioData(0, 0), cases[i].left) << "case " << i;
        EXPECT_EQ(data.GetAudioData(0, 1), cases[i].right) << "case " << i;
        EXPECT_EQ(data.GetAudioData(1, 0), 0) << "case " << i;
    }
}

// Into the bank's own form the frames go straight into the buffer; any other form takes them value
// by value. Both give the same values for every width and order, and neither writes past the
// buffer, whatever the frame count asks.
TEST(EfAudioFileIO, DecodingIntoTheBanksFormGivesTheValueByValueResult) {
    std::vector<uint8_t> src(3 * 2 * 700);
    for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>(i * 151 + (i >> 5));
    for (int32_t channels : {1, 2})
        for (int32_t bits : {8, 16, 24})
            for (bool bigEndian : {false, true}) {
                CEfAudioData direct, byValue;
                ASSERT_TRUE(CEfAudioFileIO::PrepareImportBuffer(&direct, 500));
                ASSERT_TRUE(byValue.SetNumChannels(2, false) && byValue.SetBitsPerSample(32, false) &&
                            byValue.SetAudioFrameLength(500, true));
                for (CEfAudioData* d : {&direct, &byValue})
                    CEfAudioFileIO::DecodeFrames(d, src.data(), 600, channels, bits, bigEndian);
                for (long f = 0; f < 500; ++f)
                    for (int c = 0; c < 2; ++c)
                        ASSERT_EQ(direct.GetAudioData(f, c), byValue.GetAudioData(f, c))
                            << channels << " ch " << bits << " bits " << bigEndian << " frame " << f;
            }
}

}  // namespace

namespace {

// Walks a file's chunks as the readers do and lists where each header the walk answers starts.
class CChunkWalk : public CEfAudioFileIO {
public:
    bool LoadFromFile(CT2840SampleData*, CHfcFile*) override { return false; }
    bool SaveToFile(CHfcFile*, CT2840SampleData*) override { return false; }
    std::vector<std::pair<std::string, long>> Walk(CHfcFile* file) {
        std::vector<std::pair<std::string, long>> found;
        if (!file->SetPos(0, CHfcFile::kFromStart) || !BeginChunks(file)) return found;
        tagEfChunkHeader header;
        while (ReadChunkHeader(file, false, header)) {
            found.emplace_back(std::string(header.szId, 4), header.lStart);
            if (!SkipChunk(header)) break;
        }
        return found;
    }
};

using Walked = std::vector<std::pair<std::string, long>>;

std::vector<uint8_t> LeChunk(const char* id, uint32_t size) {
    std::vector<uint8_t> b(id, id + 4);
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(size >> (8 * i)));
    b.resize(b.size() + size + (size & 1), 0xAB);
    return b;
}

void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& bytes) {
    to.insert(to.end(), bytes.begin(), bytes.end());
}

// A file of head at its start and, around a chunk "BBBB" at chunkAt, stored zeros of stored bytes
// from 1000 before it; nothing between the two but a hole. Cut or stretched to length unless 0.
bool WriteSparse(const std::string& path, const std::vector<uint8_t>& head, long chunkAt, size_t stored,
                 long length) {
    std::vector<uint8_t> mid(stored, 0);
    const std::vector<uint8_t> b = LeChunk("BBBB", 2);
    std::copy(b.begin(), b.end(), mid.begin() + 1000);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    const bool written =
        pwrite(fd, head.data(), head.size(), 0) == static_cast<ssize_t>(head.size()) &&
        pwrite(fd, mid.data(), mid.size(), chunkAt - 1000) == static_cast<ssize_t>(mid.size()) &&
        (length == 0 || ftruncate(fd, length) == 0);
    close(fd);
    return written;
}

}  // namespace

TEST(EfAudioFileIO, RunsOfZeroBytesAreWalkedAsEmptyChunksEightBytesEach) {
    // A chunk of 3 bytes and its pad, zeros, then two more chunks. Zero lengths around the walk's
    // buffer put the next header on either side of a refill and across one.
    for (long zeros : {0L, 8L, 65512L, 65520L, 65528L, 65536L, 131072L, 4L << 20}) {
        std::vector<uint8_t> bytes = LeChunk("AAAA", 3);
        bytes.resize(bytes.size() + static_cast<size_t>(zeros), 0);
        Append(bytes, LeChunk("BBBB", 0));
        Append(bytes, LeChunk("CCCC", 2));
        CTestMemoryFile file(bytes);
        EXPECT_EQ(CChunkWalk().Walk(&file), (Walked{{"AAAA", 0}, {"BBBB", 12 + zeros}, {"CCCC", 20 + zeros}}))
            << zeros << " zeros";
    }
    // Zeros that don't end on the 8-byte grid: the header after them holds some of them and some
    // of the next chunk, exactly as reading them one by one would find it.
    for (long zeros : {4L, 65523L, (4L << 20) + 7}) {
        std::vector<uint8_t> bytes = LeChunk("AAAA", 3);
        bytes.resize(bytes.size() + static_cast<size_t>(zeros), 0);
        Append(bytes, LeChunk("BBBB", 0));
        CTestMemoryFile file(bytes);
        const Walked walked = CChunkWalk().Walk(&file);
        ASSERT_EQ(walked.size(), 2u) << zeros << " zeros";
        EXPECT_EQ(walked[1].second, 12 + zeros / 8 * 8);
        EXPECT_NE(walked[1].first, "BBBB");
    }
    // A tail of zeros, whole headers or not, ends the walk without answering a header.
    for (long zeros : {5L, 8L, 65536L + 3, 4L << 20}) {
        std::vector<uint8_t> bytes = LeChunk("AAAA", 3);
        bytes.resize(bytes.size() + static_cast<size_t>(zeros), 0);
        CTestMemoryFile file(bytes);
        EXPECT_EQ(CChunkWalk().Walk(&file), (Walked{{"AAAA", 0}})) << zeros << " zeros";
    }
    // A zero id with a size is a chunk like any other.
    std::vector<uint8_t> bytes = LeChunk(std::string(4, '\0').c_str(), 0);
    bytes[4] = 4;
    bytes.resize(12, 0xCD);
    Append(bytes, LeChunk("BBBB", 0));
    CTestMemoryFile file(bytes);
    EXPECT_EQ(CChunkWalk().Walk(&file), (Walked{{std::string(4, '\0'), 0}, {"BBBB", 12}}));
}

TEST(EfAudioFileIO, HolesOfASparseFileAreWalkedWithoutBeingRead) {
    CTestTempDir dir;
    if (const std::string why = dir.WhyHolesAreNotReported(); !why.empty()) GTEST_SKIP() << why;
    const std::string path = dir.PathOf("sparse");
    // A chunk, a hole of 3 GiB, a chunk on the walk's grid inside stored zeros, another hole.
    const long far = 12 + (3L << 30);
    ASSERT_TRUE(WriteSparse(path, LeChunk("AAAA", 3), far, 4096, 6L << 30));
    CTestCountingFile file;
    ASSERT_TRUE(file.Open(path.c_str(), 1));
    EXPECT_EQ(CChunkWalk().Walk(&file), (Walked{{"AAAA", 0}, {"BBBB", far}}));
    EXPECT_LT(file.Calls(), 100);
    EXPECT_LT(file.BytesRead(), 1L << 20);
}

TEST(EfAudioFileIO, ALongRunOfStoredZerosAsksWhereTheHolesAreOnceAndStillPassesTheHoleAfterIt) {
    CTestTempDir dir;
    if (const std::string why = dir.WhyHolesAreNotReported(); !why.empty()) GTEST_SKIP() << why;
    const std::string path = dir.PathOf("zeros");
    // A chunk, 4 MiB of stored zeros, a hole of 1 GiB, a chunk in stored zeros, the end.
    const long stored = 4L << 20;
    const long far = 12 + stored + (1L << 30);
    std::vector<uint8_t> head = LeChunk("AAAA", 3);
    head.resize(head.size() + static_cast<size_t>(stored), 0);
    ASSERT_TRUE(WriteSparse(path, head, far, 8192, 0));
    CTestCountingFile file;
    ASSERT_TRUE(file.Open(path.c_str(), 1));
    EXPECT_EQ(CChunkWalk().Walk(&file), (Walked{{"AAAA", 0}, {"BBBB", far}}));
    // Where the stored zeros end, and where the hole does and the next one begins: not once for
    // every buffer of the walk.
    EXPECT_LE(file.Questions(), 6);
    EXPECT_LT(file.BytesRead(), stored + (1L << 20));
}
