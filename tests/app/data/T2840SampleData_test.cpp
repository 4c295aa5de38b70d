/*
 * Exercises a sample bank's settings, audio and block image, then a set of four such banks. A bank
 * has no buffer when constructed, so the tests call Clear first or Assign from a filled bank.
 * Setters either clamp a bad value or ignore it, and the play end and length are derived from
 * type, beat, tempo, start and loaded length. Images are taken from one bank, altered at fixed
 * byte offsets and given to another, which separates fields that refuse the whole image from
 * fields that are merely corrected.
 */
#include "app/data/T2840SampleData.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "app/data/T2840SampleSet.h"
#include "platform/core/HfcFourCC.h"

namespace {

constexpr int kBank = CT2840SampleData::kMaxFrames;

// The buffer is sized from the bank, so it follows the present frame length. EXPECT is used
// because gtest's ASSERT macros cannot leave a function that returns a value.
std::vector<unsigned char> Image(CT2840SampleData& s, int extra = 0) {
    std::vector<unsigned char> image(s.GetBlockSize());
    EXPECT_TRUE(s.GetBlockData(image.data(), static_cast<int>(image.size()), extra));
    return image;
}

// Writes in the machine's byte order; memcpy puts no alignment demand on the offset. The range is
// not checked, so offset + 4 must not exceed the image size.
void Put32(std::vector<unsigned char>& image, int offset, int32_t v) {
    std::memcpy(image.data() + offset, &v, 4);
}

int32_t Get32(const std::vector<unsigned char>& image, int offset) {
    int32_t v;
    std::memcpy(&v, image.data() + offset, 4);
    return v;
}

// A bank with settings away from the defaults and a little audio.
std::unique_ptr<CT2840SampleData> Busy() {
    auto s = std::make_unique<CT2840SampleData>();
    // Has to come first: it provides the buffer for the audio below and would put the settings
    // back to their defaults if called later.
    s->Clear();
    s->SetOriginalTempo(96.5);
    // An index, not a count of beats: 2 stands for 4 beats.
    s->SetBeat(2);
    s->SetSampleLevel(90);
    s->SetSliceTrigger(3, 0);
    s->SetTriggerGate(true);
    s->SetTriggerReset(true);
    s->SetLoadedSampleFrameLength(1000);
    for (int f = 0; f < 1000; ++f) {
        // Both ramps stay within 16 bits: the left runs from -3000 to 3993, the right from 3000
        // down to -1995.
        s->SetAudioData(f, 0, f * 7 - 3000);
        s->SetAudioData(f, 1, 3000 - f * 5);
    }
    return s;
}

}  // namespace

TEST(T2840SampleData, ClearGivesAnEmptyFullSizeBank) {
    CT2840SampleData s;
    EXPECT_FALSE(s.IsAllocated());  // construction allocates nothing
    s.Clear();
    EXPECT_EQ(s.GetSamplesPerSec(), 48000);
    EXPECT_EQ(s.GetNumChannels(), 2);
    EXPECT_EQ(s.GetBitsPerSample(), 16);
    EXPECT_EQ(s.GetAudioFrameLength(), kBank);
    EXPECT_EQ(s.GetAudioMemorySize(), kBank * 4);
    EXPECT_EQ(s.GetAudioData(kBank - 1, 1), 0);
    EXPECT_EQ(s.GetSampleType(), 1);
    EXPECT_EQ(s.GetBeat(), 4);
    EXPECT_EQ(s.GetBeatDirect(), 16);
    EXPECT_EQ(s.GetOriginalTempo(), 120.0);
    EXPECT_EQ(s.GetSampleLevel(), 127);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(s.GetSliceTrigger(i), 1);
    EXPECT_EQ(s.GetLoadedSampleFrameLength(), 0);
    EXPECT_EQ(s.GetPlayEndPoint(), 0);  // Clear does not recompute it
    EXPECT_EQ(s.GetPlayLength(), 0);
    EXPECT_FALSE(s.GetTriggerGate());
    EXPECT_FALSE(s.GetTriggerReset());
    EXPECT_EQ(s.GetBlockId(), HfcFourCC("ZQ7S"));

    // The index is already 4; setting it again is what makes the bank work out the play end.
    s.SetBeat(4);
    EXPECT_EQ(s.GetPlayEndPoint(), 384000);  // 48000 x 16 / 120 x 60
    EXPECT_EQ(s.GetPlayLength(), 384000);
}

