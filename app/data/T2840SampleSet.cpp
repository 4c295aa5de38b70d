/*
 * Keeps the document's sample banks and hands the base set's generic items out through
 * dynamic_cast, so a missing or foreign item comes back as null.
 */
#include "app/data/T2840SampleSet.h"

#include <new>

#include "app/data/T2840SampleData.h"

CT2840SampleSet::CT2840SampleSet() {
    SetMyNameText("SampleSet");
    for (int i = 0; i < kNumBanks; ++i)
        if (CT2840SampleData* bank = AddSampleData()) bank->Clear();
}

CEfData* CT2840SampleSet::NewData() {
    return new (std::nothrow) CT2840SampleData;
}

void CT2840SampleSet::Initialize() {
    for (int i = 0; i < GetNumData(); ++i) GetData(i)->Initialize();
}

bool CT2840SampleSet::Assign(CT2840SampleSet* other) {
    if (!other) return false;
    // Clear below would drop the very banks to be copied, so a self-copy must leave before it.
    if (other == this) return true;
    Clear();
    bool all = true;
    for (int i = 0; i < other->GetNumData(); ++i) {
        CT2840SampleData* bank = AddSampleData();
        // all stands last, so one failed bank does not keep the later ones from being copied.
        all = bank && bank->Assign(other->GetSampleData(i)) && all;
    }
    return all;
}

CT2840SampleData* CT2840SampleSet::AddSampleData() {
    return dynamic_cast<CT2840SampleData*>(AddData());
}

CT2840SampleData* CT2840SampleSet::InsertSampleData(int index) {
    return dynamic_cast<CT2840SampleData*>(InsertData(index));
}

CT2840SampleData* CT2840SampleSet::GetSampleData(int index) {
    return dynamic_cast<CT2840SampleData*>(GetData(index));
}
