#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "app/audio/T2840WaveFileIO.h"
#include "tests/app/audio/AudioFileTestUtil.h"
#include "tests/support/CountingFile.h"
#include "tests/support/TempDir.h"

using namespace audiotest;

namespace {

class WaveFile : public ::testing::Test {
protected:
    void SetUp() override { m_mSample.Clear(); }
    std::string Path(const char* name) { return m_mDir.PathOf(name); }
    int LoadBytes(const std::vector<uint8_t>& bytes) {
        WriteFile(Path("in.wav"), bytes);
        return Load<CT2840WaveFileIO>(Path("in.wav"), m_mSample);
    }
    // A stereo 16-bit file of the given frames, each value its frame number (left) and its
    // negation (right), with extra chunks before and after the data.
    static std::vector<uint8_t> Ramp(uint32_t rate, uint32_t frames, const Bytes& before = {},
                                     const Bytes& after = {}) {
        Bytes data;
        for (uint32_t f = 0; f < frames; ++f) data.Le16(f & 0x7FFF).Le16(-(f & 0x7FFF));
        Bytes all = WaveFormat(1, 2, rate, 16);
        all.Raw(before.v).Raw(Chunk("data", data.v).v).Raw(after.v);
        return Riff(all.v);
    }

    CTestTempDir m_mDir;
    CT2840SampleData m_mSample;
};

TEST_F(WaveFile, WritesTheExactHeaderAndThePlayedFrames) {
    Bytes data;
    for (int i = 0; i < 40; ++i) data.U8(i * 3);
    ASSERT_EQ(LoadBytes(Riff(WaveFormat(1, 2, 44100, 16).Raw(Chunk("data", data.v).v).v)), -1);
    m_mSample.SetSampleType(0);  // one-shot: the play length is the loaded length, 10 frames
    ASSERT_EQ(m_mSample.GetPlayLength(), 10);
    ASSERT_TRUE(Save<CT2840WaveFileIO>(Path("out.wav"), m_mSample));
    Bytes want;
    want.Str("RIFF")
        .Le32(76)
        .Str("WAVE")
        .Str("fmt ")
        .Le32(16)
        .Le16(1)
        .Le16(2)
        .Le32(44100)
        .Le32(176400)
        .Le16(4)
        .Le16(16);
    want.Str("data").Le32(40).Raw(data.v);
    EXPECT_EQ(ReadFile(Path("out.wav")), want.v);
    EXPECT_TRUE(EmptyBankLoadsBack<CT2840WaveFileIO>(Path("empty.wav"), m_mSample));
}

TEST_F(WaveFile, WrittenFilesReadBackWithTheSameSamplesElsewhere) {
    ASSERT_EQ(LoadBytes(Ramp(48000, 96000)), -1);  // 2 s: a 4-beat loop at 120 BPM
    ASSERT_EQ(m_mSample.GetPlayLength(), 96000);
    ASSERT_TRUE(Save<CT2840WaveFileIO>(Path("out.wav"), m_mSample));
    const SndFile back = ReadWithSndfile(Path("out.wav"));
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.info.samplerate, 48000);
    EXPECT_EQ(back.info.channels, 2);
    ASSERT_EQ(back.info.frames, 96000);
    for (long f = 0; f < back.info.frames; f += 7) {
        ASSERT_EQ(back.frames[f * 2], m_mSample.GetAudioData(f, 0));
        ASSERT_EQ(back.frames[f * 2 + 1], m_mSample.GetAudioData(f, 1));
    }
}

