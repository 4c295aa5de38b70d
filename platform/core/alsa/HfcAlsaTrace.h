#pragma once

// The ALSA library prints its own errors (a missing card, an unknown device name) to the standard
// error; from this call on they go to the program's trace instead. For every backend over ALSA,
// the sequencer's and the audio output's; calling it again changes nothing.
void HfcRouteAlsaMessagesToTrace();
