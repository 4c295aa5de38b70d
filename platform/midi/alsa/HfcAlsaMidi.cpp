/*
 * Carries MIDI between the program and other ALSA sequencer clients. CreateClient opens and sizes
 * a sequencer handle and passes it to a CAlsaClient, which looks up endpoints with a fresh scan on
 * every query or open. Incoming events go from the reader thread through Deliver to the sink,
 * while sends are queued as jobs for the sender thread. Each direction has its own port and
 * thread, and closing a direction ends its thread's work before the port is deleted.
 */
#include "platform/midi/alsa/HfcAlsaMidi.h"

#include <alsa/asoundlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/HfcUtil.h"
#include "platform/core/alsa/HfcAlsaTrace.h"
#include "platform/midi/HfcMidiJobThread.h"
#include "platform/midi/HfcMidiSeqEvents.h"
#include "platform/midi/HfcMidiSeqPortList.h"

// The shared headers spell out these numbers without including ALSA, so a difference has to stop
// the build here; otherwise the port filter would test the wrong bits.
static_assert(kHfcSeqCapRead == SND_SEQ_PORT_CAP_READ && kHfcSeqCapWrite == SND_SEQ_PORT_CAP_WRITE);
static_assert(kHfcSeqCapSubsRead == SND_SEQ_PORT_CAP_SUBS_READ &&
              kHfcSeqCapSubsWrite == SND_SEQ_PORT_CAP_SUBS_WRITE);
static_assert(kHfcSeqCapNoExport == SND_SEQ_PORT_CAP_NO_EXPORT);
static_assert(kHfcSeqSystemClient == SND_SEQ_CLIENT_SYSTEM &&
              kHfcSeqAnnouncePort == SND_SEQ_PORT_SYSTEM_ANNOUNCE);
static_assert(kHfcSeqEventClientStart == SND_SEQ_EVENT_CLIENT_START &&
              kHfcSeqEventPortChange == SND_SEQ_EVENT_PORT_CHANGE);
// The pool arithmetic in HfcMidiSeqPoolCells counts in units of this size.
static_assert(kHfcSeqEventBytes == sizeof(snd_seq_event_t));

namespace {

// Owns the sequencer handle and both coders, but not the sink, which has to outlive the open input
// and output because both threads call it.
class CAlsaClient : public CHfcMidiDriverClient {
public:
    CAlsaClient(snd_seq_t* seq, snd_midi_event_t* decoder, snd_midi_event_t* encoder,
                CHfcMidiDriverSink* sink)
        : m_pSeq(seq),
          m_pDecoder(decoder),
          m_pEncoder(encoder),
          m_pSink(sink),
          m_iClient(snd_seq_client_id(seq)) {}

    // The closes come first because the reader uses the decoder and the sender the encoder, and
    // both use the handle; freeing any of these earlier would pull it from under a running thread.
    ~CAlsaClient() override {
        CloseInput();
        CloseOutput();
        snd_midi_event_free(m_pDecoder);
        snd_midi_event_free(m_pEncoder);
        snd_seq_close(m_pSeq);
    }

    int GetNumSources() override { return Scan().GetNumSources(); }
    int GetNumDestinations() override { return Scan().GetNumDestinations(); }
    bool GetSourceName(int index, std::string& device, std::string& endpoint) override {
        return Name(Scan().GetSource(index), device, endpoint);
    }
    bool GetDestinationName(int index, std::string& device, std::string& endpoint) override {
        return Name(Scan().GetDestination(index), device, endpoint);
    }

    // The index is resolved against a new scan, so it means the position at this moment, not at
    // the time of an earlier count. A second open without a close is refused with kConnectFailed.
    EHfcMidiOpenResult OpenInput(int index) override {
        const tagHfcMidiSeqPort* source = Scan().GetSource(index);
        if (!source || m_iInPort >= 0) return EHfcMidiOpenResult::kConnectFailed;
        // Capabilities are named from the other side: incoming data is written to this port by its
        // source.
        const int port = CreatePort("HfcMidiInPort", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE);
        if (port < 0) return EHfcMidiOpenResult::kPortFailed;
        if (snd_seq_connect_from(m_pSeq, port, source->iClient, source->iPort) < 0) {
            snd_seq_delete_simple_port(m_pSeq, port);
            return EHfcMidiOpenResult::kConnectFailed;
        }
        // Announcements of clients and ports coming and going; without them only the notice is lost.
        snd_seq_connect_from(m_pSeq, port, SND_SEQ_CLIENT_SYSTEM, SND_SEQ_PORT_SYSTEM_ANNOUNCE);
        // The wake descriptor must exist before the thread starts, since Read puts it in its poll
        // set, and the flag must be reset because an earlier CloseInput left it true.
        m_iWakeFd = eventfd(0, EFD_CLOEXEC);
        m_bStopReading = false;
        try {
            // Sends a failed eventfd down the same cleanup path as a std::thread that can't start.
            if (m_iWakeFd < 0) throw 0;
            m_cReader = std::thread([this] { Read(); });
        } catch (...) {
            if (m_iWakeFd >= 0) close(m_iWakeFd);
            m_iWakeFd = -1;
            snd_seq_delete_simple_port(m_pSeq, port);
            return EHfcMidiOpenResult::kPortFailed;
        }
        // Set only after every step has worked, so after a failed open CloseInput returns at once
        // and a new open is allowed.
        m_iInPort = port;
        m_aSource = {static_cast<unsigned char>(source->iClient), static_cast<unsigned char>(source->iPort)};
        return EHfcMidiOpenResult::kOpened;
    }

