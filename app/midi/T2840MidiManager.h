#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "app/core/T2840HostAccess.h"
#include "app/core/T2840ProgressDialogListener.h"
#include "app/midi/ReceivedMidiBuffer.h"
#include "framework/core/EfObject.h"
#include "platform/midi/HfcMidiListener.h"

class CHfcMidi;
class CHfcWindow;
class CT2840AllData;
class CT2840GlobalData;
class CT2840PreferencesData;
class CT2840ProgramMemoryData;
class CT2840ProgramMemorySet;
class CT2840ProgressDialog;
class CT2840SampleData;

// The device link: speaks the unit's System Exclusive protocol over one MIDI input and one output.
// Every transfer runs on the main thread: one message is sent and its completion awaited, then the
// reply is taken from a queue that the MIDI thread fills. Failures are thrown as
// CT2840MidiException after the progress window and both ports have been closed.
class CT2840MidiManager : public CEfObject, public CHfcMidiListener, public CT2840ProgressDialogListener {
public:
    // How long a send's completion or a reply may take.
    static constexpr int kMidiTimeout = 5000;
    // How long port detection listens after each identity request.
    static constexpr int kDetectTimeout = 500;
    static constexpr int kNameSize = 256;

    // Reply ids of AnalyzeReceivedMessage.
    enum {
        kReplyBroken = -2,   // a known function with the wrong length
        kReplyUnknown = -1,  // not a message of this protocol
        kReplyIdentity = 0,
        kReplyAck = 1,
        kReplyNak = 2,
        kReplyFunction01 = 3,
        kReplyGlobalDump = 4,
        kReplyProgramDump = 5,
        kReplySampleHeaderDump = 6,
        kReplySampleReady = 7,
        kReplySampleDataDump = 8,
        kReplyUsbMode = 9,
        kReplySampling = 10,
    };

    // Message templates, channel 0 in byte 2 (stamped when sent).
    static const uint8_t sm_abIdentityRequest[6];
    static const uint8_t sm_abGlobalDumpRequest[8];
    static const uint8_t sm_abProgramDumpRequest[9];
    static const uint8_t sm_abSampleDumpRequest[9];
    static const uint8_t sm_abSampleReady[8];
    // The header every device message starts with, function byte excluded.
    static const uint8_t sm_abHeader[6];
    static constexpr int kHeaderSize = 6;

    static constexpr int kGlobalBlockSize = 256;
    static constexpr int kProgramBlockSize = 702;
    static constexpr int kSampleHeaderSize = 16;

    CT2840MidiManager();
    ~CT2840MidiManager() override;

    bool Create();
    void Destroy();

    // Sends one message and waits for its completion; true or a throw (8 no output, 4 time-out).
    bool SendMidiMessage(const uint8_t* bytes, int size, bool stamp);
    // The first reply whose id is listed, or a copy of the empty item when the time runs out. Every
    // other message taken meanwhile is dropped.
    midi::ReceivedMidiBufferItem waitToReceiveSpecificMessage(const std::vector<int>& ids,
                                                              const int& timeoutMs);
    midi::ReceivedMidiBufferItem waitToReceiveSpecificMessage(const int& id, const int& timeoutMs);

    // The reply id of a message; keeps its data bytes as the payload.
    int AnalyzeReceivedMessage(const uint8_t* bytes, int size);
    int AnalyzeNonRealtimeMessage(const uint8_t* bytes, int size);
    int AnalyzeVrellSysExMessage(const uint8_t* bytes, int size);
    // Fills the identity fields from a 15-byte identity reply.
    void AnalyzeDeviceInquiry(const uint8_t* bytes, int size);
    // Identifies the unit (ports must be open). False for USB mode or sampling (callers throw 6),
    // and, without raise, for silence or another device (with raise: codes 4 and 5).
    bool DeviceInquiry(int timeoutMs, bool raise);

    // The dumps of the device blocks, each sent stamped.
    bool SendGlobalDataDump(CT2840GlobalData* data);
    bool SendProgramDataDump(int program, CT2840ProgramMemoryData* data);
    // The sample header dump of a bank from its 16 header bytes (the sample's native header).
    bool SendHeaderDump(int bank, const uint8_t* header, bool flag);
    // The fixed messages.
    bool SendSampleReady();
    bool SendSampleDataDumpRequest(bool flag, int bank);
    bool SendProgramDataDumpRequest(int program);
    bool SendGlobalDataDumpRequest();
    bool SendDeviceInquiryRequest();
    bool SendSampleDataDump(CT2840SampleData*) { return true; }