// Tempos are held to 20 to 300, while zero, negative and NaN values fall back to 120. The beat
// index is then lowered to what the tempo allows. That limit is not simply whether the loop fits:
// 8 beats at 38.9 BPM are about 592,000 frames, fewer than a bank holds, yet the index drops to 2.
TEST(T2840SampleData, TempoIsClampedAndLowTemposShortenTheLoop) {
    struct Case {
        double bpm;
        double tempo;
        int beat;  // from index 4
    };
    const Case cases[] = {
        {70.0, 70.0, 3}, {73.0, 73.0, 4},   {38.9, 38.9, 2},
        {21.0, 21.0, 1}, {500.0, 300.0, 4}, {5.0, 20.0, 1},
        {0.0, 120.0, 4}, {-10.0, 120.0, 4}, {std::numeric_limits<double>::quiet_NaN(), 120.0, 4},
    };
    for (const Case& c : cases) {
        // A new bank for each case, so that an index lowered by one tempo cannot carry over into
        // the next.
        CT2840SampleData s;
        s.Clear();
        s.SetOriginalTempo(c.bpm);
        EXPECT_EQ(s.GetOriginalTempo(), c.tempo) << c.bpm;
        EXPECT_EQ(s.GetBeat(), c.beat) << c.bpm;
    }
    CT2840SampleData s;
    s.Clear();
    s.SetOriginalTempo(30.0);
    s.SetBeat(4);  // clamped again by the beat setter
    EXPECT_EQ(s.GetBeat(), 2);
    EXPECT_EQ(s.GetPlayEndPoint(), 384000);  // 4 beats at 30 BPM
}

TEST(T2840SampleData, BeatSettersTakeOnlyTheTable) {
    CT2840SampleData s;
    s.Clear();
    for (int beats : {1, 2, 4, 8, 16}) {
        EXPECT_TRUE(s.SetBeatDirect(beats));
        EXPECT_EQ(s.GetBeatDirect(), beats);
        // One beat at 120 BPM is 24000 frames, so the ends run from 24000 for 1 beat to 384000 for
        // 16.
        EXPECT_EQ(s.GetPlayEndPoint(), static_cast<int>(48000 * (beats / 120.0) * 60.0));
    }
    // A refused count leaves the last accepted one, 16 beats or index 4, in place.
    for (int beats : {0, 3, 32, -1}) EXPECT_FALSE(s.SetBeatDirect(beats));
    EXPECT_EQ(s.GetBeat(), 4);
    s.SetBeat(5);
    s.SetBeat(-1);
    EXPECT_EQ(s.GetBeat(), 4);
}

TEST(T2840SampleData, TypeLevelSlicesAndLoadedLength) {
    CT2840SampleData s;
    s.Clear();
    // Set beforehand to tell the two type changes apart: the refused type 2 leaves it on, the
    // accepted type 0 turns it off.
    s.SetTriggerReset(true);
    s.SetSampleType(2);
    EXPECT_EQ(s.GetSampleType(), 1);
    EXPECT_TRUE(s.GetTriggerReset());
    s.SetLoadedSampleFrameLength(1234);
    EXPECT_EQ(s.GetLoadedSampleSize(), 1234 * 4);
    s.SetSampleType(0);
    EXPECT_FALSE(s.GetTriggerReset());
    EXPECT_EQ(s.GetPlayEndPoint(), 1234);  // a one-shot plays what is loaded
    // Lengths out of range are ignored, not clamped; exactly kBank is still accepted below.
    for (long frames : {700000L, -1L, long{kBank} + 1}) {
        s.SetLoadedSampleFrameLength(frames);
        EXPECT_EQ(s.GetLoadedSampleFrameLength(), 1234) << frames;
    }
    s.SetLoadedSampleFrameLength(kBank);
    EXPECT_EQ(s.GetPlayLength(), kBank);

    // Levels, unlike types and beats, are clamped to 0 to 127.
    for (int level : {-5, 200}) s.SetSampleLevel(level);
    EXPECT_EQ(s.GetSampleLevel(), 127);
    s.SetSampleLevel(-5);
    EXPECT_EQ(s.GetSampleLevel(), 0);

    s.SetSliceTrigger(7, 0);
    // Slices run from 0 to 7. Writes outside are dropped, and reads outside give 1, the same as a
    // slice left at its default.
    s.SetSliceTrigger(8, 0);
    s.SetSliceTrigger(-1, 0);
    EXPECT_EQ(s.GetSliceTrigger(7), 0);
    EXPECT_EQ(s.GetSliceTrigger(8), 1);
    EXPECT_EQ(s.GetSliceTrigger(-1), 1);
}

