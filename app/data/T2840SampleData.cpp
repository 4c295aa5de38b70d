/*
 * Keeps one sample's audio together with its playing settings, and converts both to and from a
 * flat block image. The play end and play length are derived: the setters they depend on finish in
 * CalcPlayEndPoint, after AdjustBeat where tempo or beats changed. SetBlockData checks an image
 * before it changes anything, passes most settings through those same setters and works the end
 * out again once the new audio is in place. The end and length stored in an image are therefore
 * written but not read back.
 */
#include "app/data/T2840SampleData.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "app/audio/FloatUtil.h"
#include "platform/core/HfcFourCC.h"
#include "platform/core/HfcUtil.h"

namespace {

// Beats by beat index, 0 to 4.
constexpr int32_t kBeatTable[5] = {1, 2, 4, 8, 16};

// The block image after its head (id, extra), fields in the machine's byte order.
enum : int {
    kOffChannels = 8,
    kOffRate = 12,
    kOffBits = 16,
    kOffBytesPerFrame = 20,
    kOffFrameLength = 24,
    kOffType = 28,
    // Four bytes a slice, with room for eight before the tempo at 64.
    kOffSlices = 32,
    // A double of eight bytes, 64 to 71.
    kOffTempo = 64,
    kOffBeat = 72,
    kOffLevel = 76,
    kOffPlayStart = 80,
    kOffPlayEnd = 84,
    kOffPlayLength = 88,
    kOffLoadedFrames = 92,
    kOffLoadedSize = 96,
    kOffAudioSize = 100,
    // The two flags take a byte each; two filler bytes after them bring the audio to 108, a
    // multiple of four.
    kOffReset = 104,
    kOffGate = 105,
    kOffAudio = 108,
};

// Copied bytewise, as the caller's buffer need not be aligned for an int32_t.
void PutInt32(unsigned char* image, int offset, int32_t value) {
    std::memcpy(image + offset, &value, 4);
}

int32_t GetInt32(const unsigned char* image, int offset) {
    int32_t value;
    std::memcpy(&value, image + offset, 4);
    return value;
}

}  // namespace

CT2840SampleData::CT2840SampleData() {
    SetMyNameText("SampleData");
    InitializeSampleInfo();
}

// An index outside the table gives 0 beats.
int32_t CT2840SampleData::BeatIndexToBeats(int index) {
    return index >= 0 && index <= 4 ? kBeatTable[index] : 0;
}

uint32_t CT2840SampleData::GetBlockId() {
    return HfcFourCC("ZQ7S");
}

// Resets the settings and leaves the audio alone. The play end is set to 0 directly, not worked
// out from the 16 beats at 120 BPM, so it stays 0 until a setter recalculates it.
void CT2840SampleData::InitializeSampleInfo() {
    for (int32_t& on : m_aiSliceTrigger) on = 1;
    m_dOriginalTempo = 120.0;
    m_iSampleType = 1;
    m_iBeatIndex = 4;
    m_iLevel = kMaxLevel;
    m_iPlayStart = 0;
    m_iPlayEnd = 0;
    m_iPlayLength = 0;
    m_iLoadedFrameLength = 0;
    m_iLoadedSize = 0;
    m_bTriggerReset = false;
    m_bTriggerGate = false;
}

// The length is set to kMaxFrames before the allocation, so a cleared bank is a full one of
// silence with a loaded length of 0.
void CT2840SampleData::Clear() {
    CEfAudioData::Clear();
    SetSamplesPerSec(48000, false);
    SetAudioFrameLength(kMaxFrames, false);
    AllocAudioData();  // zero-filled
    InitializeSampleInfo();
}

// The audio is swapped, the settings are copied: other keeps its own settings but now holds this
// one's former audio. It must not be null.
void CT2840SampleData::TakeOver(CT2840SampleData* other) {
    SwapAudioData(*other);
    AssignAudioInfo(other);
}

// The play end and length are copied as they stand, not recalculated, so they fit only beside
// audio of the same rate and length as the other's.
bool CT2840SampleData::AssignAudioInfo(const CT2840SampleData* other) {
    if (!other) return false;
    if (other == this) return true;
    m_iSampleType = other->m_iSampleType;
    m_iBeatIndex = other->m_iBeatIndex;
    m_dOriginalTempo = other->m_dOriginalTempo;
    m_iLevel = other->m_iLevel;
    m_iPlayStart = other->m_iPlayStart;
    m_iPlayEnd = other->m_iPlayEnd;
    m_iPlayLength = other->m_iPlayLength;
    m_iLoadedFrameLength = other->m_iLoadedFrameLength;
    m_iLoadedSize = other->m_iLoadedSize;
    std::memcpy(m_aiSliceTrigger, other->m_aiSliceTrigger, sizeof(m_aiSliceTrigger));
    m_bTriggerGate = other->m_bTriggerGate;
    m_bTriggerReset = other->m_bTriggerReset;
    return true;
}

