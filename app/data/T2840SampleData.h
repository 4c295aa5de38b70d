#pragma once

#include <cstdint>
#include <functional>

#include "app/core/T2840ProgressDialogListener.h"
#include "app/data/T2840NativeSampleInfo.h"
#include "framework/data/EfAudioData.h"
#include "framework/data/EfDataId.h"
#include "framework/data/EfT2840Data.h"

class CHfcFile;

#if defined(__clang__)
#pragma clang diagnostic push
// The by-value parameter pair hides the base's by-reference pair on purpose.
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif

// One sample bank of the device: stereo 16-bit audio of at most 671,744 frames and its play
// settings. The play end and length are recomputed by every setter that touches them, so they
// always agree with the tempo, beats, type, start and loaded length. The progress listener's flag
// is the cancel flag of a conversion.
class CT2840SampleData : public CEfT2840Data, public CEfAudioData, public CT2840ProgressDialogListener {
public:
    enum {
        kMaxFrames = 671744,  // 0xA4000: 13.99 s at 48000 Hz
        kNumSlices = 8,
        kImageHeaderSize = 108,
        kMaxLevel = 127,
    };

    CT2840SampleData();
    ~CT2840SampleData() override = default;

    // The whole bank: 48000 Hz, 671,744 zeroed frames, and every play setting to its default.
    void Clear() override;
    // The play settings of Clear without touching the audio.
    virtual void InitializeSampleInfo();

    using CEfAudioData::Assign;
    using CEfT2840Data::Assign;
    using CEfT2840Data::GetBlockData;
    // The audio and every play setting; false for null or when the audio could not be copied.
    virtual bool Assign(CT2840SampleData* other);
    // The play settings only.
    virtual bool AssignAudioInfo(const CT2840SampleData* other);
    // Which of the play settings AssignAudioInfo copies differ from other's, one bit a setting;
    // 0 when they all agree.
    uint32_t AudioInfoDifference(const CT2840SampleData& other) const;
    // Takes other's audio buffer by exchange and copies its play settings: nothing is allocated,
    // so a bank handed over this way can't be left half-changed, and the audio isn't copied.
    void TakeOver(CT2840SampleData* other);
    virtual void SetParameter(tagEfDataId, int) {}
    virtual int32_t GetParameter(tagEfDataId) { return 0; }
    // The block image with extra (the bank it was taken from) in its second word.
    virtual bool GetBlockData(void* buf, int size, int extra);

    int32_t GetBlockSize() override { return GetAudioMemorySize() + kImageHeaderSize; }
    // Takes an image only after checking every field that sizes or places anything.
    bool SetBlockData(const void* buf, int size) override;
    bool IsBlockDataValid(const void* buf, int size) override;
    uint32_t GetBlockId() override;

    void SetSampleType(int type);
    int32_t GetSampleType() const { return m_iSampleType; }
    void SetBeat(int index);
    int32_t GetBeat() const { return m_iBeatIndex; }
    bool SetBeatDirect(int beats);
    int32_t GetBeatDirect() const;
    void SetOriginalTempo(double bpm);
    double GetOriginalTempo() const { return m_dOriginalTempo; }
    void SetSampleLevel(int level);
    int32_t GetSampleLevel() const { return m_iLevel; }
    void SetSliceTrigger(int slice, int on);
    int32_t GetSliceTrigger(int slice) const;
    void SetTriggerGate(bool gate) { m_bTriggerGate = gate; }
    bool GetTriggerGate() const { return m_bTriggerGate; }
    void SetTriggerReset(bool reset) { m_bTriggerReset = reset; }
    bool GetTriggerReset() const { return m_bTriggerReset; }
    void SetPlayStartPoint(long frame);
    int32_t GetPlayStartPoint() const { return m_iPlayStart; }
    int32_t GetPlayEndPoint() const { return m_iPlayEnd; }
    int32_t GetPlayLength() const { return m_iPlayLength; }
    void SetLoadedSampleFrameLength(long frames);
    int32_t GetLoadedSampleFrameLength() const { return m_iLoadedFrameLength; }
    int32_t GetLoadedSampleSize() const { return m_iLoadedSize; }
    void CalcPlayEndPoint();
    void ExecuteNormalize();

    // The beat count of a beat index 0-4 (1, 2, 4, 8, 16); 0 for another index.
    static int32_t BeatIndexToBeats(int index);

