#include "app/audio/T2840WaveFileIO.h"

#include <cstring>
#include <memory>

#include "app/core/T2840Exception.h"
#include "app/data/T2840SampleData.h"
#include "platform/core/HfcFile.h"
#include "platform/core/HfcMemory.h"

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// The sub-format of an extensible file holding plain PCM.
constexpr uint8_t kPcmSubFormat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                       0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
// The format chunk as far as it is read: the plain fields, and an extensible file's sub-format.
constexpr uint32_t kPlainFormatBytes = 16;
constexpr uint32_t kFormatBytes = 40;

[[noreturn]] void Fail(int code) {
    throw CT2840FileException(code);
}

}  // namespace

CT2840WaveFileIO::CT2840WaveFileIO()
    : m_pFile(nullptr),
      m_pSample(nullptr),
      m_iRiffSize(0),
      m_iFramesInFile(0),
      m_bAcidBeats(false),
      m_bDataLoaded(false) {}

bool CT2840WaveFileIO::LoadFromFile(CT2840SampleData* sample, CHfcFile* file) {
    if (!file || !sample) return false;
    m_iFramesInFile = 0;
    m_bAcidBeats = false;
    m_bDataLoaded = false;
    // The file is read into a sample of its own, which the target takes only once all went well.
    CT2840SampleData loaded;
    // A new bank's form (48 kHz over a whole bank) without its buffer yet: every way to success
    // makes and fills the buffer itself, and a file refused early costs no bank-sized allocation.
    loaded.SetSamplesPerSec(48000, false);
    loaded.SetAudioFrameLength(CT2840SampleData::kMaxFrames, false);
    CScope<CT2840SampleData> scope(m_pFile, m_pSample, file, &loaded);
    LoadRiffChunk();
    loaded.InitializeSampleInfo();
    const bool result = LoadChunks();
    if (result) {
        AdjustLoadingData();
        FinishImport(&loaded, m_bDataLoaded, sample);
    }
    return result;
}

void CT2840WaveFileIO::FinishImport(CT2840SampleData* loaded, bool dataLoaded, CT2840SampleData* target) {
    // A walk that ended before the audio chunk read a file cut short (or one whose sizes lead
    // past its audio): taking it would empty the bank. An empty audio chunk is audio all the same.
    if (!dataLoaded) Fail(CT2840FileException::kReadData);
    loaded->CalcPlayEndPoint();
    // The bank takes the loaded buffer itself, so it can't be left without its audio half-way.
    target->TakeOver(loaded);
}

void CT2840WaveFileIO::ReadDataFrames(CHfcFile* file, CT2840SampleData* loaded, long count, int32_t frames,
                                      int32_t channels, int32_t bits, bool bigEndian) {
    const long whole = static_cast<long>(frames) * 4;
    if (bits == 16 && channels == 2 && loaded->GetBitsPerSample() == 16 && loaded->GetNumChannels() == 2 &&
        loaded->IsAllocated() && frames <= loaded->GetAudioFrameLength() &&
        whole <= loaded->GetAudioMemorySize() && whole <= count && count - whole < 4) {
        // The buffer's own layout: the values are read where they go, big-endian ones turned round
        // there; the bytes of a last, partial frame are read past as DecodeFrames drops them.
        uint8_t* out = loaded->GetAudioDataPtr();
        HfcPrepareToFill(out, static_cast<size_t>(whole));
        uint8_t partial[4];
        if (!ReadBytes(file, out, whole) || !ReadBytes(file, partial, count - whole))
            Fail(CT2840FileException::kReadData);
        if (bigEndian) HfcSwapBytes16(out, out, static_cast<size_t>(whole / 2));
        return;
    }
    // Anything else is decoded from the file's bytes, whose buffer needs no clearing first.
    const std::unique_ptr<uint8_t[]> raw(new uint8_t[static_cast<size_t>(count > 0 ? count : 0)]);
    if (!ReadBytes(file, raw.get(), count)) Fail(CT2840FileException::kReadData);
    DecodeFrames(loaded, raw.get(), frames, channels, bits, bigEndian);
}

