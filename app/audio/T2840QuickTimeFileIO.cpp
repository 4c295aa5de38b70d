#include "app/audio/T2840QuickTimeFileIO.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "app/core/T2840Exception.h"
#include "app/data/T2840SampleData.h"
#include "framework/audio/EfAudioFileIO.h"
#include "platform/core/HfcByteOrder.h"
#include "platform/media/HfcMovieAudio.h"

namespace {

constexpr int kRate = 48000;
// Frames decoded per call.
constexpr long kChunkFrames = 16384;

[[noreturn]] void Fail(int code) {
    throw CT2840FileException(code);
}

}  // namespace

double CT2840QuickTimeFileIO::GainForPeak(double peak) {
    return peak > 1.0 ? 1.0 / peak : 1.0;
}

int CT2840QuickTimeFileIO::ToSample(float value, double gain) {
    if (!std::isfinite(value)) return 0;
    const double scaled = std::trunc(32767.0 * double(value) * gain);
    // Only the largest value sets the gain, so a deeper trough still has to be held in range.
    if (scaled > 32767.0) return 32767;
    if (scaled < -32768.0) return -32768;
    return int(scaled);
}

void CT2840QuickTimeFileIO::AdjustLoadingData(CT2840SampleData* sample) {
    sample->SetOriginalTempo(120.0);
    sample->SetBeat(4);
}

bool CT2840QuickTimeFileIO::LoadFromFile(CT2840SampleData* sample, const char* path) {
    const long capacity = CT2840SampleData::kMaxFrames;
    CHfcMovieAudio* movie = HfcGetMovieAudio();
    if (!sample || !movie) Fail(CT2840FileException::kQuickTimeError);
    std::unique_ptr<CHfcMovieAudioStream> stream = movie->Open(path, kRate);
    if (!stream) Fail(CT2840FileException::kQuickTimeError);
    const int channels = stream->GetNumChannels() >= 2 ? 2 : 1;

    // Only the two channels the bank keeps are decoded, and never more than the bank holds.
    std::vector<float> planes[2];
    long frames = 0;
    try {
        while (frames < capacity) {
            // The planes grow with what is decoded, so a short file costs no more than it holds.
            const long want = std::min(kChunkFrames, capacity - frames);
            for (int c = 0; c < channels; ++c) planes[c].resize(size_t(frames + want));
            float* at[2] = {planes[0].data() + frames, channels == 2 ? planes[1].data() + frames : nullptr};
            const long got = stream->Read(at, want);
            if (got < 0) Fail(CT2840FileException::kQuickTimeError);
            if (got == 0) break;
            frames += got;
        }
    } catch (const std::bad_alloc&) {
        Fail(CT2840FileException::kRealloc);
    }
    // A bank's worth decoded: one frame more tells whether the file went on.
    m_dFileSeconds = stream->GetSeconds();
    m_bCut = false;
    if (frames == capacity) {
        float extra[2];
        float* at[2] = {&extra[0], &extra[1]};
        m_bCut = stream->Read(at, 1) > 0;
    }
    stream.reset();

    // The loaded copy; the sample takes it only once it is complete.
    CT2840SampleData loaded;
    loaded.InitializeSampleInfo();
    loaded.SetSamplesPerSec(kRate, false);
    if (!CEfAudioFileIO::PrepareImportBuffer(&loaded, int32_t(capacity))) Fail(CT2840FileException::kRealloc);
    loaded.SetLoadedSampleFrameLength(frames);

    double peak = 0.0;
    for (int c = 0; c < channels; ++c)
        for (long i = 0; i < frames; ++i) {
            const float v = planes[c][size_t(i)];
            if (std::isfinite(v) && v > peak) peak = v;
        }
    const double gain = GainForPeak(peak);
    uint8_t* out = loaded.GetAudioDataPtr();
    const std::vector<float>& right = planes[channels - 1];
    for (long i = 0; i < frames; ++i) {
        HfcPutLE16(out + i * 4, uint32_t(ToSample(planes[0][size_t(i)], gain)));
        HfcPutLE16(out + i * 4 + 2, uint32_t(ToSample(right[size_t(i)], gain)));
    }

    AdjustLoadingData(&loaded);
    loaded.CalcPlayEndPoint();
    sample->TakeOver(&loaded);
    return true;
}
