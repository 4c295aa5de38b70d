#pragma once

#include <functional>

class CT2840AllData;
class CT2840GlobalData;
class CT2840MidiManager;
class CT2840ProgramMemorySet;
class CT2840SampleData;

// Runs one operation of the host's MIDI manager for a transfer of the data: under the host's file
// lock (released on every way out), showing the failure it throws in the message box. False when
// it failed, when there is no manager, and when a transfer or file operation already holds the
// lock: transfers never nest.
bool T2840RunMidiTransfer(const std::function<bool(CT2840MidiManager&)>& transfer);

// The global data sent to the unit, or fetched from there, as T2840RunMidiTransfer runs it.
bool T2840Transmit(CT2840GlobalData& global);
bool T2840Receive(CT2840GlobalData& global);
// The eight memories to or from the unit, as the global data.
bool T2840Transmit(CT2840ProgramMemorySet& memories);
bool T2840Receive(CT2840ProgramMemorySet& memories);
// A bank to or from the unit's bank 0-3, as the global data. A 44.1 kHz bank is converted to
// 48 kHz before it is sent, and stays so.
bool T2840Transmit(CT2840SampleData& sample, int bank);
bool T2840Receive(CT2840SampleData& sample, int bank);
// Everything to or from the unit, as the banks; a receive replaces the document only once all of
// it has arrived.
bool T2840Transmit(CT2840AllData& document);
bool T2840Receive(CT2840AllData& document);
