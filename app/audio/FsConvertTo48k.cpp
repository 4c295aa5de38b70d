#include "app/audio/FsConvertTo48k.h"

#include <cmath>
#include <memory>
#include <new>

#include "app/audio/FsConverter.h"
#include "framework/data/EfAudioData.h"

namespace {

// The outputs one block can give: 160 / 147 of its frames, plus one for the phase carry.
constexpr int32_t kBlockOutputs = kFsConvertBlockFrames * 160 / 147 + 2;

std::unique_ptr<float[]> Floats(size_t n) {
    return std::unique_ptr<float[]>(new (std::nothrow) float[n]);
}

}  // namespace

int32_t FsConvertTo48k(const CEfAudioData& src, int32_t frames, CEfAudioData& dst,
                       const std::function<bool()>& afterBlock) {
    if (frames < 0) frames = 0;
    CFsConverter conv(2, 0);
    conv.SetSideLobeAttenuation(120.0);
    if (!conv.SetFilterCoeffs(15361, 44100, 22050, 160, 147)) return -1;

    std::unique_ptr<float[]> in[2] = {Floats(kFsConvertBlockFrames), Floats(kFsConvertBlockFrames)};
    std::unique_ptr<float[]> out[2] = {Floats(kBlockOutputs), Floats(kBlockOutputs)};
    if (!in[0] || !in[1] || !out[0] || !out[1]) return -1;
    float* inPtr[2] = {in[0].get(), in[1].get()};
    float* outPtr[2] = {out[0].get(), out[1].get()};

    dst.SetSamplesPerSec(48000, false);
    dst.SetAudioFrameLength(kFsConvertBankFrames, false);
    if (!dst.ReallocAudioData()) return -1;  // zero-filled by the buffer itself

    const int32_t max = src.GetMaxValue();
    const float scale = static_cast<float>(max);
    const double limit = dst.GetMaxValue();
    const float dstScale = static_cast<float>(dst.GetMaxValue());
    int64_t written = 0;
    for (int32_t pos = 0; pos < frames; pos += kFsConvertBlockFrames) {
        const int32_t n = frames - pos < kFsConvertBlockFrames ? frames - pos : kFsConvertBlockFrames;
        for (int32_t f = 0; f < n; ++f)
            for (int c = 0; c < 2; ++c)
                in[c][f] = max ? static_cast<float>(src.GetAudioData(pos + f, c)) / scale : 0.0f;
        const int produced = conv.Process(inPtr, outPtr, n);
        for (int k = 0; k < produced; ++k) {
            for (int c = 0; c < 2; ++c) {
                double v = std::trunc(dstScale * out[c][k]);
                v = v < -limit ? -limit : (v > limit ? limit : v);
                dst.SetAudioData(static_cast<long>(written + k), c, static_cast<long>(v));
            }
        }
        written += produced;
        if (afterBlock && !afterBlock()) return -1;
    }
    const int32_t capacity = dst.GetAudioFrameLength();
    return written < capacity ? static_cast<int32_t>(written) : capacity;
}
