// Every kind of data file the editor opens, fed from untrusted bytes: the first byte picks the
// kind (.q7a, .q7g, .q7p, .q7s, .zqa, .zqg, .zqs), the rest is the file. Each load goes into a
// temporary, as the program's open does, and is assigned to a live object only on success. A load
// either gives an object within the device's limits that saves and loads back to the same bytes,
// or fails with a file-error code its reader may raise; the live object changes only by a
// successful assign.
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <vector>

#include "app/core/T2840Exception.h"
#include "app/data/T2840AllData.h"
#include "app/data/T2840GlobalData.h"
#include "app/data/T2840ProgramMemoryData.h"
#include "app/data/T2840ProgramMemorySet.h"
#include "app/data/T2840SampleData.h"
#include "app/data/T2840SampleSet.h"
#include "fuzz/KeptBank.h"
#include "tests/support/MemoryFile.h"

namespace {

using namespace fuzzkeep;

enum { kAllData, kGlobal, kMemories, kSample, kEarlierAllData, kEarlierGlobal, kEarlierSample, kKinds };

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

// The objects are kept from one input to the next (see KeptBank.h). Renew puts each part that is
// no longer as new back; false when the object must be made anew.
bool Renew(CT2840GlobalData& global) {
    static CT2840GlobalData fresh;
    return global.Assign(&fresh);
}
bool Renew(CT2840ProgramMemorySet& set) {
    static CT2840ProgramMemorySet fresh;
    return set.Assign(&fresh) && set.GetNumData() == 8;
}
bool Renew(CT2840SampleData& bank) {
    RenewBank(bank, FramesWritten(bank));
    return true;
}
bool Renew(CT2840AllData& doc) {
    if (doc.GetSampleSet()->GetNumData() != 4 || !doc.GetGlobalData() || !Renew(*doc.GetGlobalData()) ||
        !Renew(*doc.GetProgramMemorySet()))
        return false;
    for (int i = 0; i < 4; ++i)
        if (!Renew(*doc.GetSampleData(i))) return false;
    return true;
}

template <class T>
class CKept {
public:
    CKept() { Make(); }
    T& operator*() { return *m_pObject; }
    T* operator->() { return m_pObject.get(); }
    // What a new object saves as.
    const Bytes& Fresh() const { return m_aFresh; }
    void Restore() {
        if (!Renew(*m_pObject)) Make();
        Check(Saved(*m_pObject) == m_aFresh);
    }

private:
    void Make() {
        m_pObject = std::make_unique<T>();
        if constexpr (std::is_same_v<T, CT2840SampleData>) m_pObject->Clear();
        if (m_aFresh.empty()) m_aFresh = Saved(*m_pObject);
    }
    std::unique_ptr<T> m_pObject;
    Bytes m_aFresh;
};

// The live object, the temporary a file is loaded into, and the one its save is loaded back into.
template <class T>
struct tagSubjects {
    CKept<T> live, loaded, again;
};

template <class T>
tagSubjects<T>& Subjects() {
    static tagSubjects<T> subjects;
    return subjects;
}

// Loads the file into the temporary; on success checks it, saves it, loads that again to the same
// bytes, and assigns it to the live object. On failure the code must be one of codes and the live
// object is untouched.
template <class T, class Prepare>
void OpenInto(const uint8_t* data, size_t size, std::initializer_list<int> codes, Prepare prepare) {
    tagSubjects<T>& s = Subjects<T>();
    bool ok = false;
    try {
        CTestMemoryFile file(CTestMemoryFile::kInPlace, data, size);
        ok = s.loaded->LoadFromFile(&file);
    } catch (const CT2840FileException& e) {
        bool known = false;
        for (int code : codes) known = known || code == e.GetErrorCode();
        Check(known);
    }
    if (ok) {
        T& loaded = *s.loaded;
        Check(IsSound(loaded));
        prepare(loaded);
        const Bytes& bytes = Saved(loaded, 0);
        CTestMemoryFile file(CTestMemoryFile::kInPlace, bytes.data(), bytes.size());
        Check(s.again->LoadFromFile(&file));
        Check(Saved(*s.again) == bytes);
        Check(s.live->Assign(&loaded));
        Check(Saved(*s.live) == bytes);
        s.live.Restore();
        s.again.Restore();
    } else {
        Check(Saved(*s.live) == s.live.Fresh());
    }
    s.loaded.Restore();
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
        case kEarlierAllData:
            // The earlier model's memories are not taken over.
            OpenInto<CT2840AllData>(data, size, {2, 4, 6, 12, 13}, [kind](CT2840AllData& doc) {
                if (kind == kEarlierAllData) doc.ProgramMemorySetInitialize();
            });
            break;
        case kGlobal:
        case kEarlierGlobal:
            OpenInto<CT2840GlobalData>(data, size, {2, 4, 6}, [](CT2840GlobalData&) {});
            break;
        case kMemories:
            OpenInto<CT2840ProgramMemorySet>(data, size, {2, 4, 6}, [](CT2840ProgramMemorySet&) {});
            break;
        default:
            OpenInto<CT2840SampleData>(data, size, {2, 4, 12}, [](CT2840SampleData&) {});
            break;
    }
    return 0;
}