// The order of the notes gives each bit its meaning: 0 is the type, 3 the level, 10 the trigger
// reset, and the slices follow from 11. If just the level and slice 2 differ, the result is 8 +
// 8192 = 8200. A field added in between moves the bits after it, and 32 bits leave room for 21
// slices.
uint32_t CT2840SampleData::AudioInfoDifference(const CT2840SampleData& other) const {
    uint32_t differ = 0;
    int bit = 0;
    const auto note = [&](bool same) {
        if (!same) differ |= 1u << bit;
        ++bit;
    };
    note(m_iSampleType == other.m_iSampleType);
    note(m_iBeatIndex == other.m_iBeatIndex);
    // Bit for bit: a tempo is the same only when it is stored the same.
    note(std::memcmp(&m_dOriginalTempo, &other.m_dOriginalTempo, sizeof(double)) == 0);
    note(m_iLevel == other.m_iLevel);
    note(m_iPlayStart == other.m_iPlayStart);
    note(m_iPlayEnd == other.m_iPlayEnd);
    note(m_iPlayLength == other.m_iPlayLength);
    note(m_iLoadedFrameLength == other.m_iLoadedFrameLength);
    note(m_iLoadedSize == other.m_iLoadedSize);
    note(m_bTriggerGate == other.m_bTriggerGate);
    note(m_bTriggerReset == other.m_bTriggerReset);
    for (int i = 0; i < kNumSlices; ++i) note(m_aiSliceTrigger[i] == other.m_aiSliceTrigger[i]);
    return differ;
}

// The result tells of the audio alone; the settings are taken either way.
bool CT2840SampleData::Assign(CT2840SampleData* other) {
    if (!other) return false;
    if (other == this) return true;
    const bool copied = CEfAudioData::Assign(*other);
    AssignAudioInfo(other);
    return copied;
}

// Lowers the beats at slow tempos, so that they last no more than about 13.2 seconds (16 beats at
// 73 BPM). The tests run on into each other: at 20 BPM index 4 drops to 3, 2 and then 1, which is
// 2 beats. A faster tempo later doesn't raise the index again.
void CT2840SampleData::AdjustBeat() {
    if (m_dOriginalTempo < 73.0 && m_iBeatIndex > 3) m_iBeatIndex = 3;
    if (m_dOriginalTempo < 39.0 && m_iBeatIndex > 2) m_iBeatIndex = 2;
    if (m_dOriginalTempo < 22.0 && m_iBeatIndex > 1) m_iBeatIndex = 1;
}

void CT2840SampleData::CalcPlayEndPoint() {
    const int32_t capacity = GetAudioFrameLength();
    double end;
    if (m_iSampleType == 0) {
        end = m_iLoadedFrameLength;
    } else {
        const double beats = BeatIndexToBeats(m_iBeatIndex);
        end = std::trunc(GetSamplesPerSec() * ((beats / m_dOriginalTempo) * 60.0));
    }
    end += m_iPlayStart;
    if (end > capacity) end = capacity;
    if (end < 0) end = 0;
    m_iPlayEnd = static_cast<int32_t>(end);
    m_iPlayLength = m_iPlayEnd - m_iPlayStart;
}

// Other types are ignored and change nothing. Type 0 also switches the trigger reset off.
void CT2840SampleData::SetSampleType(int type) {
    if (type != 0 && type != 1) return;
    m_iSampleType = type;
    if (type == 0) m_bTriggerReset = false;
    CalcPlayEndPoint();
}

// The index kept may be lower than the one asked for: 4 at 60 BPM becomes 3.
void CT2840SampleData::SetBeat(int index) {
    if (index < 0 || index > 4) return;
    m_iBeatIndex = index;
    AdjustBeat();
    CalcPlayEndPoint();
}

// Takes a number of beats, not an index. 3 is in no entry and answers false; 16 at 60 BPM answers
// true though 8 beats are kept.
bool CT2840SampleData::SetBeatDirect(int beats) {
    for (int index = 0; index < 5; ++index) {
        if (kBeatTable[index] == beats) {
            m_iBeatIndex = index;
            AdjustBeat();
            CalcPlayEndPoint();
            return true;
        }
    }
    return false;
}

