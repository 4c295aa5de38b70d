#pragma once

#include "framework/core/EfResourceManagerSingleton.h"

// The editor's pictures: the fixed table of the 62 bitmap names, each the resource "<name>.png".
class CT2840ResourceManager : public CEfResourceManagerSingleton<CT2840ResourceManager> {
public:
    static constexpr long kBmpCount = 62;
    static constexpr long kBmpNameStride = 64;

    // 62 names in fields of 64 bytes, in the table's order.
    const char* GetBmpNames(long* count, long* stride) override;
};