void CT2840WaveFileIO::LoadRiffChunk() {
    long start = 0;
    uint8_t head[8];
    if (!m_pFile->GetPos(&start) || !ReadBytes(m_pFile, head, 8)) Fail(CT2840FileException::kReadData);
    if (std::memcmp(head, "RIFF", 4) != 0) Fail(CT2840FileException::kUnknownId);
    m_iRiffSize = static_cast<int32_t>(HfcGetLE32(head + 4));
    uint8_t type[4];
    if (!ReadBytes(m_pFile, type, 4)) Fail(CT2840FileException::kReadData);
    if (std::memcmp(type, "WAVE", 4) != 0) Fail(CT2840FileException::kUnknownId);
    if (!m_pFile->SetPos(start + 12, CHfcFile::kFromStart)) Fail(CT2840FileException::kReadData);
}

bool CT2840WaveFileIO::LoadChunks() {
    bool result = true;
    tagEfChunkHeader chunk;
    if (!BeginChunks(m_pFile)) Fail(CT2840FileException::kReadData);
    while (ReadChunkHeader(m_pFile, false, chunk)) {
        const bool format = std::strcmp(chunk.szId, "fmt ") == 0;
        const bool data = std::strcmp(chunk.szId, "data") == 0;
        const bool acid = std::strcmp(chunk.szId, "acid") == 0;
        // Once audio is loaded, a late format chunk must not reinterpret or free it.
        if (((format || data) && !m_bDataLoaded) || acid) {
            if (!EnterChunk(m_pFile, chunk)) Fail(CT2840FileException::kReadData);
            if (format) result = LoadFormatChunk(chunk.uSize);
            if (data) result = LoadDataChunk(chunk.uSize);
            if (acid) LoadAcidChunk(chunk.uSize);
        }
        if (!result || !SkipChunk(chunk)) break;
    }
    if (WalkFailed()) Fail(CT2840FileException::kReadData);
    return result;
}

bool CT2840WaveFileIO::LoadFormatChunk(uint32_t size) {
    uint8_t fmt[kFormatBytes] = {};
    const uint32_t count = size < kPlainFormatBytes ? size : kPlainFormatBytes;
    if (!ReadBytes(m_pFile, fmt, count)) Fail(CT2840FileException::kReadData);
    uint16_t tag = HfcGetLE16(fmt);
    // An extensible header around plain PCM is plain PCM (most 24-bit files are written so).
    if (tag == kFormatExtensible && size >= kFormatBytes) {
        if (!ReadBytes(m_pFile, fmt + count, kFormatBytes - count)) Fail(CT2840FileException::kReadData);
        if (std::memcmp(fmt + 24, kPcmSubFormat, 16) == 0) tag = kFormatPcm;
    }
    if (tag != kFormatPcm) Fail(CT2840FileException::kWaveUnsupportFormat);
    const uint32_t rate = HfcGetLE32(fmt + 4);
    if (rate != 48000 && rate != 44100) Fail(CT2840FileException::kSamplingRate);
    const uint16_t channels = HfcGetLE16(fmt + 2);
    if (channels != 1 && channels != 2) Fail(CT2840FileException::kNumChannels);
    const uint16_t bits = HfcGetLE16(fmt + 14);
    if (bits != 8 && bits != 16 && bits != 24) Fail(CT2840FileException::kNumBits);
    m_pSample->SetBitsPerSample(bits, false);
    m_pSample->SetNumChannels(channels, false);
    m_pSample->SetSamplesPerSec(static_cast<int>(rate), false);
    return true;
}

bool CT2840WaveFileIO::LoadDataChunk(uint32_t size) {
    const int32_t bits = m_pSample->GetBitsPerSample();
    const int32_t channels = m_pSample->GetNumChannels();
    const int32_t rate = m_pSample->GetSamplesPerSec();
    const int32_t frameBytes = bits / 8 * channels;
    if (frameBytes <= 0) Fail(CT2840FileException::kUnsupportedFile);
    const long long wanted = static_cast<long long>(GetMaxImportFrames(rate)) * frameBytes;
    const long count = static_cast<long>(wanted < size ? wanted : size);
    const int32_t frames = static_cast<int32_t>(count / frameBytes);
    const uint32_t inFile = size / static_cast<uint32_t>(frameBytes);
    m_iFramesInFile = inFile > INT32_MAX ? INT32_MAX : static_cast<int32_t>(inFile);

    if (!PrepareImportBuffer(m_pSample, CT2840SampleData::kMaxFrames)) Fail(CT2840FileException::kRealloc);
    // Counted in the bank's own stereo 16-bit frames, now that the buffer has that format.
    m_pSample->SetLoadedSampleFrameLength(frames);
    ReadDataFrames(m_pFile, m_pSample, count, frames, channels, bits, false);
    m_bDataLoaded = true;
    return true;
}

