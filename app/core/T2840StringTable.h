#pragma once

#include "framework/core/EfStringTableSingleton.h"

// The application's string table: loaded from the resource "ZQ7StringResources.txt".
class CT2840StringTable : public CEfStringTableSingleton<CT2840StringTable> {
public:
    static constexpr const char* kResourceName = "ZQ7StringResources.txt";

    // False when the resource cannot be opened or does not load.
    bool OnCreate() override;
};

// The process-wide application string table, or null.
CT2840StringTable* GetT2840StringTable();
