#include "framework/audio/EfAudioFileIO.h"

#include <cstring>

#include "framework/data/EfAudioData.h"
#include "platform/core/HfcFile.h"

namespace {

constexpr double kMaxImportSeconds = 13.994666666666667;
constexpr int32_t kBeatTable[] = {1, 2, 4, 8, 16};

}  // namespace

int32_t CEfAudioFileIO::GetMaxImportFrames(int32_t rate) {
    return rate > 0 ? static_cast<int32_t>(rate * kMaxImportSeconds) : 0;
}

bool CEfAudioFileIO::PrepareImportBuffer(CEfAudioData* data, int32_t frames) {
    if (!data->SetNumChannels(2, false) || !data->SetBitsPerSample(16, false) ||
        !data->SetAudioFrameLength(frames, false) || !data->ReallocAudioData() || !data->IsAllocated()) {
        return false;
    }
    std::memset(data->GetAudioDataPtr(), 0, static_cast<size_t>(data->GetAudioMemorySize()));
    return true;
}

void CEfAudioFileIO::DecodeFrames(CEfAudioData* data, const uint8_t* src, int32_t frames, int32_t channels,
                                  int32_t bits, bool bigEndian) {
    const int32_t bytes = bits / 8;
    for (int32_t f = 0; f < frames; ++f) {
        for (int32_t c = 0; c < channels; ++c) {
            const uint8_t* p = src + (static_cast<long>(f) * channels + c) * bytes;
            int32_t v = 0;
            if (bytes == 1) {
                v = bigEndian ? static_cast<int8_t>(p[0]) * 256 : (p[0] - 128) * 256;
            } else {
                // The two most significant bytes; a 24-bit value's lowest byte is dropped.
                const uint8_t* top = bigEndian ? p : p + bytes - 2;
                v = static_cast<int16_t>(bigEndian ? HfcGetBE16(top) : HfcGetLE16(top));
            }
            data->SetAudioData(f, c, v);
        }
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
    if (!file->GetPos(&here) || !file->SetPos(0, 1) || !file->GetPos(&m_lFileEnd)) return false;
    return file->SetPos(here, 2);
}

bool CEfAudioFileIO::ReadChunkHeader(CHfcFile* file, bool bigEndian, tagEfChunkHeader& header) {
    uint8_t raw[8];
    if (!file->GetPos(&header.lStart) || header.lStart + 8 > m_lFileEnd || !ReadBytes(file, raw, 8))
        return false;
    std::memcpy(header.szId, raw, 4);
    header.szId[4] = 0;
    header.uSize = bigEndian ? HfcGetBE32(raw + 4) : HfcGetLE32(raw + 4);
    return true;
}

bool CEfAudioFileIO::SkipChunk(CHfcFile* file, const tagEfChunkHeader& header) {
    // Sizes are unsigned: the next chunk always lies ahead, and never beyond the end.
    const long long next = static_cast<long long>(header.lStart) + 8 + header.uSize + (header.uSize & 1);
    if (next > m_lFileEnd) return false;
    return file->SetPos(static_cast<long>(next), 2);
}
