/*
 * Checks the AIFF reader and writer from three sides: byte layouts built by hand, files made by
 * sox, libsndfile, Python and ffmpeg, and the WAVE reader as a second opinion on the same sound.
 * The helpers at the top build chunks and wrap them in a FORM, which the fixture writes to a
 * temporary folder and loads into one sample bank. A load answers -1 when it succeeds and an error
 * code when it is refused. The bank outlives a load, so tests that load repeatedly either clear it
 * first or rely on its earlier contents being kept.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/audio/T2840AiffFileIO.h"
#include "app/audio/T2840WaveFileIO.h"
#include "tests/app/audio/AudioFileTestUtil.h"
#include "tests/support/TempDir.h"

using namespace audiotest;

namespace {

// An 80-bit extended number, big-endian: sign and exponent in two bytes, then a 64-bit mantissa
// whose leading one is stored. 0x400E less the bias 0x3FFF is 15, so the mantissa's top 16 bits
// read as a whole number: 0xAC44 is 44100.
const std::vector<uint8_t> kRate44100 = {0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0};
const std::vector<uint8_t> kRate48000 = {0x40, 0x0E, 0xBB, 0x80, 0, 0, 0, 0, 0, 0};

// The body is 18 bytes: 2 for the channels, 4 for the frames, 2 for the bits and 10 for the rate.
// The frame count is taken as given and not derived from any sound data, so a test can make the
// two disagree.
Bytes Comm(int16_t channels, uint32_t frames, int16_t bits, const std::vector<uint8_t>& rate) {
    Bytes body;
    body.Be16(static_cast<uint16_t>(channels)).Be32(frames).Be16(static_cast<uint16_t>(bits)).Raw(rate);
    return Chunk("COMM", body.v, true);
}

// Two zero 32-bit fields, the offset and the block size, stand before the samples, so the chunk's
// body is 8 bytes longer than the data.
Bytes Ssnd(const std::vector<uint8_t>& data) {
    Bytes body;
    body.Be32(0).Be32(0).Raw(data);
    return Chunk("SSND", body.v, true);
}

// An AIFF-C common chunk: AIFF's fields, the compression type and its name (a Pascal string).
Bytes CommC(int16_t channels, uint32_t frames, int16_t bits, const std::vector<uint8_t>& rate,
            const char* type) {
    Bytes body;
    body.Be16(static_cast<uint16_t>(channels)).Be32(frames).Be16(static_cast<uint16_t>(bits)).Raw(rate);
    // The name's length byte and four letters make five bytes; the closing zero brings the string
    // to an even six, as a Pascal string in AIFF-C needs.
    body.Str(type).U8(4).Str("name").U8(0);
    return Chunk("COMM", body.v, true);
}

// The size field counts the four bytes of the form type and the chunks, but not the eight bytes of
// "FORM" and the size itself.
std::vector<uint8_t> Form(const char* type, const std::vector<uint8_t>& chunks) {
    Bytes b;
    b.Str("FORM").Be32(static_cast<uint32_t>(chunks.size() + 4)).Str(type).Raw(chunks);
    return b.v;
}

class AiffFile : public ::testing::Test {
protected:
    void SetUp() override { m_mSample.Clear(); }
    std::string Path(const char* name) { return m_mDir.PathOf(name); }
    // Overwrites the same in.aiff at each call and answers the load's code. The bank is not
    // cleared here; a test that must not see the sound loaded before clears it itself.
    int LoadBytes(const std::vector<uint8_t>& bytes) {
        WriteFile(Path("in.aiff"), bytes);
        return Load<CT2840AiffFileIO>(Path("in.aiff"), m_mSample);
    }

    CTestTempDir m_mDir;
    CT2840SampleData m_mSample;
};

TEST(AiffRate, ExtendedNumbersBothWays) {
    struct Case {
        double value;
        std::vector<uint8_t> bytes;
    };
    // 22050 has the mantissa of 44100 with an exponent one lower. 1.0 shows the bare bias 0x3FFF
    // and the stored leading one (0x80). The minus sign sets the top bit, turning 0x40 into 0xC0.
    // In 44100.5 the half is the first bit below the 16 whole ones, so it lands in the fifth byte
    // as 0x80.
    const Case cases[] = {
        {44100.0, kRate44100},
        {48000.0, kRate48000},
        {22050.0, {0x40, 0x0D, 0xAC, 0x44, 0, 0, 0, 0, 0, 0}},
        {1.0, {0x3F, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0}},
        {0.0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {-48000.0, {0xC0, 0x0E, 0xBB, 0x80, 0, 0, 0, 0, 0, 0}},
        {44100.5, {0x40, 0x0E, 0xAC, 0x44, 0x80, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        uint8_t out[10];
        CT2840AiffFileIO::ConvertToIeeeExtended(c.value, out);
        EXPECT_EQ(std::vector<uint8_t>(out, out + 10), c.bytes) << c.value;
        // Exact comparison is right here: each of these values fits a double and the 80-bit form
        // without rounding.
        EXPECT_EQ(CT2840AiffFileIO::ConvertFromIeeeExtended(c.bytes.data()), c.value);
    }
    uint8_t inf[10];
    CT2840AiffFileIO::ConvertToIeeeExtended(INFINITY, inf);
    // Infinity has the sign clear and all 15 exponent bits set. The mantissa is not compared;
    // reading the number back must still give an infinity.
    EXPECT_EQ(inf[0], 0x7F);
    EXPECT_EQ(inf[1], 0xFF);
    EXPECT_TRUE(std::isinf(CT2840AiffFileIO::ConvertFromIeeeExtended(inf)));
}

TEST_F(AiffFile, ATailOfZeroBytesLoadsAsTheFileWithoutIt) {
    ASSERT_TRUE(WriteWithSndfile(Path("sf.aiff"), SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 48000, 30000));
    const std::vector<uint8_t> real = ReadFile(Path("sf.aiff"));
    // The tails cover fewer bytes than a chunk header (3), exactly one empty header (8), and long
    // runs of them.
    for (size_t tail : {size_t(3), size_t(8), size_t(65536), size_t(4) << 20})
        EXPECT_TRUE(LoadsAsWithoutItsTail<CT2840AiffFileIO>(m_mDir.Path(), real, tail)) << tail << " bytes";
    // Sound data after a run of zeros is found only where the walk of empty chunks reaches it; a
    // file whose sound data the walk misses has none.
    Bytes data;
    for (int f = 0; f < 10; ++f) data.Be16(1000 + f);
    // Eight zero bytes read as a chunk with an empty id and size 0, so the walk advances by 8.
    // After 64 or 4 MiB of zeros it lands on "SSND". With two bytes more it reads the id as two
    // zeros and "SS", and the size from "ND" and two zeros, a number far beyond the end of the
    // file.
    for (size_t zeros : {size_t(64), size_t(4) << 20, (size_t(4) << 20) + 2}) {
        Bytes chunks = Comm(1, 10, 16, kRate48000);
        chunks.Zeros(zeros).Raw(Ssnd(data.v).v);
        // A refused load leaves the bank alone, so without this the ten frames of the round before
        // would still be there when the last case expects none.
        m_mSample.Clear();
        EXPECT_EQ(LoadBytes(Form("AIFF", chunks.v)), zeros % 8 ? CT2840FileException::kReadData : -1)
            << zeros << " bytes";
        EXPECT_EQ(m_mSample.GetLoadedSampleFrameLength(), zeros % 8 ? 0 : 10) << zeros << " bytes";
    }
}

TEST_F(AiffFile, WritesTheExactLayout) {
    Bytes data;
    // Ten stereo frames: the left channel climbs from -3000 to 6000, the right falls from 7 to -2.
    // Both signs occur and the channels differ, so swapped bytes or channels would show.
    for (int i = 0; i < 10; ++i)
        data.Be16(static_cast<uint16_t>(i * 1000 - 3000)).Be16(static_cast<uint16_t>(7 - i));
    ASSERT_EQ(LoadBytes(Form("AIFF", Comm(2, 10, 16, kRate44100).Raw(Ssnd(data.v).v).v)), -1);
    m_mSample.SetSampleType(0);
    // The wanted bytes below hold ten frames, so the play length has to cover the whole sound
    // before it is saved.
    ASSERT_EQ(m_mSample.GetPlayLength(), 10);
    ASSERT_TRUE(Save<CT2840AiffFileIO>(Path("out.aiff"), m_mSample));
    Bytes want;
    // The form size 86 is 4 for the type, 8 + 18 for COMM and 8 + 48 for SSND. The 48 is the two
    // zero fields (8 bytes) and 10 frames of 4 bytes. With the form's own 8-byte header the file
    // comes to 94.
    want.Str("FORM").Be32(86).Str("AIFF").Str("COMM").Be32(18).Be16(2).Be32(10).Be16(16).Raw(kRate44100);
    want.Str("SSND").Be32(48).Be32(0).Be32(0).Raw(data.v);
    const std::vector<uint8_t> got = ReadFile(Path("out.aiff"));
    EXPECT_EQ(got.size(), 94u);
    EXPECT_EQ(got, want.v);
    EXPECT_TRUE(EmptyBankLoadsBack<CT2840AiffFileIO>(Path("empty.aiff"), m_mSample));
}

TEST_F(AiffFile, WrittenFilesReadBackWithTheSameSamplesElsewhere) {
    ASSERT_TRUE(WriteWithSndfile(Path("src.aiff"), SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 2, 48000, 96000));
    ASSERT_EQ(Load<CT2840AiffFileIO>(Path("src.aiff"), m_mSample), -1);
    ASSERT_EQ(m_mSample.GetPlayLength(), 96000);  // 2 s: 4 beats at 120 BPM
    ASSERT_TRUE(Save<CT2840AiffFileIO>(Path("out.aiff"), m_mSample));
    const SndFile back = ReadWithSndfile(Path("out.aiff"));
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.info.samplerate, 48000);
    EXPECT_EQ(back.info.channels, 2);
    ASSERT_EQ(back.info.frames, 96000);
    const SndFile src = ReadWithSndfile(Path("src.aiff"));
    // The written file is read by libsndfile and not by the reader under test, so an error shared
    // by the program's own reader and writer cannot hide here.
    EXPECT_EQ(back.frames, src.frames);
}

TEST_F(AiffFile, ReadsFilesWrittenBySoxAndLibsndfile) {
    struct Case {
        int channels;
        int rate;
        int bits;
    };
    const Case cases[] = {{1, 44100, 8},  {2, 48000, 8},  {1, 48000, 16},
                          {2, 44100, 16}, {1, 44100, 24}, {2, 48000, 24}};
    for (const Case& c : cases) {
        const std::string what =
            std::to_string(c.channels) + " ch " + std::to_string(c.rate) + " Hz " + std::to_string(c.bits);
        SCOPED_TRACE(what);
        const std::string path = Path("real.aiff");
        // sox makes the sound itself (-n means no input file): 0.3 seconds of a sweep and a steady
        // tone at the case's rate, channels and depth. The next step writes over the same path.
        ASSERT_EQ(Sox("-n -r " + std::to_string(c.rate) + " -c " + std::to_string(c.channels) + " -b " +
                      std::to_string(c.bits) + " " + path + " synth 0.3 sine 300-3000 sine 700 vol 0.9"),
                  0);
        // The bank is emptied before both loads, so a match cannot come from the sound of an
        // earlier one.
        m_mSample.Clear();
        ASSERT_EQ(Load<CT2840AiffFileIO>(path, m_mSample), -1);
        EXPECT_TRUE(SameAsSndfile(path, m_mSample));
        // libsndfile's own AIFF writer puts other chunks around the sound data.
        const int sf = SF_FORMAT_AIFF | (c.bits == 8    ? SF_FORMAT_PCM_S8
                                         : c.bits == 16 ? SF_FORMAT_PCM_16
                                                        : SF_FORMAT_PCM_24);
        // 4321 is odd, so the mono files of 8 and 24 bits hold an odd number of sound bytes (4321
        // and 12963), which makes the chunk after them depend on the pad byte.
        ASSERT_TRUE(WriteWithSndfile(path, sf, c.channels, c.rate, 4321, {}, true));
        m_mSample.Clear();
        ASSERT_EQ(Load<CT2840AiffFileIO>(path, m_mSample), -1);
        EXPECT_TRUE(SameAsSndfile(path, m_mSample));
    }
}

// Writes one sound of pseudo-random values, the extremes first, as a WAVE (ref.wav) and as AIFF-C
// with Python's own modules: big-endian ("NONE", none.aifc) and, of 16 bits, little-endian
// ("sowt", sowt.aifc). Arguments: folder, channels, rate, bits, frames.
const char kPythonWriter[] = R"(
import aifc, random, sys, wave
folder, channels, rate, bits, frames = sys.argv[1], *map(int, sys.argv[2:])
width, rnd = bits // 8, random.Random(bits * 7 + channels)
low, high = -(1 << (bits - 1)), (1 << (bits - 1)) - 1
values = [low, high, 0, -1] + [rnd.randint(low, high) for _ in range(frames * channels - 4)]
mask = (1 << bits) - 1
big = b''.join((v & mask).to_bytes(width, 'big') for v in values)
little = b''.join(((v + 128) if width == 1 else (v & mask)).to_bytes(width, 'little') for v in values)
with wave.open(folder + '/ref.wav', 'wb') as f:
    f.setnchannels(channels); f.setsampwidth(width); f.setframerate(rate); f.writeframes(little)
for name, kind in [('none', b'NONE'), ('sowt', b'sowt')]:
    if kind == b'sowt' and bits != 16: continue
    f = aifc.open(folder + '/' + name + '.aifc', 'wb')
    f.aifc(); f.setnchannels(channels); f.setsampwidth(width); f.setframerate(rate)
    f.setcomptype(kind, b'not compressed')
    f.writeframes(big)  # the module takes big-endian values and turns them round for sowt
    f.close()
)";

TEST_F(AiffFile, UncompressedAiffCOfThreeWritersLoadsAsTheSameSoundAsWave) {
    // kPythonWriter is an array, so sizeof gives its length; the 1 taken off is the terminating
    // zero, which must not reach the script.
    WriteFile(Path("writer.py"),
              std::vector<uint8_t>(kPythonWriter, kPythonWriter + sizeof kPythonWriter - 1));
    struct Case {
        int channels;
        int rate;
        int bits;
        int frames;
    };
    // The 16-bit stereo case is read straight into the bank; the others value by value.
    const Case cases[] = {{1, 44100, 8, 3001},  {2, 48000, 8, 2000},  {2, 48000, 16, 24000},
                          {1, 44100, 16, 4000}, {2, 44100, 24, 2500}, {1, 48000, 24, 3333}};
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.channels) + " ch " + std::to_string(c.rate) + " Hz " +
                                 std::to_string(c.bits) + " bits";
        SCOPED_TRACE(what);
        std::string args;
        // The order is the one the script unpacks after the folder: channels, rate, bits, frames.
        for (int value : {c.channels, c.rate, c.bits, c.frames}) args += ' ' + std::to_string(value);
        // Needs a python3 that has the aifc module; anything but exit status 0 ends the test here.
        ASSERT_EQ(
            std::system(("python3 -W ignore " + Path("writer.py") + " " + m_mDir.Path() + args).c_str()), 0);
        // sox writes big-endian AIFF-C, ffmpeg the little-endian kind (of 16 bits only).
        std::vector<std::string> files = {"none.aifc", "sox.aifc"};
        // -D turns dithering off, so sox cannot add noise and the samples stay equal to those of
        // ref.wav.
        ASSERT_EQ(Sox("-D " + Path("ref.wav") + " " + Path("sox.aifc")), 0);
        if (c.bits == 16) {
            files.push_back("sowt.aifc");
            files.push_back("ffmpeg.aifc");
            // -y lets ffmpeg replace the file left by the earlier 16-bit case instead of asking.
            ASSERT_EQ(std::system(("ffmpeg -v error -y -i " + Path("ref.wav") + " -c:a pcm_s16le " +
                                   Path("ffmpeg.aifc"))
                                      .c_str()),
                      0);
        }
        CT2840SampleData wave;
        wave.Clear();
        ASSERT_EQ(Load<CT2840WaveFileIO>(Path("ref.wav"), wave), -1);
        ASSERT_EQ(wave.GetLoadedSampleFrameLength(), c.frames);
        // The script puts the lowest value first, and its top 16 bits are -32768 at 8, 16 and 24
        // bits alike.
        ASSERT_EQ(wave.GetAudioData(0, 0), -32768);
        // In stereo the second value, the highest, is the right channel of frame 0. From 8 bits it
        // is 127 * 256 = 32512, which is 32767 with the low byte cleared; from 16 and 24 bits it
        // is 32767. In mono the channel asked for is 0 again.
        ASSERT_EQ(wave.GetAudioData(0, c.channels - 1),
                  c.channels == 1 ? -32768 : 32767 & ~(c.bits == 8 ? 255 : 0));
        const std::vector<uint8_t> want = BankImage(wave);
        for (const std::string& name : files) {
            const std::vector<uint8_t> bytes = ReadFile(m_mDir.PathOf(name));
            ASSERT_GE(bytes.size(), 12u) << name;
            // Bytes 8 to 11 hold the form type. A writer that made plain AIFF would otherwise pass
            // without the AIFF-C path being tried.
            ASSERT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 12), "AIFC") << name;
            m_mSample.Clear();
            ASSERT_EQ(Load<CT2840AiffFileIO>(m_mDir.PathOf(name), m_mSample), -1) << name;
            EXPECT_TRUE(BankImage(m_mSample) == want) << name << ": the bank differs from the WAVE's";
        }
    }
}

TEST_F(AiffFile, UnsupportedFilesFailWithTheirCodeAndLeaveTheBankAsItWas) {
    ASSERT_TRUE(WriteWithSndfile(Path("good.aiff"), SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 2, 44100, 88200));
    ASSERT_EQ(Load<CT2840AiffFileIO>(Path("good.aiff"), m_mSample), -1);
    // One sample of the good sound, kept as a witness that the refused loads below did not touch
    // the data.
    const int32_t before = m_mSample.GetAudioData(1234, 1);
    const std::vector<uint8_t> rate22050 = {0x40, 0x0D, 0xAC, 0x44, 0, 0, 0, 0, 0, 0};
    const Bytes pcm = Ssnd(Bytes().Be16(1).Be16(2).v);
    // An entry gives either options for sox or the bytes of a file, then the code expected. In the
    // short-data entries COMM promises 10 frames of 4 bytes, 40 in all, and the 36 zeros are one
    // frame too few.
    const RefusedFile cases[] = {
        // Floating-point data: compressed as AIFF-C counts it, before its 32 bits are looked at.
        {"-r 48000 -c 2 -e floating-point -b 32",
         {},
         CT2840FileException::kAiffUnsupportCompressedFile,
         "aifc"},
        {"", Form("AIFC", CommC(1, 2, 16, kRate48000, "ulaw").Raw(pcm.v).v),
         CT2840FileException::kAiffUnsupportCompressedFile},
        // The types are told apart exactly: this one is not "sowt", nor is big-endian "twos" "NONE".
        {"", Form("AIFC", CommC(1, 2, 16, kRate48000, "SOWT").Raw(pcm.v).v),
         CT2840FileException::kAiffUnsupportCompressedFile},
        {"", Form("AIFC", CommC(1, 2, 16, kRate48000, "twos").Raw(pcm.v).v),
         CT2840FileException::kAiffUnsupportCompressedFile},
        // A common chunk that ends before its compression type, and sound data ahead of the
        // common chunk, say nothing of the compression.
        {"", Form("AIFC", Comm(1, 2, 16, kRate48000).Raw(pcm.v).v),
         CT2840FileException::kAiffUnsupportCompressedFile},
        {"", Form("AIFC", Bytes(pcm).Raw(CommC(1, 2, 16, kRate48000, "NONE").v).v),
         CT2840FileException::kAiffUnsupportCompressedFile},
        // Uncompressed, and refused for what it holds, as AIFF is.
        {"", Form("AIFC", CommC(1, 2, 16, rate22050, "sowt").Raw(pcm.v).v),
         CT2840FileException::kSamplingRate},
        {"", Form("AIFC", {}), CT2840FileException::kReadData},
        {"-r 22050 -c 1 -b 16", {}, CT2840FileException::kSamplingRate},
        {"-r 48000 -c 4 -b 16", {}, CT2840FileException::kNumChannels},
        {"-r 48000 -c 2 -b 32", {}, CT2840FileException::kNumBits},
        {"", Form("AIFF", Comm(2, 10, 16, rate22050).v), CT2840FileException::kSamplingRate},
        {"", Form("8SVX", {}), CT2840FileException::kUnknownId},
        {"", Riff({}), CT2840FileException::kUnknownId},
        {"", Bytes().Str("FORM").Be32(4).v, CT2840FileException::kReadData},
        // The sound data is shorter than the COMM frame count, at the end of the file or not.
        {"", Form("AIFF", Comm(2, 10, 16, kRate48000).Raw(Ssnd(Bytes().Zeros(36).v).v).v),
         CT2840FileException::kReadData},
        {"",
         Form("AIFF", Comm(2, 10, 16, kRate48000)
                          .Raw(Ssnd(Bytes().Zeros(36).v).v)
                          .Raw(Chunk("ANNO", Bytes().Zeros(64).v, true).v)
                          .v),
         CT2840FileException::kReadData},
        // No sound data at all: the walk ends after the COMM chunk.
        {"", Form("AIFF", Comm(2, 100, 16, kRate48000).v), CT2840FileException::kReadData},
    };
    // Taken by copy because a missing extension is filled in below. Only the floating-point entry
    // names its own, "aifc", which has sox write AIFF-C.
    for (RefusedFile c : cases) {
        SCOPED_TRACE(c.soxOptions.empty() ? "hand-made" : c.soxOptions);
        if (!c.extension) c.extension = "aiff";
        const int code = LoadRefused<CT2840AiffFileIO>(m_mDir.Path(), c, m_mSample);
        EXPECT_EQ(code, c.code);
        // The bank is not reset between the cases, so damage done by one refusal shows at once. No
        // file in the table has a rate of 44100, so a rate taken over before the refusal would
        // show too.
        EXPECT_EQ(m_mSample.GetLoadedSampleFrameLength(), 88200);
        EXPECT_EQ(m_mSample.GetSamplesPerSec(), 44100);
        EXPECT_EQ(m_mSample.GetAudioData(1234, 1), before);
    }
}

TEST_F(AiffFile, HandMadeFilesWithOddChunksSignedBytesAndTheLengthCap) {
    Bytes data;
    data.U8(0x80).U8(0x7F).U8(0x01).U8(0xFF);
    Bytes chunks;
    // The three-byte and one-byte chunks have odd lengths, and AIFF starts chunks at even offsets.
    // A walk that forgot the pad byte would read the next header one byte off and miss COMM or
    // SSND.
    chunks.Raw(Chunk("NAME", {'a', 'b', 'c'}, true).v)
        .Raw(Comm(1, 4, 8, kRate48000).v)
        .Raw(Chunk("odd ", {1}, true).v);
    chunks.Raw(Ssnd(data.v).v).Raw(Chunk("ANNO", {'x'}, true).v);
    ASSERT_EQ(LoadBytes(Form("AIFF", chunks.v)), -1);
    EXPECT_EQ(m_mSample.GetLoadedSampleFrameLength(), 4);
    // A signed byte becomes the high half of a 16-bit sample: 0x80 is -128 * 256 = -32768, 0x7F
    // gives 32512, 0x01 gives 256 and 0xFF gives -256. The mono sound must appear in both
    // channels.
    const int32_t want[] = {-32768, 32512, 256, -256};
    for (int f = 0; f < 4; ++f) {
        EXPECT_EQ(m_mSample.GetAudioData(f, 0), want[f]);
        EXPECT_EQ(m_mSample.GetAudioData(f, 1), want[f]);
    }

    // Little-endian AIFF-C: single bytes are signed as in every AIFF file, wider values give their
    // two most significant bytes.
    ASSERT_EQ(LoadBytes(Form("AIFC", CommC(1, 4, 8, kRate48000, "sowt").Raw(Ssnd(data.v).v).v)), -1);
    for (int f = 0; f < 4; ++f) EXPECT_EQ(m_mSample.GetAudioData(f, 1), want[f]);
    Bytes wide;
    // One stereo frame of 24 bits, lowest byte first: 11 22 83 is 0x832211 and keeps 0x8322, which
    // is negative as a 16-bit sample; FF 34 12 is 0x1234FF and keeps 0x1234. The dropped byte FF
    // does not round the value up.
    wide.U8(0x11).U8(0x22).U8(0x83).U8(0xFF).U8(0x34).U8(0x12);
    ASSERT_EQ(LoadBytes(Form("AIFC", CommC(2, 1, 24, kRate44100, "sowt").Raw(Ssnd(wide.v).v).v)), -1);
    EXPECT_EQ(m_mSample.GetAudioData(0, 0), static_cast<int16_t>(0x8322));
    EXPECT_EQ(m_mSample.GetAudioData(0, 1), 0x1234);

    // 1,000,000 frames at 48 kHz: the bank takes 671,744, the tempo comes from the whole length.
    Bytes big;
    // 1,000,000 frames of two 16-bit channels take 4,000,000 bytes, so the file is complete and
    // only the bank's limit shortens the sound.
    big.Zeros(4000000);
    ASSERT_EQ(LoadBytes(Form("AIFF", Comm(2, 1000000, 16, kRate48000).Raw(Ssnd(big.v).v).v)), -1);
    EXPECT_EQ(m_mSample.GetLoadedSampleFrameLength(), 671744);
    // 1,000,000 frames last 20.833 seconds, and 32 beats in that time make 92.16 BPM. The 671,744
    // frames kept last about 14 seconds and would give a faster tempo.
    EXPECT_NEAR(m_mSample.GetOriginalTempo(), 92.16, 1e-4);
    EXPECT_EQ(m_mSample.GetBeatDirect(), 16);

    // A COMM chunk after the sound data changes nothing.
    Bytes late;
    // Both COMM chunks fit the 8 bytes of sound: 2 frames of 4 bytes, or 8 frames of 1. Obeying
    // the later one would therefore bring no error, only a wrong rate and wrong samples, which the
    // checks below look for.
    late.Raw(Comm(2, 2, 16, kRate44100).v)
        .Raw(Ssnd(Bytes().Be16(100).Be16(200).Be16(300).Be16(400).v).v)
        .Raw(Comm(1, 8, 8, kRate48000).v);
    ASSERT_EQ(LoadBytes(Form("AIFF", late.v)), -1);
    EXPECT_EQ(m_mSample.GetSamplesPerSec(), 44100);
    EXPECT_EQ(m_mSample.GetAudioData(1, 1), 400);
}

}  // namespace
