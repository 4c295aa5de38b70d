/*
 * Forwards the clipboard operations to the installed backend, which is looked up again on every
 * call, so one installed between two calls takes effect at once. Nothing is cached between calls.
 * Type values come from the process-wide name registry instead, so a type can be registered before
 * a backend exists.
 */
#include "platform/ui/HfcClipboard.h"

#include "platform/ui/HfcClipboardBackend.h"
#include "platform/ui/HfcClipboardTypeRegistry.h"

uint32_t CHfcClipboard::RegisterType(const char* name) {
    return CHfcClipboardTypeRegistry::Register(name);
}

bool CHfcClipboard::IsFormatAvailable(uint32_t type) {
    CHfcClipboardBackend* backend = HfcGetClipboardBackend();
    return backend && backend->IsFormatAvailable(type);
}

int32_t CHfcClipboard::GetSize(uint32_t type) {
    CHfcClipboardBackend* backend = HfcGetClipboardBackend();
    return backend ? backend->GetSize(type) : 0;
}

bool CHfcClipboard::Empty() {
    CHfcClipboardBackend* backend = HfcGetClipboardBackend();
    return backend && backend->Empty();
}

bool CHfcClipboard::SetData(uint32_t type, const void* data, int32_t size) {
    CHfcClipboardBackend* backend = HfcGetClipboardBackend();
    return backend && backend->SetData(type, data, size);
}

bool CHfcClipboard::GetData(uint32_t type, void* buffer, int32_t size) {
    CHfcClipboardBackend* backend = HfcGetClipboardBackend();
    return backend && backend->GetData(type, buffer, size);
}
