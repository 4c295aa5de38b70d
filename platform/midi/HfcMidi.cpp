/*
 * Connects the program to one MIDI client with at most one open input and one open output, splits
 * incoming packets into messages for the listeners, and packs memory bytes into 7-bit MIDI data
 * and back. The client must be created before a port can be opened. Incoming bytes go from
 * OnMidiDriverPacket to AnalyzeMidiBuffer, which hands system exclusive data to TakeSysEx; such a
 * message may span packets and gathers in m_cSysExBuffer. Listener calls run under
 * m_cListenerGuard, while the two SysEx flags have m_cFlagGuard, so other threads can poll them.
 */
#include "platform/midi/HfcMidi.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "platform/core/HfcUtil.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Failures of the port object are traced, never shown.
void TraceFailure(const char* text) {
    // Passed through "%s" so that a percent sign in the text is not read as a format.
    HfcDebugPrintf("%s", text);
}

// Holds a CHfcGuard for a scope; a thread that already holds it neither waits nor releases it.
class CGuardHold {
public:
    explicit CGuardHold(CHfcGuard& guard) : m_rGuard(guard), m_bLocked(guard.Lock()) {}
    ~CGuardHold() {
        if (m_bLocked) m_rGuard.Unlock();
    }
    CGuardHold(const CGuardHold&) = delete;
    CGuardHold& operator=(const CGuardHold&) = delete;

private:
    CHfcGuard& m_rGuard;
    bool m_bLocked;
};

}  // namespace

CHfcMidi::CHfcMidi()
    : m_iInIndex(-1),
      m_iOutIndex(-1),
      m_bSysExReceiving(false),
      m_bSysExTransmitting(false),
      m_bInPortOpen(false),
      m_bOutPortOpen(false) {}

// The ports are closed while the client still exists, since both closing calls go through it.
// Destroy is skipped without a client because it would trace a failure.
CHfcMidi::~CHfcMidi() {
    MidiOutClose();
    MidiInClose();
    if (m_pClient) Destroy();
}

bool CHfcMidi::Create(const char* clientName) {
    // Stays null on success, so it serves as both the text to trace and the result; the open
    // methods use the same pattern.
    const char* failure = nullptr;
    try {
        CHfcMidiDriver* driver = HfcGetMidiDriver();
        if (m_pClient) {
            failure = "Client is already created.";
        } else if (!clientName) {
            failure = "Failed to create CFString.";
        } else if (!driver || !(m_pClient = driver->CreateClient(clientName, this))) {
            failure = "Failed to call MIDIClientCreate().";
        }
    } catch (...) {
        m_pClient.reset();
        failure = "Failed to call MIDIClientCreate().";
    }
    if (failure) TraceFailure(failure);
    return failure == nullptr;
}

bool CHfcMidi::Destroy() {
    if (!m_pClient) {
        TraceFailure("Client is not created yet.");
        return false;
    }
    // Disposing of the client takes its ports with it.
    m_pClient.reset();
    // The port state is reset directly: MidiInClose and MidiOutClose would call through the client
    // that is now gone.
    m_bInPortOpen = m_bOutPortOpen = false;
    m_iInIndex = m_iOutIndex = -1;
    // No completion may come for a send that was under way, and IsSysExTransmitting would then
    // stay true.
    SetTransmitting(false);
    return true;
}

int CHfcMidi::GetNumMidiInDevices() {
    try {
        return m_pClient ? m_pClient->GetNumSources() : 0;
    } catch (...) {
        return 0;
    }
}

int CHfcMidi::GetNumMidiOutDevices() {
    try {
        return m_pClient ? m_pClient->GetNumDestinations() : 0;
    } catch (...) {
        return 0;
    }
}

// Writes "device - endpoint", cut to size - 1 characters. Without a client, or when the lookup
// throws, both parts are empty and the text is " - "; the answer is true in each case, so it says
// nothing about whether the endpoint exists.
bool CHfcMidi::GetEndpointName(bool input, int index, char* name, int size) {
    if (!name || size < 1) return true;
    std::string device, endpoint;
    try {
        if (m_pClient) {
            if (input)
                m_pClient->GetSourceName(index, device, endpoint);
            else
                m_pClient->GetDestinationName(index, device, endpoint);
        }
    } catch (...) {
        device.clear();
        endpoint.clear();
    }
    std::snprintf(name, static_cast<size_t>(size), "%s - %s", device.c_str(), endpoint.c_str());
    return true;
}

