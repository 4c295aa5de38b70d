#include "framework/audio/EfAudioFileIO.h"

#include <algorithm>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "framework/data/EfAudioData.h"
#include "platform/core/HfcFile.h"

namespace {

constexpr double kMaxImportSeconds = 13.994666666666667;
constexpr int32_t kBeatTable[] = {1, 2, 4, 8, 16};
// Enough for every header of an ordinary file in one read, and for zeros to be walked in few.
constexpr long kWalkBufferBytes = 64 * 1024;
constexpr long kPageBytes = 4096;

#if defined(__SSE2__)
// The bytes of n vectors from p or-ed together.
template <int n>
__m128i OrOf(const __m128i* p) {
    if constexpr (n == 1) {
        return _mm_loadu_si128(p);
    } else {
        return _mm_or_si128(OrOf<n / 2>(p), OrOf<n / 2>(p + n / 2));
    }
}

bool IsZero(__m128i v) {
    return _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())) == 0xFFFF;
}
#endif

// The number of zero bytes at the start of p, at most count.
long CountZeroBytes(const uint8_t* p, long count) {
    long i = 0;
    // 256 bytes at a time over a long run, one test each; then 64 at a time up to its end.
#if defined(__SSE2__)
    for (; i + 256 <= count && IsZero(OrOf<16>(reinterpret_cast<const __m128i*>(p + i)));) i += 256;
    for (; i + 64 <= count && IsZero(OrOf<4>(reinterpret_cast<const __m128i*>(p + i)));) i += 64;
#else
    for (; i + 64 <= count; i += 64) {
        uint64_t w[8];
        std::memcpy(w, p + i, sizeof w);
        if ((w[0] | w[1] | w[2] | w[3] | w[4] | w[5] | w[6] | w[7]) != 0) break;
    }
#endif
    while (i < count && p[i] == 0) ++i;
    return i;
}

// One value of the file as 16 bits: 8-bit values unsigned in little-endian files, signed in
// big-endian ones; of wider ones the two most significant bytes (a 24-bit value's lowest is dropped).
inline int32_t DecodeValue(const uint8_t* p, int32_t bytes, bool bigEndian) {
    if (bytes == 1) return bigEndian ? static_cast<int8_t>(p[0]) * 256 : (p[0] - 128) * 256;
    const uint8_t* top = bigEndian ? p : p + bytes - 2;
    return static_cast<int16_t>(bigEndian ? HfcGetBE16(top) : HfcGetLE16(top));
}

}  // namespace

int32_t CEfAudioFileIO::GetMaxImportFrames(int32_t rate) {
    return rate > 0 ? static_cast<int32_t>(rate * kMaxImportSeconds) : 0;
}

bool CEfAudioFileIO::PrepareImportBuffer(CEfAudioData* data, int32_t frames) {
    // Each setter lets the old buffer go; the new one comes zero-filled from the allocator, whose
    // fresh pages cost nothing until the frames are written.
    return data->SetNumChannels(2, false) && data->SetBitsPerSample(16, false) &&
           data->SetAudioFrameLength(frames, true) && data->IsAllocated();
}

void CEfAudioFileIO::DecodeFrames(CEfAudioData* data, const uint8_t* src, int32_t frames, int32_t channels,
                                  int32_t bits, bool bigEndian) {
    const int32_t bytes = bits / 8;
    const long step = static_cast<long>(channels) * bytes;
    if (data->GetBitsPerSample() == 16 && data->GetNumChannels() == 2 && data->IsAllocated()) {
        // The bank's own form: the values go straight into the buffer, where and as SetAudioData
        // would put them (low byte first); frames past the buffer are dropped, as it drops them.
        const long room = std::min<long>(data->GetAudioFrameLength(), data->GetAudioMemorySize() / 4);
        const long count = std::min<long>(frames, room);
        uint8_t* out = data->GetAudioDataPtr();
        for (long f = 0; f < count; ++f, src += step, out += 4) {
            const int32_t left = DecodeValue(src, bytes, bigEndian);
            const int32_t right = channels == 1 ? left : DecodeValue(src + bytes, bytes, bigEndian);
            out[0] = static_cast<uint8_t>(left);
            out[1] = static_cast<uint8_t>(left >> 8);
            out[2] = static_cast<uint8_t>(right);
            out[3] = static_cast<uint8_t>(right >> 8);
        }
        return;
    }
    for (int32_t f = 0; f < frames; ++f) {
        for (int32_t c = 0; c < channels; ++c)
            data->SetAudioData(f, c, DecodeValue(src + f * step + c * bytes, bytes, bigEndian));
        if (channels == 1) data->SetAudioData(f, 1, data->GetAudioData(f, 0));
    }
}

bool CEfAudioFileIO::DetectTempo(int32_t frames, int32_t rate, float* bpm, int32_t* beats) {
    if (frames <= 0 || rate <= 0) return false;
    float length = static_cast<float>(frames);
    const float fs = static_cast<float>(rate);
    float low = 90.0f;
    float high = 180.0f;
    // Each round either halves the length (raising every tempo) or moves to the upper range, so
    // few rounds are ever needed; the cap only guards against arithmetic surprises.
    for (int round = 0; round < 256; ++round) {
        for (int32_t k : kBeatTable) {
            const float t = static_cast<float>(k) * 60.0f / (length / fs);
            if (t >= low && t < high) {
                *bpm = t;
                *beats = k;
                return true;
            }
        }
        const float oneBeat = 16.0f * 60.0f / (length / fs) * 0.0625f;
        if (oneBeat <= high) {
            length *= 0.5f;
        } else if (low == 90.0f) {
            low = 150.0f;
            high = 300.0f;
        } else {
            return false;
        }
    }
    return false;
}

