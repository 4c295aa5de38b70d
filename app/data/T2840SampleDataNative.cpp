// The device's form of a sample bank, its SMPL chunk, the sample file and the conversion of a
// 44.1 kHz bank to the device's 48 kHz.
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "app/audio/FsConvertTo48k.h"
#include "app/core/T2840Exception.h"
#include "app/data/T2840DataFile.h"
#include "app/data/T2840DataProgress.h"
#include "app/data/T2840SampleData.h"
#include "platform/core/HfcByteOrder.h"
#include "platform/core/HfcFile.h"
#include "platform/core/HfcFourCC.h"
#include "platform/core/HfcMemory.h"
#include "platform/core/HfcUtil.h"

namespace {

using Info = tagT2840NativeSampleInfo;

constexpr int kNativeRate = 48000;
constexpr int kChunkOverhead = int{CT2840DataFile::kChunkHeaderSize} + int{Info::kSize};  // 32
constexpr int kBlock = CT2840DataFile::kBlockBytes;
// The largest end value a bank can carry: its last frame, shifted.
constexpr int32_t kMaxEndValue = (CT2840SampleData::kMaxFrames - 1) << 10;
// The single-precision value nearest to 0.0001, used as a double.
constexpr double kEpsilon = static_cast<double>(0.0001f);

uint32_t SmplId() {
    return HfcFourCC("SMPL");
}

// Native frames of an end value: none for 0 or below.
int32_t FramesOfEndValue(int32_t end) {
    return end > 0 ? (end >> 10) + 1 : 0;
}

int16_t GetBE16Signed(const unsigned char* p) {
    return static_cast<int16_t>(HfcGetBE16(p));
}

// A save writes the frames through a buffer of this many, never through one of the bank's size.
constexpr int32_t kPieceFrames = 16384;

// The bytes from the current position to the end of the file (-1 when the file has shrunk past
// it), the position left where it was. A file that can't be measured so can't be read either.
long RemainingBytes(CHfcFile* file) {
    long here = 0, end = 0;
    if (!file->GetPos(&here) || !file->SetPos(0, CHfcFile::kFromEnd) || !file->GetPos(&end) ||
        !file->SetPos(here, CHfcFile::kFromStart))
        throw CT2840FileException(CT2840FileException::kReadData);
    return end >= here ? end - here : -1;
}

}  // namespace

int32_t CT2840SampleData::CalcNativeSampleFrameLength() const {
    const int32_t loaded = GetLoadedSampleFrameLength();
    if (loaded <= 0) return 0;
    int64_t frames;
    if (GetSampleType() == 0) {
        frames = loaded - 1;
    } else {
        const double t = GetOriginalTempo() * 10.0 + kEpsilon;
        const uint32_t tenths = !(t > 0.0) ? 0u : t >= 4294967295.0 ? 4294967295u : static_cast<uint32_t>(t);
        const uint32_t perBeat = tenths ? static_cast<uint32_t>(GetSamplesPerSec()) * 600u / tenths : 0u;
        frames = static_cast<int64_t>(perBeat) * (BeatIndexToBeats(GetBeat()) + 1);
    }
    // Tempo and beats keep a loop inside the bank; the limit only guards what no setter allows, so
    // that a saved bank always loads again.
    const int64_t end = frames << 10;
    return end > kMaxEndValue ? kMaxEndValue : static_cast<int32_t>(end);
}

int32_t CT2840SampleData::GetNumNativeSampleFrames() const {
    return FramesOfEndValue(CalcNativeSampleFrameLength());
}

int32_t CT2840SampleData::GetNativeSampleDataSize() const {
    return Info::kBytesPerFrame * GetNumNativeSampleFrames();
}