TEST(T2840SampleData, PlayEndStaysInsideTheBank) {
    CT2840SampleData s;
    s.Clear();
    s.SetPlayStartPoint(600000);
    // The loop counts from the start point: 600000 + 384000 would be 984000, past the bank, so the
    // end is cut to kBank.
    s.SetBeat(4);
    EXPECT_EQ(s.GetPlayEndPoint(), kBank);
    EXPECT_EQ(s.GetPlayLength(), kBank - 600000);
    s.SetPlayStartPoint(-1);
    s.SetPlayStartPoint(kBank + 1);
    EXPECT_EQ(s.GetPlayStartPoint(), 600000);
}

TEST(T2840SampleData, NormalizeScalesByMaxOverPeakTruncating) {
    CT2840SampleData s;
    s.Clear();
    s.SetLoadedSampleFrameLength(4);
    s.ExecuteNormalize();  // silent: unchanged
    EXPECT_EQ(s.GetAudioData(0, 0), 0);

    const int32_t in[4][2] = {{16384, -16384}, {1, 100}, {-3, 0}, {8192, -1}};
    for (int f = 0; f < 4; ++f)
        for (int c = 0; c < 2; ++c) s.SetAudioData(f, c, in[f][c]);
    // Louder than the peak of 16384, so counting it would lower the gain and spoil the results
    // below.
    s.SetAudioData(4, 0, 20000);  // beyond the loaded frames: neither peak nor scaled
    s.ExecuteNormalize();
    // One gain serves both channels, here about 1.99994. Truncation goes toward zero: 1 stays 1,
    // 100 gives 199, -3 gives -5 and 8192 gives 16383.
    const float gain = 32767.0f / 16384.0f;
    for (int f = 0; f < 4; ++f)
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(s.GetAudioData(f, c), static_cast<int32_t>(std::trunc(in[f][c] * gain)))
                << f << "," << c;
    EXPECT_EQ(s.GetAudioData(0, 0), 32767);
    EXPECT_EQ(s.GetAudioData(0, 1), -32767);
    EXPECT_EQ(s.GetAudioData(1, 0), 1);
    EXPECT_EQ(s.GetAudioData(4, 0), 20000);

    // The magnitude 32768 does not fit in 16 signed bits, so the peak has to be held in a wider
    // type. The gain is then 32767 / 32768, which brings the sample to -32767.
    s.SetAudioData(0, 0, -32768);
    s.ExecuteNormalize();
    EXPECT_EQ(s.GetAudioData(0, 0), -32767);
}

TEST(T2840SampleData, BlockImageRoundTrip) {
    auto src = Busy();
    EXPECT_EQ(src->GetBlockSize(), kBank * 4 + 108);
    // The 0xEE filling shows up any byte that GetBlockData leaves unwritten.
    std::vector<unsigned char> image(src->GetBlockSize(), 0xEE);
    EXPECT_FALSE(src->GetBlockData(nullptr, src->GetBlockSize(), 2));
    EXPECT_FALSE(src->GetBlockData(image.data(), src->GetBlockSize() - 1, 2));
    ASSERT_TRUE(src->GetBlockData(image.data(), static_cast<int>(image.size()), 2));
    uint32_t id;
    std::memcpy(&id, image.data(), 4);
    EXPECT_EQ(id, HfcFourCC("ZQ7S"));
    // The third argument of GetBlockData is stored at offset 4.
    EXPECT_EQ(Get32(image, 4), 2);
    EXPECT_EQ(Get32(image, 24), kBank);
    EXPECT_EQ(Get32(image, 92), 1000);
    EXPECT_EQ(Get32(image, 100), kBank * 4);
    EXPECT_EQ(image[104], 1);
    EXPECT_EQ(image[105], 1);
    EXPECT_EQ(image[106], 0);
    EXPECT_EQ(image[107], 0);

    CT2840SampleData dst;
    dst.Clear();
    EXPECT_TRUE(dst.IsBlockDataValid(image.data(), static_cast<int>(image.size())));
    ASSERT_TRUE(dst.SetBlockData(image.data(), static_cast<int>(image.size())));
    // Image starts from zeros where the first buffer held 0xEE, so the two match only if every
    // byte is written both times.
    std::vector<unsigned char> again = Image(dst, 2);
    EXPECT_EQ(again, image);
    EXPECT_EQ(dst.GetOriginalTempo(), 96.5);
    EXPECT_EQ(dst.GetBeatDirect(), 4);
    EXPECT_EQ(dst.GetAudioData(999, 1), 3000 - 999 * 5);
}

