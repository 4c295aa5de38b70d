#pragma once

// Sample banks a fuzz harness keeps from one input to the next. Under the sanitizers a bank-sized
// allocation, with the faults of its fresh pages, costs more than most inputs' whole work, and a
// new document makes four: so a harness makes its objects once and, after every input, puts each
// back to what a new one is. A save shows all of a bank that the harnesses' checks (or a later load
// into it) can see, so a bank of the new form that saves as a new one does is one.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/data/T2840SampleData.h"
#include "tests/support/MemoryFile.h"

namespace fuzzkeep {

using Bytes = std::vector<unsigned char>;

inline void Check(bool condition) {
    if (!condition) std::abort();
}

// The object's save, in one of two kept files whose room outlives the input (a file of several
// megabytes would otherwise grow anew, by copies, for every save). Valid until the next save into
// the same file.
template <class T>
const Bytes& Saved(T& object, int file = 1) {
    static CTestMemoryFile files[2];
    CTestMemoryFile& f = files[file];
    f.Bytes().clear();
    Check(f.SetPos(0, CHfcFile::kFromStart));
    Check(object.SaveToFile(&f));
    return f.Bytes();
}

// A bank as Clear() makes it.
inline CT2840SampleData& NewBank() {
    static CT2840SampleData* bank = [] {
        auto* b = new CT2840SampleData;
        b->Clear();
        return b;
    }();
    return *bank;
}

// 48 kHz stereo 16-bit with a whole bank's buffer, as Clear() makes it.
inline bool HasNewForm(CT2840SampleData& bank) {
    return bank.GetSamplesPerSec() == 48000 && bank.GetNumChannels() == 2 && bank.GetBitsPerSample() == 16 &&
           bank.GetAudioFrameLength() == CT2840SampleData::kMaxFrames && bank.IsAllocated() &&
           bank.GetAudioMemorySize() == NewBank().GetAudioMemorySize();
}

inline bool IsAsNew(CT2840SampleData& bank) {
    static const Bytes fresh = Saved(NewBank());
    return HasNewForm(bank) && bank.GetLoadedSampleFrameLength() == 0 && bank.GetPlayStartPoint() == 0 &&
           bank.GetPlayEndPoint() == NewBank().GetPlayEndPoint() && Saved(bank) == fresh;
}

// The bytes of the bank's audio that its last use may have written. What loads, copies and
// conversions fill leaves silence after the frames the bank holds (or writes of a loop); a block
// image may write anywhere.
inline int64_t FramesWritten(CT2840SampleData& bank) {
    return int64_t{4} * std::max(bank.GetLoadedSampleFrameLength(), bank.GetNumNativeSampleFrames());
}
inline int64_t AnyWritten(CT2840SampleData& bank) {
    return bank.GetAudioMemorySize();
}

// Puts the bank back to what Clear() makes. One still of the new form keeps its buffer, with the
// written part cleared, rather than have Clear() map a new one whose pages the next use would
// fault in again.
inline void RenewBank(CT2840SampleData& bank, int64_t written) {
    if (IsAsNew(bank)) return;
    if (HasNewForm(bank)) {
        const int64_t bytes = std::min<int64_t>(written, bank.GetAudioMemorySize());
        if (bytes > 0) std::memset(bank.GetAudioDataPtr(), 0, static_cast<size_t>(bytes));
        bank.InitializeSampleInfo();
    } else {
        bank.Clear();
    }
    Check(IsAsNew(bank));
}

}  // namespace fuzzkeep
