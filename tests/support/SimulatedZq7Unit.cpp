/*
 * Plays the device side of the program's System Exclusive dialogue. Bytes from the wire enter
 * OnBytes, which joins them into complete messages; OnMessage records each one, answers identity
 * requests and hands device messages to OnDeviceMessage. Their answers leave through Reply, which
 * applies the faults a test has set. One mutex guards the settings, contents and records that the
 * test's threads share with the wire's handler. A bank crosses in two steps, header then data,
 * tied together by the pending bank numbers.
 */
#include "tests/support/SimulatedZq7Unit.h"

#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "platform/midi/HfcMidi.h"
#include "platform/midi/SysExBuffer.h"

namespace {

constexpr uint8_t kAcknowledge = 0x21;
constexpr uint8_t kRefusal = 0x22;
constexpr uint8_t kGlobalRequest = 0x0E;
constexpr uint8_t kProgramRequest = 0x1C;
constexpr uint8_t kSampleRequest = 0x1E;
// Goes both ways: the unit sends it in answer to a bank header, and takes it as the call for the
// data of the bank whose header it has just sent.
constexpr uint8_t kSampleReady = 0x27;
constexpr uint8_t kUsbMode = 0x28;
constexpr uint8_t kSampling = 0x29;
constexpr uint8_t kGlobalDump = 0x51;
constexpr uint8_t kProgramDump = 0x4C;
constexpr uint8_t kHeaderDump = 0x4E;
constexpr uint8_t kDataDump = 0x4F;

// Size of an n-byte block once packed; the length checks in OnDeviceMessage add the framing bytes
// to it.
int PackedSize(int n) {
    return CHfcMidi::CalcDumpMessageSize(n);
}

// Processor time of the calling thread, so time spent blocked or asleep does not count. Two
// readings compare only when taken on the same thread. 2 s and 5 ns give 2000000005.
int64_t ThreadCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

}  // namespace

CSimulatedZq7Unit::CSimulatedZq7Unit(CHfcVirtualMidi& wire, const char* device, const char* inName,
                                     const char* outName)
    : m_rWire(wire), m_aGlobal(kGlobalSize, 0) {
    for (Bytes& p : m_aPrograms) p.assign(kProgramSize, 0);
    for (tagBank& b : m_aBanks) b = {EmptyBankHeader(), {}};
    m_iSource = wire.AddSource(device, outName);
    // Added last, because the callback can run once it is registered, and it replies through
    // m_iSource. The callback keeps this object's address, so the unit must stay where it is.
    m_iDestination = wire.AddDestination(device, inName, [this](const uint8_t* d, int n) { OnBytes(d, n); });
}

CSimulatedZq7Unit::~CSimulatedZq7Unit() {
    // The input goes first, so that the source is still there for as long as requests can be
    // delivered.
    m_rWire.RemoveEndpoint(m_iDestination);
    m_rWire.RemoveEndpoint(m_iSource);
}

void CSimulatedZq7Unit::SetChannel(int channel) {
    std::lock_guard<std::mutex> lock(m_mMutex);
    m_iChannel = channel & 0x0F;
}

void CSimulatedZq7Unit::SetMode(EMode mode) {
    std::lock_guard<std::mutex> lock(m_mMutex);
    m_eMode = mode;
}

void CSimulatedZq7Unit::SetRefuse(bool refuse) {
    std::lock_guard<std::mutex> lock(m_mMutex);
    m_bRefuse = refuse;
}

void CSimulatedZq7Unit::SetIdentity(int manufacturer, int family, int member) {
    std::lock_guard<std::mutex> lock(m_mMutex);
    m_iManufacturer = manufacturer;
    m_iFamily = family;
    m_iMember = member;
}

void CSimulatedZq7Unit::SetReplyDelay(unsigned ms) {
    std::lock_guard<std::mutex> lock(m_mMutex);
    m_uDelay = ms;
}

void CSimulatedZq7Unit::SetSilent(bool silent) {
    std::lock_guard<std::mutex> lock(m_mMutex);
    m_bSilent = silent;
}

