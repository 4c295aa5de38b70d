/*
 * Simulates MIDI wiring inside the process: endpoints are entries in a list, and sends, emitted
 * data and setup notices travel as jobs on a delivery thread, with send completions on a second
 * thread. A client object holds little more than an id into the shared client table, which jobs
 * look up again when they run. m_mDispatch is held around calls to sinks and receivers, and
 * m_mState guards the tables and settings. Where both are needed, m_mDispatch is taken first, and
 * m_mState is released before any such call.
 */
#include "platform/midi/virtual/HfcVirtualMidi.h"

#include <algorithm>
#include <utility>

class CHfcVirtualMidi::CClient : public CHfcMidiDriverClient {
public:
    // Keeps a reference to the wire, which must therefore outlive its clients.
    CClient(CHfcVirtualMidi& wire, int id) : m_rWire(wire), m_iId(id) {}
    ~CClient() override {
        // Waits for a callback running on another thread; once the entry is gone, jobs still
        // queued find no sink for this id. The mutex is recursive, so a client may also be
        // destroyed from within a callback.
        std::lock_guard<std::recursive_mutex> dispatch(m_rWire.m_mDispatch);
        std::lock_guard<std::mutex> lock(m_rWire.m_mState);
        m_rWire.m_mClients.erase(m_iId);
    }

    int GetNumSources() override { return Count(true); }
    int GetNumDestinations() override { return Count(false); }
    bool GetSourceName(int index, std::string& device, std::string& endpoint) override {
        return Name(true, index, device, endpoint);
    }
    bool GetDestinationName(int index, std::string& device, std::string& endpoint) override {
        return Name(false, index, device, endpoint);
    }

    EHfcMidiOpenResult OpenInput(int index) override { return Open(true, index); }
    EHfcMidiOpenResult OpenOutput(int index) override { return Open(false, index); }
    void CloseInput() override { Close(true); }
    void CloseOutput() override { Close(false); }

    // Destination and session are read now, not when the job runs, so a send already queued still
    // reaches its destination after the client closes its output. False when no output is open.
    bool SendSysEx(std::vector<uint8_t> bytes) override {
        int destination = -1;
        uint64_t session = 0;
        {
            std::lock_guard<std::mutex> lock(m_rWire.m_mState);
            auto it = m_rWire.m_mClients.find(m_iId);
            if (it != m_rWire.m_mClients.end()) {
                destination = it->second.iOutEndpoint;
                session = it->second.uOutSession;
            }
        }
        if (destination < 0) return false;
        const int id = m_iId;
        // The job captures the wire and the id rather than this, because the client may be
        // destroyed before the job runs.
        CHfcVirtualMidi* wire = &m_rWire;
        return m_rWire.m_cDelivery.Post([wire, id, session, destination, data = std::move(bytes)] {
            wire->SendToDestination(id, session, destination, data);
        });
    }

    bool SendShort(const uint8_t* bytes, int length) override {
        if (!bytes || length < 1) return false;
        int destination = -1;
        {
            std::lock_guard<std::mutex> lock(m_rWire.m_mState);
            auto it = m_rWire.m_mClients.find(m_iId);
            if (it != m_rWire.m_mClients.end()) destination = it->second.iOutEndpoint;
        }
        if (destination < 0) return false;
        CHfcVirtualMidi* wire = &m_rWire;
        std::vector<uint8_t> data(bytes, bytes + length);
        // A short message has no completion.
        return m_rWire.m_cDelivery.Post([wire, destination, data = std::move(data)] {
            // Client -1 makes SendToDestination skip the completion, so the session value is not
            // used.
            wire->SendToDestination(-1, 0, destination, data);
        });
    }

private:
    int Count(bool source) {
        std::lock_guard<std::mutex> lock(m_rWire.m_mState);
        return m_rWire.CountEndpoints(source);
    }

    bool Name(bool source, int index, std::string& device, std::string& endpoint) {
        std::lock_guard<std::mutex> lock(m_rWire.m_mState);
        const tagEndpoint* e = m_rWire.FindEndpoint(source, index);
        if (!e) return false;
        device = e->bHasDevice ? e->sDevice : std::string();
        endpoint = e->sEndpoint;
        return true;
    }