void CT2840WaveFileIO::LoadAcidChunk(uint32_t size) {
    uint8_t acid[24] = {};
    const long count = size < 24 ? size : 24;
    if (!ReadBytes(m_pFile, acid, count)) return;
    const int32_t beats = static_cast<int32_t>(HfcGetLE32(acid + 12));
    if (m_pSample->SetBeatDirect(beats)) m_bAcidBeats = true;
}

void CT2840WaveFileIO::AdjustLoadingData() {
    const int32_t rate = m_pSample->GetSamplesPerSec();
    if (m_bAcidBeats) {
        const int32_t loaded = m_pSample->GetLoadedSampleFrameLength();
        if (loaded > 0 && rate > 0) {
            const float beats = static_cast<float>(m_pSample->GetBeatDirect());
            m_pSample->SetOriginalTempo(beats * 60.0f /
                                        (static_cast<float>(loaded) / static_cast<float>(rate)));
        }
        return;
    }
    float bpm = 0.0f;
    int32_t beats = 0;
    if (DetectTempo(m_iFramesInFile, rate, &bpm, &beats)) {
        m_pSample->SetOriginalTempo(bpm);
        m_pSample->SetBeatDirect(beats);
    }
}

int32_t CT2840WaveFileIO::GetDataChunkSize() {
    return m_pSample ? m_pSample->GetPlayLength() * m_pSample->GetBytesPerFrame() + 8 : 8;
}

bool CT2840WaveFileIO::SaveToFile(CHfcFile* file, CT2840SampleData* sample) {
    if (!file || !sample) return false;
    CScope<CT2840SampleData> scope(m_pFile, m_pSample, file, sample);
    SaveRiffChunk();
    SaveFormatChunk();
    SaveDataChunk();
    return true;
}

namespace {

// The bytes of the played part: the first play-length frames, never more than the buffer holds.
long PlayedBytes(CT2840SampleData* sample) {
    const long frames = sample->IsAllocated() ? sample->GetPlayLength() : 0;
    const long bytes = frames * sample->GetBytesPerFrame();
    return bytes < 0 ? 0 : (bytes > sample->GetAudioMemorySize() ? sample->GetAudioMemorySize() : bytes);
}

}  // namespace

void CT2840WaveFileIO::SaveRiffChunk() {
    uint8_t head[12];
    std::memcpy(head, "RIFF", 4);
    HfcPutLE32(head + 4, static_cast<uint32_t>(PlayedBytes(m_pSample) + 36));
    std::memcpy(head + 8, "WAVE", 4);
    if (!WriteBytes(m_pFile, head, 12)) Fail(CT2840FileException::kWriteData);
}

void CT2840WaveFileIO::SaveFormatChunk() {
    uint8_t fmt[24];
    const uint32_t frameBytes = static_cast<uint32_t>(m_pSample->GetBytesPerFrame());
    const uint32_t rate = static_cast<uint32_t>(m_pSample->GetSamplesPerSec());
    std::memcpy(fmt, "fmt ", 4);
    HfcPutLE32(fmt + 4, 16);
    HfcPutLE16(fmt + 8, kFormatPcm);
    HfcPutLE16(fmt + 10, static_cast<uint32_t>(m_pSample->GetNumChannels()));
    HfcPutLE32(fmt + 12, rate);
    HfcPutLE32(fmt + 16, frameBytes * rate);
    HfcPutLE16(fmt + 20, frameBytes);
    HfcPutLE16(fmt + 22, static_cast<uint32_t>(m_pSample->GetBitsPerSample()));
    if (!WriteBytes(m_pFile, fmt, 24)) Fail(CT2840FileException::kWriteData);
}

void CT2840WaveFileIO::SaveDataChunk() {
    const long bytes = PlayedBytes(m_pSample);
    uint8_t head[8];
    std::memcpy(head, "data", 4);
    HfcPutLE32(head + 4, static_cast<uint32_t>(bytes));
    if (!WriteBytes(m_pFile, head, 8)) Fail(CT2840FileException::kWriteData);
    // The buffer already holds little-endian interleaved values, as the file wants them.
    if (!WriteBytes(m_pFile, m_pSample->GetAudioDataPtr(), bytes)) Fail(CT2840FileException::kWriteData);
}
