/*
 * Receives one sample data dump and shows how far it has come. The MIDI thread's callbacks check,
 * decode and store the dump and post events; OnMacEvent turns those into progress steps and the
 * dialog's result. A timer counts idle ticks and ends a dump that has gone silent. SetSampleData
 * has to come before the dump, because the frame count from the header decides which size is
 * accepted.
 */
#include "app/midi/T2840DumpProgressDialog.h"

#include "app/data/T2840NativeSampleInfo.h"
#include "app/data/T2840SampleData.h"
#include "platform/core/HfcBackends.h"
#include "platform/core/HfcEventLoop.h"
#include "platform/midi/HfcMidi.h"

namespace {

const uint8_t kDumpHeader[7] = {0xF0, 0x42, 0x30, 0x00, 0x01, 0x1A, 0x4F};
const int kDumpDataStart = 9;

// The end value of a sample header: bytes 4 to 7, big-endian.
int32_t EndValueOf(const tagT2840NativeSampleInfo* header) {
    const unsigned char* bytes = header->aucData + tagT2840NativeSampleInfo::kOffEnd;
    return static_cast<int32_t>(uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 |
                                uint32_t(bytes[2]) << 8 | uint32_t(bytes[3]));
}

}  // namespace

CT2840DumpProgressDialog::CT2840DumpProgressDialog(int mode)
    : m_iMode(mode == 1 ? 1 : 0),
      m_iIdleTicks(0),
      m_bActive(false),
      m_iFrames(0),
      m_iDumpProgress(0),
      m_iStepsPerBank(kStepsPerBank),
      m_iBlockSize(0),
      m_iByteCount(0),
      m_pSample(nullptr),
      m_pHeader(nullptr),
      m_pSendCompleteListener(nullptr),
      m_uTimer(0),
      m_iTickPeriodMs(kTickPeriodMs),
      m_uPostTarget(0),
      m_iKeptResult(0) {}

CT2840DumpProgressDialog::~CT2840DumpProgressDialog() {
    {
        // From here on nothing more is posted to this dialog.
        std::lock_guard<std::mutex> lock(m_mPostLock);
        m_bActive = false;
        m_uPostTarget = 0;
    }
    // The timer's callback holds this object's address, so it must not outlive the dialog.
    if (m_uTimer) {
        if (CHfcEventLoop* loop = HfcGetEventLoop()) loop->RemoveTimer(m_uTimer);
        m_uTimer = 0;
    }
}

// One progress step stands for this many packed bytes: a packed size of 4572 in 100 steps gives
// 4579 / 100 = 45. Without a positive step count the whole dump is one block.
void CT2840DumpProgressDialog::RecomputeBlockSize() {
    const int packed = m_iFrames > 0 ? CHfcMidi::CalcDumpMessageSize(m_iFrames * 4) : 0;
    m_iBlockSize = m_iStepsPerBank > 0 ? (packed + 7) / m_iStepsPerBank : packed + 7;
    m_iByteCount = 0;
}

void CT2840DumpProgressDialog::SetSampleData(CT2840SampleData* sample, tagT2840NativeSampleInfo* header) {
    m_pSample = sample;
    m_pHeader = header;
    if (!header) return;
    // The low 10 bits are dropped: an end value of 1022976 is 999 << 10, so 1000 frames. A
    // negative end value gives 0 frames or fewer, which no dump can match.
    m_iFrames = (EndValueOf(header) >> 10) + 1;
    RecomputeBlockSize();
}

void CT2840DumpProgressDialog::SetSampleDumpMode(int mode, int steps) {
    m_iMode = mode == 1 ? 1 : 0;
    m_iStepsPerBank = steps;
    RecomputeBlockSize();
}

void CT2840DumpProgressDialog::ShowProgress() {
    SetProgress(m_iDumpProgress);
}

void CT2840DumpProgressDialog::SetSampleDumpProgress(int progress) {
    m_iDumpProgress = progress;
    ShowProgress();
}

void CT2840DumpProgressDialog::IncrementProgress() {
    ++m_iDumpProgress;
    ShowProgress();
}

void CT2840DumpProgressDialog::OnInitialize(void*) {
    SetCancelEnable(false);
    SetComment("Receiving...");
    m_iIdleTicks = 0;
    SetDialogTitle(m_iMode == 1 ? "Receive All Data" : "Receive Sample Data");
    ShowProgress();
    {
        // Target and kept result change under one lock, so a result from the MIDI thread is either
        // kept before this block or posted after it, not lost between.
        std::lock_guard<std::mutex> lock(m_mPostLock);
        // The window is made before this is called, and with it the dialog's event handle.
        m_uPostTarget = GetEventTargetHandle();
        m_bActive = true;
        // A short dump can be complete before the window exists: its result ends the dialog now.
        if (m_iKeptResult) Post(kEventDumpFinished, m_iKeptResult);
        m_iKeptResult = 0;
    }
    if (CHfcEventLoop* loop = HfcGetEventLoop()) {
        if (!m_uTimer)
            m_uTimer = loop->InstallTimer(static_cast<uint32_t>(m_iTickPeriodMs), [this] { OnTimer(); });
    }
}