bool CHfcMidi::GetMidiInDeviceName(int index, char* name, int size) {
    return GetEndpointName(true, index, name, size);
}

bool CHfcMidi::GetMidiOutDeviceName(int index, char* name, int size) {
    return GetEndpointName(false, index, name, size);
}

// The name has to match the whole "device - endpoint" text that GetEndpointName writes, cut at 255
// characters. When two endpoints have the same text, the lower index is found.
int CHfcMidi::FindEndpointByName(bool input, const char* name) {
    if (!name) return -1;
    const int count = input ? GetNumMidiInDevices() : GetNumMidiOutDevices();
    char candidate[256];
    for (int i = 0; i < count; ++i) {
        GetEndpointName(input, i, candidate, sizeof candidate);
        if (std::strcmp(candidate, name) == 0) return i;
    }
    return -1;
}

// The range check also covers a missing client: the device count is then 0, so no index passes and
// m_pClient is not used. MidiOutOpen relies on the same.
bool CHfcMidi::MidiInOpen(int index) {
    const char* failure = nullptr;
    try {
        if (m_bInPortOpen) {
            failure = "MIDI IN already opened.";
        } else if (index < 0 || index >= GetNumMidiInDevices()) {
            failure = "Not found MIDI IN device.";
        } else {
            // The parser starts idle before the first packet can arrive.
            m_cSysExBuffer.Clear();
            m_cSysExBuffer.SetAssembling(false);
            SetReceiving(false);
            switch (m_pClient->OpenInput(index)) {
                case EHfcMidiOpenResult::kOpened:
                    m_bInPortOpen = true;
                    m_iInIndex = index;
                    break;
                case EHfcMidiOpenResult::kPortFailed:
                    failure = "Failed to MIDIInputPortCreate().";
                    break;
                case EHfcMidiOpenResult::kConnectFailed:
                    failure = "Failed to MIDIPortConnectSource().";
                    break;
            }
        }
    } catch (...) {
        failure = "Failed to MIDIInputPortCreate().";
    }
    if (failure) TraceFailure(failure);
    return failure == nullptr;
}

bool CHfcMidi::MidiInOpen(const char* name) {
    const int index = FindEndpointByName(true, name);
    return index >= 0 && MidiInOpen(index);
}

bool CHfcMidi::MidiOutOpen(int index) {
    const char* failure = nullptr;
    try {
        if (m_bOutPortOpen) {
            failure = "MIDI OUT already opened.";
        } else if (index < 0 || index >= GetNumMidiOutDevices()) {
            failure = "Not found MIDI Out device.";
        } else if (m_pClient->OpenOutput(index) != EHfcMidiOpenResult::kOpened) {
            failure = "Failed to MIDIOutputPortCreate().";
        } else {
            m_bOutPortOpen = true;
            m_iOutIndex = index;
        }
    } catch (...) {
        failure = "Failed to MIDIOutputPortCreate().";
    }
    if (failure) TraceFailure(failure);
    return failure == nullptr;
}

bool CHfcMidi::MidiOutOpen(const char* name) {
    const int index = FindEndpointByName(false, name);
    return index >= 0 && MidiOutOpen(index);
}

void CHfcMidi::MidiInClose() {
    if (!m_bInPortOpen) return;
    // Cleared before the driver is called, so the port counts as closed even when CloseInput
    // throws.
    m_iInIndex = -1;
    m_bInPortOpen = false;
    try {
        m_pClient->CloseInput();
    } catch (...) {
    }
}

void CHfcMidi::MidiOutClose() {
    if (!m_bOutPortOpen) return;
    m_iOutIndex = -1;
    m_bOutPortOpen = false;
    try {
        m_pClient->CloseOutput();
    } catch (...) {
    }
}

