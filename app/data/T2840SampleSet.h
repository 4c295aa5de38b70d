#pragma once

#include "framework/data/EfT2840DataSet.h"

class CT2840SampleData;

// The document's four sample banks, A to D. The set is never filed by itself.
class CT2840SampleSet : public CEfT2840DataSet {
public:
    enum { kNumBanks = 4 };

    // Four empty banks.
    CT2840SampleSet();
    ~CT2840SampleSet() override = default;

    // Clears every bank.
    void Initialize() override;

    using CEfT2840DataSet::Assign;
    // Rebuilds the banks as copies of other's; false when a copy failed.
    virtual bool Assign(CT2840SampleSet* other);
    CT2840SampleData* AddSampleData();
    CT2840SampleData* InsertSampleData(int index);
    bool DeleteSampleData(int index) { return DeleteData(index); }
    bool MoveSampleData(int from, int to) { return MoveData(from, to); }
    // The bank at index, or null.
    CT2840SampleData* GetSampleData(int index);

protected:
    CEfData* NewData() override;
};