void CT2840SampleData::GetNativeSampleInfo(tagT2840NativeSampleInfo* out) const {
    if (!out) return;
    unsigned char* p = out->aucData;
    std::memset(p, 0, Info::kSize);
    p[Info::kOffFill] = 0xFF;
    const int32_t end = CalcNativeSampleFrameLength();
    if (end <= 0) {
        p[Info::kOffLevel] = 0x7F;
        return;
    }
    const bool loop = GetSampleType() == 1;
    HfcPutBE32(p + Info::kOffEnd, static_cast<uint32_t>(end));
    HfcPutBE16(p + Info::kOffTempo,
               static_cast<uint16_t>(std::trunc((GetOriginalTempo() + kEpsilon) * 10.0)));
    p[Info::kOffTrigger] = static_cast<unsigned char>((GetTriggerGate() ? Info::kTriggerGate : 0) |
                                                      (loop && GetTriggerReset() ? Info::kTriggerReset : 0));
    unsigned char slices = 0;
    for (int i = 0; i < kNumSlices; ++i)
        if (GetSliceTrigger(i) == 1) slices = static_cast<unsigned char>(slices | (1u << i));
    p[Info::kOffSlices] = slices;
    p[Info::kOffBeat] = static_cast<unsigned char>(GetBeat());
    p[Info::kOffType] = loop ? 1 : 0;
    p[Info::kOffLevel] = static_cast<unsigned char>(GetSampleLevel());
}

void CT2840SampleData::EncodeNativeFrames(const CEfAudioData& audio, unsigned char* out, int32_t first,
                                          int32_t count) {
    int32_t f = first;
    if (audio.GetBitsPerSample() == 16 && audio.GetNumChannels() == 2 && audio.IsAllocated()) {
        // The bank's own form: each value's two bytes, exchanged.
        const int32_t held = audio.GetAudioMemorySize() / Info::kBytesPerFrame < audio.GetAudioFrameLength()
                                 ? audio.GetAudioMemorySize() / Info::kBytesPerFrame
                                 : audio.GetAudioFrameLength();
        const int32_t end = first + count < held ? first + count : held;
        if (end > f) {
            HfcSwapBytes16(out, audio.GetAudioDataPtr() + static_cast<size_t>(f) * Info::kBytesPerFrame,
                           static_cast<size_t>(end - f) * 2);
            f = end;
        }
    }
    for (; f < first + count; ++f) {
        for (int c = 0; c < 2; ++c) {
            // Frames past the audio read as silence.
            const auto value = static_cast<int16_t>(audio.GetAudioData(f, c));
            HfcPutBE16(out + Info::kBytesPerFrame * (f - first) + 2 * c, static_cast<uint16_t>(value));
        }
    }
}

bool CT2840SampleData::GetNativeSampleData(unsigned char* buf, int size) const {
    const int32_t bytes = GetNativeSampleDataSize();
    if (!buf || size < bytes) return false;
    EncodeNativeFrames(*this, buf, 0, GetNumNativeSampleFrames());
    return true;
}

int32_t CT2840SampleData::NativeFramesOf(const tagT2840NativeSampleInfo* info, bool hasFrames, int size) {
    int32_t frames = FramesOfEndValue(static_cast<int32_t>(HfcGetBE32(info->aucData + Info::kOffEnd)));
    // A header announcing more than a bank holds is damaged; taking it would load an empty bank
    // as if nothing were wrong.
    if (hasFrames && frames > kMaxFrames) return -1;
    if (!hasFrames) return 0;
    if (static_cast<int64_t>(frames) * Info::kBytesPerFrame > size) frames = size / Info::kBytesPerFrame;
    return frames;
}

void CT2840SampleData::SetNativeFormat() {
    SetSamplesPerSec(kNativeRate, false);
    SetBitsPerSample(16, false);
    SetNumChannels(2, false);
    SetAudioFrameLength(kMaxFrames, false);
}

