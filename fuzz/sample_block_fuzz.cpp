// The sample bank's 'ZQ7S' block image, as pasted or dropped, fed from untrusted bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/data/T2840SampleData.h"

namespace {

std::vector<unsigned char> Image(CT2840SampleData& s) {
    std::vector<unsigned char> out(static_cast<size_t>(s.GetBlockSize()));
    if (!s.GetBlockData(out.data(), static_cast<int>(out.size()), 0)) std::abort();
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (4 << 20)) return 0;
    const int length = static_cast<int>(size);

    CT2840SampleData bank;
    bank.Clear();
    const std::vector<unsigned char> before = Image(bank);
    if (!bank.SetBlockData(data, length)) {
        if (Image(bank) != before) std::abort();  // a refused image changes nothing
        return 0;
    }
    // What is taken is a bank of this program, with consistent play points.
    if (bank.GetNumChannels() != 2 || bank.GetBitsPerSample() != 16 ||
        bank.GetAudioFrameLength() > CT2840SampleData::kMaxFrames ||
        bank.GetLoadedSampleFrameLength() > bank.GetAudioFrameLength() || bank.GetPlayStartPoint() < 0 ||
        bank.GetPlayEndPoint() < bank.GetPlayStartPoint() ||
        bank.GetPlayEndPoint() > bank.GetAudioFrameLength() ||
        bank.GetPlayLength() != bank.GetPlayEndPoint() - bank.GetPlayStartPoint())
        std::abort();
    // Its own image is taken back unchanged.
    const std::vector<unsigned char> image = Image(bank);
    CT2840SampleData again;
    again.Clear();
    if (!again.SetBlockData(image.data(), static_cast<int>(image.size())) || Image(again) != image)
        std::abort();
    return 0;
}
