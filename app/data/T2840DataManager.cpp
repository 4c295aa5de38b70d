#include "app/data/T2840DataManager.h"

#include <new>

#include "framework/data/EfT2840Data.h"

namespace {

// The document object. Until the document class exists this is a bare device data object.
CEfData* NewDocument() {
    return new (std::nothrow) CEfT2840Data;
}

}  // namespace

CEfData* CT2840DataManager::AddData(uint32_t id) {
    if (GetData(id)) return nullptr;
    CEfData* document = NewDocument();
    return Register(id, document) ? document : nullptr;
}
