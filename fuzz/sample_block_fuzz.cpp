// The sample bank's 'ZQ7S' block image, as pasted or dropped, fed from untrusted bytes. The image
// goes onto a bank that holds no frames (as after an empty paste): what the image does to a bank
// doesn't depend on the frames it held, and an empty bank keeps the check of a refusal to the
// image's header. The banks are kept from one input to the next and put back after each, and
// images are read into kept buffers: a bank's worth of allocation costs more than an input.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/data/T2840SampleData.h"

namespace {

using Bytes = std::vector<unsigned char>;

void Check(bool condition) {
    if (!condition) std::abort();
}

// The bank's image, in one of two kept buffers. Valid until the next image into the same buffer.
const Bytes& Image(CT2840SampleData& s, int buffer) {
    static Bytes buffers[2];
    Bytes& out = buffers[buffer];
    out.resize(static_cast<size_t>(s.GetBlockSize()));
    Check(s.GetBlockData(out.data(), static_cast<int>(out.size()), 0));
    return out;
}

// A new bank's settings without frames.
const Bytes& EmptyImage() {
    static const Bytes image = [] {
        CT2840SampleData bank;
        bank.Clear();
        Check(bank.SetAudioFrameLength(0, true));
        return Image(bank, 0);
    }();
    return image;
}

// One of the two kept banks, as EmptyImage() makes it.
CT2840SampleData& Renewed(int which) {
    static CT2840SampleData banks[2];
    CT2840SampleData& bank = banks[which];
    Check(bank.SetBlockData(EmptyImage().data(), static_cast<int>(EmptyImage().size())));
    Check(Image(bank, which) == EmptyImage());
    return bank;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A whole bank's image, and room around it.
    if (size > (4 << 20)) return 0;
    const int length = static_cast<int>(size);

    static CT2840SampleData& bank = Renewed(0);
    if (!bank.SetBlockData(data, length)) {
        Check(Image(bank, 0) == EmptyImage());  // a refused image changes nothing
        return 0;
    }
    // What is taken is a bank of this program, with consistent play points.
    Check(bank.GetNumChannels() == 2 && bank.GetBitsPerSample() == 16 &&
          bank.GetAudioFrameLength() <= CT2840SampleData::kMaxFrames &&
          bank.GetLoadedSampleFrameLength() <= bank.GetAudioFrameLength() && bank.GetPlayStartPoint() >= 0 &&
          bank.GetPlayEndPoint() >= bank.GetPlayStartPoint() &&
          bank.GetPlayEndPoint() <= bank.GetAudioFrameLength() &&
          bank.GetPlayLength() == bank.GetPlayEndPoint() - bank.GetPlayStartPoint());
    // Its own image is taken back unchanged.
    const Bytes& image = Image(bank, 0);
    CT2840SampleData& again = Renewed(1);
    Check(again.SetBlockData(image.data(), static_cast<int>(image.size())) && Image(again, 1) == image);
    Renewed(0);
    Renewed(1);
    return 0;
}