void CT2840SampleData::ApplyNativeHeader(const tagT2840NativeSampleInfo* info) {
    const unsigned char* p = info->aucData;
    SetOriginalTempo(static_cast<double>(static_cast<float>(GetBE16Signed(p + Info::kOffTempo)) / 10.0f));
    SetBeat(p[Info::kOffBeat]);
    const bool loop = p[Info::kOffType] != 0;
    SetSampleType(loop ? 1 : 0);
    SetSampleLevel(p[Info::kOffLevel]);
    for (int i = 0; i < kNumSlices; ++i) SetSliceTrigger(i, (p[Info::kOffSlices] >> i) & 1);
    SetTriggerGate((p[Info::kOffTrigger] & Info::kTriggerGate) != 0);
    if (loop) SetTriggerReset((p[Info::kOffTrigger] & Info::kTriggerReset) != 0);
}

bool CT2840SampleData::SetNativeSampleData(const tagT2840NativeSampleInfo* info, const unsigned char* data,
                                           int size) {
    if (!info) return false;
    const bool hasFrames = data && size > 0;
    const int32_t frames = NativeFramesOf(info, hasFrames, size);
    if (frames < 0) return false;

    // A bank already in the device's form keeps its buffer: setting the format frees it, and a new
    // bank-sized one would be mapped and filled with zeros twice over.
    const bool native = IsAllocated() && GetSamplesPerSec() == kNativeRate && GetBitsPerSample() == 16 &&
                        GetNumChannels() == 2 && GetAudioFrameLength() == kMaxFrames &&
                        GetAudioMemorySize() == kMaxFrames * Info::kBytesPerFrame;
    InitializeSampleInfo();
    if (!native) SetNativeFormat();
    SetLoadedSampleFrameLength(frames);
    if (!native && !ReallocAudioData()) return false;
    // The frames, each value's bytes exchanged, and silence after them.
    const size_t used = static_cast<size_t>(frames) * Info::kBytesPerFrame;
    if (used) HfcSwapBytes16(GetAudioDataPtr(), data, used / 2);
    std::memset(GetAudioDataPtr() + used, 0, static_cast<size_t>(GetAudioMemorySize()) - used);
    if (!hasFrames) return true;
    ApplyNativeHeader(info);
    return true;
}

bool CT2840SampleData::MakeNativeBuffer(CEfAudioData* buffer) {
    if (!buffer) return false;
    buffer->Clear();
    buffer->SetSamplesPerSec(kNativeRate, false);
    return buffer->SetAudioFrameLength(kMaxFrames, true) && buffer->IsAllocated();
}

bool CT2840SampleData::TakeNativeSampleData(const tagT2840NativeSampleInfo* info, CEfAudioData* buffer,
                                            int size) {
    if (!info || !buffer) return false;
    // Anything but a buffer of MakeNativeBuffer's form goes the copying way.
    if (!buffer->IsAllocated() || buffer->GetSamplesPerSec() != kNativeRate ||
        buffer->GetBitsPerSample() != 16 || buffer->GetNumChannels() != 2 ||
        buffer->GetAudioFrameLength() != kMaxFrames ||
        buffer->GetAudioMemorySize() != kMaxFrames * Info::kBytesPerFrame)
        return SetNativeSampleData(info, buffer->GetAudioDataPtr(), size);
    if (size > buffer->GetAudioMemorySize()) size = buffer->GetAudioMemorySize();
    const bool hasFrames = size > 0;
    const int32_t frames = NativeFramesOf(info, hasFrames, size);
    if (frames < 0) return false;

    // Decoded where the frames lie; what was given past them becomes silence, as what follows is.
    uint8_t* audio = buffer->GetAudioDataPtr();
    const size_t used = static_cast<size_t>(frames) * Info::kBytesPerFrame;
    HfcSwapBytes16(audio, audio, used / 2);
    if (size > 0 && static_cast<size_t>(size) > used)
        std::memset(audio + used, 0, static_cast<size_t>(size) - used);

    InitializeSampleInfo();
    SwapAudioData(*buffer);
    SetLoadedSampleFrameLength(frames);
    if (!hasFrames) return true;
    ApplyNativeHeader(info);
    return true;
}

