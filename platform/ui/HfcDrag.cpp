/*
 * Keeps one shared instance alive by a count of its users, and passes type registration and
 * clipboard queries on to the clipboard classes.
 */
#include "platform/ui/HfcDrag.h"

#include <new>

#include "platform/ui/HfcClipboard.h"
#include "platform/ui/HfcClipboardTypeRegistry.h"

CHfcDrag* CHfcDrag::sm_pInstance = nullptr;
int CHfcDrag::sm_iRefCount = 0;

bool CHfcDrag::Initialize() {
    if (!sm_pInstance) {
        sm_pInstance = new (std::nothrow) CHfcDrag;
        if (!sm_pInstance) return false;
        sm_iRefCount = 0;
    }
    ++sm_iRefCount;
    return true;
}

bool CHfcDrag::Uninitialize() {
    if (!sm_pInstance) return false;
    // After two Initialize calls the first Uninitialize leaves a count of 1 and answers false; the
    // second deletes.
    if (--sm_iRefCount > 0) return false;
    delete sm_pInstance;
    sm_pInstance = nullptr;
    sm_iRefCount = 0;
    return true;
}

uint32_t CHfcDrag::RegisterType(const char* name) {
    return CHfcClipboardTypeRegistry::Register(name);
}

bool CHfcDrag::IsFormatAvailable(uint32_t type) {
    return CHfcClipboard().IsFormatAvailable(type);
}
