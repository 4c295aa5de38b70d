#pragma once

#include "platform/midi/HfcMidiDriver.h"
#include "platform/midi/virtual/HfcVirtualMidi.h"

// Installs a virtual MIDI wire as the process's MIDI service for the life of the scope. Port objects
// made meanwhile must be gone before the scope ends.
class CVirtualMidiScope {
public:
    CVirtualMidiScope() { HfcSetMidiDriver(&m_cWire); }
    ~CVirtualMidiScope() { HfcSetMidiDriver(nullptr); }
    CVirtualMidiScope(const CVirtualMidiScope&) = delete;
    CVirtualMidiScope& operator=(const CVirtualMidiScope&) = delete;

    CHfcVirtualMidi& Wire() { return m_cWire; }

private:
    CHfcVirtualMidi m_cWire;
};
