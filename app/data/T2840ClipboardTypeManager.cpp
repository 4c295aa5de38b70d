/*
 * Registers each type as a pair of strings, then answers true.
 */
#include "app/data/T2840ClipboardTypeManager.h"

bool CT2840ClipboardTypeManager::OnCreate() {
    AddType("ZQ7-SampleData", "SampleData");
    AddType("ZQ7-ProgramMemory", "ProgramMemory");
    AddType("ZQ7-ExtCtrlData", "ExtCtrlData");
    return true;
}