int32_t CT2840SampleData::GetBeatDirect() const {
    return BeatIndexToBeats(m_iBeatIndex);
}

void CT2840SampleData::SetOriginalTempo(double bpm) {
    if (!(bpm > 0.0)) return;  // also refuses NaN
    // A tempo out of range is brought to the nearest limit, so 10 becomes 20. The beats are
    // adjusted before the end is worked out from them.
    m_dOriginalTempo = ClipFloat(bpm, 20.0, 300.0);
    AdjustBeat();
    CalcPlayEndPoint();
}

void CT2840SampleData::SetSampleLevel(int level) {
    m_iLevel = ClipInt(level, 0, kMaxLevel);
}

void CT2840SampleData::SetSliceTrigger(int slice, int on) {
    if (slice >= 0 && slice < kNumSlices) m_aiSliceTrigger[slice] = on;
}

// A slice out of range reads as on, like a slice after initialization.
int32_t CT2840SampleData::GetSliceTrigger(int slice) const {
    return slice >= 0 && slice < kNumSlices ? m_aiSliceTrigger[slice] : 1;
}

void CT2840SampleData::SetPlayStartPoint(long frame) {
    // A start outside the audio would give a negative play length.
    if (frame < 0 || frame > GetAudioFrameLength()) return;
    // A start equal to the audio's length is allowed and gives a play length of 0.
    m_iPlayStart = static_cast<int32_t>(frame);
    CalcPlayEndPoint();
}

// Checked against the largest bank, not the audio held now, because SetBlockData calls this before
// it sets the new audio's length.
void CT2840SampleData::SetLoadedSampleFrameLength(long frames) {
    if (frames < 0 || frames > kMaxFrames) return;
    m_iLoadedFrameLength = static_cast<int32_t>(frames);
    m_iLoadedSize = m_iLoadedFrameLength * GetBytesPerFrame();
    CalcPlayEndPoint();
}

// One peak for both channels gives one gain, which keeps their balance. With a peak of 16384 and a
// greatest value of 32767 the gain is just under 2, and -8192 becomes -16383, cut toward zero. A
// peak of 32768, from the lowest 16-bit value, gives a gain below 1 and so still fits.
void CT2840SampleData::ExecuteNormalize() {
    int32_t peak = 0;
    for (long f = 0; f < m_iLoadedFrameLength; ++f)
        for (int c = 0; c < 2; ++c) peak = MaxInt(peak, std::abs(GetAudioData(f, c)));
    // Silence has no peak to divide by and stays as it is.
    if (peak == 0) return;
    const float gain = static_cast<float>(GetMaxValue()) / static_cast<float>(peak);
    for (long f = 0; f < m_iLoadedFrameLength; ++f)
        for (int c = 0; c < 2; ++c)
            SetAudioData(f, c, static_cast<long>(std::trunc(static_cast<float>(GetAudioData(f, c)) * gain)));
}

bool CT2840SampleData::GetBlockData(void* buf, int size, int extra) {
    if (!buf || size < GetBlockSize()) return false;
    auto* image = static_cast<unsigned char*>(buf);
    // Fills the eight bytes of id and extra; the fields below start after them.
    PutBlockImageHead(image, extra);
    PutInt32(image, kOffChannels, GetNumChannels());
    PutInt32(image, kOffRate, GetSamplesPerSec());
    PutInt32(image, kOffBits, GetBitsPerSample());
    PutInt32(image, kOffBytesPerFrame, GetBytesPerFrame());
    PutInt32(image, kOffFrameLength, GetAudioFrameLength());
    PutInt32(image, kOffType, m_iSampleType);
    for (int i = 0; i < kNumSlices; ++i) PutInt32(image, kOffSlices + 4 * i, m_aiSliceTrigger[i]);
    std::memcpy(image + kOffTempo, &m_dOriginalTempo, 8);
    PutInt32(image, kOffBeat, m_iBeatIndex);
    PutInt32(image, kOffLevel, m_iLevel);
    PutInt32(image, kOffPlayStart, m_iPlayStart);
    PutInt32(image, kOffPlayEnd, m_iPlayEnd);
    PutInt32(image, kOffPlayLength, m_iPlayLength);
    PutInt32(image, kOffLoadedFrames, m_iLoadedFrameLength);
    PutInt32(image, kOffLoadedSize, m_iLoadedSize);
    // Tells a reader how many bytes of audio follow the header.
    PutInt32(image, kOffAudioSize, GetAudioMemorySize());
    image[kOffReset] = m_bTriggerReset ? 1 : 0;
    image[kOffGate] = m_bTriggerGate ? 1 : 0;
    image[106] = image[107] = 0;  // unused, but never leftover memory
    if (GetAudioMemorySize() > 0)
        std::memcpy(image + kOffAudio, GetAudioDataPtr(), static_cast<size_t>(GetAudioMemorySize()));
    return true;
}

