#pragma once

#include "app/data/T2840FileIO.h"
#include "app/data/T2840SampleData.h"

// The export of a bank into a file of one kind, through the save dialog. Made for one call; every
// failure is shown and leaves any file of the chosen name as it was.
class CT2840SampleExporter : public CT2840TargetFileIO<CT2840SampleData> {
public:
    // True only when the file was written.
    bool Export(CT2840SampleData* target, CHfcWindow* parent) {
        return FileSaveAs(target, parent) == kResultDone;
    }

    // The kind a name's extension gives, or -1 for a name without an extension or of another
    // kind. It only narrows what the dialog lists: a name without the extension is written too.
    virtual int CheckKind(const char* name) = 0;

    bool OnFileFiltering(CHfcFile*, const char* name) override { return CheckKind(name) != -1; }
    bool OnFileSave(CHfcFile* file, const char* name) override;
    bool OnIsSaveCanceled() override;
    void OnSaveDialogConfiguration(CHfcFileDialog* dialog) override;

protected:
    // Writes the bank; throws CT2840FileException, or answers false when it stopped.
    virtual bool SaveSample(CHfcFile* file, CT2840SampleData* sample) = 0;
    virtual const char* GetDefaultName() = 0;
    // True when the extension of name begins with extension's count characters.
    static bool HasExtension(const char* name, const char* extension, int count);
};
