/*
 * Runs the SysEx conversation with the unit: it opens the ports, sends requests and dumps, and
 * waits for the replies. The MIDI thread only queues messages and signals semaphores; the waiting
 * thread takes them from the queue, classifies them and keeps their data bytes as the payload.
 * Create comes first, then the ports, then the device inquiry, whose reply gives the channel
 * stamped into later messages. Failures go through Fail or are thrown directly, while some port
 * and inquiry calls return false instead.
 */
#include "app/midi/T2840MidiManager.h"

#include <algorithm>
#include <cstring>

#include "app/core/T2840Exception.h"
#include "app/core/T2840HostState.h"
#include "app/core/T2840PreferencesData.h"
#include "app/data/T2840GlobalData.h"
#include "app/data/T2840ProgramMemoryData.h"
#include "app/midi/T2840MidiPortScanner.h"
#include "app/midi/T2840ProgressDialog.h"
#include "framework/core/EfMessageManager.h"
#include "platform/core/HfcTime.h"
#include "platform/midi/HfcMidi.h"

namespace {

const uint8_t kSysExStart = 0xF0;
const uint8_t kSysExEnd = 0xF7;
const uint8_t kNonRealtime = 0x7E;
const uint8_t kManufacturerId = 0x42;
const int kFamilyCode = 0x9A;
const int kMemberCode = 0;
const int kIdentityReplySize = 15;

const uint8_t kFunctionGlobalDump = 0x51;
const uint8_t kFunctionProgramDump = 0x4C;
const uint8_t kFunctionSampleHeaderDump = 0x4E;
// The bank byte's option flag, never set by the program.
const uint8_t kBankOptionFlag = 0x40;

// What each function byte of a device message means: its reply id, its exact length (0 for "at
// least 9") and where its data bytes start.
struct tagReplyFormat {
    uint8_t function;
    int id;
    int length;
    int payloadStart;
};

// In an 8-byte message the function byte is followed only by F7, so its payload is empty. Program
// and sample header dumps carry one byte before their data, the sample data dump two, hence the
// starts at 8 and 9.
const tagReplyFormat kReplyFormats[] = {
    {0x21, CT2840MidiManager::kReplyAck, 8, 7},
    {0x22, CT2840MidiManager::kReplyNak, 8, 7},
    {0x01, CT2840MidiManager::kReplyFunction01, 9, 7},
    {0x51, CT2840MidiManager::kReplyGlobalDump, 0, 7},
    {0x4C, CT2840MidiManager::kReplyProgramDump, 0, 8},
    {0x4E, CT2840MidiManager::kReplySampleHeaderDump, 0, 8},
    {0x27, CT2840MidiManager::kReplySampleReady, 8, 7},
    {0x4F, CT2840MidiManager::kReplySampleDataDump, 0, 9},
    {0x28, CT2840MidiManager::kReplyUsbMode, 8, 7},
    {0x29, CT2840MidiManager::kReplySampling, 8, 7},
};

// The fixed bytes mirror SendDump: six header bytes, the function and F7 make 8, and a program or
// bank number makes 9. The sample data dump has no fixed length and comes out as 0.
int ExpectedLength(const tagReplyFormat& format) {
    switch (format.function) {
        case 0x51:
            return CHfcMidi::CalcDumpMessageSize(CT2840MidiManager::kGlobalBlockSize) + 8;
        case 0x4C:
            return CHfcMidi::CalcDumpMessageSize(CT2840MidiManager::kProgramBlockSize) + 9;
        case 0x4E:
            return CHfcMidi::CalcDumpMessageSize(CT2840MidiManager::kSampleHeaderSize) + 9;
        default:
            return format.length;
    }
}

// Joins two 7-bit values, low one first: 1A 01 gives 0x1A + 0x80 = 0x9A, the family code expected
// here.
int SevenBitPair(const uint8_t* bytes) {
    return (bytes[0] & 0x7F) | (bytes[1] & 0x7F) << 7;
}

// Copies a name into a buffer of CT2840MidiManager::kNameSize bytes.
void CopyName(char* dst, const char* src) {
    const size_t length = src ? strnlen(src, CT2840MidiManager::kNameSize - 1) : 0;
    if (length) std::memcpy(dst, src, length);
    dst[length] = '\0';
}

}  // namespace

