// Every kind of data file the editor opens, fed from untrusted bytes: the first byte picks the
// kind (.q7a, .q7g, .q7p, .q7s, .zqa, .zqg, .zqs), the rest is the file. Each load goes into a
// temporary, as the program's open does, and is assigned to a live object only on success. A load
// either gives an object within the device's limits that saves and loads back to the same bytes,
// or fails with a file-error code its reader may raise; the live object changes only by a
// successful assign.
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "app/data/T2840AllData.h"
#include "app/data/T2840GlobalData.h"
#include "app/data/T2840ProgramMemoryData.h"
#include "app/data/T2840ProgramMemorySet.h"
#include "app/data/T2840SampleData.h"
#include "app/data/T2840SampleSet.h"
#include "app/shell/T2840Exception.h"
#include "tests/support/MemoryFile.h"

namespace {

using Bytes = std::vector<unsigned char>;

enum { kAllData, kGlobal, kMemories, kSample, kEarlierAllData, kEarlierGlobal, kEarlierSample, kKinds };

void Check(bool condition) {
    if (!condition) std::abort();
}

template <class T>
Bytes Saved(T& object) {
    CTestMemoryFile file;
    Check(object.SaveToFile(&file));
    return file.Bytes();
}

bool IsBankSound(CT2840SampleData* bank) {
    return bank && bank->GetSamplesPerSec() == 48000 && bank->GetNumChannels() == 2 &&
           bank->GetBitsPerSample() == 16 && bank->GetAudioFrameLength() == CT2840SampleData::kMaxFrames &&
           bank->GetLoadedSampleFrameLength() >= 0 &&
           bank->GetLoadedSampleFrameLength() <= CT2840SampleData::kMaxFrames &&
           bank->GetNumNativeSampleFrames() <= CT2840SampleData::kMaxFrames &&
           bank->GetPlayStartPoint() == 0 && bank->GetPlayEndPoint() >= 0 &&
           bank->GetPlayEndPoint() <= bank->GetAudioFrameLength();
}

bool IsSound(CT2840AllData& doc) {
    if (doc.GetSampleSet()->GetNumData() != 4 || doc.GetProgramMemorySet()->GetNumData() != 8) return false;
    for (int i = 0; i < 4; ++i)
        if (!IsBankSound(doc.GetSampleData(i))) return false;
    return doc.GetGlobalData() != nullptr;
}

bool IsSound(CT2840GlobalData&) {
    return true;
}
bool IsSound(CT2840ProgramMemorySet& set) {
    return set.GetNumData() == 8;
}
bool IsSound(CT2840SampleData& bank) {
    return IsBankSound(&bank);
}

// Loads the file into a temporary T; on success checks it, saves it, loads that again to the same
// bytes, and assigns it to live. On failure the code must be one of codes and live is untouched.
template <class T, class Prepare>
void OpenInto(T& live, const uint8_t* data, size_t size, std::initializer_list<int> codes, Prepare prepare) {
    const Bytes before = Saved(live);
    T loaded;
    bool ok = false;
    try {
        CTestMemoryFile file(data, size);
        ok = loaded.LoadFromFile(&file);
    } catch (const CT2840FileException& e) {
        bool known = false;
        for (int code : codes) known = known || code == e.GetErrorCode();
        Check(known);
    }
    if (!ok) {
        Check(Saved(live) == before);
        return;
    }
    Check(IsSound(loaded));
    prepare(loaded);
    const Bytes bytes = Saved(loaded);
    CTestMemoryFile again(bytes);
    T reloaded;
    Check(reloaded.LoadFromFile(&again));
    Check(Saved(reloaded) == bytes);
    Check(live.Assign(&loaded));
    Check(Saved(live) == bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Four whole banks and their chunks fit well inside this.
    if (size < 1 || size > (12u << 20)) return 0;
    const int kind = data[0] % kKinds;
    ++data;
    --size;
    switch (kind) {
        case kAllData:
        case kEarlierAllData: {
            CT2840AllData live;
            // The earlier model's memories are not taken over.
            OpenInto(live, data, size, {2, 4, 6, 12, 13}, [kind](CT2840AllData& doc) {
                if (kind == kEarlierAllData) doc.ProgramMemorySetInitialize();
            });
            break;
        }
        case kGlobal:
        case kEarlierGlobal: {
            CT2840GlobalData live;
            OpenInto(live, data, size, {2, 4, 6}, [](CT2840GlobalData&) {});
            break;
        }
        case kMemories: {
            CT2840ProgramMemorySet live;
            OpenInto(live, data, size, {2, 4, 6}, [](CT2840ProgramMemorySet&) {});
            break;
        }
        default: {
            CT2840SampleData live;
            live.Clear();
            OpenInto(live, data, size, {2, 4, 12}, [](CT2840SampleData&) {});
            break;
        }
    }
    return 0;
}
