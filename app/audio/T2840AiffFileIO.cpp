/*
 * Converts between AIFF files and sample banks. Loading checks the form header, then walks the
 * chunks: the common chunk sets the bank's format, by which the sound-data chunk is then decoded,
 * and the tempo is estimated from the file's length. Saving writes form, common and sound-data
 * chunks in one forward pass, so the sizes are worked out before any audio is written. Both
 * directions reach the file and the bank through m_pFile and m_pSample, set for the length of the
 * call, and report bad data or failed transfers by throwing.
 */
#include "app/audio/T2840AiffFileIO.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "app/audio/T2840WaveFileIO.h"
#include "app/core/T2840Exception.h"
#include "app/data/T2840SampleData.h"
#include "platform/core/HfcFile.h"

namespace {

// The common chunk's fields as far as they are read: AIFF's 18 bytes, then AIFF-C's compression type.
constexpr uint32_t kCommonBytes = 18;
constexpr uint32_t kCompressedCommonBytes = 22;

[[noreturn]] void Fail(int code) {
    throw CT2840FileException(code);
}

}  // namespace

CT2840AiffFileIO::CT2840AiffFileIO()
    : m_pFile(nullptr),
      m_pSample(nullptr),
      m_iFormSize(0),
      m_iFramesInFile(0),
      m_bDataLoaded(false),
      m_bAifc(false),
      m_bCommonLoaded(false),
      m_bLittleEndian(false) {}

double CT2840AiffFileIO::ConvertFromIeeeExtended(const uint8_t bytes[10]) {
    // The lower 15 bits of the first two bytes are the exponent, biased by 16383, and the 64-bit
    // mantissa has an explicit integer bit. 48000 is stored as exponent 0x400E (16398) and high
    // word 0xBB800000: 0xBB800000 x 2^(16398 - 16383 - 31) = 0xBB800000 / 65536 = 48000.
    const int exponent = ((bytes[0] & 0x7F) << 8) | bytes[1];
    const uint32_t high = HfcGetBE32(bytes + 2);
    const uint32_t low = HfcGetBE32(bytes + 6);
    double value;
    if (exponent == 0 && high == 0 && low == 0) {
        value = 0.0;
    } else if (exponent == 0x7FFF) {
        // The mantissa is not looked at here, so a NaN reads as infinity too.
        value = HUGE_VAL;
    } else {
        value = std::ldexp(static_cast<double>(high), exponent - 16383 - 31) +
                std::ldexp(static_cast<double>(low), exponent - 16383 - 63);
    }
    return (bytes[0] & 0x80) ? -value : value;
}

void CT2840AiffFileIO::ConvertToIeeeExtended(double value, uint8_t bytes[10]) {
    std::memset(bytes, 0, 10);
    if (value == 0.0) return;
    int sign = 0;
    if (value < 0.0) {
        sign = 0x8000;
        value = -value;
    }
    int exponent = 0;
    // frexp gives a fraction from 0.5 up to 1, half the format's 1.x mantissa, so the bias added
    // below is 16382 and not 16383. For 48000 it gives 0.732421875 and 16: the exponent becomes
    // 16398 and the fraction x 2^32 is 0xBB800000.
    double fraction = std::frexp(value, &exponent);
    uint32_t high = 0;
    uint32_t low = 0;
    // Infinity and NaN are caught by isfinite, since the exponent frexp gives for them is
    // unspecified. They are written with the top exponent and a zero mantissa.
    if (exponent > 16384 || !std::isfinite(value)) {
        exponent = sign | 0x7FFF;
    } else {
        exponent += 16382;
        if (exponent < 0) return;  // too small for the format: zero
        exponent |= sign;
        fraction = std::ldexp(fraction, 32);
        const double top = std::floor(fraction);
        high = static_cast<uint32_t>(top);
        fraction = std::ldexp(fraction - top, 32);
        low = static_cast<uint32_t>(std::floor(fraction));
    }
    HfcPutBE16(bytes, static_cast<uint32_t>(exponent));
    HfcPutBE32(bytes + 2, high);
    HfcPutBE32(bytes + 6, low);
}

