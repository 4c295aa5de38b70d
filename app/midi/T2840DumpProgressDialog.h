#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "app/midi/T2840ProgressDialog.h"
#include "platform/core/HfcFourCC.h"
#include "platform/midi/HfcMidiListener.h"

class CEfAudioData;
class CT2840SampleData;
struct tagT2840NativeSampleInfo;

// The progress window that itself receives one sample data dump. While it runs it is the MIDI
// port's only listener: the MIDI thread checks the complete dump against the sample header, decodes
// it into the caller's temporary sample and posts 'Z7md' events; the window's progress and its end
// are handled on the main thread. Silence of more than 90 ticks of 0.05 s ends it as a time-out.
class CT2840DumpProgressDialog : public CT2840ProgressDialog, public CHfcMidiListener {
public:
    static constexpr uint32_t kEventClassDump = HfcFourCC("Z7md");
    enum : uint32_t { kEventDataArrived = 1, kEventDumpFinished = 2 };
    enum { kResultDone = 1, kResultTimeout = 2, kResultRejected = 3, kResultWrongSize = 4 };
    static constexpr int kIdleTickLimit = 90;
    static constexpr int kTickPeriodMs = 50;
    static constexpr int kStepsPerBank = 100;
    static constexpr int kHeaderSize = 16;

    // mode 1 for a bank of Receive All Data, 0 for one bank; other values leave 0.
    explicit CT2840DumpProgressDialog(int mode);
    ~CT2840DumpProgressDialog() override;

    // Both stay the caller's. With a header, the frames and the progress block are computed.
    void SetSampleData(CT2840SampleData* sample, tagT2840NativeSampleInfo* header);
    void SetSampleDumpProgress(int progress);
    int GetSampleDumpProgress() const { return m_iDumpProgress; }
    void IncrementProgress();
    void SetSampleDumpMode(int mode, int steps);
    // Where send completions go while the dialog is the port's listener (the MIDI manager).
    void SetSendCompleteListener(CHfcMidiListener* listener) { m_pSendCompleteListener = listener; }

    int GetMode() const { return m_iMode; }
    int GetFrames() const { return m_iFrames; }
    int GetBlockSize() const { return m_iBlockSize; }
    // The timer period; shortened by tests so that a time-out does not take 4.5 seconds.
    void SetTickPeriod(int ms) { m_iTickPeriodMs = ms; }

    // The size of the data a complete dump of size bytes carries: the bytes between its 9-byte
    // header and its F7, unpacked.
    static int ReceivedDataSize(int size) { return (size * 7 - 70) / 8; }

    void OnInitialize(void* userData) override;
    int OnMacEvent(void* callRef, const tagEfDialogEvent& event, void* userData) override;

    // MIDI threads.
    using CHfcMidiListener::OnHfcMidiInLongMessageReceived;
    void OnHfcMidiInLongMessageReceived(CHfcMidi* midi, int size, uint8_t* bytes) override;
    void OnHfcMidiInLongMessageReceiving(CHfcMidi* midi, int count, uint8_t* bytes) override;
    void OnHfcMidiOutSysExSendComplete(CHfcMidi* midi, int size) override;

protected:
    // Hands the header and the dump's data to the sample: size bytes of native frames at the start
    // of frames, a buffer of the sample's own form (CT2840SampleData::MakeNativeBuffer), which the
    // sample takes over. False when the sample refuses them.
    virtual bool StoreNativeSample(CEfAudioData* frames, int size);

private:
    void OnTimer();
    void ShowProgress();
    void RecomputeBlockSize();
    // Posts to the dialog once it runs; a result that comes before is kept and posted then.
    void PostResult(int result);
    bool Post(uint32_t kind, int64_t value);

    int32_t m_iMode;
    int32_t m_iIdleTicks;
    std::atomic<bool> m_bActive;
    int32_t m_iFrames;
    int32_t m_iDumpProgress;
    int32_t m_iStepsPerBank;
    int32_t m_iBlockSize;
    int32_t m_iByteCount;
    CT2840SampleData* m_pSample;
    tagT2840NativeSampleInfo* m_pHeader;
    CHfcMidiListener* m_pSendCompleteListener;
    uint32_t m_uTimer;
    int32_t m_iTickPeriodMs;
    // Guards the hand-over between the MIDI thread's result and the dialog's start.
    std::mutex m_mPostLock;
    uint64_t m_uPostTarget;
    int32_t m_iKeptResult;
};