TEST_F(WaveFile, ReadsFilesWrittenBySoxAndLibsndfile) {
    struct Case {
        const char* how;  // a sox output format, or "sf:" with a libsndfile format below
        int sfFormat;
        int channels;
        int rate;
        int bits;
    };
    const Case cases[] = {
        {"sox", 0, 1, 44100, 8},
        {"sox", 0, 2, 48000, 8},
        {"sox", 0, 1, 48000, 16},
        {"sox", 0, 2, 44100, 16},
        {"sox", 0, 1, 44100, 24},
        {"sox", 0, 2, 48000, 24},  // sox writes these as extensible files
        {"sf", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 16},
        {"sf", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, 48000, 8},
        {"sf", SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, 2, 48000, 16},
        {"sf", SF_FORMAT_WAVEX | SF_FORMAT_PCM_24, 1, 44100, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.how) + " " + std::to_string(c.channels) + " ch " + std::to_string(c.rate) +
                     " Hz " + std::to_string(c.bits) + " bits");
        const std::string path = Path("real.wav");
        if (std::string(c.how) == "sox") {
            ASSERT_EQ(Sox("-n -r " + std::to_string(c.rate) + " -c " + std::to_string(c.channels) + " -b " +
                          std::to_string(c.bits) + " " + path + " synth 0.3 sine 300-3000 sine 700 vol 0.9"),
                      0);
        } else {
            // libsndfile adds a comment (LIST), a cue and a sampler chunk before the data.
            SF_CUE_POINT cue{};
            cue.indx = 1;
            cue.position = 100;
            ASSERT_TRUE(WriteWithSndfile(path, c.sfFormat, c.channels, c.rate, 12345, {cue}, true));
        }
        m_mSample.Clear();
        ASSERT_EQ(Load<CT2840WaveFileIO>(path, m_mSample), -1);
        EXPECT_TRUE(SameAsSndfile(path, m_mSample));
        EXPECT_EQ(m_mSample.GetNumChannels(), 2);
        EXPECT_EQ(m_mSample.GetBitsPerSample(), 16);
        EXPECT_EQ(m_mSample.GetAudioFrameLength(), 671744);
    }
}

TEST_F(WaveFile, UnsupportedFilesFailWithTheirCodeAndLeaveTheBankAsItWas) {
    ASSERT_EQ(LoadBytes(Ramp(48000, 96000)), -1);
    m_mSample.SetSliceTrigger(3, 0);
    const int32_t before = m_mSample.GetAudioData(500, 0);
    Bytes tooWide = WaveFormat(1, 2, 48000, 32);
    const RefusedFile cases[] = {
        {"-r 22050 -c 2 -b 16", {}, CT2840FileException::kSamplingRate},
        {"-r 96000 -c 1 -b 16", {}, CT2840FileException::kSamplingRate},
        {"-r 48000 -c 2 -b 32 -e floating-point", {}, CT2840FileException::kWaveUnsupportFormat},
        {"-r 48000 -c 1 -e u-law", {}, CT2840FileException::kWaveUnsupportFormat},
        {"-r 44100 -c 2 -e ima-adpcm", {}, CT2840FileException::kWaveUnsupportFormat},
        {"-r 48000 -c 3 -b 16", {}, CT2840FileException::kNumChannels},  // extensible PCM, 3 channels
        {"-r 48000 -c 2 -b 32", {}, CT2840FileException::kNumBits},
        {"", Riff(tooWide.v), CT2840FileException::kNumBits},
        {"", Bytes().Str("RIFX").Le32(4).Str("WAVE").v, CT2840FileException::kUnknownId},
        {"", Bytes().Str("RIFF").Le32(4).Str("AVI ").v, CT2840FileException::kUnknownId},
        {"", Bytes().Str("RIFF").Le16(4).v, CT2840FileException::kReadData},
        {"", Bytes().Str("RIFF").Le32(4).Str("WA").v, CT2840FileException::kReadData},
        // The data chunk claims more than the file holds.
        {"", Riff(WaveFormat(1, 2, 48000, 16).Str("data").Le32(4000).Zeros(100).v),
         CT2840FileException::kReadData},
        // A format chunk cut short by the end of the file.
        {"", Bytes().Str("RIFF").Le32(20).Str("WAVE").Str("fmt ").Le32(16).Le16(1).Le16(2).v,
         CT2840FileException::kReadData},
        // The walk ends without reaching any audio: after the format, or past a data chunk that a
        // format chunk's size jumps over.
        {"", Riff(WaveFormat(1, 2, 48000, 16).v), CT2840FileException::kReadData},
        {"", Riff(WaveFormat(1, 2, 48000, 16, 0xFFFFFFF0u).Raw(Chunk("data", Bytes().Zeros(400).v).v).v),
         CT2840FileException::kReadData},
    };
    for (RefusedFile c : cases) {
        SCOPED_TRACE(c.soxOptions.empty() ? "hand-made" : c.soxOptions);
        c.extension = "wav";
        const int code = LoadRefused<CT2840WaveFileIO>(m_mDir.Path(), c, m_mSample);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(m_mSample.GetLoadedSampleFrameLength(), 96000);
        EXPECT_EQ(m_mSample.GetSamplesPerSec(), 48000);
        EXPECT_EQ(m_mSample.GetSliceTrigger(3), 0);
        EXPECT_EQ(m_mSample.GetAudioData(500, 0), before);
    }
    // An extensible file whose sub-format is not PCM keeps the format error.
    ASSERT_TRUE(WriteWithSndfile(Path("float.wav"), SF_FORMAT_WAVEX | SF_FORMAT_FLOAT, 2, 48000, 100));
    EXPECT_EQ(Load<CT2840WaveFileIO>(Path("float.wav"), m_mSample),
              CT2840FileException::kWaveUnsupportFormat);
    EXPECT_EQ(m_mSample.GetLoadedSampleFrameLength(), 96000);
}