void CSimulatedZq7Unit::SetReplyLengthChange(int delta) {
    std::lock_guard<std::mutex> lock(m_mMutex);
    m_iLengthChange = delta;
}

void CSimulatedZq7Unit::SetEcho(bool echo) {
    std::lock_guard<std::mutex> lock(m_mMutex);
    m_bEcho = echo;
}

// Also ends a silence that an earlier kFallSilent began; SetSilent(false) does not, since the two
// silences are separate flags.
void CSimulatedZq7Unit::SetReplyOverride(int n, int function) {
    std::lock_guard<std::mutex> lock(m_mMutex);
    m_iOverrideIn = n;
    m_iOverrideFunction = function;
    m_bSilenced = false;
}

void CSimulatedZq7Unit::SetDataDumpLengthChange(int delta) {
    std::lock_guard<std::mutex> lock(m_mMutex);
    m_iDataDumpLengthChange = delta;
}

void CSimulatedZq7Unit::SetDataDumpCutShort(bool cut) {
    std::lock_guard<std::mutex> lock(m_mMutex);
    m_bDataDumpCutShort = cut;
}

// Drops the stored dumps but packs nothing itself. Only a later SetBank does, so switch this on
// before filling the banks; a bank filled earlier is packed on request.
void CSimulatedZq7Unit::SetPrepackDataDumps(bool prepack) {
    std::lock_guard<std::mutex> lock(m_mMutex);
    m_bPrepack = prepack;
    for (Bytes& p : m_aPrepacked) p.clear();
}

void CSimulatedZq7Unit::SetFaultListener(std::function<void()> listener) {
    std::lock_guard<std::mutex> lock(m_mMutex);
    m_fFaultListener = std::move(listener);
}

// Runs with m_mMutex held, and that mutex is not recursive: a listener must not call the unit's
// locking methods. One reply can report more than once, for instance when an override and a length
// change both apply.
void CSimulatedZq7Unit::ReportFault() {
    if (m_fFaultListener) m_fFaultListener();
}

int64_t CSimulatedZq7Unit::GetOwnCpuNs() {
    std::lock_guard<std::mutex> lock(m_mMutex);
    return m_iOwnCpuNs;
}

long CSimulatedZq7Unit::GetHandlerThreadId() {
    std::lock_guard<std::mutex> lock(m_mMutex);
    return m_lHandlerThread;
}

// Needs m_mMutex held and a valid bank number. A stored packed dump wins over the bank's data, so
// whoever changes a bank must clear its stored dump.
CSimulatedZq7Unit::Bytes CSimulatedZq7Unit::DataDump(int bank) {
    if (m_bPrepack && !m_aPrepacked[bank].empty()) return m_aPrepacked[bank];
    // Packed straight into the message: a full bank's dump is 3 MB.
    const Bytes& data = m_aBanks[bank].data;
    const int size = static_cast<int>(data.size());
    Bytes m = DeviceMessage(m_iChannel, kDataDump, {0x00, 0x00});
    m.pop_back();
    // With the F7 popped, nine bytes remain: seven of header and the two zeros. The packed data
    // starts at index 9 and the extra byte takes the F7, so the total is PackedSize + 10, the
    // length the kDataDump case checks for.
    m.resize(m.size() + static_cast<size_t>(PackedSize(size)) + 1);
    CHfcMidi::MemoryToMidi(m.data() + 9, data.data(), size);
    m.back() = 0xF7;
    return m;
}

CSimulatedZq7Unit::Bytes CSimulatedZq7Unit::GetGlobal() {
    std::lock_guard<std::mutex> lock(m_mMutex);
    return m_aGlobal;
}

void CSimulatedZq7Unit::SetGlobal(const Bytes& block) {
    std::lock_guard<std::mutex> lock(m_mMutex);
    m_aGlobal = block;
    // A short block is filled with zeros and a long one cut, so that the stored size stays the one
    // a dump is built from.
    m_aGlobal.resize(kGlobalSize, 0);
}

CSimulatedZq7Unit::Bytes CSimulatedZq7Unit::GetProgram(int program) {
    std::lock_guard<std::mutex> lock(m_mMutex);
    return m_aPrograms.at(program);
}

