#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/midi/HfcMidiDriver.h"
#include "platform/midi/HfcMidiJobThread.h"

// An in-process MIDI service for tests. The far side (a simulated device, a decoy) adds sources,
// whose bytes it emits to every input connected to them, and destinations, whose receiver gets the
// bytes of every send aimed at them. Delivery runs on one thread of the wire, send completion on
// another (which also tells every client when endpoints come or go); faults are set on demand: delayed or
// missing completion, packets split small, timing clocks put in among the bytes, no service at all.
class CHfcVirtualMidi : public CHfcMidiDriver {
public:
    // Gets the bytes of one send, on the delivery thread.
    using Receiver = std::function<void(const uint8_t* data, int length)>;

    CHfcVirtualMidi();
    ~CHfcVirtualMidi() override;

    // The endpoint's id; a null device stands for an endpoint without a device. Positions follow the
    // order in which endpoints were added.
    int AddSource(const char* device, const char* endpoint);
    int AddDestination(const char* device, const char* endpoint, Receiver receiver);
    void RemoveEndpoint(int id);

    // The far side sends bytes out of a source, after delayMs.
    void Emit(int sourceId, std::vector<uint8_t> bytes, unsigned delayMs = 0);

    void SetCompletionDelay(unsigned ms);
    void SetCompletionDropped(bool dropped);
    // Emitted bytes reach the inputs in packets of at most this many bytes; 0 for whole sends.
    void SetPacketSize(int bytes);
    // An F8 after every n emitted bytes; 0 for none.
    void SetClockEvery(int bytes);
    // As if no sequencer could be reached: no client can be made.
    void SetUnavailable(bool unavailable);

    // Until nothing is queued or running on either thread; false when the time ran out.
    bool WaitIdle(unsigned timeoutMs = 5000);
    int GetNumClients();
    // Client names in the order the clients were made, for tests of naming.
    std::vector<std::string> GetClientNames();

    std::unique_ptr<CHfcMidiDriverClient> CreateClient(const char* name, CHfcMidiDriverSink* sink) override;

private:
    class CClient;
    friend class CClient;

    struct tagEndpoint {
        int32_t iId;
        bool bSource;
        bool bHasDevice;
        std::string sDevice;
        std::string sEndpoint;
        Receiver fReceiver;
    };
    struct tagClient {
        std::string sName;
        CHfcMidiDriverSink* pSink;
        int32_t iInEndpoint;   // id, -1 when closed
        int32_t iOutEndpoint;  // id, -1 when closed
        // Counts the output's openings and closings: a send's completion reaches only the opening
        // it was sent in.
        uint64_t uOutSession;
    };

    const tagEndpoint* FindEndpoint(bool source, int index) const;
    int CountEndpoints(bool source) const;
    std::vector<std::vector<uint8_t>> MakePackets(const std::vector<uint8_t>& bytes) const;
    void Deliver(int sourceId, const std::vector<uint8_t>& bytes);
    void SendToDestination(int clientId, uint64_t session, int destinationId,
                           const std::vector<uint8_t>& bytes);
    void Complete(int clientId, uint64_t session, int size);
    // Every client hears that the endpoints changed, on the delivery thread.
    void PostSetupChanged();

    // Held while either thread calls out, and by every close, so nothing is called after a close.
    std::recursive_mutex m_mDispatch;
    std::mutex m_mState;
    std::vector<tagEndpoint> m_aEndpoints;
    std::map<int, tagClient> m_mClients;
    std::vector<std::string> m_asClientNames;
    int32_t m_iNextId;
    unsigned m_uCompletionDelay;
    bool m_bCompletionDropped;
    int32_t m_iPacketSize;
    int32_t m_iClockEvery;
    bool m_bUnavailable;
    CHfcMidiJobThread m_cDelivery;
    CHfcMidiJobThread m_cCompletion;
};
