// Untrusted audio files: every input is read as a WAVE and then as an AIFF file into one sample
// bank, from memory. Refusals are file errors; anything else (a crash, a sanitizer report) is a
// fault. The bank is kept from one input to the next and put back to a new one's state after each
// (see KeptBank.h).
#include <cstddef>
#include <cstdint>

#include "app/audio/T2840AiffFileIO.h"
#include "app/audio/T2840WaveFileIO.h"
#include "app/data/T2840SampleData.h"
#include "framework/core/EfException.h"
#include "fuzz/KeptBank.h"
#include "tests/support/MemoryFile.h"

namespace {

template <class TReader>
void ReadAs(const uint8_t* data, size_t size, CT2840SampleData& sample) {
    CTestMemoryFile file(CTestMemoryFile::kInPlace, data, size);
    TReader reader;
    try {
        reader.LoadFromFile(&sample, &file);
    } catch (const CEfException&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A whole bank's length of 16-bit stereo at 48 kHz, and room around it.
    if (size > (4u << 20)) return 0;
    static CT2840SampleData& sample = *[] {
        auto* bank = new CT2840SampleData;
        bank->Clear();
        return bank;
    }();
    ReadAs<CT2840WaveFileIO>(data, size, sample);
    ReadAs<CT2840AiffFileIO>(data, size, sample);
    fuzzkeep::RenewBank(sample, fuzzkeep::FramesWritten(sample));
    return 0;
}