void CSimulatedZq7Unit::SetProgram(int program, const Bytes& block) {
    std::lock_guard<std::mutex> lock(m_mMutex);
    // at() throws std::out_of_range for a program number outside 0 to 7, before anything is
    // changed.
    Bytes& target = m_aPrograms.at(program);
    target = block;
    target.resize(kProgramSize, 0);
}

CSimulatedZq7Unit::tagBank CSimulatedZq7Unit::GetBank(int bank) {
    std::lock_guard<std::mutex> lock(m_mMutex);
    return m_aBanks.at(bank);
}

void CSimulatedZq7Unit::SetBank(int bank, const Bytes& header, const Bytes& data) {
    std::lock_guard<std::mutex> lock(m_mMutex);
    tagBank& target = m_aBanks.at(bank);
    target.header = header;
    target.header.resize(kHeaderSize, 0);
    target.data = data;
    // The unit holds exactly the frames its header names.
    target.data.resize(static_cast<size_t>(FramesOf(target.header)) * 4, 0);
    // Cleared before packing, because DataDump would otherwise hand back the old packed copy.
    m_aPrepacked[bank].clear();
    if (m_bPrepack && !target.data.empty()) m_aPrepacked[bank] = DataDump(bank);
}

std::vector<CSimulatedZq7Unit::Bytes> CSimulatedZq7Unit::Received() {
    std::lock_guard<std::mutex> lock(m_mMutex);
    return m_aReceived;
}

std::vector<CSimulatedZq7Unit::Bytes> CSimulatedZq7Unit::Pieces() {
    std::lock_guard<std::mutex> lock(m_mMutex);
    return m_aPieces;
}

// Counts all messages since the last ClearRecords, not just new ones. OnMessage notifies while it
// holds the lock and keeps it until it is done, so when this returns true the n-th message has
// been handled as well. False means the time ran out.
bool CSimulatedZq7Unit::WaitReceived(size_t n, unsigned timeoutMs) {
    std::unique_lock<std::mutex> lock(m_mMutex);
    return m_mReceived.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                [&] { return m_aReceived.size() >= n; });
}

void CSimulatedZq7Unit::ClearRecords() {
    std::lock_guard<std::mutex> lock(m_mMutex);
    m_aReceived.clear();
    m_aPieces.clear();
}

// Seven header bytes, the body, then F7: a message without a body is 8 bytes long. The channel
// fills the low half of the third byte, so channel 2 gives 0x32.
CSimulatedZq7Unit::Bytes CSimulatedZq7Unit::DeviceMessage(int channel, uint8_t function, const Bytes& body) {
    Bytes m{0xF0, 0x42, static_cast<uint8_t>(0x30 | (channel & 0x0F)), 0x00, 0x01, 0x1A, function};
    // g++ 12 at -O3 warns of a copy past the seven header bytes while growing the vector here (a
    // known false positive of -Warray-bounds and its twin -Wstringop-overread); the insert
    // reallocates before it copies.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wstringop-overread"
#endif
    m.insert(m.end(), body.begin(), body.end());
#pragma GCC diagnostic pop
    m.push_back(0xF7);
    return m;
}

CSimulatedZq7Unit::Bytes CSimulatedZq7Unit::Packed(const Bytes& data) {
    Bytes packed(static_cast<size_t>(PackedSize(static_cast<int>(data.size()))));
    CHfcMidi::MemoryToMidi(packed.data(), data.data(), static_cast<int>(data.size()));
    return packed;
}

CSimulatedZq7Unit::Bytes CSimulatedZq7Unit::DumpBody(const Bytes& prefix, const Bytes& block) {
    Bytes body = prefix;
    const Bytes packed = Packed(block);
    body.insert(body.end(), packed.begin(), packed.end());
    return body;
}