TEST(T2840SampleData, ImagesThatCannotBeThisProgramsAreRefused) {
    auto src = Busy();
    const std::vector<unsigned char> good = Image(*src);
    struct Case {
        int offset;
        int32_t value;
        const char* what;
    };
    // Each case spoils one field of a good image, so that field alone causes the refusal. With
    // INT_MAX frames, 4 bytes each come to -4 in 32 bits, and the 108 byte header makes that 104,
    // a size which would seem to fit the image.
    const Case cases[] = {
        {0, static_cast<int32_t>(HfcFourCC("ZQ7P")), "another block id"},
        {8, 1, "mono"},
        {8, 3, "three channels"},
        {12, 22050, "another rate"},
        {16, 24, "24 bits"},
        {16, 0, "no bits"},
        {20, 8, "frame size disagreeing"},
        {24, -1, "negative frames"},
        {24, kBank + 1, "more than a bank"},
        {24, INT_MAX, "wrapping size"},
        {92, kBank + 1, "loaded beyond the frames"},
        {92, -1, "negative loaded length"},
        {80, -1, "negative play start"},
        {80, kBank + 1, "play start beyond the frames"},
        {100, -4, "negative audio size"},
    };
    CT2840SampleData dst;
    dst.Clear();
    // Differs from both the default 127 and the source's 90, so a reset or a partly taken image
    // would be noticed.
    dst.SetSampleLevel(33);
    const std::vector<unsigned char> before = Image(dst);
    for (const Case& c : cases) {
        std::vector<unsigned char> image = good;
        Put32(image, c.offset, c.value);
        EXPECT_FALSE(dst.IsBlockDataValid(image.data(), static_cast<int>(image.size()))) << c.what;
        EXPECT_FALSE(dst.SetBlockData(image.data(), static_cast<int>(image.size()))) << c.what;
    }
    EXPECT_FALSE(dst.SetBlockData(nullptr, 5000));
    // One byte less than the header.
    EXPECT_FALSE(dst.SetBlockData(good.data(), 107));
    EXPECT_EQ(Image(dst), before);
}

TEST(T2840SampleData, ImageFieldsGoThroughTheSetters) {
    auto src = Busy();
    std::vector<unsigned char> image = Image(*src);
    Put32(image, 28, 2);      // not a type: the current one stays
    Put32(image, 72, 9);      // not a beat index
    Put32(image, 76, 500);    // level clipped
    Put32(image, 84, 12345);  // play end and length are recomputed, never taken
    const double tempo = std::numeric_limits<double>::infinity();
    // Infinity is above zero, so it is clamped to 300 and does not fall back to 120 as NaN does.
    std::memcpy(image.data() + 64, &tempo, 8);
    CT2840SampleData dst;
    dst.Clear();
    // The source and the default are both type 1, so only a 0 set here can show that the current
    // type stays.
    dst.SetSampleType(0);
    ASSERT_TRUE(dst.SetBlockData(image.data(), static_cast<int>(image.size())));
    EXPECT_EQ(dst.GetSampleType(), 0);
    EXPECT_EQ(dst.GetBeat(), 4);
    EXPECT_EQ(dst.GetSampleLevel(), 127);
    EXPECT_EQ(dst.GetOriginalTempo(), 300.0);
    // The bank is still a one-shot, so its end is the loaded length and not the 12345 in the
    // image.
    EXPECT_EQ(dst.GetPlayEndPoint(), 1000);
}

