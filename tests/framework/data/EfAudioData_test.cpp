/*
 * Checks a buffer of interleaved samples whose byte size is frame length x channels x bits / 8.
 * Format and length setters take a second argument that says whether to allocate at once. A
 * changed format discards the old samples, while ChangeAudioFrameLength, Assign and SwapAudioData
 * carry samples over. GetAudioData and SetAudioData convert between signed values and stored bytes
 * and ignore positions outside the buffer. Each buffer also has a mark telling whether it could
 * have been written since its allocation.
 */
#include "framework/data/EfAudioData.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <climits>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/core/HfcMemory.h"

TEST(EfAudioData, NewBufferHasTheInitialFormatAndNoData) {
    CEfAudioData a;
    EXPECT_EQ(a.GetNumChannels(), 2);
    EXPECT_EQ(a.GetSamplesPerSec(), 44100);
    EXPECT_EQ(a.GetBitsPerSample(), 16);
    EXPECT_EQ(a.GetBytesPerFrame(), 4);
    EXPECT_EQ(a.GetAudioFrameLength(), 0);
    EXPECT_FALSE(a.IsAllocated());
    EXPECT_EQ(a.GetAudioData(0, 0), 0);
    a.SetAudioData(0, 0, 5);  // ignored, nothing to write into
    EXPECT_EQ(a.GetAudioMemorySize(), 0);
}

TEST(EfAudioData, RefusedFormatsChangeNothing) {
    CEfAudioData a;
    ASSERT_TRUE(a.SetAudioFrameLength(10, true));
    // Passing true asks for a new buffer, so a setter that freed the old one before checking its
    // argument would be caught by the checks below: 10 frames x 4 bytes must still be there.
    for (int channels : {0, 3, -1}) EXPECT_FALSE(a.SetNumChannels(channels, true));
    for (int bits : {0, 12, 40, 48, -8}) EXPECT_FALSE(a.SetBitsPerSample(bits, true));
    EXPECT_EQ(a.GetNumChannels(), 2);
    EXPECT_EQ(a.GetBitsPerSample(), 16);
    EXPECT_TRUE(a.IsAllocated());
    EXPECT_EQ(a.GetAudioMemorySize(), 40);
}

TEST(EfAudioData, FormatSettersRecomputeTheFrameSizeAndFreeTheBuffer) {
    CEfAudioData a;
    ASSERT_TRUE(a.SetAudioFrameLength(100, true));
    ASSERT_TRUE(a.IsAllocated());
    // With false a setter frees the buffer but keeps the frame length, so several changes can
    // share one allocation at the end: 100 frames x 1 channel x 3 bytes = 300.
    EXPECT_TRUE(a.SetSamplesPerSec(48000, false));
    EXPECT_FALSE(a.IsAllocated());
    EXPECT_EQ(a.GetAudioMemorySize(), 0);
    EXPECT_TRUE(a.SetBitsPerSample(24, false));
    EXPECT_TRUE(a.SetNumChannels(1, true));
    EXPECT_EQ(a.GetBytesPerFrame(), 3);
    EXPECT_EQ(a.GetAudioMemorySize(), 300);
    EXPECT_EQ(a.GetAudioData(99, 0), 0);  // zero-filled
}

TEST(EfAudioData, ValuesRoundTripPerWidth) {
    struct Case {
        int bits;
        long written;
        int32_t read;
        int32_t max;
    };
    // Values too large for the width are not clamped: 40000 keeps its low 16 bits and reads back
    // as 40000 - 65536 = -25536. The other rows fit their width, and the negative limits show
    // whether the sign is extended correctly.
    const Case cases[] = {
        {8, -128, -128, 127},
        {8, 127, 127, 127},
        {16, 40000, -25536, 32767},
        {16, -32768, -32768, 32767},
        {24, -8388608, -8388608, 8388607},
        {24, 8388607, 8388607, 8388607},
        {32, INT32_MIN, INT32_MIN, INT32_MAX},
        {32, 123456789, 123456789, INT32_MAX},
    };
    for (const Case& c : cases) {
        CEfAudioData a;
        ASSERT_TRUE(a.SetBitsPerSample(c.bits, false));
        ASSERT_TRUE(a.SetAudioFrameLength(4, true));
        // Taken as found instead of assumed to be 0, because at 8 bits a zero byte reads as -128.
        const int32_t neighbour = a.GetAudioData(2, 0);
        a.SetAudioData(2, 1, c.written);
        EXPECT_EQ(a.GetAudioData(2, 1), c.read) << c.bits << " bits, " << c.written;
        EXPECT_EQ(a.GetAudioData(2, 0), neighbour);
        EXPECT_EQ(a.GetMaxValue(), c.max);
    }
}