bool CEfAudioFileIO::ReadBytes(CHfcFile* file, void* buffer, long count) {
    return count <= 0 || file->Read(buffer, count) == count;
}

bool CEfAudioFileIO::WriteBytes(CHfcFile* file, const void* buffer, long count) {
    return count <= 0 || file->Write(buffer, count) == count;
}

bool CEfAudioFileIO::BeginChunks(CHfcFile* file) {
    long here = 0;
    m_lFileEnd = 0;
    m_lWalkPos = 0;
    m_lBufferBytes = 0;
    m_lNextHole = 0;
    m_lFileAt = -1;
    m_bWalkFailed = false;
    if (!m_pWalkBuffer) m_pWalkBuffer.reset(new (std::nothrow) uint8_t[kWalkBufferBytes + 2 * kPageBytes]);
    // Without its buffer the walk finds nothing, as with a file it can't measure.
    if (!m_pWalkBuffer || !file->GetPos(&here) || !file->SetPos(0, CHfcFile::kFromEnd) ||
        !file->GetPos(&m_lFileEnd) || !file->SetPos(here, CHfcFile::kFromStart)) {
        m_lFileEnd = 0;
        m_bWalkFailed = true;
        return false;
    }
    m_lWalkPos = here;
    return true;
}

const uint8_t* CEfAudioFileIO::BufferAtWalk(CHfcFile* file) {
    if (m_lWalkPos + 8 > m_lFileEnd) return nullptr;
    const long offset = m_lWalkPos - m_lBufferStart;
    if (offset >= 0 && offset + 8 <= m_lBufferBytes) return m_pWalkData + offset;
    // Never beyond the end noted at the start, so the walk sees the file as it was then.
    const long rest = m_lFileEnd - m_lWalkPos;
    const long count = rest < kWalkBufferBytes ? rest : kWalkBufferBytes;
    m_lBufferStart = m_lWalkPos;
    m_lBufferBytes = 0;
    // The bytes lie at the same place in a page of the buffer as in a page of the file: some
    // processors copy many times slower into memory a little ahead of its source in the page.
    const auto page = reinterpret_cast<uintptr_t>(m_pWalkBuffer.get()) + kPageBytes - 1;
    m_pWalkData = reinterpret_cast<uint8_t*>(page - page % kPageBytes) + m_lWalkPos % kPageBytes;
    // Over a run of zeros the file is already where the buffer ends.
    if (m_lFileAt != m_lWalkPos && !file->SetPos(m_lWalkPos, CHfcFile::kFromStart)) {
        m_bWalkFailed = true;
        return nullptr;
    }
    const long n = file->Read(m_pWalkData, count);
    m_lBufferBytes = n > 0 ? n : 0;
    m_lFileAt = n > 0 ? m_lWalkPos + n : -1;
    return m_lBufferBytes >= 8 ? m_pWalkData : nullptr;
}

void CEfAudioFileIO::SkipEmptyChunks(CHfcFile* file) {
    // Each empty chunk is 8 zero bytes and leads to the next 8: the walk stops at the first header
    // that holds a byte other than zero, so it moves by whole headers over the zeros in the buffer.
    const uint8_t* p = m_pWalkData + (m_lWalkPos - m_lBufferStart);
    const long available = m_lBufferStart + m_lBufferBytes - m_lWalkPos;
    const long zeros = CountZeroBytes(p, available);
    m_lWalkPos += zeros / 8 * 8;
    if (zeros < available) return;
    // The zeros reach the buffer's end and may go on. A hole of a sparse file is zeros the file
    // system does not hold: walked over at once instead of read. Where the next hole begins is
    // asked once and kept, so stored zeros before it are read on without a question per buffer.
    if (m_lWalkPos < m_lNextHole) return;
    long data = 0;
    if (file->GetNextDataPos(m_lWalkPos, &data) && data > m_lWalkPos) {
        if (data > m_lFileEnd) data = m_lFileEnd;
        m_lWalkPos += (data - m_lWalkPos) / 8 * 8;
    }
    // Where the file system can't tell, it is asked again at the next buffer, as it always was.
    long hole = 0;
    if (file->GetNextHolePos(m_lWalkPos, &hole)) m_lNextHole = hole;
}

bool CEfAudioFileIO::ReadChunkHeader(CHfcFile* file, bool bigEndian, tagEfChunkHeader& header) {
    m_lFileAt = -1;  // the reader may have moved the file since the last header
    const uint8_t* raw = nullptr;
    while ((raw = BufferAtWalk(file)) != nullptr && CountZeroBytes(raw, 8) == 8) SkipEmptyChunks(file);
    if (!raw) return false;
    header.lStart = m_lWalkPos;
    std::memcpy(header.szId, raw, 4);
    header.szId[4] = 0;
    header.uSize = bigEndian ? HfcGetBE32(raw + 4) : HfcGetLE32(raw + 4);
    return true;
}

bool CEfAudioFileIO::SkipChunk(const tagEfChunkHeader& header) {
    // Sizes are unsigned: the next chunk always lies ahead, and never beyond the end.
    const long long next = static_cast<long long>(header.lStart) + 8 + header.uSize + (header.uSize & 1);
    if (next > m_lFileEnd) return false;
    m_lWalkPos = static_cast<long>(next);
    return true;
}

bool CEfAudioFileIO::EnterChunk(CHfcFile* file, const tagEfChunkHeader& header) {
    return file->SetPos(header.lStart + 8, CHfcFile::kFromStart);
}