bool CT2840AiffFileIO::LoadFromFile(CT2840SampleData* sample, CHfcFile* file) {
    if (!file || !sample) return false;
    // The object may be used for several loads, so what the last file left is cleared before the
    // chunks are walked.
    m_iFramesInFile = 0;
    m_bDataLoaded = false;
    m_bAifc = false;
    m_bCommonLoaded = false;
    m_bLittleEndian = false;
    // Everything is read into this local bank; an exception on the way leaves before FinishImport
    // is given the caller's sample.
    CT2840SampleData loaded;
    // A new bank's form without its buffer, as for a WAVE file.
    loaded.SetSamplesPerSec(48000, false);
    loaded.SetAudioFrameLength(CT2840SampleData::kMaxFrames, false);
    CScope<CT2840SampleData> scope(m_pFile, m_pSample, file, &loaded);
    LoadFormChunk();
    loaded.InitializeSampleInfo();
    const bool result = LoadChunks();
    if (result) {
        AdjustLoadingData();
        // A file without a sound-data chunk still gets here with a true result, so m_bDataLoaded
        // is passed on to tell the two cases apart.
        CT2840WaveFileIO::FinishImport(&loaded, m_bDataLoaded, sample);
    }
    return result;
}

void CT2840AiffFileIO::LoadFormChunk() {
    long start = 0;
    uint8_t head[12];
    if (!m_pFile->GetPos(&start) || !ReadBytes(m_pFile, head, 12)) Fail(CT2840FileException::kReadData);
    if (std::memcmp(head, "FORM", 4) != 0) Fail(CT2840FileException::kUnknownId);
    m_iFormSize = static_cast<int32_t>(HfcGetBE32(head + 4));
    // An AIFF-C file is read when its common chunk names uncompressed data.
    m_bAifc = std::memcmp(head + 8, "AIFC", 4) == 0;
    if (!m_bAifc && std::memcmp(head + 8, "AIFF", 4) != 0) Fail(CT2840FileException::kUnknownId);
    // Positions count from where the form began, so a form that does not start at byte 0 of the
    // file works too.
    if (!m_pFile->SetPos(start + 12, CHfcFile::kFromStart)) Fail(CT2840FileException::kReadData);
}

bool CT2840AiffFileIO::LoadChunks() {
    bool result = true;
    tagEfChunkHeader chunk;
    if (!BeginChunks(m_pFile)) Fail(CT2840FileException::kReadData);
    // Chunks with other ids are stepped over. The walk may end at a missing header or at a
    // failure, which WalkFailed tells apart after the loop.
    while (ReadChunkHeader(m_pFile, true, chunk)) {
        const bool common = std::strcmp(chunk.szId, "COMM") == 0;
        const bool sound = std::strcmp(chunk.szId, "SSND") == 0;
        // Once audio is loaded, a late COMM chunk must not reinterpret or free it.
        if ((common || sound) && !m_bDataLoaded) {
            if (!EnterChunk(m_pFile, chunk)) Fail(CT2840FileException::kReadData);
            result = common ? LoadCommonChunk(chunk.uSize) : LoadDataChunk(chunk.uSize);
        }
        if (!result || !SkipChunk(chunk)) break;
    }
    if (WalkFailed()) Fail(CT2840FileException::kReadData);
    return result;
}

