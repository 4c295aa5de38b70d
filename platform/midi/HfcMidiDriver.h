#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/HfcBackends.h"

// The seam under CHfcMidi: a MIDI service that lists sources and destinations by position with a
// device and an endpoint name, opens one input and one output per client, delivers incoming bytes
// packet by packet on a thread of its own, and reports the completion of each System Exclusive send
// on a thread of its own. The program installs the sequencer backend; tests install the virtual one.

// Implemented by the port object; called on the service's threads.
class CHfcMidiDriverSink {
public:
    virtual ~CHfcMidiDriverSink() = default;
    virtual void OnMidiDriverPacket(int length, const uint8_t* data) = 0;
    virtual void OnMidiDriverSendComplete(int size) = 0;
    virtual void OnMidiDriverSetupChanged() = 0;
};

enum class EHfcMidiOpenResult { kOpened, kPortFailed, kConnectFailed };

// One client of the service. Once CloseInput() has returned (or the client is destroyed) the sink
// gets no further packet; once CloseOutput() has returned, no further completion.
class CHfcMidiDriverClient {
public:
    virtual ~CHfcMidiDriverClient() = default;

    virtual int GetNumSources() = 0;
    virtual int GetNumDestinations() = 0;
    // false when there is no endpoint at that position; either name may be empty.
    virtual bool GetSourceName(int index, std::string& device, std::string& endpoint) = 0;
    virtual bool GetDestinationName(int index, std::string& device, std::string& endpoint) = 0;

    virtual EHfcMidiOpenResult OpenInput(int index) = 0;
    virtual void CloseInput() = 0;
    virtual EHfcMidiOpenResult OpenOutput(int index) = 0;
    virtual void CloseOutput() = 0;

    // Sends the bytes as they are, in order with earlier sends; the completion follows later.
    virtual bool SendSysEx(std::vector<uint8_t> bytes) = 0;
    virtual bool SendShort(const uint8_t* bytes, int length) = 0;
};

class CHfcMidiDriver {
public:
    virtual ~CHfcMidiDriver() = default;
    // Null when the service can't be reached.
    virtual std::unique_ptr<CHfcMidiDriverClient> CreateClient(const char* name,
                                                               CHfcMidiDriverSink* sink) = 0;
};

// The process's MIDI service from the backend registry, null when there is none: then no client can
// be made and no port is listed. It must outlive every port object made while it is installed.
inline CHfcMidiDriver* HfcGetMidiDriver() {
    return CHfcBackend<CHfcMidiDriver>::Get();
}