// 7F in the third byte addresses every device, so this request goes out without a channel stamp.
const uint8_t CT2840MidiManager::sm_abIdentityRequest[6] = {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};
const uint8_t CT2840MidiManager::sm_abGlobalDumpRequest[8] = {0xF0, 0x42, 0x30, 0x00, 0x01, 0x1A, 0x0E, 0xF7};
const uint8_t CT2840MidiManager::sm_abProgramDumpRequest[9] = {0xF0, 0x42, 0x30, 0x00, 0x01,
                                                               0x1A, 0x1C, 0x00, 0xF7};
const uint8_t CT2840MidiManager::sm_abSampleDumpRequest[9] = {0xF0, 0x42, 0x30, 0x00, 0x01,
                                                              0x1A, 0x1E, 0x00, 0xF7};
const uint8_t CT2840MidiManager::sm_abSampleReady[8] = {0xF0, 0x42, 0x30, 0x00, 0x01, 0x1A, 0x27, 0xF7};
const uint8_t CT2840MidiManager::sm_abHeader[6] = {0xF0, 0x42, 0x30, 0x00, 0x01, 0x1A};

CT2840MidiManager::CT2840MidiManager()
    : m_pMidi(nullptr),
      m_pRecvSema(nullptr),
      m_pSendFinishSema(nullptr),
      m_pRecvWakeSema(nullptr),
      m_iInquiryReceived(0),
      m_iDeviceChannel(0),
      m_iManufacturerId(0),
      m_iFamilyCode(0),
      m_iMemberCode(0),
      m_iVersion1(0),
      m_iVersion2(0),
      m_pProgressDialog(nullptr),
      m_pCs(nullptr),
      m_iMaxProgress(0),
      m_iDetectedInIndex(-1),
      m_iDetectedOutIndex(-1),
      m_szDetectedInName(),
      m_szDetectedOutName(),
      m_iMidiTimeout(kMidiTimeout),
      m_iDetectTimeout(kDetectTimeout),
      m_pPreferences(nullptr) {
    SetMyNameText("MidiManager");
}

CT2840MidiManager::~CT2840MidiManager() {
    Destroy();
}

bool CT2840MidiManager::Create() {
    if (m_pMidi) return true;
    m_iInquiryReceived = m_iDeviceChannel = m_iManufacturerId = m_iFamilyCode = m_iMemberCode = 0;
    m_iVersion1 = m_iVersion2 = 0;
    m_pMidi = new CHfcMidi;
    // Without a MIDI service no port is listed; the port opening then reports it.
    m_pMidi->Create("ZQ7+ MIDI");
    m_pMidi->SetListener(this);
    // Used as a lock on the queue: Wait takes it, Signal gives it back. The two semaphores after
    // it carry events from the MIDI thread, a finished send and a queued message.
    m_pRecvSema = new CEfSemaphore(0, 1, "MidiManagerRecvSema");
    m_pSendFinishSema = new CEfSemaphore(0, 0, "SendFinishSema");
    m_pRecvWakeSema = new CEfSemaphore(0, 0, "MidiManagerRecvWakeSema");
    m_pCs = new CEfCriticalSection("MidiManagerCs");
    m_aPayload.clear();
    return true;
}

void CT2840MidiManager::Destroy() {
    DestroyProgressDialog();
    {
        // The block ends before m_pCs is released further down, so the lock is not held on a
        // released object.
        CEfAutoLock lock(m_pCs);
        // Swapping with an empty vector gives the memory back; clear would keep the capacity.
        std::vector<uint8_t>().swap(m_aPayload);
    }
    if (!m_pMidi) return;
    // Closing the ports first guarantees that no MIDI thread calls back into this object any more.
    MidiPortClose();
    m_pMidi->ClearListeners();
    m_pMidi->Destroy();
    delete m_pMidi;
    m_pMidi = nullptr;
    EfRelease(m_pCs);
    EfRelease(m_pRecvSema);
    EfRelease(m_pSendFinishSema);
    EfRelease(m_pRecvWakeSema);
}

// --- sending and waiting -------------------------------------------------------------------------

void CT2840MidiManager::Fail(int code) {
    // Does not return, and callers rely on that: the code after a call to it runs only when
    // nothing failed. Window and ports go first, so the next operation starts from closed ports
    // and no progress window stays open over the error message.
    DestroyProgressDialog();
    MidiPortClose();
    throw CT2840MidiException(code);
}

