#pragma once

#include <functional>

class CT2840MidiManager;

// Runs one operation of the host's MIDI manager for a data class's Transmit or Receive: under the
// host's file lock (released on every way out), showing the failure it throws in the message box.
// False when it failed, when there is no manager, and when a transfer or file operation already
// holds the lock: transfers never nest.
bool T2840RunMidiTransfer(const std::function<bool(CT2840MidiManager&)>& transfer);
