#include "app/data/T2840DataManager.h"

#include <new>

#include "app/data/T2840AllData.h"

namespace {

// The document, or null when its parts cannot be had.
CEfData* NewDocument() {
    try {
        return new CT2840AllData;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

CEfData* CT2840DataManager::AddData(uint32_t id) {
    if (GetData(id)) return nullptr;
    CEfData* document = NewDocument();
    return Register(id, document) ? document : nullptr;
}