// The caller must have checked that the packed bytes for dataSize are there, as no source length
// is passed. A negative size gives an empty block.
CSimulatedZq7Unit::Bytes CSimulatedZq7Unit::Unpacked(const uint8_t* packed, int dataSize) {
    Bytes data(static_cast<size_t>(std::max(0, dataSize)));
    CHfcMidi::MidiToMemory(data.data(), packed, dataSize);
    return data;
}

// Bytes 4 to 7 stay zero, so the end value is 0 and FramesOf counts no frames.
CSimulatedZq7Unit::Bytes CSimulatedZq7Unit::EmptyBankHeader() {
    Bytes header(kHeaderSize, 0);
    header[14] = 0xFF;
    header[15] = 0x7F;
    return header;
}

int32_t CSimulatedZq7Unit::EndValue(const Bytes& header) {
    if (header.size() < 8) return 0;
    return static_cast<int32_t>(static_cast<uint32_t>(header[4]) << 24 |
                                static_cast<uint32_t>(header[5]) << 16 |
                                static_cast<uint32_t>(header[6]) << 8 | header[7]);
}

// The end value holds the last frame's index above its low 10 bits, hence the + 1: 1 to 1023 give
// one frame, 1024 gives two. Zero or a negative value means an empty bank.
int CSimulatedZq7Unit::FramesOf(const Bytes& header) {
    const int32_t end = EndValue(header);
    return end < 1 ? 0 : (end >> 10) + 1;
}

// A send may hold part of a message or several. The part left open stays in m_aAssembly until the
// next call.
void CSimulatedZq7Unit::OnBytes(const uint8_t* data, int length) {
    const int64_t start = ThreadCpuNs();
    std::vector<Bytes> complete;
    {
        std::lock_guard<std::mutex> lock(m_mMutex);
        // Recorded as it came, before any byte is filtered out or joined.
        m_aPieces.emplace_back(data, data + length);
        for (int i = 0; i < length; ++i) {
            const uint8_t b = data[i];
            if (b >= 0xF8) continue;  // real-time bytes pass by
            if (b == 0xF0) {          // also drops a message left open, as by a cancelled dump
                m_aAssembly.assign(1, b);
                m_bAssembling = true;
            } else if (!m_bAssembling) {
                continue;
            } else if (b == 0xF7) {
                m_aAssembly.push_back(b);
                complete.push_back(std::move(m_aAssembly));
                m_aAssembly.clear();
                m_bAssembling = false;
            } else if (b >= 0x80 || static_cast<int>(m_aAssembly.size()) >= CSysExBuffer::kMaxSize) {
                // Another status byte or too great a length abandons the message; what follows is
                // skipped until the next F0.
                m_aAssembly.clear();
                m_bAssembling = false;
            } else {
                m_aAssembly.push_back(b);
            }
        }
    }
    // Handled after the lock is released, since OnMessage takes the same mutex itself.
    for (const Bytes& m : complete) OnMessage(m);
    std::lock_guard<std::mutex> lock(m_mMutex);
    m_iOwnCpuNs += ThreadCpuNs() - start;
    m_lHandlerThread = static_cast<long>(syscall(SYS_gettid));
}

void CSimulatedZq7Unit::OnMessage(const Bytes& message) {
    std::unique_lock<std::mutex> lock(m_mMutex);
    m_aReceived.push_back(message);
    m_mReceived.notify_all();
    // An echo goes straight to the wire: silence, delay, overrides and length changes, which Reply
    // applies, do not touch it.
    if (m_bEcho) {
        m_rWire.Emit(m_iSource, message);
        return;
    }
    // Identity request, to every device or to ours.
    if (message.size() == 6 && message[1] == 0x7E && (message[2] == 0x7F || message[2] == m_iChannel) &&
        message[3] == 0x06 && message[4] == 0x01) {
        if (m_eMode != EMode::kReady) {
            Reply(DeviceMessage(m_iChannel, m_eMode == EMode::kUsbMode ? kUsbMode : kSampling, {}));
            return;
        }
        // Family and member go out as two 7-bit halves, low half first: the default family 0x9A
        // becomes 1A 01.
        Reply({0xF0, 0x7E, static_cast<uint8_t>(m_iChannel), 0x06, 0x02,
               static_cast<uint8_t>(m_iManufacturer & 0x7F), static_cast<uint8_t>(m_iFamily & 0x7F),
               static_cast<uint8_t>((m_iFamily >> 7) & 0x7F), static_cast<uint8_t>(m_iMember & 0x7F),
               static_cast<uint8_t>((m_iMember >> 7) & 0x7F), 0x01, 0x00, 0x00, 0x00, 0xF7});
        return;
    }
    // Messages of the device's own protocol on its own channel.
    if (message.size() >= 8 && message[1] == 0x42 && message[2] == (0x30 | m_iChannel) &&
        message[3] == 0x00 && message[4] == 0x01 && message[5] == 0x1A)
        OnDeviceMessage(message);
}

