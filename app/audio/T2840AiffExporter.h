#pragma once

#include "app/audio/T2840SampleExporter.h"

// Writes a bank's played part as an AIFF file, at the bank's own rate.
class CT2840AiffExporter : public CT2840SampleExporter {
public:
    CT2840AiffExporter() = default;
    ~CT2840AiffExporter() override = default;

    // 2 for "aif" (three characters) or "aiff" (four), else -1.
    static int CheckExtension(const char* name);
    int CheckKind(const char* name) override { return CheckExtension(name); }
    const char* OnNeedSaveDialogTitle() override { return "Export to AIFF"; }
    const char* OnNeedFileExtension() override { return ".aif"; }

protected:
    bool SaveSample(CHfcFile* file, CT2840SampleData* sample) override;
    const char* GetDefaultName() override { return "Untitled.aif"; }
};
