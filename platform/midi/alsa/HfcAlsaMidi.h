#pragma once

#include <memory>

#include "platform/midi/HfcMidiDriver.h"

// The MIDI service over the ALSA sequencer: one sequencer client per port object. The sources and
// destinations are the other clients' readable and writable ports (CHfcMidiSeqPortList); incoming
// events reach the port object's parser from a reader thread, sends go out from a sender thread
// of the client, which reports each completion once the sequencer has delivered the bytes.
class CHfcAlsaMidi : public CHfcMidiDriver {
public:
    CHfcAlsaMidi() = default;
    ~CHfcAlsaMidi() override = default;

    // Null when the sequencer can't be opened (no /dev/snd/seq): no port is then listed.
    std::unique_ptr<CHfcMidiDriverClient> CreateClient(const char* name, CHfcMidiDriverSink* sink) override;
};
