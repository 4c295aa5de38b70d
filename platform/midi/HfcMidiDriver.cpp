/*
 * Keeps the process-wide driver as an atomic raw pointer; ownership stays with the caller.
 */
#include "platform/midi/HfcMidiDriver.h"

#include <atomic>

namespace {
std::atomic<CHfcMidiDriver*> g_pMidiDriver{nullptr};
}

void HfcSetMidiDriver(CHfcMidiDriver* driver) { g_pMidiDriver.store(driver); }

CHfcMidiDriver* HfcGetMidiDriver() { return g_pMidiDriver.load(); }