// Sends one message and blocks until its completion is signalled. It returns true or throws, so a
// false seen from the senders below comes from their own null checks.
bool CT2840MidiManager::SendMidiMessage(const uint8_t* bytes, int size, bool stamp) {
    if (!m_pMidi || !bytes || size < 1) Fail(CT2840MidiException::kSendMessageFailed);
    std::vector<uint8_t> copy(bytes, bytes + size);
    // Keeps the upper nibble and puts the unit's channel in the lower: 0x30 with channel value 5
    // becomes 0x35. Until an identity reply has been read the channel is 0.
    if (stamp && size > 2) copy[2] = static_cast<uint8_t>((copy[2] & 0xF0) | (m_iDeviceChannel & 0x0F));
    // One message is in flight at a time, so any count left here is a completion that came after
    // its own send had timed out; it must not count for this send.
    while (m_pSendFinishSema->Wait(0ul) == 0) {
    }
    if (!m_pMidi->Out(size, copy.data())) Fail(CT2840MidiException::kSendMessageFailed);
    // The lower bound of 0 keeps a negative setting from turning into a huge unsigned wait.
    if (m_pSendFinishSema->Wait(static_cast<unsigned long>(std::max(0, m_iMidiTimeout.load()))) != 0)
        Fail(CT2840MidiException::kTimeout);
    return true;
}

// Takes messages in arrival order until one has a wanted id; the others are dropped for good. The
// payload is then that of the returned message, since it was analysed last. When time runs out the
// empty item comes back, which callers detect with isValidData.
midi::ReceivedMidiBufferItem CT2840MidiManager::waitToReceiveSpecificMessage(const std::vector<int>& ids,
                                                                             const int& timeoutMs) {
    if (!m_pRecvSema) return midi::ReceivedMidiBufferItem::InvalidItem;
    const uint32_t start = HfcGetSystemTimeMs();
    const uint32_t limit = static_cast<uint32_t>(std::max(0, timeoutMs));
    for (;;) {
        // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
        const uint32_t elapsed = HfcGetSystemTimeMs() - start;
        if (elapsed > limit) return midi::ReceivedMidiBufferItem::InvalidItem;
        m_pRecvSema->Wait();
        if (m_cRecvBuffer.empty()) {
            // The queue is unlocked before the sleep, or the MIDI thread could not add the message
            // being waited for. The extra millisecond carries the last wait past the limit: at 500
            // of 500 ms it sleeps 1 ms, and 501 ends the loop.
            m_pRecvSema->Signal();
            // Sleeps until a message is queued or the time is up; no events are dispatched.
            m_pRecvWakeSema->Wait(static_cast<unsigned long>(limit - elapsed + 1));
            // A wake-up can be left from a message already taken, so the queue and the time are
            // looked at again.
            continue;
        }
        midi::ReceivedMidiBufferItem item = m_cRecvBuffer.popItem();
        m_pRecvSema->Signal();
        const int id = AnalyzeReceivedMessage(item.getBytes(), item.getSize());
        if (std::find(ids.begin(), ids.end(), id) != ids.end()) {
            item.setId(id);
            return item;
        }
    }
}

midi::ReceivedMidiBufferItem CT2840MidiManager::waitToReceiveSpecificMessage(const int& id,
                                                                             const int& timeoutMs) {
    return waitToReceiveSpecificMessage(std::vector<int>{id}, timeoutMs);
}

// --- analysis ------------------------------------------------------------------------------------

void CT2840MidiManager::SetPayload(const uint8_t* bytes, int size) {
    CEfAutoLock lock(m_pCs);
    // A message without data clears the payload, so that the bytes of an earlier reply are not
    // read as its own.
    if (size < 1) {
        m_aPayload.clear();
        return;
    }
    m_aPayload.assign(bytes, bytes + size);
}

int CT2840MidiManager::AnalyzeReceivedMessage(const uint8_t* bytes, int size) {
    if (!bytes || size < 2 || bytes[0] != kSysExStart) return kReplyUnknown;
    if (bytes[1] == kNonRealtime) return AnalyzeNonRealtimeMessage(bytes, size);
    if (bytes[1] == kManufacturerId) return AnalyzeVrellSysExMessage(bytes, size);
    return kReplyUnknown;
}

