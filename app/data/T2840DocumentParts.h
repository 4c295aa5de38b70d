#pragma once

#include <memory>
#include <vector>

#include "app/core/T2840DocumentPartNumbers.h"

class CEfAudioData;
class CT2840SampleData;

// The document as copies of its parts that are shared and never changed once made (the history of
// changes keeps them so): each bank's audio and its play settings, each program memory's block and
// the global data's block. Another thread may read them while the document goes on changing.
struct tagT2840DocumentParts {
    enum { kNumBanks = tagT2840Part::kNumBanks, kNumMemories = tagT2840Part::kNumMemories };
    struct tagBank {
        std::shared_ptr<const CEfAudioData> audio;
        // The play settings alone; its own audio is none (its format says nothing of the bank's).
        std::shared_ptr<const CT2840SampleData> settings;
    };
    tagBank banks[kNumBanks];
    std::shared_ptr<const std::vector<unsigned char>> memories[kNumMemories];
    std::shared_ptr<const std::vector<unsigned char>> global;
};