    // Stores the endpoint's id rather than its position, so adding or removing other endpoints
    // doesn't redirect an open connection. Opening again simply replaces the earlier choice.
    EHfcMidiOpenResult Open(bool input, int index) {
        std::lock_guard<std::mutex> lock(m_rWire.m_mState);
        const tagEndpoint* e = m_rWire.FindEndpoint(input, index);
        auto it = m_rWire.m_mClients.find(m_iId);
        if (it == m_rWire.m_mClients.end()) return EHfcMidiOpenResult::kPortFailed;
        if (!e) return EHfcMidiOpenResult::kConnectFailed;
        (input ? it->second.iInEndpoint : it->second.iOutEndpoint) = e->iId;
        // Marks off sends made under an earlier open. The first open gives session 1, closing
        // gives 2 and reopening 3, so a late completion that carries 1 no longer matches in
        // Complete.
        if (!input) ++it->second.uOutSession;
        return EHfcMidiOpenResult::kOpened;
    }

    void Close(bool input) {
        // Waits for a call in progress, so nothing reaches the port object after the close.
        std::lock_guard<std::recursive_mutex> dispatch(m_rWire.m_mDispatch);
        std::lock_guard<std::mutex> lock(m_rWire.m_mState);
        auto it = m_rWire.m_mClients.find(m_iId);
        if (it == m_rWire.m_mClients.end()) return;
        (input ? it->second.iInEndpoint : it->second.iOutEndpoint) = -1;
        // Completions of sends made before the close are not reported any more.
        if (!input) ++it->second.uOutSession;
    }

    CHfcVirtualMidi& m_rWire;
    int32_t m_iId;
};

CHfcVirtualMidi::CHfcVirtualMidi()
    : m_iNextId(1),
      m_uCompletionDelay(0),
      m_bCompletionDropped(false),
      m_iPacketSize(0),
      m_iClockEvery(0),
      m_bUnavailable(false) {
    m_cDelivery.Start();
    m_cCompletion.Start();
}

CHfcVirtualMidi::~CHfcVirtualMidi() {
    // Delivery stops first because its jobs post to the completion thread. Both stop here, while
    // the tables and mutexes their jobs use still exist.
    m_cDelivery.Stop();
    m_cCompletion.Stop();
}

// Ids come from one counter shared with the clients and are not reused, so an old id never finds a
// newer endpoint. A null device is remembered as absent, which differs from an empty name only in
// bHasDevice.
int CHfcVirtualMidi::AddSource(const char* device, const char* endpoint) {
    std::lock_guard<std::mutex> lock(m_mState);
    const int id = m_iNextId++;
    m_aEndpoints.push_back(
        {id, true, device != nullptr, device ? device : "", endpoint ? endpoint : "", nullptr});
    PostSetupChanged();
    return id;
}

// The receiver is called on the delivery thread with m_mDispatch held. An empty one is allowed:
// the bytes are then swallowed, and a System Exclusive send still completes.
int CHfcVirtualMidi::AddDestination(const char* device, const char* endpoint, Receiver receiver) {
    std::lock_guard<std::mutex> lock(m_mState);
    const int id = m_iNextId++;
    m_aEndpoints.push_back(
        {id, false, device != nullptr, device ? device : "", endpoint ? endpoint : "", std::move(receiver)});
    PostSetupChanged();
    return id;
}

// Taking m_mDispatch waits for a receiver running on another thread, so it isn't called any more
// once this returns. An unknown id removes nothing but still causes a setup notice.
void CHfcVirtualMidi::RemoveEndpoint(int id) {
    std::lock_guard<std::recursive_mutex> dispatch(m_mDispatch);
    std::lock_guard<std::mutex> lock(m_mState);
    m_aEndpoints.erase(std::remove_if(m_aEndpoints.begin(), m_aEndpoints.end(),
                                      [id](const tagEndpoint& e) { return e.iId == id; }),
                       m_aEndpoints.end());
    // Clients connected to the endpoint become closed on that side, so their next send returns
    // false and pending completions are not reported.
    for (auto& [clientId, client] : m_mClients) {
        if (client.iInEndpoint == id) client.iInEndpoint = -1;
        if (client.iOutEndpoint == id) client.iOutEndpoint = -1;
    }
    PostSetupChanged();
}

// May be called with m_mState held, since the job takes its locks later on the delivery thread.
void CHfcVirtualMidi::PostSetupChanged() {
    m_cDelivery.Post([this] {
        std::lock_guard<std::recursive_mutex> dispatch(m_mDispatch);
        std::vector<int> ids;
        {
            std::lock_guard<std::mutex> lock(m_mState);
            // Works from a copy of the ids, and looks each up again below, because a callback may
            // create or destroy clients and so change the map. Clients created meanwhile are not
            // told.
            for (const auto& [id, client] : m_mClients) ids.push_back(id);
        }
        for (int id : ids) {
            CHfcMidiDriverSink* sink = nullptr;
            {
                std::lock_guard<std::mutex> lock(m_mState);
                auto it = m_mClients.find(id);
                if (it != m_mClients.end()) sink = it->second.pSink;
            }
            if (sink) sink->OnMidiDriverSetupChanged();
        }
    });
}