int CT2840MidiManager::AnalyzeNonRealtimeMessage(const uint8_t* bytes, int size) {
    if (size != kIdentityReplySize || bytes[3] != 0x06 || bytes[4] != 0x02) return kReplyUnknown;
    SetPayload(bytes + 5, 9);
    return kReplyIdentity;
}

// Tells a foreign message (kReplyUnknown) from one with a known function byte and a wrong length
// (kReplyBroken). On either, the payload of the last good message stays.
int CT2840MidiManager::AnalyzeVrellSysExMessage(const uint8_t* bytes, int size) {
    // The channel nibble is not compared: the unit answers on whatever channel it is set to.
    if (size < kHeaderSize + 1 || (bytes[2] & 0xF0) != 0x30 || bytes[3] != 0x00 || bytes[4] != 0x01 ||
        bytes[5] != 0x1A)
        return kReplyUnknown;
    const tagReplyFormat* format = nullptr;
    for (const tagReplyFormat& f : kReplyFormats) {
        if (f.function == bytes[kHeaderSize]) format = &f;
    }
    if (!format) return kReplyUnknown;
    const int expected = ExpectedLength(*format);
    // Only the sample data dump has no exact length. At its minimum of 9 bytes the size passed on
    // is 9 - 1 - 9 = -1, which SetPayload treats as empty.
    if (expected ? size != expected : size < 9) return kReplyBroken;
    // The data bytes, up to and not including the final F7.
    SetPayload(bytes + format->payloadStart, size - 1 - format->payloadStart);
    return format->id;
}

void CT2840MidiManager::AnalyzeDeviceInquiry(const uint8_t* bytes, int size) {
    if (!bytes || size != kIdentityReplySize) return;
    m_iInquiryReceived = 1;
    // Stored before DeviceInquiry has compared the codes, so a device that fails that test leaves
    // its channel here too.
    m_iDeviceChannel = bytes[2] & 0x0F;
    m_iManufacturerId = bytes[5];
    m_iFamilyCode = SevenBitPair(bytes + 6);
    m_iMemberCode = SevenBitPair(bytes + 8);
    m_iVersion1 = SevenBitPair(bytes + 10);
    m_iVersion2 = SevenBitPair(bytes + 12);
}

bool CT2840MidiManager::UnpackPayload(uint8_t* dst, int n) {
    CEfAutoLock lock(m_pCs);
    // The payload may be longer than n bytes need, and the rest is ignored; a shorter one is
    // refused before anything is written. dst must hold n bytes.
    if (!dst || n < 0 || static_cast<int>(m_aPayload.size()) < CHfcMidi::CalcDumpMessageSize(n)) return false;
    CHfcMidi::MidiToMemory(dst, m_aPayload.data(), n);
    return true;
}

std::vector<uint8_t> CT2840MidiManager::GetPayload() {
    CEfAutoLock lock(m_pCs);
    return m_aPayload;
}

// --- identification ------------------------------------------------------------------------------

bool CT2840MidiManager::DeviceInquiry(int timeoutMs, bool raise) {
    if (!IsMidiPortOpened()) return false;
    SendMidiMessage(sm_abIdentityRequest, sizeof(sm_abIdentityRequest), false);
    // The unit may answer with its USB mode or sampling message instead; waiting for these too
    // ends the wait at once instead of at the time-out.
    const midi::ReceivedMidiBufferItem reply = waitToReceiveSpecificMessage(
        std::vector<int>{kReplyIdentity, kReplyUsbMode, kReplySampling}, timeoutMs);
    // With raise the failure is thrown through Fail; without it the ports are closed and false is
    // returned.
    if (!reply.isValidData()) {
        if (raise) Fail(CT2840MidiException::kTimeout);
        MidiPortClose();
        return false;
    }
    if (reply.getId() == kReplyIdentity) {
        AnalyzeDeviceInquiry(reply.getBytes(), reply.getSize());
        if (m_iManufacturerId == kManufacturerId && m_iFamilyCode == kFamilyCode &&
            m_iMemberCode == kMemberCode)
            return true;
        if (raise) Fail(CT2840MidiException::kDeviceIsNotCorrect);
        MidiPortClose();
        return false;
    }
    // USB mode or sampling: the callers report it.
    MidiPortClose();
    return false;
}