    // The progress window of the running operation (at most one).
    void ShowProgressDialog(int max);
    void IncrementProgressDialog(int& progress);
    void DestroyProgressDialog();
    CT2840ProgressDialog* GetProgressDialog() const { return m_pProgressDialog; }
    int GetMaxProgress() const { return m_iMaxProgress; }
    void SetMaxProgress(int max) { m_iMaxProgress = max; }

    bool IsVrellUsbMidiDriver(int, bool) { return true; }

    bool IsMidiPortOpened();
    void MidiInClose();
    void MidiOutClose();
    void MidiPortClose();

    // Port selection: chosen in the preferences, or found by detection and cached.
    bool IsMidiEnabled();
    // Throws 0 when MIDI is not configured, 1 when detection finds nothing; false when a port
    // cannot be opened.
    bool MidiPortOpen();
    bool MidiInOpenByNameAndIndex(const char* name, int index);
    bool MidiOutOpenByNameAndIndex(const char* name, int index);
    // which 0 scans and answers the input found; any other value answers the output of that scan.
    // Not found: "" and -2. name holds kNameSize bytes.
    void AutoDetect(int which, char* name, int& index);

    // The port object, the unit's channel and identity from the last identity reply.
    CHfcMidi* GetMidi() const { return m_pMidi; }
    int GetDeviceChannel() const { return m_iDeviceChannel; }
    int GetInquiryReceived() const { return m_iInquiryReceived; }
    int GetManufacturerId() const { return m_iManufacturerId; }
    int GetFamilyCode() const { return m_iFamilyCode; }
    int GetMemberCode() const { return m_iMemberCode; }
    int GetVersion1() const { return m_iVersion1; }
    int GetVersion2() const { return m_iVersion2; }
    int GetDetectedInIndex() const { return m_iDetectedInIndex; }
    int GetDetectedOutIndex() const { return m_iDetectedOutIndex; }

    // Unpacks n data bytes from the payload of the last analysed message; false (dst untouched)
    // when the payload is too short for them.
    bool UnpackPayload(uint8_t* dst, int n);
    // A copy of the payload.
    std::vector<uint8_t> GetPayload();

    // The time-outs of sends and replies, and of port detection; shortened by tests, from any
    // thread. Each wait takes the value as it begins.
    int GetMidiTimeout() const { return m_iMidiTimeout; }
    void SetMidiTimeout(int ms) { m_iMidiTimeout = ms; }
    int GetDetectTimeout() const { return m_iDetectTimeout; }
    void SetDetectTimeout(int ms) { m_iDetectTimeout = ms; }
    // The settings read by port selection; the host's unless one is given.
    void SetPreferencesData(CT2840PreferencesData* prefs) { m_pPreferences = prefs; }
    CT2840PreferencesData* GetPreferencesData() const;

    // MIDI thread.
    using CHfcMidiListener::OnHfcMidiInLongMessageReceived;
    using CHfcMidiListener::OnHfcMidiInShortMessage;
    void OnHfcMidiInLongMessageReceived(CHfcMidi* midi, int size, uint8_t* bytes) override;
    void OnHfcMidiInLongMessageReceiving(CHfcMidi*, int, uint8_t*) override {}
    void OnHfcMidiOutSysExSendComplete(CHfcMidi* midi, int size) override;
    void OnHfcMidiInShortMessage(CHfcMidi*, CHfcMidiMessage&) override {}

    // Closes the progress window and both ports, then throws the code.
    [[noreturn]] void Fail(int code);

    // The transfers. Each opens the ports, identifies the unit, runs its steps under a progress
    // window and closes the window and the ports again, in success and in failure. They answer
    // true when done (a transmission also when cancelled) and throw CT2840MidiException otherwise.
    // The document's own content is sent: a 44.1 kHz bank is converted to 48 kHz in place first.
    bool DumpAllData(CT2840AllData* data);
    bool DumpSampleData(int bank, CT2840SampleData* sample);
    bool DumpProgramSet(CT2840ProgramMemorySet* set);
    bool DumpGlobalData(CT2840GlobalData* data);
    bool DumpSampleDataProcess(CT2840SampleData* sample, int bank, int& progress);
    bool DumpProgramDataProcess(CT2840ProgramMemoryData* data, int program, int& progress);
    bool DumpGlobalDataProcess(CT2840GlobalData* data, int& progress);
    bool SendSampleHeaderDump(int bank, CT2840SampleData* sample, bool flag);
    // The parts of the last transmission the unit took, in the order sent (banks, program
    // memories, global data): those it acknowledged. What a cancelled one changed on the unit.
    int GetPartsTransmitted() const { return m_iPartsTransmitted; }