bool CT2840AiffFileIO::LoadCommonChunk(uint32_t size) {
    uint8_t comm[kCompressedCommonBytes] = {};
    const uint32_t wanted = m_bAifc ? kCompressedCommonBytes : kCommonBytes;
    // A chunk shorter than the fields is read as far as it goes and the rest stays zero. A plain
    // AIFF chunk of 8 bytes thus has a rate of 0 and is refused for its sampling rate.
    const long count = size < wanted ? size : wanted;
    if (!ReadBytes(m_pFile, comm, count)) Fail(CT2840FileException::kReadData);
    if (m_bAifc) {
        // Plain PCM in either byte order; anything else (a compression type the chunk does not
        // reach reads as zeros) is compressed. The type goes first: a compressed file's other
        // fields need not describe its data.
        const bool bigEndian = std::memcmp(comm + 18, "NONE", 4) == 0;
        m_bLittleEndian = std::memcmp(comm + 18, "sowt", 4) == 0;
        if (!bigEndian && !m_bLittleEndian) Fail(CT2840FileException::kAiffUnsupportCompressedFile);
    }
    const int16_t channels = static_cast<int16_t>(HfcGetBE16(comm));
    const uint32_t frames = HfcGetBE32(comm + 2);
    const int16_t bits = static_cast<int16_t>(HfcGetBE16(comm + 6));
    const double rate = ConvertFromIeeeExtended(comm + 8);
    // Comparing doubles exactly works because both rates are whole numbers that the extended
    // format and a double hold without rounding.
    if (rate != 48000.0 && rate != 44100.0) Fail(CT2840FileException::kSamplingRate);
    if (channels != 1 && channels != 2) Fail(CT2840FileException::kNumChannels);
    if (bits != 8 && bits != 16 && bits != 24) Fail(CT2840FileException::kNumBits);
    // The count is unsigned in the file; a value past INT32_MAX is capped so that it does not turn
    // negative.
    m_iFramesInFile = frames > INT32_MAX ? INT32_MAX : static_cast<int32_t>(frames);
    m_pSample->SetBitsPerSample(bits, false);
    m_pSample->SetNumChannels(channels, false);
    m_pSample->SetSamplesPerSec(static_cast<int>(rate), false);
    m_pSample->SetAudioFrameLength(m_iFramesInFile, false);
    m_bCommonLoaded = true;
    return true;
}

bool CT2840AiffFileIO::LoadDataChunk(uint32_t size) {
    // An AIFF-C file's sound data ahead of its common chunk may be compressed, for all we know.
    if (m_bAifc && !m_bCommonLoaded) Fail(CT2840FileException::kAiffUnsupportCompressedFile);
    uint8_t head[8];
    if (!ReadBytes(m_pFile, head, 8)) Fail(CT2840FileException::kReadData);
    const int32_t channels = m_pSample->GetNumChannels();
    const int32_t bits = m_pSample->GetBitsPerSample();
    const int32_t frameBytes = bits / 8 * channels;
    if (frameBytes <= 0) Fail(CT2840FileException::kUnsupportedFile);
    const int32_t max = GetMaxImportFrames(m_pSample->GetSamplesPerSec());
    const int32_t inFile = m_pSample->GetAudioFrameLength();
    // The import is capped at the bank's limit, while m_iFramesInFile keeps the file's own count,
    // from which a caller can see that audio was left out.
    const int32_t frames = inFile < max ? (inFile < 0 ? 0 : inFile) : max;
    // 1000 frames of 24-bit stereo take 6 bytes each, 6000 in all, so the chunk has to be at least
    // 6008 bytes with the 8 just read.
    const long count = static_cast<long>(frames) * frameBytes;
    // The sound data ends with its chunk; whatever follows it is not audio.
    if (size < 8 || count > static_cast<long long>(size) - 8) Fail(CT2840FileException::kReadData);

    // Room is made for a full bank however short the file is; the loaded length set next records
    // how much of it the file fills.
    if (!PrepareImportBuffer(m_pSample, CT2840SampleData::kMaxFrames)) Fail(CT2840FileException::kRealloc);
    m_pSample->SetLoadedSampleFrameLength(frames);
    // Single bytes are signed in either byte order, as the big-endian decoding takes them.
    const bool bigEndian = !m_bLittleEndian || bits == 8;
    CT2840WaveFileIO::ReadDataFrames(m_pFile, m_pSample, count, frames, channels, bits, bigEndian);
    m_bDataLoaded = true;
    return true;
}

void CT2840AiffFileIO::AdjustLoadingData() {
    float bpm = 0.0f;
    int32_t beats = 0;
    // The estimate uses the length of the whole file, not the imported part, since a cut would
    // change the tempo that the length implies. Without a match the bank keeps the tempo and beats
    // it has.
    if (DetectTempo(m_iFramesInFile, m_pSample->GetSamplesPerSec(), &bpm, &beats)) {
        m_pSample->SetOriginalTempo(bpm);
        m_pSample->SetBeatDirect(beats);
    }
}