TEST_F(WaveFile, LoadsAtMostTheBankLengthAndDetectsTempoOnTheWholeFile) {
    ASSERT_EQ(LoadBytes(Ramp(48000, 1000000)), -1);
    EXPECT_EQ(m_mSample.GetLoadedSampleFrameLength(), 671744);
    EXPECT_EQ(m_mSample.GetAudioData(671743, 0), 671743 & 0x7FFF);
    // 20.8 s of file: 16 beats at 92.16 BPM once halved.
    EXPECT_NEAR(m_mSample.GetOriginalTempo(), 92.16, 1e-4);
    EXPECT_EQ(m_mSample.GetBeatDirect(), 16);

    ASSERT_EQ(LoadBytes(Ramp(44100, 700000)), -1);
    EXPECT_EQ(m_mSample.GetLoadedSampleFrameLength(), 617164);
    EXPECT_EQ(m_mSample.GetSamplesPerSec(), 44100);
    EXPECT_EQ(m_mSample.GetAudioData(617164, 0), 0);  // silence beyond
}

TEST_F(WaveFile, TempoFromTheAcidChunkOrTheSearch) {
    struct Case {
        int32_t acidBeats;  // 0: no acid chunk
        uint32_t frames;
        double bpm;
        int beats;
    };
    const Case cases[] = {
        {8, 192000, 120.0, 8},                          // 4 s with 8 beats
        {8, 96000, 240.0, 8},                           // 2 s with 8 beats: the chunk wins over the search
        {3, 96000, 120.0, 4},                           // 3 beats is no beat count: the search runs
        {0, 96000, 120.0, 4},  {0, 768000, 120.0, 16},  // 16 s
        {0, 12000, 240.0, 1},                           // 0.25 s
        {0, 4800, 120.0, 16},                           // 0.1 s: no tempo fits, the defaults stay
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.acidBeats) + " acid beats, " + std::to_string(c.frames) + " frames");
        Bytes acid;
        if (c.acidBeats) {
            Bytes body;
            body.Le32(0)
                .Le16(60)
                .Le16(0)
                .Le32(0)
                .Le32(static_cast<uint32_t>(c.acidBeats))
                .Le16(4)
                .Le16(4)
                .Le32(0x42F00000);
            acid = Chunk("acid", body.v);
        }
        ASSERT_EQ(LoadBytes(Ramp(48000, c.frames, acid)), -1);
        EXPECT_NEAR(m_mSample.GetOriginalTempo(), c.bpm, 1e-3);
        EXPECT_EQ(m_mSample.GetBeatDirect(), c.beats);
    }
}

TEST_F(WaveFile, SkipsOtherChunksAroundTheDataWithTheirPadBytes) {
    Bytes before;
    before.Raw(Chunk("junk", {1, 2, 3}).v)
        .Raw(Chunk("LIST", Bytes().Str("INFOICMT").Le32(3).Str("ab").U8(0).v).v);
    Bytes after;
    after.Raw(Chunk("cue ", Bytes().Le32(0).v).v).Raw(Chunk("odd!", {9}).v);
    ASSERT_EQ(LoadBytes(Ramp(48000, 300, before, after)), -1);
    EXPECT_EQ(m_mSample.GetLoadedSampleFrameLength(), 300);
    EXPECT_EQ(m_mSample.GetAudioData(299, 0), 299);
    EXPECT_EQ(m_mSample.GetAudioData(299, 1), -299);
}