// --- messages ------------------------------------------------------------------------------------

bool CT2840MidiManager::SendDump(uint8_t function, int number, const uint8_t* block, int size) {
    // A negative number means no number byte. With one, the data starts at 8 and the message is 8
    // + packed size + 1 bytes long, the length AnalyzeVrellSysExMessage demands of a program or
    // header dump.
    const int head = kHeaderSize + 1 + (number >= 0 ? 1 : 0);
    std::vector<uint8_t> message(static_cast<size_t>(head + CHfcMidi::CalcDumpMessageSize(size) + 1));
    std::memcpy(message.data(), sm_abHeader, kHeaderSize);
    message[kHeaderSize] = function;
    if (number >= 0) message[kHeaderSize + 1] = static_cast<uint8_t>(number);
    CHfcMidi::MemoryToMidi(message.data() + head, block, size);
    message.back() = kSysExEnd;
    return SendMidiMessage(message.data(), static_cast<int>(message.size()), true);
}

bool CT2840MidiManager::SendGlobalDataDump(CT2840GlobalData* data) {
    if (!data) return false;
    return SendDump(kFunctionGlobalDump, -1, data->GetGlobalData().aucData, kGlobalBlockSize);
}

bool CT2840MidiManager::SendProgramDataDump(int program, CT2840ProgramMemoryData* data) {
    if (!data) return false;
    // Masked to 7 bits, because a data byte inside a SysEx message must be below 0x80.
    return SendDump(kFunctionProgramDump, program & 0x7F, data->GetProgramMemoryData().aucData,
                    kProgramBlockSize);
}

bool CT2840MidiManager::SendHeaderDump(int bank, const uint8_t* header, bool flag) {
    // Bank 2 with the flag set goes out as 0x02 | 0x40 = 0x42.
    return SendDump(kFunctionSampleHeaderDump, (bank & 0x7F) | (flag ? kBankOptionFlag : 0), header,
                    kSampleHeaderSize);
}

bool CT2840MidiManager::SendTemplate(const uint8_t* bytes, int size, int number, bool stamp) {
    std::vector<uint8_t> message(bytes, bytes + size);
    // Index 7 is free for a number only in the nine-byte requests; the shorter ones are sent with
    // -1 and keep their bytes as they are.
    if (number >= 0) message[7] = static_cast<uint8_t>(number);
    return SendMidiMessage(message.data(), size, stamp);
}

bool CT2840MidiManager::SendSampleReady() {
    return SendTemplate(sm_abSampleReady, sizeof(sm_abSampleReady), -1, true);
}

bool CT2840MidiManager::SendSampleDataDumpRequest(bool flag, int bank) {
    return SendTemplate(sm_abSampleDumpRequest, sizeof(sm_abSampleDumpRequest),
                        (bank & 0x7F) | (flag ? kBankOptionFlag : 0), true);
}

bool CT2840MidiManager::SendProgramDataDumpRequest(int program) {
    return SendTemplate(sm_abProgramDumpRequest, sizeof(sm_abProgramDumpRequest), program & 0x7F, true);
}

bool CT2840MidiManager::SendGlobalDataDumpRequest() {
    return SendTemplate(sm_abGlobalDumpRequest, sizeof(sm_abGlobalDumpRequest), -1, true);
}

bool CT2840MidiManager::SendDeviceInquiryRequest() {
    return SendTemplate(sm_abIdentityRequest, sizeof(sm_abIdentityRequest), -1, false);
}

// --- progress window -----------------------------------------------------------------------------

void CT2840MidiManager::ShowProgressDialog(int max) {
    if (m_pProgressDialog) return;
    m_iMaxProgress = max;
    // Cleared before the window shows, so that a Cancel as it shows is not lost.
    SetProgressDialogCanceled(false);
    m_pProgressDialog = new CT2840ProgressDialog;
    m_pProgressDialog->SetListener(this);
    m_pProgressDialog->SetMaxProgress(max);
    m_pProgressDialog->ShowModalWindow(T2840GetDialogParent(), true, nullptr);
}

void CT2840MidiManager::IncrementProgressDialog(int& progress) {
    ++progress;
    if (!m_pProgressDialog) return;
    m_pProgressDialog->SetProgress(progress);
    ProcessMessage();
}

