#pragma once

#include <cstdint>

#include "framework/data/EfT2840DataManager.h"

// The editor's data manager: the one object it holds is the document.
class CT2840DataManager : public CEfT2840DataManager {
public:
    // Registers a new document under id; null, and nothing registered, when the id is taken or
    // the document cannot be made.
    CEfData* AddData(uint32_t id) override;
};