TEST_F(WaveFile, HostileChunkLayoutsNeitherLoopNorWipeLoadedAudio) {
    Bytes data;
    for (int f = 0; f < 50; ++f) data.Le16(1000 + f).Le16(2000 + f);
    // A format chunk after the data cannot reinterpret it, nor a second data chunk replace it.
    Bytes late;
    late.Raw(WaveFormat(1, 1, 44100, 8).v).Raw(Chunk("data", data.v).v).Raw(WaveFormat(1, 1, 44100, 8).v);
    late.Raw(Chunk("data", Bytes().Zeros(10).v).v);
    ASSERT_EQ(LoadBytes(Riff(late.v)), -1);
    EXPECT_EQ(m_mSample.GetSamplesPerSec(), 44100);
    EXPECT_EQ(m_mSample.GetLoadedSampleFrameLength(), 200);  // mono 8-bit: one byte a frame
    EXPECT_EQ(m_mSample.GetAudioData(0, 0), (0xE8 - 128) * 256);

    // Data before any format is read in the bank's own format, stereo 16-bit at 48 kHz.
    Bytes early;
    early.Raw(Chunk("data", data.v).v).Raw(WaveFormat(1, 1, 44100, 8).v);
    ASSERT_EQ(LoadBytes(Riff(early.v)), -1);
    EXPECT_EQ(m_mSample.GetSamplesPerSec(), 48000);
    EXPECT_EQ(m_mSample.GetLoadedSampleFrameLength(), 50);
    EXPECT_EQ(m_mSample.GetAudioData(49, 1), 2049);

    // A chunk size reaching past the end stops the walk; a file whose audio was never reached is
    // cut short, and the bank keeps what it held.
    Bytes huge;
    huge.Raw(WaveFormat(1, 2, 48000, 16).v).Str("junk").Le32(0xFFFFFFF0u).Zeros(8);
    ASSERT_EQ(LoadBytes(Riff(huge.v)), CT2840FileException::kReadData);
    EXPECT_EQ(m_mSample.GetLoadedSampleFrameLength(), 50);
    EXPECT_EQ(m_mSample.GetAudioData(49, 1), 2049);

    // An empty data chunk: nothing to measure, and the search ends.
    ASSERT_EQ(LoadBytes(Riff(WaveFormat(1, 2, 48000, 16).Raw(Chunk("data", {}).v).v)), -1);
    EXPECT_EQ(m_mSample.GetLoadedSampleFrameLength(), 0);
    EXPECT_EQ(m_mSample.GetBeatDirect(), 16);
}