// Runs with the lock held. OnMessage lets through only messages of 8 bytes or more, so m[6] and
// m[7] can be read before the exact length is checked.
void CSimulatedZq7Unit::OnDeviceMessage(const Bytes& m) {
    const uint8_t function = m[6];
    const int size = static_cast<int>(m.size());
    const bool request = function == kGlobalRequest || function == kProgramRequest ||
                         function == kSampleRequest || function == kSampleReady;
    const bool dump = function == kGlobalDump || function == kProgramDump || function == kHeaderDump ||
                      function == kDataDump;
    // Unknown functions get no answer, even in USB mode or while sampling.
    if (!request && !dump) return;
    if (m_eMode != EMode::kReady) {
        Reply(DeviceMessage(m_iChannel, m_eMode == EMode::kUsbMode ? kUsbMode : kSampling, {}));
        return;
    }
    switch (function) {
        case kGlobalRequest:
            if (size == 8) Reply(DeviceMessage(m_iChannel, kGlobalDump, Packed(m_aGlobal)));
            break;
        case kProgramRequest:
            // Nine bytes are the header, the program number and F7. A wrong length or number goes
            // unanswered, so the sender sees a time-out rather than a refusal.
            if (size == 9 && (m[7] & 0x7F) < kPrograms) {
                Reply(DeviceMessage(m_iChannel, kProgramDump, DumpBody({m[7]}, m_aPrograms[m[7] & 0x7F])));
            }
            break;
        case kSampleRequest:
            if (size == 9 && (m[7] & 0x3F) < kBanks) {
                const int bank = m[7] & 0x3F;  // bit 6 is an option flag
                // The bank byte goes back as it came, flag included: 0x42 selects bank 2 and the
                // dump carries 0x42.
                Reply(DeviceMessage(m_iChannel, kHeaderDump, DumpBody({m[7]}, m_aBanks[bank].header)));
                // Remembers which data the next kSampleReady calls for. An empty bank leaves
                // nothing pending, so that message then gets no answer.
                m_iPendingSend = FramesOf(m_aBanks[bank].header) > 0 ? bank : -1;
            }
            break;
        case kSampleReady:
            if (size == 8 && m_iPendingSend >= 0) {
                Bytes dump = DataDump(m_iPendingSend);
                if (m_iDataDumpLengthChange > 0)
                    dump.insert(dump.end() - 1, static_cast<size_t>(m_iDataDumpLengthChange), 0x00);
                // Removes bytes just before the F7 but leaves at least 11: nine ahead of the data,
                // one of data and the F7. The dump is a copy, so a stored packed one stays whole.
                if (m_iDataDumpLengthChange < 0)
                    dump.erase(
                        dump.end() - 1 - std::min<int>(-m_iDataDumpLengthChange, int(dump.size()) - 11),
                        dump.end() - 1);
                if (m_bDataDumpCutShort) dump.resize(dump.size() / 2);
                if (m_bDataDumpCutShort || m_iDataDumpLengthChange) ReportFault();
                Reply(std::move(dump));
                // One header request releases the data once; a repeated kSampleReady gets nothing.
                m_iPendingSend = -1;
            }
            break;
        case kGlobalDump:
            // Seven header bytes and the F7 make the 8; the program and header dumps below have
            // one number byte more. A dump of another length is dropped without an answer.
            if (size != PackedSize(kGlobalSize) + 8) break;
            if (!m_bRefuse) m_aGlobal = Unpacked(m.data() + 7, kGlobalSize);
            Acknowledge(!m_bRefuse);
            break;
        case kProgramDump:
            if (size != PackedSize(kProgramSize) + 9 || (m[7] & 0x7F) >= kPrograms) break;
            if (!m_bRefuse) m_aPrograms[m[7] & 0x7F] = Unpacked(m.data() + 8, kProgramSize);
            Acknowledge(!m_bRefuse);
            break;
        case kHeaderDump: {
            if (size != PackedSize(kHeaderSize) + 9 || (m[7] & 0x3F) >= kBanks) break;
            const int bank = m[7] & 0x3F;
            if (m_bRefuse) {
                Acknowledge(false);
                break;
            }
            Bytes header = Unpacked(m.data() + 8, kHeaderSize);
            if (FramesOf(header) == 0) {
                // An empty bank: stored at once, no data follows and no acknowledge.
                m_aBanks[bank] = {header, {}};
                m_aPrepacked[bank].clear();
                m_iPendingReceive = -1;
            } else {
                // The header only waits here. The bank keeps its old header and data until a
                // fitting data dump arrives.
                m_iPendingReceive = bank;
                m_aPendingHeader = std::move(header);
            }
            Reply(DeviceMessage(m_iChannel, kSampleReady, {}));
            break;
        }
        case kDataDump: {
            if (m_iPendingReceive < 0 || size < 10) break;
            const int bank = m_iPendingReceive;
            // Cleared before the checks, so a refused data dump cannot simply be sent again; its
            // header must come first.
            m_iPendingReceive = -1;
            const int dataSize = FramesOf(m_aPendingHeader) * 4;
            // Unlike the other dumps, one of the wrong length is refused aloud. An end value of
            // 1024 means 2 frames, so 8 data bytes are expected, packed, plus 10 bytes of framing.
            const bool fits = size == PackedSize(dataSize) + 10;
            if (fits && !m_bRefuse) {
                m_aBanks[bank] = {m_aPendingHeader, Unpacked(m.data() + 9, dataSize)};
                m_aPrepacked[bank].clear();
            }
            Acknowledge(fits && !m_bRefuse);
            break;
        }
        default:
            break;
    }
}