TEST(EfAudioData, StorageIsLittleEndianAndOffsetBinaryForEightBits) {
    CEfAudioData a;
    ASSERT_TRUE(a.SetAudioFrameLength(2, true));
    // The byte offset is (frame 1 x 2 channels + channel 1) x 2 bytes = 6, and 40000 is 0x9C40,
    // stored low byte first.
    a.SetAudioData(1, 1, 40000);
    const uint8_t* p = a.GetAudioDataPtr();
    EXPECT_EQ(p[6], 0x40);
    EXPECT_EQ(p[7], 0x9C);

    // The new width brings a new buffer, so p must not be used from here on and the pointer is
    // fetched again.
    ASSERT_TRUE(a.SetBitsPerSample(24, true));
    a.GetAudioDataPtr()[0] = 0x00;
    a.GetAudioDataPtr()[1] = 0x00;
    a.GetAudioDataPtr()[2] = 0x80;
    // Low byte first, this is 0x800000, whose top bit is the sign of a 24-bit value.
    EXPECT_EQ(a.GetAudioData(0, 0), -8388608);

    ASSERT_TRUE(a.SetBitsPerSample(8, true));
    a.SetAudioData(0, 0, -128);
    // 8-bit samples are stored as value + 128, so silence is byte 128, not 0.
    EXPECT_EQ(a.GetAudioDataPtr()[0], 0);
    a.SetAudioData(0, 1, 0);
    EXPECT_EQ(a.GetAudioDataPtr()[1], 128);
}

TEST(EfAudioData, OutOfRangePositionsAreIgnored) {
    CEfAudioData a;
    ASSERT_TRUE(a.SetAudioFrameLength(3, true));
    // -1 and 3 lie just outside the three frames. The low 32 bits of 2^40 are zero, so an index
    // cut to 32 bits would pass as frame 0.
    for (long frame : {-1L, 3L, 1L << 40}) {
        a.SetAudioData(frame, 0, 7);
        EXPECT_EQ(a.GetAudioData(frame, 0), 0);
    }
    for (int channel : {-1, 2}) {
        a.SetAudioData(0, channel, 7);
        EXPECT_EQ(a.GetAudioData(0, channel), 0);
    }
    // The reads above are out of range as well and cannot show a misplaced write. Channel 2 of
    // frame 0, if let through, would land on channel 0 of frame 1, inside the buffer, and only the
    // bytes reveal that.
    for (int i = 0; i < a.GetAudioMemorySize(); ++i) EXPECT_EQ(a.GetAudioDataPtr()[i], 0);
}

TEST(EfAudioData, ChangeLengthKeepsLeadingFramesAndZeroFillsTheRest) {
    CEfAudioData a;
    ASSERT_TRUE(a.SetAudioFrameLength(4, true));
    for (int f = 0; f < 4; ++f) a.SetAudioData(f, 1, 100 + f);
    ASSERT_TRUE(a.ChangeAudioFrameLength(1000));
    EXPECT_EQ(a.GetAudioMemorySize(), 4000);
    for (int f = 0; f < 4; ++f) EXPECT_EQ(a.GetAudioData(f, 1), 100 + f);
    EXPECT_EQ(a.GetAudioData(999, 1), 0);
    ASSERT_TRUE(a.ChangeAudioFrameLength(2));
    EXPECT_EQ(a.GetAudioData(1, 1), 101);
    // Frame 2 was cut off, so this read is out of range and gives 0 instead of the former 102.
    EXPECT_EQ(a.GetAudioData(2, 1), 0);
    // A negative length counts as 0 here and succeeds, whereas SetAudioFrameLength refuses it.
    EXPECT_TRUE(a.ChangeAudioFrameLength(-5));
    EXPECT_EQ(a.GetAudioFrameLength(), 0);
    EXPECT_FALSE(a.IsAllocated());
}

