#pragma once

#include <string>

#include "app/data/T2840AllData.h"
#include "app/data/T2840SampleData.h"
#include "platform/core/HfcFile.h"

// The largest document there is, for the benchmarks: four banks, each a full one-shot sample of
// content of its own.
constexpr int kBenchBanks = 4;
constexpr int kBenchBankFrames = CT2840SampleData::kMaxFrames;

inline void FillFullBanks(CT2840AllData& doc) {
    for (int b = 0; b < kBenchBanks; ++b) {
        CT2840SampleData* bank = doc.GetSampleData(b);
        for (int f = 0; f < kBenchBankFrames; ++f) {
            bank->SetAudioData(f, 0, ((f * 37 + b * 1009) % 65536) - 32768);
            bank->SetAudioData(f, 1, 32767 - ((f * 101 + b * 7) % 65536));
        }
        bank->SetSampleType(0);
        bank->SetLoadedSampleFrameLength(kBenchBankFrames);
    }
}

// Saves the document as an all-data file, as the program does.
inline bool SaveAllDataFile(CT2840AllData& doc, const std::string& path) {
    CHfcFile file;
    if (!file.Open(path.c_str(), 2)) return false;
    const bool saved = doc.SaveToFile(&file) && file.Commit();
    file.Close();
    return saved;
}