namespace {

// The play length limited to the frames the bank holds, and 0 for a bank without a buffer. The
// size fields and the audio loop all use this count, which keeps them in agreement.
long PlayedFrames(CT2840SampleData* sample) {
    if (!sample->IsAllocated()) return 0;
    const long frames = sample->GetPlayLength();
    const long held = sample->GetAudioFrameLength();
    return frames < 0 ? 0 : (frames > held ? held : frames);
}

}  // namespace

int32_t CT2840AiffFileIO::GetDataChunkSize() {
    if (!m_pSample) return 16;
    // The 16 bytes are the chunk's id and size, then its offset and block size fields.
    return static_cast<int32_t>(16 + PlayedFrames(m_pSample) * m_pSample->GetBytesPerFrame());
}

bool CT2840AiffFileIO::SaveToFile(CHfcFile* file, CT2840SampleData* sample) {
    if (!file || !sample) return false;
    CScope<CT2840SampleData> scope(m_pFile, m_pSample, file, sample);
    SaveFormChunk();
    SaveCommonChunk();
    SaveDataChunk();
    return true;
}

void CT2840AiffFileIO::SaveFormChunk() {
    uint8_t head[12];
    std::memcpy(head, "FORM", 4);
    // The form size leaves out its own 8-byte header: 4 bytes of form type and the 26-byte common
    // chunk make the 30. 1000 frames of 16-bit stereo give 4000 + 16 + 30 = 4046.
    HfcPutBE32(head + 4, static_cast<uint32_t>(GetDataChunkSize() + 30));
    std::memcpy(head + 8, "AIFF", 4);
    if (!WriteBytes(m_pFile, head, 12)) Fail(CT2840FileException::kWriteData);
}

void CT2840AiffFileIO::SaveCommonChunk() {
    uint8_t comm[26];
    std::memcpy(comm, "COMM", 4);
    HfcPutBE32(comm + 4, 18);
    HfcPutBE16(comm + 8, static_cast<uint32_t>(m_pSample->GetNumChannels()));
    HfcPutBE32(comm + 10, static_cast<uint32_t>(PlayedFrames(m_pSample)));
    HfcPutBE16(comm + 14, static_cast<uint32_t>(m_pSample->GetBitsPerSample()));
    ConvertToIeeeExtended(static_cast<double>(m_pSample->GetSamplesPerSec()), comm + 16);
    if (!WriteBytes(m_pFile, comm, 26)) Fail(CT2840FileException::kWriteData);
}

void CT2840AiffFileIO::SaveDataChunk() {
    const long frames = PlayedFrames(m_pSample);
    const int32_t channels = m_pSample->GetNumChannels();
    const int32_t bytes = m_pSample->GetBitsPerSample() / 8;
    const long dataBytes = frames * channels * bytes;
    uint8_t head[16];
    std::memcpy(head, "SSND", 4);
    // The chunk size covers the two 4-byte fields that follow as well as the audio, but not the id
    // and the size itself.
    HfcPutBE32(head + 4, static_cast<uint32_t>(dataBytes + 8));
    // Offset and block size are both 0: the audio starts right after them and is not aligned to
    // blocks.
    HfcPutBE32(head + 8, 0);
    HfcPutBE32(head + 12, 0);
    if (!WriteBytes(m_pFile, head, 16)) Fail(CT2840FileException::kWriteData);
    // Each value big-endian in the sample's own width; 8-bit values are signed in this format.
    std::vector<uint8_t> out(static_cast<size_t>(dataBytes));
    uint8_t* p = out.data();
    for (long f = 0; f < frames; ++f) {
        for (int32_t c = 0; c < channels; ++c) {
            // The unsigned cast keeps the two's complement bits for shifting: -2 in 24 bits is
            // written as FF FF FE.
            const uint32_t v = static_cast<uint32_t>(m_pSample->GetAudioData(f, c));
            for (int32_t b = bytes - 1; b >= 0; --b) *p++ = static_cast<uint8_t>(v >> (8 * b));
        }
    }
    if (!WriteBytes(m_pFile, out.data(), dataBytes)) Fail(CT2840FileException::kWriteData);
}
