/*
 * One fixed table pairs picture names with labels, and a search from its top finds the label by
 * the exact name. The labels are string literals, so a pointer handed out stays valid and must not
 * be freed.
 */
#include "app/screens/T2840ButtonLabels.h"

#include <cstring>

// The names are unique but the labels are not: "Load" belongs to two pictures and "1" to two more.
// The search therefore works only from picture to label.
const tagT2840ButtonLabel g_amT2840ButtonLabels[] = {
    // The tool bar and the operations of the pages.
    {"ButtonAllOpen", "Open"},
    {"ButtonAllSave", "Save"},
    {"ButtonAllReceive", "Receive"},
    {"ButtonAllTransmit", "Transmit"},
    {"ButtonProgramLoad", "Load"},
    {"ButtonProgramSave", "Save"},
    {"ButtonProgramReceive", "Receive"},
    {"ButtonProgramTransmit", "Transmit"},
    {"ButtonGlobalLoad", "Load"},
    {"ButtonGlobalSave", "Save"},
    {"ButtonGlobalReceive", "Receive"},
    {"ButtonGlobalTransmit", "Transmit"},
    {"ButtonSampleImport", "Import"},
    {"ButtonSampleExport", "Export"},
    {"ButtonSampleReceive", "Receive"},
    {"ButtonSampleWrite", "Write"},
    {"ButtonSampleTap", "Tap"},
    // The tabs.
    {"ButtonTabModeSampleLibrarian", "Sample Librarian"},
    {"ButtonTabModeProgramMemory", "Program Memory"},
    {"ButtonTabModeGlobal", "Global"},
    {"ButtonTabGlobalExtCtrl", "Ext. controllers"},
    {"ButtonTabGlobalGlobal", "Global settings"},
    // The selectors and the one-of buttons.
    {"ButtonBankSelectA", "A"},
    {"ButtonBankSelectB", "B"},
    {"ButtonBankSelectC", "C"},
    {"ButtonBankSelectD", "D"},
    {"ButtonMemory1", "1"},
    {"ButtonMemory2", "2"},
    {"ButtonMemory3", "3"},
    {"ButtonMemory4", "4"},
    {"ButtonMemory5", "5"},
    {"ButtonMemory6", "6"},
    {"ButtonMemory7", "7"},
    {"ButtonMemory8", "8"},
    {"ButtonSampleBeat1", "1"},
    {"ButtonSampleBeat2", "2"},
    {"ButtonSampleBeat4", "4"},
    {"ButtonSampleBeat8", "8"},
    {"ButtonSampleBeat16", "16"},
    {"ButtonSampleLoop", "Loop"},
    {"ButtonSampleOneShot", "One shot"},
};
// Other files see the array without its size, so the count is worked out here and follows the
// table when rows are added.
const int g_iT2840ButtonLabelCount = int(sizeof g_amT2840ButtonLabels / sizeof g_amT2840ButtonLabels[0]);

// The comparison is case-sensitive; a null name is answered like an unknown one.
const char* T2840FindButtonLabel(const char* bitmap) {
    if (!bitmap) return nullptr;
    for (const tagT2840ButtonLabel& label : g_amT2840ButtonLabels)
        if (!std::strcmp(label.pszBitmap, bitmap)) return label.pszLabel;
    return nullptr;
}