void CT2840MidiManager::DestroyProgressDialog() {
    if (!m_pProgressDialog) return;
    m_pProgressDialog->Destroy();
    delete m_pProgressDialog;
    // Cleared so that a second call does nothing and ShowProgressDialog can make a new window.
    m_pProgressDialog = nullptr;
}

// --- ports ---------------------------------------------------------------------------------------

bool CT2840MidiManager::IsMidiPortOpened() {
    return m_pMidi && m_pMidi->MidiInIsOpen() && m_pMidi->MidiOutIsOpen();
}

void CT2840MidiManager::MidiInClose() {
    if (m_pMidi && m_pMidi->MidiInIsOpen()) m_pMidi->MidiInClose();
}

void CT2840MidiManager::MidiOutClose() {
    if (m_pMidi && m_pMidi->MidiOutIsOpen()) m_pMidi->MidiOutClose();
}

void CT2840MidiManager::MidiPortClose() {
    MidiInClose();
    MidiOutClose();
}

// --- MIDI thread ---------------------------------------------------------------------------------

void CT2840MidiManager::OnHfcMidiInLongMessageReceived(CHfcMidi*, int size, uint8_t* bytes) {
    if (!m_pRecvSema) return;
    m_pRecvSema->Wait();
    // The item copies the bytes, so the queue does not rely on the port's buffer after this call.
    m_cRecvBuffer.pushItem(midi::ReceivedMidiBufferItem(bytes, size));
    m_pRecvSema->Signal();
    // Signalled after the unlock, so the woken thread can take the queue right away.
    m_pRecvWakeSema->Signal();
}

void CT2840MidiManager::OnHfcMidiOutSysExSendComplete(CHfcMidi*, int) {
    // Ends the wait in SendMidiMessage; a signal too late for its own send is drained before the
    // next one.
    if (m_pSendFinishSema) m_pSendFinishSema->Signal();
}

// --- port selection ------------------------------------------------------------------------------

CT2840PreferencesData* CT2840MidiManager::GetPreferencesData() const {
    // Preferences set on this object come before the host's; without either the result is null.
    if (m_pPreferences) return m_pPreferences;
    CT2840HostState* host = GetT2840HostState();
    return host ? host->GetPreferencesData() : nullptr;
}

bool CT2840MidiManager::IsMidiEnabled() {
    CT2840PreferencesData* prefs = GetPreferencesData();
    if (!prefs) return false;
    if (prefs->GetAutoDetect()) return true;
    // A manual choice counts only when complete: index and name, for input and output.
    return prefs->GetMidiInDeviceIndex() != CT2840PreferencesData::kNoDevice &&
           prefs->GetMidiOutDeviceIndex() != CT2840PreferencesData::kNoDevice &&
           prefs->GetMidiInDeviceName()[0] && prefs->GetMidiOutDeviceName()[0];
}

bool CT2840MidiManager::MidiPortOpen() {
    // Also rules out missing preferences, so prefs is not null from here on.
    if (!IsMidiEnabled()) throw CT2840MidiException(CT2840MidiException::kDeviceNotSpecified);
    CT2840PreferencesData* prefs = GetPreferencesData();
    if (!prefs->GetAutoDetect()) {
        if (!MidiInOpenByNameAndIndex(prefs->GetMidiInDeviceName(), prefs->GetMidiInDeviceIndex()))
            return false;
        return MidiOutOpenByNameAndIndex(prefs->GetMidiOutDeviceName(), prefs->GetMidiOutDeviceIndex());
    }
    // The four cached values are used together; when one is unset, both ports are detected anew.
    if (prefs->GetCacheMidiInDeviceIndex() == CT2840PreferencesData::kNoDevice ||
        prefs->GetCacheMidiOutDeviceIndex() == CT2840PreferencesData::kNoDevice ||
        !prefs->GetCacheMidiInDeviceName()[0] || !prefs->GetCacheMidiOutDeviceName()[0]) {
        char inName[kNameSize];
        char outName[kNameSize];
        int inIndex = CT2840PreferencesData::kNoDevice;
        int outIndex = CT2840PreferencesData::kNoDevice;
        // Input first: this call scans and remembers both ports, and the call for the output only
        // reads what it found.
        AutoDetect(0, inName, inIndex);
        if (inIndex == CT2840PreferencesData::kNoDevice)
            throw CT2840MidiException(CT2840MidiException::kDeviceNotFound);
        AutoDetect(1, outName, outIndex);
        if (outIndex == CT2840PreferencesData::kNoDevice || !inName[0] || !outName[0])
            throw CT2840MidiException(CT2840MidiException::kDeviceNotFound);
        // Written only when both ports were found, so a failed detection leaves the cache as it
        // was.
        prefs->SetCacheMidiOutDeviceIndex(outIndex);
        prefs->SetCacheMidiOutDeviceName(outName);
        prefs->SetCacheMidiInDeviceIndex(inIndex);
        prefs->SetCacheMidiInDeviceName(inName);
    }
    // A cached port that has gone fails here (code 2 from the caller); the cache stays for the next try.
    if (!MidiInOpenByNameAndIndex(prefs->GetCacheMidiInDeviceName(), prefs->GetCacheMidiInDeviceIndex()))
        return false;
    return MidiOutOpenByNameAndIndex(prefs->GetCacheMidiOutDeviceName(), prefs->GetCacheMidiOutDeviceIndex());
}

