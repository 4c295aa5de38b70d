/*
 * Holds the process's dialog backend as an atomic pointer that Install replaces without deleting
 * the old one.
 */
#include "platform/ui/HfcDialogBackend.h"

#include <atomic>

namespace {
std::atomic<CHfcDialogBackend*> g_pDialogBackend{nullptr};
}  // namespace

CHfcDialogBackend* CHfcDialogBackend::Get() { return g_pDialogBackend.load(); }

void CHfcDialogBackend::Install(CHfcDialogBackend* backend) { g_pDialogBackend.store(backend); }