// True means that the port was open and the arguments were usable, not that the bytes went out: an
// exception on the way is swallowed.
bool CHfcMidi::Out(int size, uint8_t* bytes) {
    if (!m_bOutPortOpen || !bytes || size < 1) return false;
    try {
        std::vector<uint8_t> copy(bytes, bytes + size);
        // Raised before the send, because the completion may arrive on another thread before
        // SendSysEx returns; raising it afterwards could overwrite the false set by
        // OnMidiDriverSendComplete.
        SetTransmitting(true);
        m_iBytesMoved.fetch_add(size, std::memory_order_relaxed);
        // A send the service drops never completes; the sender's wait for it then fails.
        m_pClient->SendSysEx(std::move(copy));
    } catch (...) {
    }
    return true;
}

bool CHfcMidi::Out(uint8_t status, uint8_t first, uint8_t second) {
    if (!m_bOutPortOpen) return false;
    const uint8_t bytes[3] = {status, first, second};
    try {
        // The length follows from the status, so for 0xC0 two bytes are sent and the second data
        // byte is ignored. A failure is only traced; the caller still gets true.
        if (!m_pClient->SendShort(bytes, GetShortMessageLength(status)))
            TraceFailure("Failed to send MIDI Short Message.");
    } catch (...) {
        TraceFailure("Failed to send MIDI Short Message.");
    }
    return true;
}

bool CHfcMidi::Out(int channel, int status, int first, int second) {
    // Channel 3 with status 0x90 gives 0x93, and channel 16 wraps to 0, while 0xF8 passes
    // unchanged.
    uint8_t s = static_cast<uint8_t>(status);
    // Only a channel message carries a channel; a system status keeps its own low nibble.
    if (s >= 0x80 && s <= 0xEF) s = static_cast<uint8_t>((s & 0xF0) | (channel & 0x0F));
    return Out(s, static_cast<uint8_t>(first), static_cast<uint8_t>(second));
}

bool CHfcMidi::Out(CHfcMidiMessage& message) {
    if (message.IsSysEx()) return Out(static_cast<int>(message.GetSize()), message.GetBytes());
    return Out(message[0], message[1], message[2]);
}

// The list holds plain pointers and owns nothing, so a listener has to be removed before it is
// deleted. A listener added twice is called twice, and RemoveListener takes out one entry at a
// time. Listeners must not change the list from inside a callback: the guard lets its own thread
// in again, and the notifying loops run over this very vector.
void CHfcMidi::AddListener(CHfcMidiListener* listener) {
    CGuardHold hold(m_cListenerGuard);
    m_apListeners.push_back(listener);
}

void CHfcMidi::RemoveListener(CHfcMidiListener* listener) {
    CGuardHold hold(m_cListenerGuard);
    auto it = std::find(m_apListeners.begin(), m_apListeners.end(), listener);
    if (it != m_apListeners.end()) m_apListeners.erase(it);
}

void CHfcMidi::ClearListeners() {
    CGuardHold hold(m_cListenerGuard);
    m_apListeners.clear();
}

void CHfcMidi::SetListener(CHfcMidiListener* listener) {
    ClearListeners();
    AddListener(listener);
}

CHfcMidiListener* CHfcMidi::GetListener() {
    CGuardHold hold(m_cListenerGuard);
    return m_apListeners.empty() ? nullptr : m_apListeners.front();
}

// The flag has a guard of its own, so a thread can poll it while a long listener call holds
// m_cListenerGuard.
bool CHfcMidi::IsSysExReceiving() {
    CGuardHold hold(m_cFlagGuard);
    return m_bSysExReceiving;
}

bool CHfcMidi::IsSysExTransmitting() {
    CGuardHold hold(m_cFlagGuard);
    return m_bSysExTransmitting;
}

void CHfcMidi::SetReceiving(bool receiving) {
    CGuardHold hold(m_cFlagGuard);
    m_bSysExReceiving = receiving;
}

void CHfcMidi::SetTransmitting(bool transmitting) {
    CGuardHold hold(m_cFlagGuard);
    m_bSysExTransmitting = transmitting;
}