    void CloseInput() override {
        if (m_iInPort < 0) return;
        // The flag is set before the wake-up, so a reader roused by the descriptor finds it
        // already true. Nothing reads the descriptor, which therefore stays readable until it is
        // closed.
        m_bStopReading = true;
        const uint64_t one = 1;
        if (write(m_iWakeFd, &one, sizeof one) < 0) {
        }
        // Sink callbacks for input run on the reader thread, and a thread can't join itself, so a
        // close made from such a callback detaches it.
        if (m_cReader.get_id() == std::this_thread::get_id())
            m_cReader.detach();
        else if (m_cReader.joinable())
            m_cReader.join();
        close(m_iWakeFd);
        m_iWakeFd = -1;
        snd_seq_disconnect_from(m_pSeq, m_iInPort, m_aSource.client, m_aSource.port);
        snd_seq_delete_simple_port(m_pSeq, m_iInPort);
        m_iInPort = -1;
    }

    // Mirrors OpenInput, with a job thread in place of the reader. The sender is started only
    // after the connection is made; if either step fails, deleting the port also ends its
    // subscription.
    EHfcMidiOpenResult OpenOutput(int index) override {
        const tagHfcMidiSeqPort* destination = Scan().GetDestination(index);
        if (!destination || m_iOutPort >= 0) return EHfcMidiOpenResult::kConnectFailed;
        const int port = CreatePort("HfcMidiOutPort", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ);
        if (port < 0) return EHfcMidiOpenResult::kPortFailed;
        if (snd_seq_connect_to(m_pSeq, port, destination->iClient, destination->iPort) < 0 ||
            !m_cSender.Start()) {
            snd_seq_delete_simple_port(m_pSeq, port);
            return EHfcMidiOpenResult::kConnectFailed;
        }
        m_iOutPort = port;
        m_aDestination = {static_cast<unsigned char>(destination->iClient),
                          static_cast<unsigned char>(destination->iPort)};
        return EHfcMidiOpenResult::kOpened;
    }

    void CloseOutput() override {
        if (m_iOutPort < 0) return;
        // Waits for a send in progress; sends not yet begun are dropped without a completion.
        m_cSender.Stop();
        // Comes after the sender has stopped, as its jobs fill the same buffer. Events left there
        // by a failed send would otherwise go out after a later open.
        snd_seq_drop_output(m_pSeq);
        snd_seq_disconnect_to(m_pSeq, m_iOutPort, m_aDestination.client, m_aDestination.port);
        snd_seq_delete_simple_port(m_pSeq, m_iOutPort);
        // Reset last, because jobs read the port number in PrepareEvent while they run.
        m_iOutPort = -1;
    }

    // True means only that the send was queued. However many events it takes, there is one
    // completion with the full size: 3000 bytes go out as 1024, 1024 and 952 and are reported once
    // as 3000. An empty send makes no event but still completes, with 0.
    bool SendSysEx(std::vector<uint8_t> bytes) override {
        if (m_iOutPort < 0) return false;
        return m_cSender.Post([this, data = std::move(bytes)] {
            for (const tagHfcMidiSeqSlice& slice : HfcMidiSeqSliceSysEx(static_cast<int>(data.size()))) {
                snd_seq_event_t ev;
                PrepareEvent(ev);
                // The event only points at the bytes until snd_seq_event_output copies them, so
                // data must live through that call. This has to follow PrepareEvent, whose
                // clearing would wipe the type and length set here.
                snd_seq_ev_set_sysex(&ev, slice.iLength, const_cast<uint8_t*>(data.data() + slice.iOffset));
                // Blocking: a full pool holds the sender here until the link has taken enough.
                if (snd_seq_event_output(m_pSeq, &ev) < 0) return;  // never completes
            }
            // Draining moves the buffered events to the kernel and the sync then waits for them to
            // be processed; reporting before both would announce bytes still on their way.
            if (snd_seq_drain_output(m_pSeq) < 0) return;
            snd_seq_sync_output_queue(m_pSeq);
            m_pSink->OnMidiDriverSendComplete(static_cast<int>(data.size()));
        });
    }

