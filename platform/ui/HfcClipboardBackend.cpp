/*
 * Keeps one process-wide backend pointer in an atomic, null until Install stores one; nothing here
 * deletes it.
 */
#include "platform/ui/HfcClipboardBackend.h"

#include <atomic>

namespace {

std::atomic<CHfcClipboardBackend*> g_pClipboardBackend{nullptr};

}  // namespace

void CHfcClipboardBackend::Install(CHfcClipboardBackend* backend) {
    g_pClipboardBackend.store(backend);
}

CHfcClipboardBackend* CHfcClipboardBackend::Get() {
    return g_pClipboardBackend.load();
}
