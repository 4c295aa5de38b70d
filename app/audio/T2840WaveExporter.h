#pragma once

#include "app/audio/T2840SampleExporter.h"

// Writes a bank's played part as a WAVE file, at the bank's own rate.
class CT2840WaveExporter : public CT2840SampleExporter {
public:
    CT2840WaveExporter() = default;
    ~CT2840WaveExporter() override = default;

    // 1 for "wav" (three characters compared), else -1.
    static int CheckExtension(const char* name);
    int CheckKind(const char* name) override { return CheckExtension(name); }
    const char* OnNeedSaveDialogTitle() override { return "Export to Wave"; }
    const char* OnNeedFileExtension() override { return ".wav"; }

protected:
    bool SaveSample(CHfcFile* file, CT2840SampleData* sample) override;
    const char* GetDefaultName() override { return "Untitled.wav"; }
};
