#pragma once

#include "framework/data/EfClipboardTypeManagerSingleton.h"

// The three clipboard and drag types of the editor: sample banks, program memories and
// external-controller assignments.
class CT2840ClipboardTypeManager : public CEfClipboardTypeManagerSingleton<CT2840ClipboardTypeManager> {
public:
    bool OnCreate() override;
};