TEST(EfAudioData, SizesBeyondThirtyOneBitsAreRefusedNotWrapped) {
    CEfAudioData a;
    ASSERT_TRUE(a.SetBitsPerSample(32, false));
    // 8 bytes per frame x 2^28 frames = 2^31 bytes: does not fit the int32 memory size.
    EXPECT_FALSE(a.SetAudioFrameLength(1 << 28, true));
    EXPECT_FALSE(a.IsAllocated());
    EXPECT_EQ(a.GetAudioMemorySize(), 0);
    // (2^31 - 1) frames x 8 bytes would wrap to -8 in 32 bits, so the size must be checked before
    // it is narrowed.
    EXPECT_FALSE(a.ChangeAudioFrameLength(INT32_MAX));
    EXPECT_FALSE(a.IsAllocated());
    EXPECT_FALSE(a.SetAudioFrameLength(-1, true));
    EXPECT_FALSE(a.IsAllocated());
}

TEST(EfAudioData, AssignCopiesFormatAndContentAndClearRestoresTheDefaults) {
    CEfAudioData src;
    ASSERT_TRUE(src.SetNumChannels(1, false));
    ASSERT_TRUE(src.SetSamplesPerSec(48000, false));
    ASSERT_TRUE(src.SetBitsPerSample(24, false));
    ASSERT_TRUE(src.SetAudioFrameLength(5, true));
    src.SetAudioData(4, 0, -77);

    CEfAudioData dst;
    ASSERT_TRUE(dst.Assign(src));
    EXPECT_EQ(dst.GetNumChannels(), 1);
    EXPECT_EQ(dst.GetSamplesPerSec(), 48000);
    EXPECT_EQ(dst.GetBytesPerFrame(), 3);
    EXPECT_EQ(dst.GetAudioMemorySize(), 15);
    EXPECT_EQ(dst.GetAudioData(4, 0), -77);

    CEfAudioData unallocated;
    ASSERT_TRUE(unallocated.SetAudioFrameLength(9, false));
    // A source without a buffer still passes on its format and length, and the destination gives
    // up the buffer it had.
    ASSERT_TRUE(dst.Assign(unallocated));
    EXPECT_FALSE(dst.IsAllocated());
    EXPECT_EQ(dst.GetAudioFrameLength(), 9);

    src.Clear();
    EXPECT_FALSE(src.IsAllocated());
    EXPECT_EQ(src.GetNumChannels(), 2);
    EXPECT_EQ(src.GetSamplesPerSec(), 44100);
    EXPECT_EQ(src.GetBitsPerSample(), 16);
    EXPECT_EQ(src.GetBytesPerFrame(), 4);
    EXPECT_EQ(src.GetAudioFrameLength(), 0);
}

// A copy taken again and again of audio of one size (the preview's copy of the bank shown) is
// written over the buffer it has: no memory is given back and mapped anew, page by page, for it
// (the program maps large buffers apart, which a freed one returns to the system). Audio of another
// size gets a buffer of its own size; the result is the other's in every case.
TEST(EfAudioData, AssigningAudioOfTheSameSizeAgainMapsNoNewMemory) {
    HfcMapLargeBuffersSeparately();
    constexpr int kFrames = 500000;  // 2 MB
    auto make = [](CEfAudioData& audio, int frames, int seed) {
        ASSERT_TRUE(audio.SetAudioFrameLength(frames, true));
        for (int f = 0; f < frames; ++f) audio.SetAudioData(f, 1, seed + f);
    };
    // Counts the process's minor page faults so far. Freshly mapped memory costs about one per
    // page touched, and 2,000,000 bytes / 4096 is some 488 pages, so the difference tells whether
    // a copy got new memory.
    auto faults = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_minflt;
    };
    CEfAudioData first, second, shorter, copy;
    make(first, kFrames, 7);
    make(second, kFrames, 300);
    make(shorter, 1500, 20);
    // Gives copy its buffer and touches the pages before counting starts, so that only the second
    // assignment is measured.
    ASSERT_TRUE(copy.Assign(first));
    const long before = faults();
    ASSERT_TRUE(copy.Assign(second));
    EXPECT_LT(faults() - before, 50) << "a 2 MB buffer mapped anew takes some 500";
    EXPECT_EQ(std::memcmp(copy.GetAudioDataPtr(), second.GetAudioDataPtr(), kFrames * 4), 0);
    ASSERT_TRUE(copy.Assign(shorter));
    EXPECT_EQ(copy.GetAudioMemorySize(), 6000);
    EXPECT_EQ(std::memcmp(copy.GetAudioDataPtr(), shorter.GetAudioDataPtr(), 6000), 0);
    // Called with false, this frees second's buffer, so the next Assign has nothing to copy but
    // the format and length.
    ASSERT_TRUE(second.SetNumChannels(1, false));
    ASSERT_TRUE(copy.Assign(second));
    EXPECT_FALSE(copy.IsAllocated());
    EXPECT_EQ(copy.GetNumChannels(), 1);
}

