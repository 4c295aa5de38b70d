/*
 * Checks how a sample bank is turned into the device's native form and back: a 16-byte header,
 * big-endian stereo 16-bit frames at 48 kHz, the SMPL chunk that wraps both, and the file around
 * that chunk. Small helpers build headers and capture a bank as bytes, so that two banks or two
 * routes can be compared whole instead of getter by getter. The tests go from sizes and header
 * fields, through loading frames by copy or in place, to file round trips, damaged files and short
 * writes. The last ones cover resampling to 48 kHz, which a save runs first when the bank has
 * another rate and which the user may cancel from a progress window.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/core/T2840Exception.h"
#include "app/data/T2840DataFile.h"
#include "app/data/T2840SampleData.h"
#include "platform/core/HfcBackends.h"
#include "tests/app/data/DataFileTestUtil.h"
#include "tests/app/data/ProgressWindowTest.h"
#include "tests/app/data/SampleTestUtil.h"
#include "tests/support/HeadlessDialogs.h"
#include "tests/support/MemoryFile.h"

namespace {

using Bytes = std::vector<unsigned char>;
using Info = tagT2840NativeSampleInfo;

// Returns the header as a plain byte vector, so one EXPECT_EQ compares the 16 bytes together, the
// constant ones included.
Bytes InfoBytes(const CT2840SampleData& bank) {
    Info info;
    bank.GetNativeSampleInfo(&info);
    return Bytes(info.aucData, info.aucData + Info::kSize);
}

// Takes the bank by non-const reference because saving may change it: a bank at another rate is
// converted to 48 kHz on the way. A failed save is reported with EXPECT, since gtest's ASSERT
// macros need a function that returns void.
Bytes Saved(CT2840SampleData& bank) {
    CTestMemoryFile file;
    EXPECT_TRUE(bank.SaveToFile(&file));
    return file.Bytes();
}

// Lays out the header by hand, independently of the bank's own writer. The end value is the last
// frame's index times 1024, so 999 * 1024 announces 1000 frames. Tempo is in tenths of a BPM,
// trigger holds gate in bit 0 and reset in bit 1, and slices has one bit per slice with slice 0
// lowest.
Info MakeInfo(uint32_t end, uint16_t tempo10, unsigned char trigger, unsigned char slices, unsigned char beat,
              unsigned char type, unsigned char level) {
    // Value-initialisation zeroes the leading four bytes, which nothing below writes.
    Info info{};
    HfcPutBE32(info.aucData + 4, end);
    HfcPutBE16(info.aucData + 8, tempo10);
    info.aucData[10] = trigger;
    info.aucData[11] = slices;
    info.aucData[12] = beat;
    info.aucData[13] = type;
    info.aucData[14] = 0xFF;
    info.aucData[15] = level;
    return info;
}

TEST(T2840SampleNative, EmptyBankHasTheEmptyHeaderChunkAndFile) {
    CT2840SampleData bank;
    bank.Clear();
    EXPECT_EQ(bank.CalcNativeSampleFrameLength(), 0);
    EXPECT_EQ(bank.GetNumNativeSampleFrames(), 0);
    Bytes empty(16, 0);
    // Even an empty bank has two bytes that are not zero: the constant 0xFF at 14 and the default
    // level 127 at 15.
    empty[14] = 0xFF;
    empty[15] = 0x7F;
    EXPECT_EQ(InfoBytes(bank), empty);
    // The chunk header and the native header take 16 bytes each, so with no frames the remaining
    // 480 bytes of the 512-byte block are filler.
    EXPECT_EQ(bank.GetChunkSize(), 512);
    EXPECT_EQ(bank.CalcDummySize(), 480);

    const Bytes file = Saved(bank);
    ASSERT_EQ(file.size(), 1024u);
    // The last four bytes are the total file size, big-endian: 0x0400 is 1024, a 512-byte file
    // header plus one 512-byte chunk.
    const unsigned char head[12] = {'Z', 'Q', '7', 'F', 0, 0, 1, 0xFF, 0, 0, 0x04, 0x00};
    EXPECT_EQ(0, std::memcmp(file.data(), head, 12));
    // After the id come the frame data size in bytes, here 0, and the chunk length in 512-byte
    // blocks as a 16-bit value, here 1. The rest of the chunk header is 0xFF.
    const unsigned char chunk[16] = {'S', 'M', 'P',  'L',  0,    0,    0,    0,
                                     0,   1,   0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(0, std::memcmp(file.data() + 512, chunk, 16));
    EXPECT_EQ(Bytes(file.begin() + 528, file.begin() + 544), empty);
    for (size_t i = 544; i < file.size(); ++i) ASSERT_EQ(file[i], 0xFF) << i;
}

TEST(T2840SampleNative, EndValueFramesAndChunkSizes) {
    struct Case {
        int type, beat, frames;
        double tempo;
        int32_t end, nativeFrames, chunk;
    };
    // A one-shot's length comes from its loaded frames, a loop's from tempo and beat alone. Beat
    // 2, 3 and 4 stand for 4, 8 and 16 beats, and one more beat is added: at 120 BPM a beat is
    // 48000 * 60 / 120 = 24000 frames, so beat 2 gives 5 * 24000 = 120000, plus the final frame.
    // At 73 BPM a beat is 39452 whole frames. A chunk of 0 means that only the general size rules
    // are checked.
    const Case cases[] = {
        {0, 4, 1000, 120.0, 999 * 1024, 1000, 4096},             // 32 + 4000 + 64
        {0, 4, 1, 120.0, 0, 0, 512},                             // one frame reads as an empty bank
        {0, 4, 120, 120.0, 119 * 1024, 120, 512},                // 32 + 480 fills the block exactly
        {1, 2, 1000, 120.0, 120000 * 1024, 120001, 480256},      // 4 beats + 1 at 24000 frames each
        {1, 4, 1000, 120.0, 408000 * 1024, 408001, 1632256},     // 16 beats + 1
        {1, 3, 1000, 73.0, 39452 * 9 * 1024, 39452 * 9 + 1, 0},  // slowest tempo that keeps 8 beats
    };
    for (const Case& c : cases) {
        CT2840SampleData bank;
        FillOneShot(bank, c.frames, 48000);
        bank.SetSampleType(c.type);
        bank.SetOriginalTempo(c.tempo);
        bank.SetBeat(c.beat);
        EXPECT_EQ(bank.CalcNativeSampleFrameLength(), c.end) << c.type << " " << c.beat;
        EXPECT_EQ(bank.GetNumNativeSampleFrames(), c.nativeFrames);
        EXPECT_EQ(bank.GetNativeSampleDataSize(), 4 * c.nativeFrames);
        // These two hold for each case: the chunk is whole 512-byte blocks, and it has room for
        // the two 16-byte headers and the frames.
        EXPECT_EQ(bank.GetChunkSize() % 512, 0);
        EXPECT_GE(bank.GetChunkSize(), 32 + 4 * c.nativeFrames);
        if (c.chunk) {
            EXPECT_EQ(bank.GetChunkSize(), c.chunk);
        }
        EXPECT_LE(bank.GetNumNativeSampleFrames(), CT2840SampleData::kMaxFrames);
    }
}

TEST(T2840SampleNative, HeaderFieldsAndBigEndianFrames) {
    CT2840SampleData bank;
    FillOneShot(bank, 3, 48000);
    // A negative value and one with two different bytes show both the sign and the byte order in
    // the output below.
    bank.SetAudioData(0, 0, -2);
    bank.SetAudioData(0, 1, 0x1234);
    bank.SetSampleType(1);
    bank.SetOriginalTempo(99.9);
    bank.SetBeat(2);
    bank.SetTriggerGate(true);
    bank.SetTriggerReset(true);
    bank.SetSampleLevel(100);
    bank.SetSliceTrigger(1, 0);
    bank.SetSliceTrigger(7, 2);  // only exactly 1 counts as playing
    const Bytes info = InfoBytes(bank);
    // This is the leading word at offset 0, which stays zero; the end value is at offset 4 and is
    // not looked at here.
    EXPECT_EQ(HfcGetBE32(info.data()), 0u);
    EXPECT_EQ(HfcGetBE16(info.data() + 8), 999);
    // Gate (1) and reset (2) together.
    EXPECT_EQ(info[10], 3);
    // 0x7D is 0111 1101 in binary: bits 1 and 7 are clear for the two slices changed above, and
    // the other six still have their default of playing.
    EXPECT_EQ(info[11], 0x7D);
    EXPECT_EQ(info[12], 2);
    EXPECT_EQ(info[13], 1);
    EXPECT_EQ(info[14], 0xFF);
    EXPECT_EQ(info[15], 100);

    // Reset belongs to loops: a one-shot never sends it.
    bank.SetSampleType(0);
    bank.SetTriggerReset(true);
    EXPECT_EQ(InfoBytes(bank)[10], 1);
    EXPECT_EQ(InfoBytes(bank)[13], 0);

    // Three frames need 12 bytes. A buffer one byte short or a null pointer is refused, while an
    // exact fit is accepted.
    Bytes data(12, 0xAA);
    EXPECT_FALSE(bank.GetNativeSampleData(data.data(), 11));
    EXPECT_FALSE(bank.GetNativeSampleData(nullptr, 12));
    ASSERT_TRUE(bank.GetNativeSampleData(data.data(), 12));
    EXPECT_EQ(data[0], 0xFF);
    EXPECT_EQ(data[1], 0xFE);
    EXPECT_EQ(data[2], 0x12);
    EXPECT_EQ(data[3], 0x34);
}

TEST(T2840SampleNative, SetNativeSampleDataTakesHeaderAndFrames) {
    // Neighbouring bytes differ, so swapped bytes or a shifted frame would show. The first two are
    // 3 and 10, hence the 0x030A expected for frame 0, left.
    const Bytes frames = [] {
        Bytes b(4000);
        for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<unsigned char>(i * 7 + 3);
        return b;
    }();
    CT2840SampleData bank;
    // Set beforehand so that the one-shot header has something to clear: reset must end up false
    // although the trigger byte carries its bit.
    bank.SetTriggerReset(true);

    // 1000 frames announced, 400 bytes given: the data decides.
    Info info = MakeInfo(999 * 1024, 999, 3, 0xA5, 1, 0, 200);
    ASSERT_TRUE(bank.SetNativeSampleData(&info, frames.data(), 400));
    // 400 bytes at 4 bytes per frame are 100 frames, whatever the header announces. The buffer
    // still gets its full length, and frames past the loaded ones read as 0.
    EXPECT_EQ(bank.GetLoadedSampleFrameLength(), 100);
    EXPECT_EQ(bank.GetSamplesPerSec(), 48000);
    EXPECT_EQ(bank.GetAudioFrameLength(), CT2840SampleData::kMaxFrames);
    // The expected value is divided in float and then widened, because 99.9f is not equal to the
    // double 99.9 and this comparison is exact to within a few units in the last place.
    EXPECT_DOUBLE_EQ(bank.GetOriginalTempo(), static_cast<double>(999.0f / 10.0f));
    EXPECT_EQ(bank.GetSampleType(), 0);
    EXPECT_EQ(bank.GetBeat(), 1);
    // The header's 200 is above the range and is limited to 127.
    EXPECT_EQ(bank.GetSampleLevel(), 127);
    EXPECT_TRUE(bank.GetTriggerGate());
    EXPECT_FALSE(bank.GetTriggerReset());  // a one-shot takes gate, never reset
    for (int i = 0; i < 8; ++i) EXPECT_EQ(bank.GetSliceTrigger(i), (0xA5 >> i) & 1) << i;
    EXPECT_EQ(bank.GetAudioData(0, 0), 0x030A);
    EXPECT_EQ(bank.GetAudioData(99, 1), static_cast<int16_t>(frames[398] << 8 | frames[399]));
    EXPECT_EQ(bank.GetAudioData(100, 0), 0);

    // A loop takes reset too; a tempo of 0 leaves the default.
    info = MakeInfo(999 * 1024, 0, 3, 0xFF, 4, 1, 64);
    // The 150 must not survive: settings go back to their defaults before the header is applied,
    // so a tempo of 0 gives 120 and not the bank's earlier value.
    bank.SetOriginalTempo(150.0);
    ASSERT_TRUE(bank.SetNativeSampleData(&info, frames.data(), 4000));
    EXPECT_EQ(bank.GetLoadedSampleFrameLength(), 1000);
    EXPECT_DOUBLE_EQ(bank.GetOriginalTempo(), 120.0);
    EXPECT_TRUE(bank.GetTriggerReset());
    EXPECT_EQ(bank.GetSampleLevel(), 64);
    // A loop plays to the end of its beats, not of its audio: beat 4 is 16 beats of 24000 frames
    // at 120 BPM, although only 1000 frames are loaded.
    EXPECT_EQ(bank.GetPlayEndPoint(), 384000);

    // No data: an empty 48 kHz bank with the defaults, whatever the header says.
    bank.SetSamplesPerSec(44100, true);
    // This end value is far beyond a bank and would be refused if data came with it. Without data
    // the header is not applied at all, so the type stays at the default loop and the level at 127
    // instead of 5.
    info = MakeInfo(0x7FFFFC00, 0x0100, 3, 0, 0, 0, 5);
    ASSERT_TRUE(bank.SetNativeSampleData(&info, nullptr, 0));
    EXPECT_EQ(bank.GetLoadedSampleFrameLength(), 0);
    EXPECT_EQ(bank.GetSamplesPerSec(), 48000);
    EXPECT_EQ(bank.GetSampleType(), 1);
    EXPECT_EQ(bank.GetSampleLevel(), 127);
    EXPECT_FALSE(bank.GetTriggerGate());
    EXPECT_EQ(bank.GetAudioData(0, 0), 0);

    EXPECT_FALSE(bank.SetNativeSampleData(nullptr, frames.data(), 4));
}

// The whole bank as its block image: every setting, the format and the audio.
Bytes ImageOf(CT2840SampleData& bank) {
    // The image includes the audio buffer, so comparing two images also finds stale samples beyond
    // the loaded length.
    Bytes image(static_cast<size_t>(bank.GetBlockSize()));
    EXPECT_TRUE(bank.GetBlockData(image.data(), static_cast<int>(image.size()), 0));
    return image;
}

// The native frames value by value, as the device wants them: what the fast paths must write.
Bytes NativeByValue(const CT2840SampleData& bank) {
    // GetAudioData is the reference here, also for frames past the loaded audio and for the second
    // channel of a mono bank, where there is no stored sample to copy.
    Bytes bytes(static_cast<size_t>(bank.GetNativeSampleDataSize()));
    for (int f = 0; f < bank.GetNumNativeSampleFrames(); ++f)
        for (int c = 0; c < 2; ++c)
            HfcPutBE16(bytes.data() + 4 * f + 2 * c, uint16_t(bank.GetAudioData(f, c)));
    return bytes;
}

// Bytes from i * 131 alone would repeat every 256 bytes; mixing in i >> 7 stretches that to 32768,
// so data copied from a wrong offset is likely to differ. Another seed gives other data for the
// next case.
Bytes Pattern(size_t size, unsigned seed) {
    Bytes b(size);
    for (size_t i = 0; i < size; ++i) b[i] = static_cast<unsigned char>((i * 131 + seed * 17) ^ (i >> 7));
    return b;
}

// A bank's native frames, in GetNativeSampleData and in its SMPL chunk (written in pieces), are the
// value-by-value ones for the bank's own form and for any other.
TEST(T2840SampleNative, NativeFramesAreTheValueByValueOnesInEveryForm) {
    // Each case varies what a direct copy of the buffer would depend on: channels, bits, and
    // whether the buffer, the loaded length and the native length agree.
    struct tagCase {
        const char* name;
        int channels, bits, bufferFrames, loadedFrames, type;
    };
    const tagCase cases[] = {
        {"a full bank", 2, 16, CT2840SampleData::kMaxFrames, CT2840SampleData::kMaxFrames, 0},
        {"a length across the save's pieces", 2, 16, CT2840SampleData::kMaxFrames, 16384 * 2 + 5, 0},
        {"a loop longer than its audio", 2, 16, 5000, 5000, 1},
        {"mono", 1, 16, 3000, 3000, 0},
        {"8 bits", 2, 8, 3000, 3000, 0},
    };
    for (const tagCase& t : cases) {
        SCOPED_TRACE(t.name);
        CT2840SampleData bank;
        bank.SetSamplesPerSec(48000, false);
        bank.SetNumChannels(t.channels, false);
        bank.SetBitsPerSample(t.bits, false);
        ASSERT_TRUE(bank.SetAudioFrameLength(t.bufferFrames, true));
        // The whole buffer is filled, also past loadedFrames, with values that run through the
        // signed 16-bit range. In the 32773-frame case the unused tail is therefore not silent,
        // and sending it by mistake would show.
        for (int f = 0; f < t.bufferFrames; ++f)
            for (int c = 0; c < t.channels; ++c) bank.SetAudioData(f, c, ((f * 37 + c * 11) % 65536) - 32768);
        bank.SetSampleType(t.type);
        bank.SetOriginalTempo(120.0);
        bank.SetBeat(0);
        bank.SetLoadedSampleFrameLength(t.loadedFrames);
        const Bytes expected = NativeByValue(bank);
        ASSERT_FALSE(expected.empty());
        // The 0xEE prefill makes bytes that the call leaves unwritten stand out against the
        // expected ones.
        Bytes native(expected.size(), 0xEE);
        ASSERT_TRUE(bank.GetNativeSampleData(native.data(), static_cast<int>(native.size())));
        EXPECT_TRUE(native == expected);

        CTestMemoryFile file;
        ASSERT_TRUE(bank.SaveChunk(&file));
        const Bytes chunk = file.Bytes();
        ASSERT_EQ(chunk.size(), size_t(bank.GetChunkSize()));
        // Frames start 32 bytes into the chunk, after the two 16-byte headers. What follows them
        // up to the block boundary must be 0xFF.
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), chunk.begin() + 32));
        EXPECT_TRUE(std::all_of(chunk.begin() + 32 + long(expected.size()), chunk.end(),
                                [](unsigned char b) { return b == 0xFF; }));
    }
}

// Native frames taken by copy (SetNativeSampleData) or where they lie (TakeNativeSampleData) make
// the same bank, and the bank the device's frames describe value by value.
TEST(T2840SampleNative, TakingNativeFramesInPlaceMakesTheCopiedBank) {
    constexpr int kMax = CT2840SampleData::kMaxFrames;
    struct tagCase {
        const char* name;
        uint32_t end;
        int size;
        bool accepted;
    };
    // Sizes are in bytes and end values in frames. The ragged case has 1000 whole frames and 3
    // bytes over. The refused case announces one frame more than a bank holds, and it is the
    // header that decides there, since its 64 bytes would fit easily.
    const tagCase cases[] = {
        {"a full bank", uint32_t(kMax - 1) << 10, kMax * 4, true},
        {"fewer bytes than announced", 999u << 10, 400, true},
        {"more bytes than announced", 99u << 10, 4000, true},
        {"a ragged end", 2000u << 10, 4003, true},
        {"no frames announced", 0, 64, true},
        {"no bytes", 999u << 10, 0, true},
        {"more than a bank announced", uint32_t(kMax) << 10, 64, false},
    };
    unsigned seed = 0;
    for (const tagCase& t : cases) {
        SCOPED_TRACE(t.name);
        const Info info = MakeInfo(t.end, 1337, 3, 0x5A, 2, 1, 99);
        const Bytes data = Pattern(size_t(t.size), ++seed);

        CT2840SampleData copied, taken;
        // Both banks begin with other audio at another rate, so a refusal can be shown to change
        // nothing and an accepted load to replace everything.
        for (CT2840SampleData* bank : {&copied, &taken}) FillOneShot(*bank, 77, 44100);
        const Bytes before = ImageOf(copied);
        EXPECT_EQ(copied.SetNativeSampleData(&info, t.size ? data.data() : nullptr, t.size), t.accepted);
        CEfAudioData buffer;
        // The buffer must have the native form for its memory to be taken over as it lies. The
        // device's big-endian bytes go in raw, and TakeNativeSampleData is told how many of them
        // are valid.
        ASSERT_TRUE(CT2840SampleData::MakeNativeBuffer(&buffer));
        if (t.size) std::memcpy(buffer.GetAudioDataPtr(), data.data(), data.size());
        EXPECT_EQ(taken.TakeNativeSampleData(&info, &buffer, t.size), t.accepted);
        if (!t.accepted) {
            EXPECT_TRUE(ImageOf(copied) == before);
            EXPECT_TRUE(ImageOf(taken) == before);
            continue;
        }
        // Equal images show only that the two routes agree; the loop below checks the values
        // against the source bytes.
        EXPECT_TRUE(ImageOf(taken) == ImageOf(copied));

        const int frames = copied.GetLoadedSampleFrameLength();
        // Checks frame by frame up to four past the loaded end, where a wrong boundary would show,
        // and then only every 997th frame, as the silent rest of the buffer is long.
        for (int f = 0; f < kMax; f += (f < frames + 4 ? 1 : 997)) {
            for (int c = 0; c < 2; ++c) {
                const int expected = f < frames ? int16_t(HfcGetBE16(data.data() + 4 * f + 2 * c)) : 0;
                ASSERT_EQ(copied.GetAudioData(f, c), expected) << f << " " << c;
            }
        }
    }

    // A buffer of another form is taken by copy.
    const Info info = MakeInfo(9u << 10, 1200, 0, 0, 4, 1, 127);
    const Bytes data = Pattern(40, 9);
    CEfAudioData other;
    // Ten frames are just enough for the 40 bytes, but the buffer is not the full-length one that
    // MakeNativeBuffer makes.
    ASSERT_TRUE(other.SetAudioFrameLength(10, true));
    std::memcpy(other.GetAudioDataPtr(), data.data(), data.size());
    CT2840SampleData copied, taken;
    ASSERT_TRUE(copied.SetNativeSampleData(&info, data.data(), 40));
    ASSERT_TRUE(taken.TakeNativeSampleData(&info, &other, 40));
    EXPECT_TRUE(ImageOf(taken) == ImageOf(copied));
}

// A bank already in the device's form keeps its buffer, which must then hold nothing of before:
// whatever the bank held, the same frames make the same bank.
TEST(T2840SampleNative, NativeFramesMakeTheSameBankWhateverItHeld) {
    constexpr int kMax = CT2840SampleData::kMaxFrames;
    // Prepares what the bank holds before the load: 1 is a cleared bank, 2 a full native one whose
    // buffer can be kept, 3 a short one at 44.1 kHz whose format has to change.
    auto held = [](int form, CT2840SampleData& bank) {
        if (form == 1) bank.Clear();
        if (form == 2) {  // full native audio, a loop with settings of its own
            FillOneShot(bank, kMax, 48000);
            bank.SetSampleType(1);
            bank.SetOriginalTempo(133.0);
            bank.SetTriggerReset(true);
        }
        if (form == 3) FillOneShot(bank, 500, 44100);
    };
    const Bytes full = Pattern(size_t(kMax) * 4, 5);
    const struct {
        uint32_t end;
        int size;
    } inputs[] = {{999u << 10, 0}, {999u << 10, 400}, {uint32_t(kMax - 1) << 10, kMax * 4}};
    // The 400-byte input matters most after form 2: old audio fills the kept buffer to its end,
    // and all of it after frame 100 has to be cleared for the images to match.
    for (const auto& in : inputs) {
        const Info info = MakeInfo(in.end, 1337, 3, 0x5A, 2, 1, 99);
        const unsigned char* data = in.size ? full.data() : nullptr;
        CT2840SampleData fresh;
        ASSERT_TRUE(fresh.SetNativeSampleData(&info, data, in.size));
        const Bytes expected = ImageOf(fresh);
        for (int form = 1; form <= 3; ++form) {
            CT2840SampleData bank;
            held(form, bank);
            ASSERT_TRUE(bank.SetNativeSampleData(&info, data, in.size));
            EXPECT_TRUE(ImageOf(bank) == expected) << "held " << form << ", " << in.size << " bytes";
        }
    }
}

TEST(T2840SampleNative, HeaderAnnouncingMoreThanABankIsRefused) {
    Bytes frames(16, 1);
    CT2840SampleData bank;
    // An end value of kMaxFrames << 10 means kMaxFrames + 1 frames and is refused, though only
    // four frames of data are given. One step lower announces exactly a full bank and passes, and
    // the data then sets the length to 4.
    Info info = MakeInfo(uint32_t(CT2840SampleData::kMaxFrames) << 10, 1200, 0, 0xFF, 4, 1, 127);
    EXPECT_FALSE(bank.SetNativeSampleData(&info, frames.data(), 16));
    info = MakeInfo(uint32_t(CT2840SampleData::kMaxFrames - 1) << 10, 1200, 0, 0xFF, 4, 1, 127);
    EXPECT_TRUE(bank.SetNativeSampleData(&info, frames.data(), 16));
    EXPECT_EQ(bank.GetLoadedSampleFrameLength(), 4);
}

TEST(T2840SampleNative, SampleFileRoundTripsExactly) {
    struct Case {
        int type, frames;
    };
    // The one-shots have different block counts, and the loop is written at the length its tempo
    // and beat give, not at its 30000 loaded frames. That is why only one-shots have their audio
    // compared below.
    for (const Case c : {Case{0, 1000}, Case{0, 5000}, Case{1, 30000}}) {
        CT2840SampleData bank;
        FillOneShot(bank, c.frames, 48000);
        bank.SetSampleType(c.type);
        bank.SetOriginalTempo(240.0);
        bank.SetBeat(0);
        bank.SetSampleLevel(90);
        bank.SetTriggerGate(true);
        bank.SetSliceTrigger(3, 0);
        const Bytes first = Saved(bank);
        ASSERT_EQ(first.size(), size_t(bank.GetFileSize()));
        EXPECT_EQ(HfcGetBE32(first.data() + 8), first.size());

        CTestMemoryFile file(first);
        CT2840SampleData loaded;
        ASSERT_TRUE(loaded.LoadFromFile(&file));
        // Saving the loaded bank again must give the same bytes, which covers header, frames and
        // filler in one comparison.
        EXPECT_EQ(Saved(loaded), first);
        EXPECT_EQ(loaded.GetSampleType(), c.type);
        EXPECT_DOUBLE_EQ(loaded.GetOriginalTempo(), 240.0);
        EXPECT_EQ(loaded.GetSampleLevel(), 90);
        EXPECT_EQ(loaded.GetSliceTrigger(3), 0);
        EXPECT_TRUE(loaded.GetTriggerGate());
        if (c.type == 0) {
            // A one-shot keeps its audio exactly.
            EXPECT_EQ(loaded.GetLoadedSampleFrameLength(), c.frames);
            EXPECT_EQ(0, std::memcmp(loaded.GetAudioDataPtr(), bank.GetAudioDataPtr(), size_t(c.frames) * 4));
        }
    }
}

TEST(T2840SampleNative, EarlierModelMagicLoads) {
    CT2840SampleData bank;
    FillOneShot(bank, 10, 48000);
    Bytes bytes = Saved(bank);
    // Only the four magic bytes differ from a current file; the rest of the layout is read in the
    // same way.
    std::memcpy(bytes.data(), "ZQ7+", 4);
    CTestMemoryFile file(bytes);
    CT2840SampleData loaded;
    ASSERT_TRUE(loaded.LoadFromFile(&file));
    EXPECT_EQ(loaded.GetLoadedSampleFrameLength(), 10);
}

TEST(T2840SampleNative, LoadErrorsAndTheBankUntouched) {
    CT2840SampleData source;
    FillOneShot(source, 1000, 48000);
    const Bytes good = Saved(source);
    // Gives each case its own damaged copy, so the edits do not add up.
    auto edit = [&](auto change) {
        Bytes b = good;
        change(b);
        return b;
    };
    struct Case {
        const char* what;
        Bytes bytes;
        int code;
    };
    // Offsets in the file: file header 0 to 511, chunk header from 512 with its data size at 516
    // and block count at 520, native header from 528 with its end value at 532, frames from 544.
    // Code 2 is for data that ends early or lengths that do not fit, 4 for a wrong magic, id or
    // count, 12 for more than a bank holds. The good chunk has 32 + 4000 + 64 = 4096 bytes, or 8
    // blocks, so 7 is one too few. The block count 0xFFFF keeps that check from hiding the size
    // check under test.
    const Case cases[] = {
        {"short file header", Bytes(good.begin(), good.begin() + 511), 2},
        {"bad magic", edit([](Bytes& b) { b[3] = 'X'; }), 4},
        {"no sample counted", edit([](Bytes& b) { b[6] = 0; }), 4},
        {"no chunk", Bytes(good.begin(), good.begin() + 512), 2},
        {"short chunk header", Bytes(good.begin(), good.begin() + 520), 2},
        {"other chunk id", edit([](Bytes& b) { std::memcpy(b.data() + 512, "GLOB", 4); }), 4},
        {"short native header", Bytes(good.begin(), good.begin() + 540), 2},
        {"frames cut short", Bytes(good.begin(), good.begin() + 3000), 2},
        {"size beyond the file",
         edit([](Bytes& b) { HfcPutBE32(b.data() + 516, 400000), HfcPutBE16(b.data() + 520, 0xFFFF); }), 2},
        {"size beyond a bank",
         edit([](Bytes& b) { HfcPutBE32(b.data() + 516, 671745 * 4), HfcPutBE16(b.data() + 520, 0xFFFF); }),
         12},
        {"length 0", edit([](Bytes& b) { HfcPutBE16(b.data() + 520, 0); }), 2},
        {"length below the data", edit([](Bytes& b) { HfcPutBE16(b.data() + 520, 7); }), 2},
        {"header beyond a bank", edit([](Bytes& b) { HfcPutBE32(b.data() + 532, 0x7FFFFC00); }), 12},
    };
    for (const Case& c : cases) {
        CT2840SampleData bank;
        FillOneShot(bank, 77, 44100);
        CTestMemoryFile file(c.bytes);
        EXPECT_EQ(FileErrorOf([&] { bank.LoadFromFile(&file); }), c.code) << c.what;
        // A failed load must leave the old bank in place, even when the error comes late, as with
        // frames cut short after valid headers.
        EXPECT_EQ(bank.GetLoadedSampleFrameLength(), 77) << c.what;
        EXPECT_EQ(bank.GetSamplesPerSec(), 44100) << c.what;
    }
}

TEST(T2840SampleNative, ShortWritesThrowAndAHeaderWriteFails) {
    CT2840SampleData bank;
    FillOneShot(bank, 1000, 48000);
    CTestMemoryFile header;
    // The limit falls inside the 512-byte file header, where SaveToFile returns false instead of
    // throwing.
    header.SetWriteLimit(100);
    EXPECT_FALSE(bank.SaveToFile(&header));
    // From the chunk on, a short write throws code 3. The limits stop before the chunk header,
    // inside it, twice among the frames, and in the filler: the frames end at 544 + 4000 = 4544
    // and the file at 4608, so 4600 cuts the last bytes.
    for (long limit : {512L, 520L, 600L, 4000L, 4600L}) {
        CTestMemoryFile file;
        file.SetWriteLimit(limit);
        EXPECT_EQ(FileErrorOf([&] { bank.SaveToFile(&file); }), 3) << limit;
    }
}

TEST(T2840SampleNative, ConversionKeepsTheSettingsAndLengthens) {
    CT2840SampleData bank;
    // Ten seconds at 44.1 kHz become about 480000 frames at 48 kHz; the check below allows two
    // frames either way for the resampler's rounding.
    FillSine(bank, 441000, 44100);
    bank.SetSampleType(0);
    bank.SetOriginalTempo(90.0);
    bank.SetBeat(2);
    bank.SetSampleLevel(33);
    bank.SetTriggerGate(true);
    bank.SetSliceTrigger(5, 0);
    ASSERT_TRUE(bank.FsConvertTo48k(false));
    EXPECT_EQ(bank.GetSamplesPerSec(), 48000);
    EXPECT_NEAR(bank.GetLoadedSampleFrameLength(), 480000, 2);
    EXPECT_EQ(bank.GetAudioFrameLength(), CT2840SampleData::kMaxFrames);
    // A one-shot plays to the end of its audio, so its end point has to follow the new length.
    EXPECT_EQ(bank.GetPlayEndPoint(), bank.GetLoadedSampleFrameLength());
    EXPECT_EQ(bank.GetSampleType(), 0);
    EXPECT_DOUBLE_EQ(bank.GetOriginalTempo(), 90.0);
    EXPECT_EQ(bank.GetBeat(), 2);
    EXPECT_EQ(bank.GetSampleLevel(), 33);
    EXPECT_TRUE(bank.GetTriggerGate());
    EXPECT_EQ(bank.GetSliceTrigger(5), 0);
    // Audio arrives after the filter's delay, and not as silence.
    int32_t peak = 0;
    for (long f = 200000; f < 200100; ++f) peak = std::max(peak, std::abs(bank.GetAudioData(f, 0)));
    EXPECT_GT(peak, 10000);

    // Another rate is left alone.
    const Bytes before(bank.GetAudioDataPtr(), bank.GetAudioDataPtr() + 64);
    EXPECT_TRUE(bank.FsConvertTo48k(false));
    EXPECT_EQ(Bytes(bank.GetAudioDataPtr(), bank.GetAudioDataPtr() + 64), before);
}

class T2840SampleConversionTest : public ProgressWindowTest {
protected:
    // Presses Cancel in the progress window the first time the conversion lets events through,
    // and notes what the window showed.
    void CancelWhenShown() {
        // Must be installed before the conversion is called, because that call returns only when
        // the work is finished or cancelled; the timer gets its turn while the conversion lets
        // events through.
        m_pLoop->InstallTimer(1, [this] {
            CHfcHeadlessDialogWindow* w = m_pDialogs->FindWindow("DialogProgress");
            if (!w) return;
            char comment[64] = {};
            // Text and modal state are read before the click, since the window may be gone once
            // Cancel is handled.
            w->GetItemText(kT284, 9002, comment, sizeof comment);
            m_sComment = comment;
            m_bModal = w->IsModal();
            w->Click(kT284, 9000);
        });
    }
    std::string m_sComment;
    bool m_bModal = false;
};

TEST_F(T2840SampleConversionTest, ProgressWindowRunsAndCloses) {
    CT2840SampleData bank;
    FillSine(bank, 70000, 44100);
    ASSERT_TRUE(bank.FsConvertTo48k(true));
    EXPECT_EQ(bank.GetSamplesPerSec(), 48000);
    const auto& log = m_pDialogs->GetLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "show DialogProgress"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "destroy DialogProgress"), log.end());
    // The log proves that the window was shown and destroyed; this proves that none is left open.
    EXPECT_EQ(m_pDialogs->FindWindow("DialogProgress"), nullptr);
}

TEST_F(T2840SampleConversionTest, CancelLeavesTheBankAndStopsTheSave) {
    CT2840SampleData bank;
    FillSine(bank, 100000, 44100);
    bank.SetSampleType(0);
    // Copies the whole audio buffer, so a conversion that had already written part of its result
    // into the bank would be noticed.
    const Bytes audio(bank.GetAudioDataPtr(), bank.GetAudioDataPtr() + bank.GetAudioMemorySize());

    CancelWhenShown();
    EXPECT_FALSE(bank.FsConvertTo48k(true));
    EXPECT_EQ(m_sComment, "Resampling...");
    EXPECT_TRUE(m_bModal);
    // This flag lets a caller tell a cancelled conversion from one that failed in another way.
    EXPECT_TRUE(bank.IsProgressDialogCanceled());
    EXPECT_EQ(bank.GetSamplesPerSec(), 44100);
    EXPECT_EQ(bank.GetLoadedSampleFrameLength(), 100000);
    EXPECT_EQ(Bytes(bank.GetAudioDataPtr(), bank.GetAudioDataPtr() + bank.GetAudioMemorySize()), audio);
    EXPECT_EQ(m_pDialogs->FindWindow("DialogProgress"), nullptr);

    // A save that needed the conversion ends without writing a byte.
    CancelWhenShown();
    CTestMemoryFile file;
    EXPECT_FALSE(bank.SaveToFile(&file));
    EXPECT_TRUE(file.Bytes().empty());
    EXPECT_EQ(bank.GetSamplesPerSec(), 44100);
    CancelWhenShown();
    EXPECT_FALSE(bank.SaveChunk(&file));
    EXPECT_TRUE(file.Bytes().empty());

    // Without a cancel the save converts and writes 48 kHz frames.
    EXPECT_TRUE(bank.SaveToFile(&file));
    EXPECT_EQ(bank.GetSamplesPerSec(), 48000);
    // The flag describes the latest conversion and does not stay set from the earlier cancels.
    EXPECT_FALSE(bank.IsProgressDialogCanceled());
    EXPECT_EQ(file.Bytes().size(), size_t(bank.GetFileSize()));
}

}  // namespace
