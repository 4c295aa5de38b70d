#pragma once

#include <memory>

#include "platform/midi/HfcMidiDriver.h"
#include "platform/midi/virtual/HfcVirtualMidi.h"

// Installs a fresh virtual MIDI wire as the process's MIDI service for the life of the scope, and
// removes it at the end. Port objects made meanwhile must be gone before the scope ends.
class CVirtualMidiScope {
public:
    CVirtualMidiScope() {
        auto wire = std::make_unique<CHfcVirtualMidi>();
        m_pWire = wire.get();
        CHfcBackend<CHfcMidiDriver>::Install(std::move(wire));
    }
    ~CVirtualMidiScope() { CHfcBackend<CHfcMidiDriver>::Install(nullptr); }
    CVirtualMidiScope(const CVirtualMidiScope&) = delete;
    CVirtualMidiScope& operator=(const CVirtualMidiScope&) = delete;

    CHfcVirtualMidi& Wire() { return *m_pWire; }

private:
    CHfcVirtualMidi* m_pWire;
};