void CSimulatedZq7Unit::Acknowledge(bool accepted) {
    Reply(DeviceMessage(m_iChannel, accepted ? kAcknowledge : kRefusal, {}));
}

// Runs with the lock held. Silence is checked first, then the override, then the length change, so
// a reply held back by silence does not count towards the override.
void CSimulatedZq7Unit::Reply(Bytes message) {
    if (m_bSilent || m_bSilenced) {
        ReportFault();
        return;
    }
    // With n = 2 two replies pass, counting down to 1 and 0, and the third is overridden. The -1
    // set here keeps the override from firing again.
    if (m_iOverrideIn == 0) {
        m_iOverrideIn = -1;
        ReportFault();
        if (m_iOverrideFunction == kFallSilent) {
            m_bSilenced = true;
            return;
        }
        if (m_iOverrideFunction == kOneByteLonger) {
            message.insert(message.end() - 1, 0x00);
        } else {
            message = DeviceMessage(m_iChannel, static_cast<uint8_t>(m_iOverrideFunction), {});
        }
    } else if (m_iOverrideIn > 0) {
        --m_iOverrideIn;
    }
    if (m_iLengthChange) ReportFault();
    if (m_iLengthChange > 0) message.insert(message.end() - 1, static_cast<size_t>(m_iLengthChange), 0x00);
    if (m_iLengthChange < 0) {
        // Never cuts into the header or the F7.
        const int cut = std::min(-m_iLengthChange, static_cast<int>(message.size()) - 2);
        // F0 and F7 survive the largest cut: an 8-byte acknowledge with a change of -10 loses 6
        // bytes.
        if (cut > 0) message.erase(message.end() - 1 - cut, message.end() - 1);
    }
    m_rWire.Emit(m_iSource, std::move(message), m_uDelay);
}
