#include "app/audio/T2840SampleExporter.h"

#include "platform/core/HfcUtil.h"

bool CT2840SampleExporter::HasExtension(const char* name, const char* extension, int count) {
    const char* found = ExtractExtension(name);
    return found && StrCompareNCS(found, extension, count) == 0;
}

bool CT2840SampleExporter::OnFileSave(CHfcFile* file, const char*) {
    CT2840SampleData* sample = GetTarget();
    if (!sample) return false;
    // A cancel of an earlier conversion must not make this save's failure look like one.
    sample->SetProgressDialogCanceled(false);
    return SaveGuarded([&] { return SaveSample(file, sample); }, [&] { return OnIsSaveCanceled(); });
}

bool CT2840SampleExporter::OnIsSaveCanceled() {
    // Only the sample file converts first, behind a window the user may cancel.
    return GetTarget() && GetTarget()->IsProgressDialogCanceled();
}

void CT2840SampleExporter::OnSaveDialogConfiguration(CHfcFileDialog* dialog) {
    ConfigureSave(dialog, OnNeedSaveDialogTitle(), GetDefaultName());
}
