#include "app/data/T2840AllDataIO.h"

bool CT2840AllDataIO::CheckExtension(const char* name) {
    return MatchExtension(name, "q7a") || MatchExtension(name, "zqa");
}

bool CT2840AllDataIO::isZQ7Data(const char* name) {
    return MatchExtension(name, "zqa");
}

bool CT2840AllDataIO::OnFileOpen(CHfcFile* file, const char* name) {
    // The earlier model's memories are not this unit's: the preload programs take their place.
    const bool earlier = isZQ7Data(name);
    return OpenDataFile(file, CheckExtension(name), [earlier](CT2840AllData* loaded) {
        if (earlier) loaded->ProgramMemorySetInitialize();
    });
}

bool CT2840AllDataIO::OnFileSave(CHfcFile* file, const char*) {
    return SaveDataFile(file, [this] { return GetTarget()->IsSaveCanceled(); });
}