// Type, tempo, beat and level are not tested here: SetBlockData's setters ignore or limit what is
// out of range. The audio size need only not be negative, since it is limited when the audio is
// copied.
bool CT2840SampleData::IsSampleImage(const void* buf, int size) {
    if (!IsBlockImage(buf, size, kImageHeaderSize)) return false;
    const auto* image = static_cast<const unsigned char*>(buf);
    // A sample of this program is always stereo 16-bit at 44.1 or 48 kHz within one bank.
    const int32_t rate = GetInt32(image, kOffRate);
    const int32_t frames = GetInt32(image, kOffFrameLength);
    const int32_t loaded = GetInt32(image, kOffLoadedFrames);
    const int32_t start = GetInt32(image, kOffPlayStart);
    return GetInt32(image, kOffChannels) == 2 && GetInt32(image, kOffBits) == 16 &&
           GetInt32(image, kOffBytesPerFrame) == 4 && (rate == 44100 || rate == 48000) && frames >= 0 &&
           frames <= kMaxFrames && loaded >= 0 && loaded <= frames && start >= 0 && start <= frames &&
           GetInt32(image, kOffAudioSize) >= 0;
}

bool CT2840SampleData::IsBlockDataValid(const void* buf, int size) {
    return IsSampleImage(buf, size);
}

bool CT2840SampleData::SetBlockData(const void* buf, int size) {
    if (!IsSampleImage(buf, size)) return false;
    const auto* image = static_cast<const unsigned char*>(buf);

    // A type, tempo or beat that its setter refuses doesn't fail the image; the present value
    // stays.
    SetSampleType(GetInt32(image, kOffType));  // only 0 and 1 are taken
    double tempo;
    std::memcpy(&tempo, image + kOffTempo, 8);
    // The tempo comes before the beat. The other way round, an old tempo of 60 would lower index 4
    // to 3, and the image's 120 would not bring it back.
    SetOriginalTempo(tempo);
    SetBeat(GetInt32(image, kOffBeat));
    m_iLevel = ClipInt(GetInt32(image, kOffLevel), 0, kMaxLevel);
    // Set directly, because SetPlayStartPoint would test it against the old audio's length; it has
    // been tested against the image's own.
    m_iPlayStart = GetInt32(image, kOffPlayStart);
    SetLoadedSampleFrameLength(GetInt32(image, kOffLoadedFrames));
    m_iLoadedSize = m_iLoadedFrameLength * GetBytesPerFrame();

    SetNumChannels(GetInt32(image, kOffChannels), false);
    SetSamplesPerSec(GetInt32(image, kOffRate), false);
    SetBitsPerSample(GetInt32(image, kOffBits), false);
    SetAudioFrameLength(GetInt32(image, kOffFrameLength), false);
    if (!SetAudioDataInfo(true)) {
        // No room for the audio: leave an empty bank rather than settings without their audio.
        InitializeSampleInfo();
        // Unlike a refused image, this failure has already replaced the former settings, with the
        // defaults.
        return false;
    }
    // Limited by the room here and by what the buffer holds after its header: with 4000 bytes
    // stated and 3000 present, 3000 are copied.
    int64_t bytes = GetInt32(image, kOffAudioSize);
    if (bytes > GetAudioMemorySize()) bytes = GetAudioMemorySize();
    if (bytes > size - kImageHeaderSize) bytes = size - kImageHeaderSize;
    if (bytes > 0) std::memcpy(GetAudioDataPtr(), image + kOffAudio, static_cast<size_t>(bytes));

    for (int i = 0; i < kNumSlices; ++i) m_aiSliceTrigger[i] = GetInt32(image, kOffSlices + 4 * i);
    m_bTriggerGate = image[kOffGate] != 0;
    m_bTriggerReset = image[kOffReset] != 0;
    // The setters above worked with the old rate and length. 7.5 seconds of beats are 360000
    // frames at 48 kHz but 330750 at 44.1 kHz.
    CalcPlayEndPoint();
    return true;
}