// Listeners are chosen when the delay is over, so an input opened in the meantime still gets the
// bytes; with no listener they are lost.
void CHfcVirtualMidi::Emit(int sourceId, std::vector<uint8_t> bytes, unsigned delayMs) {
    m_cDelivery.Post([this, sourceId, data = std::move(bytes)] { Deliver(sourceId, data); }, delayMs);
}

// Read when a send reaches its destination, so the new delay also applies to sends still queued.
void CHfcVirtualMidi::SetCompletionDelay(unsigned ms) {
    std::lock_guard<std::mutex> lock(m_mState);
    m_uCompletionDelay = ms;
}

void CHfcVirtualMidi::SetCompletionDropped(bool dropped) {
    std::lock_guard<std::mutex> lock(m_mState);
    m_bCompletionDropped = dropped;
}

// Zero or less turns splitting off.
void CHfcVirtualMidi::SetPacketSize(int bytes) {
    std::lock_guard<std::mutex> lock(m_mState);
    m_iPacketSize = std::max(0, bytes);
}

void CHfcVirtualMidi::SetClockEvery(int bytes) {
    std::lock_guard<std::mutex> lock(m_mState);
    m_iClockEvery = std::max(0, bytes);
}

// Affects only clients created from now on; existing ones keep working.
void CHfcVirtualMidi::SetUnavailable(bool unavailable) {
    std::lock_guard<std::mutex> lock(m_mState);
    m_bUnavailable = unavailable;
}

bool CHfcVirtualMidi::WaitIdle(unsigned timeoutMs) {
    // A delivery may post a completion and a completion may make the far side emit: settle both.
    for (int round = 0; round < 4; ++round) {
        // The timeout applies to each wait, not to the whole call: with nine waits in all, 1000 ms
        // can add up to nearly 9 seconds. The first wait that fails ends the call.
        if (!m_cDelivery.WaitIdle(timeoutMs) || !m_cCompletion.WaitIdle(timeoutMs)) return false;
    }
    return m_cDelivery.WaitIdle(timeoutMs);
}

int CHfcVirtualMidi::GetNumClients() {
    std::lock_guard<std::mutex> lock(m_mState);
    return static_cast<int>(m_mClients.size());
}

// Names in order of creation, including those of clients since destroyed, as the destructor
// removes only the table entry.
std::vector<std::string> CHfcVirtualMidi::GetClientNames() {
    std::lock_guard<std::mutex> lock(m_mState);
    return m_asClientNames;
}

std::unique_ptr<CHfcMidiDriverClient> CHfcVirtualMidi::CreateClient(const char* name,
                                                                    CHfcMidiDriverSink* sink) {
    std::lock_guard<std::mutex> lock(m_mState);
    if (m_bUnavailable || !sink) return nullptr;
    const int id = m_iNextId++;
    // Starts with both sides closed (-1) and session 0. The entry stays until the CClient is
    // destroyed.
    m_mClients[id] = {name ? name : "", sink, -1, -1, 0};
    m_asClientNames.push_back(name ? name : "");
    return std::make_unique<CClient>(*this, id);
}

// The position counts only endpoints of the wanted kind, in the order they were added: with
// source, destination, source in the list, source 1 is the third entry. The caller must hold
// m_mState for as long as it uses the pointer.
const CHfcVirtualMidi::tagEndpoint* CHfcVirtualMidi::FindEndpoint(bool source, int index) const {
    if (index < 0) return nullptr;
    for (const tagEndpoint& e : m_aEndpoints) {
        if (e.bSource != source) continue;
        if (index-- == 0) return &e;
    }
    return nullptr;
}

int CHfcVirtualMidi::CountEndpoints(bool source) const {
    return static_cast<int>(std::count_if(m_aEndpoints.begin(), m_aEndpoints.end(),
                                          [source](const tagEndpoint& e) { return e.bSource == source; }));
}