// Callers hold m_mPostLock, which guards the target read here.
bool CT2840DumpProgressDialog::Post(uint32_t kind, int64_t value) {
    CHfcEventLoop* loop = HfcGetEventLoop();
    // A failure to post leaves the time-out to end the dialog.
    return loop && m_uPostTarget &&
           loop->PostEvent(HfcMakeEvent(kEventClassDump, kind, m_uPostTarget, value));
}

void CT2840DumpProgressDialog::PostResult(int result) {
    std::lock_guard<std::mutex> lock(m_mPostLock);
    if (m_uPostTarget) {
        Post(kEventDumpFinished, result);
    } else if (!m_iKeptResult) {
        m_iKeptResult = result;
    }
}

void CT2840DumpProgressDialog::OnTimer() {
    if (!m_bActive) return;
    ++m_iIdleTicks;
    if (m_iIdleTicks > kIdleTickLimit) {
        std::lock_guard<std::mutex> lock(m_mPostLock);
        Post(kEventDumpFinished, kResultTimeout);
    }
}

int CT2840DumpProgressDialog::OnMacEvent(void*, const tagEfDialogEvent& event, void*) {
    if (event.eventClass != kEventClassDump || !event.platformEvent) return kEventNotHandled;
    const tagHfcEvent& posted = *static_cast<const tagHfcEvent*>(event.platformEvent);
    if (event.kind == kEventDataArrived) {
        m_iByteCount += static_cast<int32_t>(posted.m_aiParam[0]);
        // At most one step an event, with the rest carried over: with blocks of 45, two chunks of
        // 30 make 60, one step and 15 left.
        if (m_iByteCount > m_iBlockSize) {
            m_iByteCount -= m_iBlockSize;
            IncrementProgress();
        }
        m_iIdleTicks = 0;
        return 0;
    }
    if (event.kind == kEventDumpFinished) {
        Exit(static_cast<int>(posted.m_aiParam[0]));
        return 0;
    }
    return kEventNotHandled;
}

void CT2840DumpProgressDialog::OnHfcMidiInLongMessageReceiving(CHfcMidi*, int count, uint8_t* bytes) {
    // F8 is the MIDI timing clock; counted as data it would keep resetting the idle ticks, and a
    // silent dump would not time out.
    if (!m_bActive || count < 1 || !bytes || bytes[0] == 0xF8) return;
    std::lock_guard<std::mutex> lock(m_mPostLock);
    Post(kEventDataArrived, count);
}

void CT2840DumpProgressDialog::OnHfcMidiInLongMessageReceived(CHfcMidi*, int size, uint8_t* bytes) {
    // Ten bytes are the header and F7 without data. A message that is no sample dump is ignored
    // and the wait goes on, while a dump of the wrong size ends it.
    if (!bytes || size <= 10) return;
    for (int i = 0; i < 7; ++i) {
        const uint8_t byte = i == 2 ? bytes[i] & 0xF0 : bytes[i];
        if (byte != kDumpHeader[i]) return;
    }
    // For 1000 frames 4000 bytes are expected, and a dump of 4582 bytes gives (4582 * 7 - 70) / 8
    // = 4000. The second size test below keeps the decoder from reading past the data.
    const int expected = m_iFrames * 4;
    int result = kResultWrongSize;
    // A header that promises no data can't be matched by any dump.
    if (expected > 0 && ReceivedDataSize(size) == expected &&
        CHfcMidi::CalcDumpMessageSize(expected) <= size - kDumpDataStart - 1) {
        // Unpacked straight into the buffer that becomes the sample's audio.
        CEfAudioData frames;
        if (CT2840SampleData::MakeNativeBuffer(&frames)) {
            CHfcMidi::MidiToMemory(frames.GetAudioDataPtr(), bytes + kDumpDataStart, expected);
            result = StoreNativeSample(&frames, expected) ? kResultDone : kResultRejected;
        } else {
            result = kResultRejected;
        }
    }
    // Posted after the sample is stored, so the main thread sees kResultDone only with the audio
    // in place.
    PostResult(result);
}

void CT2840DumpProgressDialog::OnHfcMidiOutSysExSendComplete(CHfcMidi* midi, int size) {
    // The manager's send waits for this signal, and as the port's only listener the dialog must
    // pass it on or that send times out.
    if (m_pSendCompleteListener) m_pSendCompleteListener->OnHfcMidiOutSysExSendComplete(midi, size);
}

bool CT2840DumpProgressDialog::StoreNativeSample(CEfAudioData* frames, int size) {
    if (!m_pSample || !m_pHeader) return false;
    if (m_pSample->TakeNativeSampleData(m_pHeader, frames, size)) return true;
    HfcDebugPrintf("Failed to set native sample data.");
    return false;
}