TEST_F(WaveFile, ATailOfZeroBytesLoadsAsTheFileWithoutIt) {
    // Written by libsndfile, with chunks before and after the data.
    SF_CUE_POINT cue{};
    cue.indx = 1;
    cue.position = 100;
    ASSERT_TRUE(
        WriteWithSndfile(Path("sf.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, 44100, 30000, {cue}, true));
    const std::vector<uint8_t> real = ReadFile(Path("sf.wav"));
    for (size_t tail : {size_t(1), size_t(7), size_t(8), size_t(65537), size_t(4) << 20})
        EXPECT_TRUE(LoadsAsWithoutItsTail<CT2840WaveFileIO>(m_mDir.Path(), real, tail)) << tail << " bytes";

    // The zeros are walked as empty chunks, 8 bytes each: a chunk after them is found where that
    // walk reaches it, and only there.
    Bytes acid;
    acid.Le32(0).Le16(60).Le16(0).Le32(0).Le32(8).Le16(4).Le16(4).Le32(0x42F00000);
    const std::vector<uint8_t> plain = Ramp(48000, 96000);
    for (size_t zeros : {size_t(8), size_t(4) << 20, (size_t(4) << 20) + 4}) {
        std::vector<uint8_t> bytes = plain;
        bytes.resize(plain.size() + zeros, 0);
        const Bytes chunk = Chunk("acid", acid.v);
        bytes.insert(bytes.end(), chunk.v.begin(), chunk.v.end());
        ASSERT_EQ(LoadBytes(bytes), -1);
        EXPECT_EQ(m_mSample.GetBeatDirect(), zeros % 8 ? 4 : 8) << zeros << " bytes";  // 2 s: 4 beats found
    }
}

TEST_F(WaveFile, TheChunkWalkCostsFewCallsOnALongEmptyTail) {
    // Four megabytes of zeros after the last chunk.
    std::vector<uint8_t> bytes = Ramp(48000, 1000);
    bytes.resize(bytes.size() + (4 << 20), 0);
    WriteFile(Path("tail.wav"), bytes);
    CTestCountingFile file;
    ASSERT_TRUE(file.Open(Path("tail.wav").c_str(), 1));
    CT2840WaveFileIO reader;
    EXPECT_TRUE(reader.LoadFromFile(&m_mSample, &file));
    EXPECT_LT(file.Calls(), 500);
    EXPECT_EQ(m_mSample.GetLoadedSampleFrameLength(), 1000);
}

TEST_F(WaveFile, TheChunkWalkCostsFewCallsOnTheHolesOfASparseFile) {
    if (const std::string why = m_mDir.WhyHolesAreNotReported(); !why.empty()) GTEST_SKIP() << why;
    // A data chunk that claims 4 GiB, in a 5 GiB sparse file: only what is loaded is read, and the
    // holes are passed over without reading them.
    Bytes head = WaveFormat(1, 2, 48000, 16);
    head.Str("data").Le32(0xFFFFFFFFu);
    for (int f = 0; f < 100; ++f) head.Le16(f + 1).Le16(-(f + 1));
    std::vector<uint8_t> sparse = Riff(head.v);
    WriteFile(Path("sparse.wav"), sparse);
    ASSERT_EQ(truncate(Path("sparse.wav").c_str(), 5LL << 30), 0);
    CTestCountingFile file;
    ASSERT_TRUE(file.Open(Path("sparse.wav").c_str(), 1));
    CT2840WaveFileIO reader;
    EXPECT_TRUE(reader.LoadFromFile(&m_mSample, &file));
    EXPECT_LT(file.Calls(), 500);
    EXPECT_LT(file.BytesRead(), 16LL << 20);
    EXPECT_EQ(m_mSample.GetLoadedSampleFrameLength(), 671744);
    EXPECT_EQ(m_mSample.GetAudioData(99, 0), 100);
    EXPECT_EQ(m_mSample.GetAudioData(100, 0), 0);
}

// A bank that can be told to get no new audio buffer, as when memory runs short.
class CShortOfMemoryBank : public CT2840SampleData {
public:
    bool AllocAudioData() override { return !m_bRefuse && CT2840SampleData::AllocAudioData(); }
    bool m_bRefuse = false;
};

TEST_F(WaveFile, ABankShortOfMemoryKeepsItsAudioOrTakesTheFileWhole) {
    CShortOfMemoryBank bank;
    bank.Clear();
    WriteFile(Path("long.wav"), Ramp(48000, 96000));
    WriteFile(Path("short.wav"), Ramp(48000, 1000));
    ASSERT_EQ(Load<CT2840WaveFileIO>(Path("long.wav"), bank), -1);
    bank.m_bRefuse = true;
    const int code = Load<CT2840WaveFileIO>(Path("short.wav"), bank);
    ASSERT_TRUE(bank.IsAllocated());
    if (code == -1) {
        EXPECT_EQ(bank.GetLoadedSampleFrameLength(), 1000);
        EXPECT_EQ(bank.GetAudioData(999, 0), 999);
        EXPECT_EQ(bank.GetAudioData(5000, 0), 0);
    } else {
        EXPECT_EQ(code, CT2840FileException::kRealloc);
        EXPECT_EQ(bank.GetLoadedSampleFrameLength(), 96000);
        EXPECT_EQ(bank.GetAudioData(5000, 0), 5000);
    }
}

TEST_F(WaveFile, NullArgumentsAnswerFalse) {
    CT2840WaveFileIO io;
    CHfcFile file;
    EXPECT_FALSE(io.LoadFromFile(&m_mSample, nullptr));
    EXPECT_FALSE(io.SaveToFile(nullptr, &m_mSample));
    EXPECT_FALSE(io.LoadFromFile(static_cast<CEfAudioData*>(&m_mSample), &file));
}

}  // namespace