    // All data, the program memories and one bank are received into temporary copies that reach
    // the target only when everything has arrived; the global data is written once its dump is in.
    bool ReceiveAllData(CT2840AllData* data);
    bool ReceiveSampleData(int bank, CT2840SampleData* sample);
    bool ReceiveProgramSet(CT2840ProgramMemorySet* set);
    bool ReceiveGlobalData(CT2840GlobalData* data);
    bool ReceiveGlobalDataProcess(CT2840GlobalData* data, int& progress);
    bool ReceiveProgramDataProcess(CT2840ProgramMemoryData* data, int program, int& progress);
    bool ReceiveSampleDataProcess(CT2840SampleData* sample, int bank, int& progress, bool allData);

    // The timer period of the sample-dump window, whose silence limit is 91 ticks; shortened by
    // tests, from any thread. The window takes it once the unit has been asked for the dump.
    void SetDumpTickPeriod(int ms) { m_iDumpTickPeriodMs = ms; }

private:
    // The frame of a transfer: ports opened (code 2 when they cannot be), the window, the unit
    // identified (code 6 for USB mode or sampling); Run closes the window and the ports after the
    // body, also when it throws.
    void OpenPortsForTransfer();
    void OpenTransferWindow(int max, const char* title, const char* comment, bool cancelEnable,
                            int progress = 0);
    void IdentifyForTransfer();
    bool RunTransfer(const std::function<void()>& body);
    // The usual order: ports, window, identification, then the steps.
    bool RunWindowedTransfer(int max, const char* title, const char* comment, bool cancelEnable,
                             const std::function<void()>& steps);
    // Shows a comment in the progress window, if one is open, and lets the events through.
    void ShowComment(const char* comment);
    // Waits for the wanted reply, USB mode or sampling (and the refusal after a dump): none in
    // time, code 4; USB mode 11 and sampling 12 when modes are reported, else 3; anything else 3.
    midi::ReceivedMidiBufferItem AwaitReply(int wanted, bool reportModes);

    // Builds header + function (+ number) + packed block + F7 and sends it stamped.
    bool SendDump(uint8_t function, int number, const uint8_t* block, int size);
    bool SendTemplate(const uint8_t* bytes, int size, int number, bool stamp);
    void SetPayload(const uint8_t* bytes, int size);
    bool OpenByNameAndIndex(bool input, const char* name, int index);

    CHfcMidi* m_pMidi;
    CEfSemaphore* m_pRecvSema;
    CEfSemaphore* m_pSendFinishSema;
    // Signalled with every message queued, so a waiting reader sleeps instead of spinning.
    CEfSemaphore* m_pRecvWakeSema;
    int32_t m_iInquiryReceived;
    int32_t m_iDeviceChannel;
    int32_t m_iManufacturerId;
    int32_t m_iFamilyCode;
    int32_t m_iMemberCode;
    int32_t m_iVersion1;
    int32_t m_iVersion2;
    CT2840ProgressDialog* m_pProgressDialog;
    CEfCriticalSection* m_pCs;
    midi::ReceivedMidiBuffer m_cRecvBuffer;
    int32_t m_iMaxProgress;
    // The data bytes of the last analysed message, under m_pCs.
    std::vector<uint8_t> m_aPayload;
    int32_t m_iDetectedInIndex;
    int32_t m_iDetectedOutIndex;
    char m_szDetectedInName[kNameSize];
    char m_szDetectedOutName[kNameSize];
    std::atomic<int32_t> m_iMidiTimeout;
    std::atomic<int32_t> m_iDetectTimeout;
    CT2840PreferencesData* m_pPreferences;
    std::atomic<int32_t> m_iDumpTickPeriodMs = 50;
    int32_t m_iPartsTransmitted = 0;
};