// Counts the status byte too: 0x90 gives 3, 0xC5 gives 2 and 0xF8 gives 1. AnalyzeMidiBuffer steps
// by this length, so a wrong value would make it lose its place in the packet.
int CHfcMidi::GetShortMessageLength(uint8_t status) {
    if (status >= 0xC0 && status <= 0xDF) return 2;
    if (status == 0xF1 || status == 0xF3) return 2;
    if (status >= 0xF8) return 1;
    return 3;
}

// The service's threads call in here. A listener that fails (a long message may not find the
// memory for its copy) must not end the service's thread, and with it the program.
void CHfcMidi::OnMidiDriverPacket(int length, const uint8_t* data) {
    // Relaxed order is enough for a plain count that orders no other data. Out adds the system
    // exclusive bytes it sends to the same counter.
    if (length > 0) m_iBytesMoved.fetch_add(length, std::memory_order_relaxed);
    try {
        AnalyzeMidiBuffer(length, const_cast<uint8_t*>(data));
    } catch (...) {
        // The rest of the packet is lost, so a message still open could only come out damaged.
        AbandonSysEx();
    }
}

void CHfcMidi::OnMidiDriverSendComplete(int size) {
    try {
        OnMidiOutSysExSendComplete(size);
        CGuardHold hold(m_cListenerGuard);
        for (CHfcMidiListener* listener : m_apListeners) listener->OnHfcMidiOutSysExSendComplete(this, size);
    } catch (...) {
    }
    // Comes after the listeners and outside the try: whoever waits for the flag sees it fall only
    // once they have been called, and a listener that throws can't leave it raised.
    SetTransmitting(false);
}

void CHfcMidi::OnMidiDriverSetupChanged() {
    try {
        CGuardHold hold(m_cListenerGuard);
        for (CHfcMidiListener* listener : m_apListeners) listener->OnHfcMidiNotification(this, 0, 0);
    } catch (...) {
    }
}

// Only an open system exclusive message carries over from one packet to the next, through
// IsAssembling(); a short message must lie whole within its packet. For 90 3C 40 F0 41 F7 the
// first three bytes go out as a short message and TakeSysEx consumes the other three.
void CHfcMidi::AnalyzeMidiBuffer(int length, uint8_t* data) {
    if (!data) return;
    int pos = 0;
    // A loop, not recursion, so a packet of many messages can't exhaust the stack.
    while (pos < length) {
        if (m_cSysExBuffer.IsAssembling()) {
            // This can add 0: a status byte such as 0x90 at the front ends the assembly without
            // being consumed, and the next pass reads it as the start of a new message.
            pos += TakeSysEx(length - pos, data + pos);
            continue;
        }
        const uint8_t status = data[pos];
        if (status < 0x80) {  // no running status
            ++pos;
            continue;
        }
        if (status == 0xF0) {
            SetReceiving(false);
            m_cSysExBuffer.Clear();
            m_cSysExBuffer.SetAssembling(false);
            pos += TakeSysEx(length - pos, data + pos);
            continue;
        }
        const int need = GetShortMessageLength(status);
        if (length - pos < need) return;  // cut by the end of the packet: dropped
        NotifyShortMessage(need, data + pos);
        pos += need;
    }
}

// Takes the bytes as system exclusive data without first looking at the parser's state, then
// parses what is left. With 10 bytes and an F7 at index 6, 7 are used and 3 go to
// AnalyzeMidiBuffer.
void CHfcMidi::OnReceivingSysEx(int length, uint8_t* data) {
    if (!data || length < 1) return;
    const int used = TakeSysEx(length, data);
    if (used < length) AnalyzeMidiBuffer(length - used, data + used);
}

namespace {

// The position of the first status byte (high bit set) from pos on, or length when there is none.
int FindStatusByte(const uint8_t* data, int pos, int length) {
#if defined(__SSE2__)
    // Tests 16 bytes at once: the mask collects their high bits, and its lowest set bit is the
    // offset of the first status byte, so a mask of 0x20 answers pos + 5. The loop bound keeps the
    // load inside the data, and the plain loop below handles the last bytes. The zero test is
    // needed because __builtin_ctz is undefined for 0.
    for (; pos + 16 <= length; pos += 16) {
        const int mask = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos)));
        if (mask) return pos + __builtin_ctz(static_cast<unsigned>(mask));
    }
