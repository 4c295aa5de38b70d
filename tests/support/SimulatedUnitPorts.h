#pragma once

#include "app/core/T2840PreferencesData.h"

// Chooses a simulated unit of the default names in the preferences: its output as the program's
// input and its input as the program's output, no detection. Apart from the unit itself, which
// needs nothing above the platform.
inline void SelectSimulatedUnitPorts(CT2840PreferencesData& prefs) {
    prefs.SetAutoDetect(false);
    prefs.SetMidiInDeviceName("ZQ7+ - MIDI Out");
    prefs.SetMidiInDeviceIndex(0);
    prefs.SetMidiOutDeviceName("ZQ7+ - MIDI In");
    prefs.SetMidiOutDeviceIndex(0);
}