int32_t CT2840SampleData::CalcDummySize() {
    if (CalcNativeSampleFrameLength() <= 0) return kBlock - kChunkOverhead;
    const int32_t used = kChunkOverhead + GetNativeSampleDataSize();
    return used % kBlock ? kBlock - used % kBlock : 0;
}

int32_t CT2840SampleData::GetChunkSize() {
    return kChunkOverhead + GetNativeSampleDataSize() + CalcDummySize();
}

bool CT2840SampleData::ConvertForSaving() {
    if (FsConvertTo48k(true)) return true;
    if (IsProgressDialogCanceled()) return false;
    throw CT2840FileException(CT2840FileException::kRealloc);
}

bool CT2840SampleData::SaveChunk(CHfcFile* file) {
    if (!ConvertForSaving()) return false;
    WriteChunk(file, *this);
    return true;
}

void CT2840SampleData::WriteChunk(CHfcFile* file, const CEfAudioData& audio) const {
    if (!file) throw CT2840FileException(CT2840FileException::kWriteData);
    const int32_t bytes = GetNativeSampleDataSize();
    const int32_t total = bytes + kChunkOverhead;
    const int32_t blocks = (total + kBlock - 1) / kBlock;

    // Header and native header, then the frames through a small buffer, then the fill.
    unsigned char head[kChunkOverhead];
    CT2840DataFile::MakeChunkHeader(head,
                                    CT2840DataFile::tagChunkHeader{SmplId(), static_cast<uint32_t>(bytes),
                                                                   static_cast<uint16_t>(blocks), 0xFFFF});
    tagT2840NativeSampleInfo info;
    GetNativeSampleInfo(&info);
    std::memcpy(head + CT2840DataFile::kChunkHeaderSize, info.aucData, Info::kSize);
    CT2840DataFile::WriteOrThrow(file, head, kChunkOverhead);
    const int32_t frames = GetNumNativeSampleFrames();
    std::vector<unsigned char> piece(static_cast<size_t>(frames < kPieceFrames ? frames : kPieceFrames) *
                                     Info::kBytesPerFrame);
    for (int32_t f = 0; f < frames; f += kPieceFrames) {
        const int32_t n = frames - f < kPieceFrames ? frames - f : kPieceFrames;
        EncodeNativeFrames(audio, piece.data(), f, n);
        CT2840DataFile::WriteOrThrow(file, piece.data(), static_cast<long>(n) * Info::kBytesPerFrame);
    }
    unsigned char fill[kBlock];
    std::memset(fill, 0xFF, sizeof fill);
    CT2840DataFile::WriteOrThrow(file, fill, blocks * kBlock - total);
}

bool CT2840SampleData::PrepareToWrite(const CT2840SampleData& settings, const CEfAudioData& audio,
                                      const CEfAudioData** frames) {
    AssignAudioInfo(&settings);
    if (audio.GetSamplesPerSec() != 44100) {
        // The bank's own rate, which its length in native frames counts in; no buffer of its own.
        SetSamplesPerSec(audio.GetSamplesPerSec(), false);
        *frames = &audio;
        return true;
    }
    CT2840SampleData converted;
    if (!ConvertTo48k(audio, &converted, nullptr)) return false;
    TakeOver(&converted);
    *frames = this;
    return true;
}

bool CT2840SampleData::ConvertTo48k(const CEfAudioData& audio, CT2840SampleData* converted,
                                    const std::function<bool()>& afterBlock) {
    converted->AssignAudioInfo(this);
    const int32_t written = ::FsConvertTo48k(audio, GetLoadedSampleFrameLength(), *converted, afterBlock);
    if (written < 0) return false;
    converted->SetLoadedSampleFrameLength(written);
    return true;
}