#endif
    while (pos < length && data[pos] < 0x80) ++pos;
    return pos;
}

}  // namespace

// Answers how many bytes were consumed, which is where the caller goes on. For F0 41 10 F8 20 F7
// the first three bytes are appended as one run, F8 goes out as a short message, 20 is appended
// and F7 completes the message: the answer is 6 and the listeners get F0 41 10 20 F7.
int CHfcMidi::TakeSysEx(int length, const uint8_t* data) {
    // Keeps SetReceiving, and the guard it takes, to one call here however many runs the packet
    // splits into.
    bool receivingSet = false;
    int i = 0;
    while (i < length) {
        const uint8_t byte = data[i];
        if (byte < 0x80 || (byte == 0xF0 && i == 0)) {
            // The data bytes up to the next status byte go in at once (with the opening F0).
            const int end = FindStatusByte(data, i + 1, length);
            const int taken = m_cSysExBuffer.Append(data + i, end - i);
            if (taken > 0) {
                if (!receivingSet) {
                    SetReceiving(true);
                    receivingSet = true;
                }
                m_cSysExBuffer.SetAssembling(true);
            }
            if (taken < end - i) {
                // Longer than any message the device sends: dropped like an interrupted one, and
                // its remaining data bytes are skipped as bytes without a status.
                AbandonSysEx();
                return i + taken;
            }
            i = end;
        } else if (byte == 0xF8) {
            // The MIDI clock may fall between the bytes of a long message, so it is passed on at
            // once and left out of the assembled data.
            NotifyShortMessage(1, data + i);
            ++i;
        } else if (byte == 0xF7) {
            // The cap leaves room for the F7; only a failed allocation can refuse it, and a
            // message without its end is no complete message.
            if (!m_cSysExBuffer.Append(byte)) {
                AbandonSysEx();
                return i + 1;
            }
            m_cSysExBuffer.SetAssembling(false);
            {
                // Held across both calls so that the same listeners get the last progress report
                // and the message. NotifyComplete takes no guard itself and depends on this one.
                CGuardHold hold(m_cListenerGuard);
                NotifyReceiving(i + 1, data);
                NotifyComplete();
            }
            // Lowered only after the listeners have had the message. If one throws,
            // OnMidiDriverPacket lowers it through AbandonSysEx.
            SetReceiving(false);
            return i + 1;
        } else {
            // Another status byte interrupts the message. It is not counted as consumed, so
            // AnalyzeMidiBuffer can read it as a message of its own.
            AbandonSysEx();
            return i;
        }
    }
    // The packet ran out before an F7, so the message stays open for the next one. The count
    // reported is that of this packet's bytes, not of the message so far.
    NotifyReceiving(length, data);
    return length;
}

// Listeners get no call for an abandoned message; what shows is IsSysExReceiving() turning false.
void CHfcMidi::AbandonSysEx() {
    SetReceiving(false);
    m_cSysExBuffer.Clear();
    m_cSysExBuffer.SetAssembling(false);
}

void CHfcMidi::NotifyShortMessage(int length, const uint8_t* data) {
    CHfcMidiMessage message(data, static_cast<uint32_t>(length));
    CGuardHold hold(m_cListenerGuard);
    // Two rounds: the listeners all get the message object before the first of them gets the raw
    // bytes.
    for (CHfcMidiListener* listener : m_apListeners) listener->OnHfcMidiInShortMessage(this, message);
    for (CHfcMidiListener* listener : m_apListeners)
        listener->OnHfcMidiInShortMessage(this, length, const_cast<uint8_t*>(data));
}

void CHfcMidi::NotifyReceiving(int count, const uint8_t* data) {
    CGuardHold hold(m_cListenerGuard);
    for (CHfcMidiListener* listener : m_apListeners)
        listener->OnHfcMidiInLongMessageReceiving(this, count, const_cast<uint8_t*>(data));
}

