/*
 * Opens the string resource, lets the inherited loader fill the table from it, and closes it
 * before passing on the loader's answer.
 */
#include "app/core/T2840StringTable.h"

#include "platform/core/HfcResourceFile.h"

bool CT2840StringTable::OnCreate() {
    CHfcResourceFile file;
    if (!file.Open("STR", kResourceName, 1)) return false;
    const bool loaded = LoadFromFile(&file);
    file.Close();
    return loaded;
}

CT2840StringTable* GetT2840StringTable() {
    return static_cast<CT2840StringTable*>(CEfStringTable::GetInstance());
}