// Adds the clock bytes first and cuts afterwards, so they count towards the packet size. Five
// bytes with a clock every 2 and packets of 3 become b0 b1 F8, b2 b3 F8 and b4. F8 is a real-time
// byte, which MIDI allows even inside a System Exclusive message.
std::vector<std::vector<uint8_t>> CHfcVirtualMidi::MakePackets(const std::vector<uint8_t>& bytes) const {
    std::vector<uint8_t> stream;
    stream.reserve(bytes.size() + (m_iClockEvery > 0 ? bytes.size() / m_iClockEvery + 1 : 0));
    for (size_t i = 0; i < bytes.size(); ++i) {
        stream.push_back(bytes[i]);
        if (m_iClockEvery > 0 && (i + 1) % static_cast<size_t>(m_iClockEvery) == 0) stream.push_back(0xF8);
    }
    std::vector<std::vector<uint8_t>> packets;
    // Without a packet size the whole stream is one packet; an empty stream gives none.
    const size_t step =
        m_iPacketSize > 0 ? static_cast<size_t>(m_iPacketSize) : std::max<size_t>(stream.size(), 1);
    for (size_t at = 0; at < stream.size(); at += step)
        packets.emplace_back(stream.begin() + at, stream.begin() + std::min(stream.size(), at + step));
    return packets;
}

// Holds m_mDispatch throughout, so a close on another thread waits until all packets are out,
// while one made by a listener's own callback takes effect before the next packet.
void CHfcVirtualMidi::Deliver(int sourceId, const std::vector<uint8_t>& bytes) {
    std::lock_guard<std::recursive_mutex> dispatch(m_mDispatch);
    std::vector<std::vector<uint8_t>> packets;
    std::vector<int> listeners;
    bool whole = false;
    {
        std::lock_guard<std::mutex> lock(m_mState);
        // A send that goes out as it is needs no copy: a sample dump is megabytes long.
        whole = m_iPacketSize <= 0 && m_iClockEvery <= 0;
        if (!whole) packets = MakePackets(bytes);
        for (const auto& [id, client] : m_mClients)
            if (client.iInEndpoint == sourceId) listeners.push_back(id);
    }
    for (int id : listeners) {
        const size_t count = whole ? (bytes.empty() ? 0 : 1) : packets.size();
        for (size_t i = 0; i < count; ++i) {
            const std::vector<uint8_t>& packet = whole ? bytes : packets[i];
            CHfcMidiDriverSink* sink = nullptr;
            {
                // Looked up again for every packet: a listener may close the input in between.
                std::lock_guard<std::mutex> lock(m_mState);
                auto it = m_mClients.find(id);
                if (it != m_mClients.end() && it->second.iInEndpoint == sourceId) sink = it->second.pSink;
            }
            // Ends the delivery for this listener only.
            if (!sink) break;
            sink->OnMidiDriverPacket(static_cast<int>(packet.size()), packet.data());
        }
    }
}

void CHfcVirtualMidi::SendToDestination(int clientId, uint64_t session, int destinationId,
                                        const std::vector<uint8_t>& bytes) {
    std::lock_guard<std::recursive_mutex> dispatch(m_mDispatch);
    // Copied so that it can be called without m_mState; a receiver is then free to call methods
    // that lock it, such as RemoveEndpoint.
    Receiver receiver;
    unsigned delay = 0;
    bool dropped = false;
    {
        std::lock_guard<std::mutex> lock(m_mState);
        for (const tagEndpoint& e : m_aEndpoints)
            if (e.iId == destinationId && !e.bSource) receiver = e.fReceiver;
        delay = m_uCompletionDelay;
        dropped = m_bCompletionDropped;
    }
    if (receiver) receiver(bytes.data(), static_cast<int>(bytes.size()));
    if (clientId < 0 || dropped) return;
    const int size = static_cast<int>(bytes.size());
    // Posted after the receiver has returned, so even with no delay the completion follows the
    // delivery.
    m_cCompletion.Post([this, clientId, session, size] { Complete(clientId, session, size); }, delay);
}

void CHfcVirtualMidi::Complete(int clientId, uint64_t session, int size) {
    std::lock_guard<std::recursive_mutex> dispatch(m_mDispatch);
    CHfcMidiDriverSink* sink = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mState);
        auto it = m_mClients.find(clientId);
        // Reports only if the client still exists, its output is open and it is the same opening
        // that made the send.
        if (it != m_mClients.end() && it->second.iOutEndpoint >= 0 && it->second.uOutSession == session)
            sink = it->second.pSink;
    }
    if (sink) sink->OnMidiDriverSendComplete(size);
}