void CHfcMidi::NotifyComplete() {
    // The listeners get the assembled message itself, lent for their calls and taken back after
    // them (also when one fails), rather than a copy: a sample dump is megabytes long. A listener
    // that keeps the message, or changes it, copies it.
    CHfcMidiMessage message(m_cSysExBuffer.LendBytes());
    // Declared after message and so destroyed before it, while the bytes can still be taken out.
    // This holds for the early return and for an exception, where the buffer has its bytes back
    // before AbandonSysEx clears it.
    struct tagGiveBack {
        CSysExBuffer& buffer;
        CHfcMidiMessage& message;
        ~tagGiveBack() { buffer.ReturnBytes(message.ReleaseBytes()); }
    } giveBack{m_cSysExBuffer, message};
    if (message.GetSize() == 0) return;
    for (CHfcMidiListener* listener : m_apListeners) listener->OnHfcMidiInLongMessageReceived(this, message);
    for (CHfcMidiListener* listener : m_apListeners)
        listener->OnHfcMidiInLongMessageReceived(this, static_cast<int>(message.GetSize()),
                                                 message.GetBytes());
}

// The MIDI size of n memory bytes: each group of 7 takes 8, and a shorter last group takes one
// more than its length. For n = 10 that is 8 + 4 = 12.
int CHfcMidi::CalcDumpMessageSize(int n) {
    if (n <= 0) return 0;
    return n / 7 * 8 + (n % 7 ? n % 7 + 1 : 0);
}

// Each group starts with a byte holding the high bits of the bytes after it, bit j for byte j. 81
// 02 FF becomes 05 01 02 7F. dst needs room for CalcDumpMessageSize(n) bytes.
void CHfcMidi::MemoryToMidi(uint8_t* dst, const uint8_t* src, int n) {
    if (!dst || !src) return;
    for (int group = 0; group < n; group += 7) {
        const int count = std::min(7, n - group);
        uint8_t top = 0;
        for (int j = 0; j < count; ++j) {
            top |= static_cast<uint8_t>((src[group + j] >> 7) << j);
            dst[1 + j] = src[group + j] & 0x7F;
        }
        dst[0] = top;
        dst += count + 1;
    }
}

// The reverse of MemoryToMidi. Here n counts the memory bytes to write, not the MIDI bytes to
// read, so src must hold CalcDumpMessageSize(n) bytes.
void CHfcMidi::MidiToMemory(uint8_t* dst, const uint8_t* src, int n) {
    if (!dst || !src) return;
    // Whole groups spelled out (a sample dump is hundreds of thousands of them), then the last.
    int group = 0;
    for (; group + 7 <= n; group += 7, src += 8) {
        const unsigned top = src[0];
        uint8_t* d = dst + group;
        // The shifts move bits 0 to 6 of top in turn to the high bit: with top = 05, d[0] and d[2]
        // get 0x80. The data bytes are not masked, so they must be below 0x80.
        d[0] = static_cast<uint8_t>(((top << 7) & 0x80) | src[1]);
        d[1] = static_cast<uint8_t>(((top << 6) & 0x80) | src[2]);
        d[2] = static_cast<uint8_t>(((top << 5) & 0x80) | src[3]);
        d[3] = static_cast<uint8_t>(((top << 4) & 0x80) | src[4]);
        d[4] = static_cast<uint8_t>(((top << 3) & 0x80) | src[5]);
        d[5] = static_cast<uint8_t>(((top << 2) & 0x80) | src[6]);
        d[6] = static_cast<uint8_t>(((top << 1) & 0x80) | src[7]);
    }
    // When n is a multiple of 7, src already points past the last group and must not be read.
    if (group < n) {
        const uint8_t top = src[0];
        for (int j = 0; j < n - group; ++j)
            dst[group + j] = static_cast<uint8_t>((((top >> j) & 1) << 7) | src[1 + j]);
    }
}

// Writes the note's name and octave, cut to fit size: 60 gives index 0 and 60 / 12 - 1 = 4, so
// "C4", and 69 gives "A4".
void NoteNumberToStr(char* dst, int note, int size) {
    static const char* const kNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    if (!dst || size < 1) return;
    // A negative note still names a note, never reads outside the table.
    const int index = ((note % 12) + 12) % 12;
    std::snprintf(dst, static_cast<size_t>(size), "%s%d", kNames[index], note / 12 - 1);
}