bool CT2840SampleData::LoadChunk(CHfcFile* file) {
    long start = 0;
    if (!file || !file->GetPos(&start)) throw CT2840FileException(CT2840FileException::kReadData);
    CT2840DataFile::tagChunkHeader header;
    if (!CT2840DataFile::ReadChunkHeader(file, &header))
        throw CT2840FileException(CT2840FileException::kReadData);
    if (header.uId != SmplId()) throw CT2840FileException(CT2840FileException::kUnknownId);

    // The size field counts the frames only; the native header follows the chunk header too.
    const auto bytes = static_cast<int32_t>(header.uPayloadSize);
    const int64_t used = kChunkOverhead + (bytes > 0 ? int64_t{bytes} : 0);
    // A length that cannot hold the chunk would send the next reader into its middle (or nowhere).
    if (static_cast<int64_t>(header.usLength) * kBlock < used)
        throw CT2840FileException(CT2840FileException::kReadData);

    tagT2840NativeSampleInfo info;
    if (file->Read(info.aucData, Info::kSize) != Info::kSize)
        throw CT2840FileException(CT2840FileException::kReadData);

    if (bytes <= 0) {
        if (!SetNativeSampleData(&info, nullptr, 0))
            throw CT2840FileException(CT2840FileException::kSampleSetDataFailed);
    } else {
        // Sizes are checked before anything is allocated: more than a bank is refused as a sample,
        // more than the file holds as the short read it would be.
        if (bytes > kMaxFrames * Info::kBytesPerFrame)
            throw CT2840FileException(CT2840FileException::kSampleSetDataFailed);
        const long left = RemainingBytes(file);
        if (left >= 0 && left < bytes) throw CT2840FileException(CT2840FileException::kReadData);
        // Read straight into the buffer that becomes the bank's: no copy, and the bank changes
        // only once the whole chunk is in.
        CEfAudioData frames;
        if (!MakeNativeBuffer(&frames)) throw CT2840FileException(CT2840FileException::kRealloc);
        HfcPrepareToFill(frames.GetAudioDataPtr(), static_cast<size_t>(bytes));
        if (file->Read(frames.GetAudioDataPtr(), bytes) != bytes)
            throw CT2840FileException(CT2840FileException::kReadData);
        if (!TakeNativeSampleData(&info, &frames, bytes))
            throw CT2840FileException(CT2840FileException::kSampleSetDataFailed);
    }
    if (!file->SetPos(start + static_cast<long>(header.usLength) * kBlock, CHfcFile::kFromStart))
        throw CT2840FileException(CT2840FileException::kReadData);
    return true;
}

bool CT2840SampleData::SaveToFile(CHfcFile* file) {
    if (!ConvertForSaving()) return false;
    if (!CT2840DataFile::WriteFileHeader(file, 0, 0, 1, static_cast<uint32_t>(GetFileSize()))) return false;
    return SaveChunk(file);
}

bool CT2840SampleData::LoadFromFile(CHfcFile* file) {
    unsigned char header[CT2840DataFile::kFileHeaderSize];
    CT2840DataFile::ReadFileHeader(file, header);
    if (header[6] == 0) throw CT2840FileException(CT2840FileException::kUnknownId);
    return LoadChunk(file);
}

bool CT2840SampleData::FsConvertTo48k(bool showProgress) {
    if (GetSamplesPerSec() != 44100) return true;
    SetProgressDialogCanceled(false);

    // The result is built beside the bank, which changes only when it is complete.
    CT2840SampleData converted;
    CT2840DataProgress progress;
    if (showProgress)
        progress.Show(this, FsConvertBlockCount(GetLoadedSampleFrameLength()), "Resampling...", true);
    const bool done = ConvertTo48k(*this, &converted, [&] {
        progress.Step();
        return !IsProgressDialogCanceled();
    });
    progress.Close();
    if (!done || IsProgressDialogCanceled()) return false;
    TakeOver(&converted);
    return true;
}
