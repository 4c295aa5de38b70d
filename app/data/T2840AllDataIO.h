#pragma once

#include <cstdint>

#include "app/data/T2840AllData.h"
#include "app/data/T2840FileIO.h"

// The document's open and save dialogs: all-data files (.q7a, and the earlier model's .zqa to
// open). The host keeps one for the whole run; it remembers the document's file.
class CT2840AllDataIO : public CT2840TargetFileIO<CT2840AllData> {
public:
    CT2840AllDataIO() = default;
    ~CT2840AllDataIO() override = default;

    using CT2840TargetFileIO::FileSave;
    // Into the remembered file; without one it asks for a name. A remembered file that cannot be
    // opened any more shows "MsgFileErrorOpenFailed" and answers 1.
    int32_t FileSave(CT2840AllData* target, CHfcWindow* parent) {
        CT2840CallTarget<CT2840AllData> call(TargetSlot(), target);
        return Base()->FileSave(parent, true);
    }

    // "q7a" or "zqa" (three characters compared).
    static bool CheckExtension(const char* name);
    // True for the earlier model's "zqa".
    static bool isZQ7Data(const char* name);

    bool OnFileFiltering(CHfcFile*, const char* name) override { return CheckExtension(name); }
    // An earlier model's file gets the preload program memories before the document takes it.
    bool OnFileOpen(CHfcFile* file, const char* name) override;
    bool OnFileSave(CHfcFile* file, const char* name) override;
    // The loaded banks' audio changes hands instead of being copied, so the document is never
    // held twice over; a document that lacks a part (which only Clear leaves) takes a copy.
    bool TakeLoaded(CT2840AllData* target, CT2840AllData* loaded) override {
        return target->TakeOver(loaded) || target->Assign(loaded);
    }
    bool OnIsSaveCanceled() override { return GetTarget() && GetTarget()->IsSaveCanceled(); }
    void OnSaveDialogConfiguration(CHfcFileDialog* dialog) override {
        ConfigureSave(dialog, OnNeedSaveDialogTitle(), "Untitled.q7a", OnNeedFileExtension());
    }
    const char* OnNeedOpenDialogTitle() override { return "Open ZQ7+ All Data File"; }
    const char* OnNeedSaveDialogTitle() override { return "Save ZQ7+ All Data File"; }
    const char* OnNeedFileExtension() override { return ".q7a"; }
};