bool CT2840MidiManager::OpenByNameAndIndex(bool input, const char* name, int index) {
    if (!m_pMidi) return false;
    if (input) {
        MidiInClose();
    } else {
        MidiOutClose();
    }
    // No port chosen counts as success, with the old port closed, so true does not prove that a
    // port is open.
    if (!name || !*name || index == CT2840PreferencesData::kNoDevice) return true;
    // The stored position picks among endpoints of the same name; when the endpoints were
    // renumbered, the first of that name serves.
    const int count = input ? m_pMidi->GetNumMidiInDevices() : m_pMidi->GetNumMidiOutDevices();
    // With two endpoints of the wanted name at 0 and 3, index 3 opens 3, while index 5 matches
    // neither and opens 0.
    int chosen = -1;
    for (int i = 0; i < count; ++i) {
        char candidate[kNameSize] = {};
        if (input) {
            m_pMidi->GetMidiInDeviceName(i, candidate, kNameSize);
        } else {
            m_pMidi->GetMidiOutDeviceName(i, candidate, kNameSize);
        }
        if (std::strcmp(candidate, name) != 0) continue;
        if (chosen < 0) chosen = i;
        if (i == index) {
            chosen = i;
            break;
        }
    }
    if (chosen < 0) return false;
    return input ? m_pMidi->MidiInOpen(chosen) : m_pMidi->MidiOutOpen(chosen);
}

bool CT2840MidiManager::MidiInOpenByNameAndIndex(const char* name, int index) {
    return OpenByNameAndIndex(true, name, index);
}

bool CT2840MidiManager::MidiOutOpenByNameAndIndex(const char* name, int index) {
    return OpenByNameAndIndex(false, name, index);
}

// name must have room for kNameSize bytes. A which of 0 runs a scan; any other value reports the
// output found by the last scan.
void CT2840MidiManager::AutoDetect(int which, char* name, int& index) {
    if (which == 0) {
        CT2840MidiPortScanner* scanner = new CT2840MidiPortScanner;
        scanner->SetAnswerTimeout(m_iDetectTimeout);
        CT2840MidiPortScanner::tagMidiPort port = {};
        const bool found = scanner->Execute(port);
        delete scanner;
        if (found) {
            m_iDetectedInIndex = port.m_iInputIndex;
            m_iDetectedOutIndex = port.m_iOutputIndex;
            CopyName(m_szDetectedInName, port.m_szInputName);
            CopyName(m_szDetectedOutName, port.m_szOutputName);
            CopyName(name, m_szDetectedInName);
            index = m_iDetectedInIndex;
        } else {
            // Both are reset, so that a later query for the output does not report a port from an
            // earlier scan.
            m_iDetectedInIndex = m_iDetectedOutIndex = -1;
            CopyName(name, "");
            index = CT2840PreferencesData::kNoDevice;
        }
        return;
    }
    if (m_iDetectedOutIndex == -1) {
        CopyName(name, "");
        index = CT2840PreferencesData::kNoDevice;
    } else {
        CopyName(name, m_szDetectedOutName);
        index = m_iDetectedOutIndex;
    }
}