TEST(T2840SampleData, AudioCopyIsBoundedByTheBufferAndTheImage) {
    auto src = Busy();
    std::vector<unsigned char> image = Image(*src);
    // A smaller bank in the image: the target is re-sized to it.
    Put32(image, 24, 1000);
    Put32(image, 100, kBank * 4);  // claims far more audio than 1000 frames hold
    CT2840SampleData dst;
    dst.Clear();
    ASSERT_TRUE(dst.SetBlockData(image.data(), static_cast<int>(image.size())));
    EXPECT_EQ(dst.GetAudioFrameLength(), 1000);
    // 1000 frames of 4 bytes plus the 108 byte header.
    EXPECT_EQ(dst.GetBlockSize(), 4108);
    EXPECT_EQ(dst.GetAudioData(999, 0), 999 * 7 - 3000);

    // An image cut short: only what it carries is copied, the rest is silence.
    std::vector<unsigned char> shortImage(image.begin(), image.begin() + 108 + 40);
    // Claims a full bank while 40 bytes of audio follow the header, which is 10 frames, 0 to 9.
    Put32(shortImage, 24, kBank);
    ASSERT_TRUE(dst.SetBlockData(shortImage.data(), static_cast<int>(shortImage.size())));
    EXPECT_EQ(dst.GetAudioFrameLength(), kBank);
    EXPECT_EQ(dst.GetAudioData(9, 0), 9 * 7 - 3000);
    // The load before this one left -2930 here, so 0 also proves that old audio does not remain.
    EXPECT_EQ(dst.GetAudioData(10, 0), 0);
}

TEST(T2840SampleData, AssignCopiesAudioAndSettingsAndCancelIsHeldByTheBank) {
    auto src = Busy();
    src->SetSamplesPerSec(44100, true);
    src->SetAudioData(5, 0, 77);
    CT2840SampleData dst;
    // The target was never cleared; Assign provides its buffer too.
    ASSERT_TRUE(dst.Assign(src.get()));
    EXPECT_EQ(dst.GetSamplesPerSec(), 44100);
    EXPECT_EQ(dst.GetAudioData(5, 0), 77);
    EXPECT_EQ(dst.GetLoadedSampleFrameLength(), 1000);
    EXPECT_EQ(dst.GetSliceTrigger(3), 0);
    EXPECT_TRUE(dst.GetTriggerGate());
    EXPECT_FALSE(dst.Assign(static_cast<CT2840SampleData*>(nullptr)));

    CT2840SampleData info;
    info.Clear();
    // Copies the settings alone: the level arrives, but the source's 44100 does not.
    ASSERT_TRUE(info.AssignAudioInfo(src.get()));
    EXPECT_EQ(info.GetSampleLevel(), 90);
    EXPECT_EQ(info.GetSamplesPerSec(), 48000);  // the audio is not touched

    CT2840ProgressDialogListener* listener = &dst;
    EXPECT_FALSE(dst.IsProgressDialogCanceled());
    listener->OnProgressDialogCanceled();
    EXPECT_TRUE(dst.IsProgressDialogCanceled());
    dst.Clear();  // not one of the bank's settings
    EXPECT_TRUE(dst.IsProgressDialogCanceled());
}

TEST(T2840SampleSet, FourEmptyBanksAndCopies) {
    CT2840SampleSet set;
    ASSERT_EQ(set.GetNumData(), 4);
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(set.GetSampleData(i), nullptr);
        EXPECT_EQ(set.GetSampleData(i)->GetAudioFrameLength(), kBank);
        // Unlike a single bank, the banks of a set have their buffers from construction.
        EXPECT_TRUE(set.GetSampleData(i)->IsAllocated());
    }
    EXPECT_EQ(set.GetSampleData(4), nullptr);
    EXPECT_FALSE(set.LoadFromFile(nullptr));
    EXPECT_EQ(set.GetFileSize(), 0);

    set.GetSampleData(2)->SetSampleLevel(5);
    // One setting and one sample are changed, so a copy that took only one of the two would fail.
    set.GetSampleData(2)->SetAudioData(10, 1, -9);
    CT2840SampleSet copy;
    ASSERT_TRUE(copy.Assign(&set));
    ASSERT_EQ(copy.GetNumData(), 4);
    EXPECT_EQ(copy.GetSampleData(2)->GetSampleLevel(), 5);
    EXPECT_EQ(copy.GetSampleData(2)->GetAudioData(10, 1), -9);

    copy.Initialize();
    EXPECT_EQ(copy.GetSampleData(2)->GetSampleLevel(), 127);
    EXPECT_EQ(copy.GetSampleData(2)->GetAudioData(10, 1), 0);
}
