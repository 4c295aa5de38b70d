#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/midi/virtual/HfcVirtualMidi.h"
#include "tests/support/Patience.h"

// A ZQ7+ unit on the virtual MIDI wire, for tests. It has a MIDI input (a destination of the wire)
// and a MIDI output (a source), answers the program's System Exclusive requests as the unit does,
// keeps what it accepts as raw device blocks (the 256-byte global block, eight 702-byte program
// blocks, four banks of a 16-byte header and native frames), and records every complete message it
// receives. On demand it refuses dumps, reports USB mode or sampling, identifies as another device,
// answers late, never, or with the wrong length, echoes like a loop-back cable, or uses any channel.
class CSimulatedZq7Unit {
public:
    using Bytes = std::vector<uint8_t>;

    static constexpr int kGlobalSize = 256;
    static constexpr int kProgramSize = 702;
    static constexpr int kHeaderSize = 16;
    static constexpr int kPrograms = 8;
    static constexpr int kBanks = 4;

    enum class EMode { kReady, kUsbMode, kSampling };

    struct tagBank {
        Bytes header;  // 16 bytes; all zero but FF 7F at the end for an empty bank
        Bytes data;    // frames x 4 bytes, none for an empty bank
    };

    // Adds the unit's endpoints to the wire: "device - inName" among the destinations and
    // "device - outName" among the sources.
    CSimulatedZq7Unit(CHfcVirtualMidi& wire, const char* device = "ZQ7+", const char* inName = "MIDI In",
                      const char* outName = "MIDI Out");
    ~CSimulatedZq7Unit();
    CSimulatedZq7Unit(const CSimulatedZq7Unit&) = delete;
    CSimulatedZq7Unit& operator=(const CSimulatedZq7Unit&) = delete;

    // Behaviour.
    void SetChannel(int channel);
    void SetMode(EMode mode);
    void SetRefuse(bool refuse);
    void SetIdentity(int manufacturer, int family, int member);
    void SetReplyDelay(unsigned ms);
    void SetSilent(bool silent);
    // Every reply gets this many bytes more (zeros before its F7) or fewer.
    void SetReplyLengthChange(int delta);
    void SetEcho(bool echo);
    // The n-th reply from now on (0 = the next) goes out as a bare device message of that function
    // (0x22 refusal, 0x28 USB mode, 0x29 sampling); kFallSilent makes the unit fall silent from
    // that reply on, kOneByteLonger sends that reply with a zero more before its F7. One override
    // at a time; a new call replaces it.
    enum { kFallSilent = -1, kOneByteLonger = -2 };
    void SetReplyOverride(int n, int function);
    // The unit's sample data dumps: this many bytes more (zeros before the F7) or fewer; cut short,
    // only the first half of the dump goes out, without its F7.
    void SetDataDumpLengthChange(int delta);
    void SetDataDumpCutShort(bool cut);
    // The unit's sample data dumps of full banks are packed when the bank is set, so that a
    // request is answered at once (for measuring the receiving side).
    void SetPrepackDataDumps(bool prepack);
    // Called on the wire's delivery thread, with the unit's lock held, each time the unit holds a
    // reply back or sends it spoiled (silent, fallen silent, an override, a changed length, a cut
    // or resized data dump), before the wire reports the request's send complete. A test that
    // expects the program to time out then need not wait the program's whole time-out.
    void SetFaultListener(std::function<void()> listener);

    // The processor time the unit itself spent handling messages, on the wire's delivery thread,
    // and that thread's id (0 before the first message), for telling it apart from the receiver's.
    int64_t GetOwnCpuNs();
    long GetHandlerThreadId();

    // Contents, as raw device blocks.
    Bytes GetGlobal();
    void SetGlobal(const Bytes& block);
    Bytes GetProgram(int program);
    void SetProgram(int program, const Bytes& block);
    tagBank GetBank(int bank);
    void SetBank(int bank, const Bytes& header, const Bytes& data);

    // What arrived: every complete message in order, and every send as it came (slices included).
    std::vector<Bytes> Received();
    std::vector<Bytes> Pieces();
    bool WaitReceived(size_t n, unsigned timeoutMs = kPatientMs);
    void ClearRecords();

    int GetSourceId() const { return m_iSource; }
    int GetDestinationId() const { return m_iDestination; }

    // The device's messages, byte by byte.
    static Bytes DeviceMessage(int channel, uint8_t function, const Bytes& body);
    static Bytes Packed(const Bytes& data);
    // The body of a dump: the bytes before the block (program, bank or 00 00), then the block packed.
    static Bytes DumpBody(const Bytes& prefix, const Bytes& block);
    static Bytes Unpacked(const uint8_t* packed, int dataSize);
    static Bytes EmptyBankHeader();
    // The big-endian end value of a sample header, and the frames it stands for.
    static int32_t EndValue(const Bytes& header);
    static int FramesOf(const Bytes& header);

private:
    void OnBytes(const uint8_t* data, int length);
    void OnMessage(const Bytes& message);
    void OnDeviceMessage(const Bytes& message);
    void Reply(Bytes message);
    void Acknowledge(bool accepted);
    void ReportFault();
    Bytes DataDump(int bank);

    CHfcVirtualMidi& m_rWire;
    int m_iSource;
    int m_iDestination;

    std::mutex m_mMutex;
    std::condition_variable m_mReceived;
    Bytes m_aAssembly;
    bool m_bAssembling = false;
    std::vector<Bytes> m_aReceived;
    std::vector<Bytes> m_aPieces;

    int m_iChannel = 0;
    EMode m_eMode = EMode::kReady;
    bool m_bRefuse = false;
    int m_iManufacturer = 0x42;
    int m_iFamily = 0x9A;
    int m_iMember = 0;
    unsigned m_uDelay = 0;
    bool m_bSilent = false;
    int m_iLengthChange = 0;
    bool m_bEcho = false;
    int m_iOverrideIn = -1;  // replies to go before the override, -1 for none
    int m_iOverrideFunction = 0;
    bool m_bSilenced = false;
    int m_iDataDumpLengthChange = 0;
    bool m_bDataDumpCutShort = false;
    bool m_bPrepack = false;
    std::function<void()> m_fFaultListener;
    std::array<Bytes, kBanks> m_aPrepacked;
    int64_t m_iOwnCpuNs = 0;
    long m_lHandlerThread = 0;

    Bytes m_aGlobal;
    std::array<Bytes, kPrograms> m_aPrograms;
    std::array<tagBank, kBanks> m_aBanks;
    int m_iPendingSend = -1;     // bank whose data goes out after the sample ready message
    int m_iPendingReceive = -1;  // bank whose header came and whose data is awaited
    Bytes m_aPendingHeader;
};