    // The device's own form of the bank: the 16-byte header and big-endian 48 kHz frames. These
    // touch nothing but this bank, so a transfer thread may fill a bank of its own with them.
    // The end value: the index of the last native frame << 10, 0 for an empty bank.
    int32_t CalcNativeSampleFrameLength() const;
    int32_t GetNumNativeSampleFrames() const;
    int32_t GetNativeSampleDataSize() const;
    void GetNativeSampleInfo(tagT2840NativeSampleInfo* out) const;
    // False for null or a buffer smaller than GetNativeSampleDataSize().
    bool GetNativeSampleData(unsigned char* buf, int size) const;
    // Replaces the whole bank with a native header and frames (size bytes of them). False for a
    // null header, a header announcing more frames than a bank holds while frames are given, or
    // when the buffer cannot be had (the bank is then cleared).
    bool SetNativeSampleData(const tagT2840NativeSampleInfo* info, const unsigned char* data, int size);
    // The same without a copy of the frames, for a reader that can put them where the bank's audio
    // will be: MakeNativeBuffer gives a zero-filled buffer of a bank's form (false without memory);
    // the caller writes size bytes of native frames at its start; TakeNativeSampleData decodes them
    // where they lie and makes that buffer the bank's (the bank's old one goes to buffer). Same
    // result and answer as SetNativeSampleData(info, those bytes, size); a refusal changes nothing.
    static bool MakeNativeBuffer(CEfAudioData* buffer);
    bool TakeNativeSampleData(const tagT2840NativeSampleInfo* info, CEfAudioData* buffer, int size);

    // The SMPL chunk: header, native header, frames, FF fill to a whole number of 512-byte blocks.
    virtual int32_t GetChunkSize();
    int32_t CalcDummySize();
    // Converts a 44.1 kHz bank first. False, with nothing written, when that conversion was
    // cancelled; a conversion that fails for want of memory throws CT2840FileException 5. A short
    // write throws CT2840FileException 3.
    virtual bool SaveChunk(CHfcFile* file);
    // The SMPL chunk of this bank's settings with audio's frames, as SaveChunk writes it once the
    // bank is at 48 kHz: audio stands for the bank's own frames. A short write throws
    // CT2840FileException 3.
    void WriteChunk(CHfcFile* file, const CEfAudioData& audio) const;
    // Makes this bank (which holds no audio of its own) what a save of a bank of these settings and
    // that audio writes: the settings, and where the audio is at 44.1 kHz, its conversion to
    // 48 kHz, held here. frames then names what WriteChunk writes: audio itself, or this bank's
    // converted frames. Only reads settings and audio, so that another thread may write a document
    // from copies that stay shared. False when the conversion lacked memory.
    bool PrepareToWrite(const CT2840SampleData& settings, const CEfAudioData& audio,
                        const CEfAudioData** frames);
    // Throws CT2840FileException: 2 short read or damaged chunk, 4 another id, 12 sample refused.
    // The bank changes only once the whole chunk has been read.
    virtual bool LoadChunk(CHfcFile* file);

    // The sample file: a file header counting one SMPL chunk, then the chunk. Saving answers false,
    // with nothing written, when the conversion before it was cancelled or the file header could
    // not be written; loading throws as LoadChunk, and 4 for a file that holds no sample.
    int32_t GetFileSize() override { return GetChunkSize() + 512; }
    bool SaveToFile(CHfcFile* file) override;
    bool LoadFromFile(CHfcFile* file) override;

    // Turns a 44.1 kHz bank into 48 kHz in place, behind the "Resampling..." window when asked;
    // any other rate is left alone. True when the bank is at 48 kHz afterwards or was never at
    // 44.1 kHz. False when it stays at 44.1 kHz unchanged: cancelled (IsProgressDialogCanceled()
    // then answers true) or short of memory.
    bool FsConvertTo48k(bool showProgress);
    // The same conversion as a save needs it: false when cancelled; throws CT2840FileException 5
    // when memory was short, so 44.1 kHz audio is never written as 48 kHz.
    bool ConvertForSaving();

private:
    // Native frames first .. first + count - 1 of audio, as GetNativeSampleData writes them.
    static void EncodeNativeFrames(const CEfAudioData& audio, unsigned char* out, int32_t first,
                                   int32_t count);
    // Builds in converted the 48 kHz form of this bank's settings with audio (at 44.1 kHz); afterBlock
    // as FsConvertTo48k takes it. False when stopped or short of memory.
    bool ConvertTo48k(const CEfAudioData& audio, CT2840SampleData* converted,
                      const std::function<bool()>& afterBlock);
    // The frames a native header gives with size bytes of frames (none without them); -1 when the
    // header announces more than a bank holds while frames are given.
    static int32_t NativeFramesOf(const tagT2840NativeSampleInfo* info, bool hasFrames, int size);
    // The device's audio form, set without allocating.
    void SetNativeFormat();
    // The header's tempo, beat, type, level, slices and triggers.
    void ApplyNativeHeader(const tagT2840NativeSampleInfo* info);
    // Lowers the beat index at low tempos so that the longest loop stays inside the bank.
    void AdjustBeat();
    // The checks of IsBlockDataValid: the head, then every field that sizes or places anything.
    bool IsSampleImage(const void* buf, int size);

    int32_t m_aiSliceTrigger[kNumSlices];
    double m_dOriginalTempo;
    int32_t m_iSampleType;
    int32_t m_iBeatIndex;
    int32_t m_iLevel;
    int32_t m_iPlayStart;
    int32_t m_iPlayEnd;
    int32_t m_iPlayLength;
    int32_t m_iLoadedFrameLength;
    int32_t m_iLoadedSize;
    bool m_bTriggerReset;
    bool m_bTriggerGate;
};

#if defined(__clang__)
#pragma clang diagnostic pop
#endif