    // Copies the bytes, since the job runs after the caller has gone on. No completion is reported
    // for a short message.
    bool SendShort(const uint8_t* bytes, int length) override {
        if (m_iOutPort < 0 || !bytes || length < 1) return false;
        std::vector<uint8_t> data(bytes, bytes + length);
        return m_cSender.Post([this, data = std::move(data)] {
            snd_seq_event_t ev;
            snd_seq_ev_clear(&ev);
            // Forgets any half-finished message or running status, so each call is encoded on its
            // own.
            snd_midi_event_reset_encode(m_pEncoder);
            // The type stays SND_SEQ_EVENT_NONE until a message is complete: 90 3C alone yields
            // nothing to send, while 90 3C 40 yields a note-on.
            if (snd_midi_event_encode(m_pEncoder, data.data(), static_cast<long>(data.size()), &ev) <= 0 ||
                ev.type == SND_SEQ_EVENT_NONE)
                return;
            // Not cleared here, because that would erase the event just encoded.
            PrepareEvent(ev, false);
            if (snd_seq_event_output(m_pSeq, &ev) >= 0) snd_seq_drain_output(m_pSeq);
        });
    }

private:
    // Every call rebuilds m_cPorts, so the returned list and pointers into it hold only until the
    // next Scan. The open methods finish with their pointer before scanning again.
    const CHfcMidiSeqPortList& Scan() {
        std::vector<tagHfcMidiSeqPort> ports;
        snd_seq_client_info_t* client;
        snd_seq_port_info_t* port;
        snd_seq_client_info_alloca(&client);
        snd_seq_port_info_alloca(&port);
        // The query looks for the next number above the one in the record, so -1 makes it start
        // with client 0. The port loop below starts the same way for each client.
        snd_seq_client_info_set_client(client, -1);
        while (snd_seq_query_next_client(m_pSeq, client) >= 0) {
            const int id = snd_seq_client_info_get_client(client);
            snd_seq_port_info_set_client(port, id);
            snd_seq_port_info_set_port(port, -1);
            while (snd_seq_query_next_port(m_pSeq, port) >= 0) {
                tagHfcMidiSeqPort p;
                p.iClient = id;
                p.iPort = snd_seq_port_info_get_port(port);
                // Copied into strings because the next query overwrites the info records.
                p.sClientName = snd_seq_client_info_get_name(client);
                p.sPortName = snd_seq_port_info_get_name(port);
                p.uCapability = snd_seq_port_info_get_capability(port);
                p.iPid = snd_seq_client_info_get_pid(client);
                ports.push_back(std::move(p));
            }
        }
        m_cPorts.Build(std::move(ports), static_cast<int32_t>(getpid()), m_iClient);
        return m_cPorts;
    }

    static bool Name(const tagHfcMidiSeqPort* p, std::string& device, std::string& endpoint) {
        if (!p) return false;
        device = p->sClientName;
        endpoint = p->sPortName;
        return true;
    }

    int CreatePort(const char* name, unsigned capability) {
        // Not offered to other clients for routing: these ports are the program's own ends, not
        // endpoints.
        return snd_seq_create_simple_port(m_pSeq, name, capability | SND_SEQ_PORT_CAP_NO_EXPORT,
                                          SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    }

    // Addresses the event to whatever is subscribed to the output port, and sends it directly
    // instead of scheduling it on a queue.
    void PrepareEvent(snd_seq_event_t& ev, bool clear = true) {
        if (clear) snd_seq_ev_clear(&ev);
        snd_seq_ev_set_source(&ev, m_iOutPort);
        snd_seq_ev_set_subs(&ev);
        snd_seq_ev_set_direct(&ev);
    }

    // Runs on the reader thread until the stop flag is set or poll fails for a reason other than a
    // signal.
    void Read() {
        const int count = snd_seq_poll_descriptors_count(m_pSeq, POLLIN);
        // One place more than the sequencer needs; the last is for the wake descriptor, which the
        // readable test below leaves out so that a wake-up alone never leads to a blocking read.
        std::vector<pollfd> fds(static_cast<size_t>(count > 0 ? count : 0) + 1);
        snd_seq_poll_descriptors(m_pSeq, fds.data(), static_cast<unsigned>(count), POLLIN);
        fds.back() = {m_iWakeFd, POLLIN, 0};
        while (!m_bStopReading) {
            if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) return;
            if (m_bStopReading) return;
            bool readable = false;
            for (size_t i = 0; i + 1 < fds.size(); ++i) readable = readable || (fds[i].revents & POLLIN);
            if (!readable) continue;
            // One read after the poll said so, then only what is already buffered: the handle is
            // blocking (for the sender), and a read on an empty device would not see the stop.
            do {
                // The event lies in the handle's input buffer and is good only until the next
                // read, so Deliver has to finish with it first.
                snd_seq_event_t* ev = nullptr;
                if (snd_seq_event_input(m_pSeq, &ev) < 0 || !ev) break;  // an overrun loses events, no more
                Deliver(*ev);
            } while (!m_bStopReading && snd_seq_event_input_pending(m_pSeq, 0) > 0);
        }
    }

