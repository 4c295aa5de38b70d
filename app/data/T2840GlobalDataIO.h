#pragma once

#include <cstdint>

#include "app/data/T2840FileIO.h"
#include "app/data/T2840GlobalData.h"

// The load and save dialogs of the global data files (.q7g, and the earlier model's .zqg to open), made for
// one call by the page that loads or saves them. Nothing is remembered beyond the call, so Save always asks.
class CT2840GlobalDataIO : public CT2840TargetFileIO<CT2840GlobalData> {
public:
    CT2840GlobalDataIO() = default;
    ~CT2840GlobalDataIO() override = default;

    using CT2840TargetFileIO::FileSave;
    int32_t FileSave(CT2840GlobalData* target, CHfcWindow* parent) { return FileSaveAs(target, parent); }

    // "q7g" or "zqg" (three characters compared).
    static bool CheckExtension(const char* name) {
        return MatchExtension(name, "q7g") || MatchExtension(name, "zqg");
    }

    bool OnFileFiltering(CHfcFile*, const char* name) override { return CheckExtension(name); }
    bool OnFileOpen(CHfcFile* file, const char* name) override {
        return OpenDataFile(file, CheckExtension(name));
    }
    bool OnFileSave(CHfcFile* file, const char*) override { return SaveDataFile(file); }
    void OnSaveDialogConfiguration(CHfcFileDialog* dialog) override {
        ConfigureSave(dialog, OnNeedSaveDialogTitle(), "Untitled.q7g", OnNeedFileExtension());
    }
    const char* OnNeedOpenDialogTitle() override { return "Load ZQ7+ Global Data File"; }
    const char* OnNeedSaveDialogTitle() override { return "Save ZQ7+ Global Data File"; }
    const char* OnNeedFileExtension() override { return ".q7g"; }
};