// A buffer counts as untouched from its allocation until anything could have written it; an
// untouched buffer copied or exchanged stays so, holding zeros.
TEST(EfAudioData, OnlyABufferNobodyCouldHaveWrittenIsUntouched) {
    auto fresh = [](CEfAudioData& d) {
        d.Clear();
        d.SetAudioFrameLength(1000, true);
    };
    struct tagCase {
        const char* name;
        std::function<void(CEfAudioData&)> op;
        bool untouched;
    };
    // The act of writing counts, not the value: storing 0 clears the mark. The const
    // GetAudioDataPtr keeps it, but the other overload clears it at once, since writes through the
    // returned pointer cannot be noticed. Resizing clears it too, and after a free there is no
    // buffer left to be untouched.
    const tagCase cases[] = {
        {"allocated", [](CEfAudioData&) {}, true},
        {"read", [](CEfAudioData& d) { (void)static_cast<const CEfAudioData&>(d).GetAudioDataPtr(); }, true},
        {"a value stored", [](CEfAudioData& d) { d.SetAudioData(999, 1, 0); }, false},
        {"a value out of range", [](CEfAudioData& d) { d.SetAudioData(1000, 0, 5); }, true},
        {"writable access", [](CEfAudioData& d) { (void)d.GetAudioDataPtr(); }, false},
        {"resized", [](CEfAudioData& d) { d.ChangeAudioFrameLength(2000); }, false},
        {"freed", [](CEfAudioData& d) { d.FreeAudioData(); }, false},
        {"allocated anew after a write",
         [](CEfAudioData& d) {
             d.SetAudioData(3, 0, 1);
             d.SetBitsPerSample(24, true);
         },
         true},
        {"assigned an untouched buffer",
         [](CEfAudioData& d) {
             CEfAudioData other;
             other.SetAudioFrameLength(500, true);
             d.Assign(other);
         },
         true},
        {"assigned a written buffer",
         [](CEfAudioData& d) {
             CEfAudioData other;
             other.SetAudioFrameLength(500, true);
             other.SetAudioData(499, 0, 1);
             d.Assign(other);
         },
         false},
        {"assigned an untouched buffer into its own written one",
         [](CEfAudioData& d) {
             // Both sides have 1000 frames, so the copy goes into the buffer already written and
             // the mark stays cleared, although the bytes are zeros again. The 500 frames of the
             // earlier case brought a new buffer and with it a new mark.
             d.SetAudioData(999, 0, 1);
             CEfAudioData other;
             other.SetAudioFrameLength(1000, true);
             d.Assign(other);
         },
         false},
        {"exchanged with a written buffer",
         [](CEfAudioData& d) {
             CEfAudioData other;
             other.SetAudioFrameLength(10, true);
             other.SetAudioData(9, 0, 1);
             d.SwapAudioData(other);
             EXPECT_TRUE(other.IsUntouched()) << "the untouched buffer goes with its mark";
         },
         false},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        CEfAudioData d;
        fresh(d);
        c.op(d);
        EXPECT_EQ(d.IsUntouched(), c.untouched);
        if (d.IsUntouched()) {
            const CEfAudioData& read = d;
            const std::vector<uint8_t> zeros(size_t(d.GetAudioMemorySize()), 0);
            EXPECT_EQ(std::memcmp(read.GetAudioDataPtr(), zeros.data(), zeros.size()), 0);
        }
    }
}