    // Announcements and music arrive through the same port, so the announcements are picked out
    // first by their source, client 0.
    void Deliver(const snd_seq_event_t& ev) {
        if (HfcMidiSeqIsSetupChange(ev.source.client, ev.type)) {
            m_pSink->OnMidiDriverSetupChanged();
        } else if (ev.type == SND_SEQ_EVENT_SYSEX) {
            // A long message arrives in pieces, each a packet of its own.
            if (ev.data.ext.len > 0 && ev.data.ext.ptr)
                m_pSink->OnMidiDriverPacket(static_cast<int>(ev.data.ext.len),
                                            static_cast<const uint8_t*>(ev.data.ext.ptr));
        } else {
            unsigned char bytes[16];
            // Events without a MIDI form give a negative count and are dropped, such as the System
            // client's subscription notices, whose type 66 lies just past the setup range of 60 to
            // 65.
            const long n = snd_midi_event_decode(m_pDecoder, bytes, sizeof bytes, &ev);
            if (n > 0) m_pSink->OnMidiDriverPacket(static_cast<int>(n), bytes);
        }
    }

    snd_seq_t* m_pSeq;
    snd_midi_event_t* m_pDecoder;
    snd_midi_event_t* m_pEncoder;
    CHfcMidiDriverSink* m_pSink;
    int m_iClient;
    CHfcMidiSeqPortList m_cPorts;
    int m_iInPort = -1;
    int m_iOutPort = -1;
    // Kept for the disconnect, because later scans replace the list the address came from.
    snd_seq_addr_t m_aSource{};
    snd_seq_addr_t m_aDestination{};
    int m_iWakeFd = -1;
    std::atomic<bool> m_bStopReading{false};
    std::thread m_cReader;
    CHfcMidiJobThread m_cSender;
};

}  // namespace

std::unique_ptr<CHfcMidiDriverClient> CHfcAlsaMidi::CreateClient(const char* name, CHfcMidiDriverSink* sink) {
    if (!name || !sink) return nullptr;
    HfcRouteAlsaMessagesToTrace();
    snd_seq_t* seq = nullptr;
    if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, 0) < 0 || !seq) {
        // Said once: every later client fails the same way, and MIDI lists no ports.
        static std::atomic<bool> s_bReported{false};
        // The exchange lets exactly one caller through, even when several threads fail together.
        if (!s_bReported.exchange(true))
            HfcNotice("no MIDI sequencer (ALSA): no MIDI ports to reach the unit");
        return nullptr;
    }
    snd_midi_event_t* decoder = nullptr;
    snd_midi_event_t* encoder = nullptr;
    // The calls stop at the first failure and the encoder is made last, so on this path there is
    // never an encoder to free.
    if (snd_seq_set_client_name(seq, name) < 0 || snd_midi_event_new(16, &decoder) < 0 ||
        snd_midi_event_new(16, &encoder) < 0) {
        if (decoder) snd_midi_event_free(decoder);
        snd_seq_close(seq);
        return nullptr;
    }
    // Every message as it stands: the program's parser knows no running status.
    snd_midi_event_no_status(decoder, 1);
    snd_seq_set_output_buffer_size(seq, kHfcSeqOutputBufferBytes);
    snd_seq_set_input_buffer_size(seq, kHfcSeqInputBufferBytes);
    // A full 1024-byte event takes 1 + 37 = 38 cells, so 500 cells hold 13 of them before a
    // blocking write has to wait.
    snd_seq_set_client_pool_output(seq, kHfcSeqOutputPool);
    try {
        // Ownership passes only when construction succeeds; if it throws, no destructor runs and
        // everything is released below.
        return std::make_unique<CAlsaClient>(seq, decoder, encoder, sink);
    } catch (...) {
        snd_midi_event_free(decoder);
        snd_midi_event_free(encoder);
        snd_seq_close(seq);
        return nullptr;
    }
}
