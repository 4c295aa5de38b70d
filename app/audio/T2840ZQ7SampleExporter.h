#pragma once

#include "app/audio/T2840SampleExporter.h"

// Writes a bank as the program's sample file; a 44.1 kHz bank is converted to 48 kHz first.
class CT2840ZQ7SampleExporter : public CT2840SampleExporter {
public:
    CT2840ZQ7SampleExporter() = default;
    ~CT2840ZQ7SampleExporter() override = default;

    // 4 for "q7s" (three characters compared), else -1.
    static int CheckExtension(const char* name);
    int CheckKind(const char* name) override { return CheckExtension(name); }
    const char* OnNeedSaveDialogTitle() override { return "Export to ZQ7+ Sample Data File"; }
    const char* OnNeedFileExtension() override { return ".q7s"; }

protected:
    bool SaveSample(CHfcFile* file, CT2840SampleData* sample) override;
    const char* GetDefaultName() override { return "Untitled.q7s"; }
};
