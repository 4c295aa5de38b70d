#pragma once

#include <cstdint>

#include "app/data/T2840FileIO.h"
#include "app/data/T2840ProgramMemorySet.h"

// The load and save dialogs of the program memory files (.q7p), made for one call by the page that
// loads or saves them. Nothing is remembered beyond the call, so Save always asks.
class CT2840ProgramMemoryDataIO : public CT2840TargetFileIO<CT2840ProgramMemorySet> {
public:
    CT2840ProgramMemoryDataIO() = default;
    ~CT2840ProgramMemoryDataIO() override = default;

    using CT2840TargetFileIO::FileSave;
    int32_t FileSave(CT2840ProgramMemorySet* target, CHfcWindow* parent) {
        return FileSaveAs(target, parent);
    }

    // "q7p" (three characters compared).
    static bool CheckExtension(const char* name) { return MatchExtension(name, "q7p"); }

    bool OnFileFiltering(CHfcFile*, const char* name) override { return CheckExtension(name); }
    bool OnFileOpen(CHfcFile* file, const char* name) override {
        return OpenDataFile(file, CheckExtension(name));
    }
    bool OnFileSave(CHfcFile* file, const char*) override { return SaveDataFile(file); }
    void OnSaveDialogConfiguration(CHfcFileDialog* dialog) override {
        ConfigureSave(dialog, OnNeedSaveDialogTitle(), "Untitled.q7p", OnNeedFileExtension());
    }
    const char* OnNeedOpenDialogTitle() override { return "Load ZQ7+ Program Memory Data File"; }
    const char* OnNeedSaveDialogTitle() override { return "Save ZQ7+ Program Memory Data File"; }
    const char* OnNeedFileExtension() override { return ".q7p"; }
};
