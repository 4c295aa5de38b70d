/*
 * Runs the MIDI manager against a simulated unit on a virtual wire, so that port choice,
 * identification, sending, waiting and detection are tested without hardware. The fixture owns the
 * wire, the unit and the preferences; a test first changes one of these and then calls the
 * manager, which takes its ports from the preferences. Replies reach the manager over the wire, or
 * straight through its listener methods where a test needs an exact order. What the manager sent
 * is read back from the unit's records, and a MIDI exception it throws is turned into a code by
 * CodeOf.
 */
#include "app/midi/T2840MidiManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/core/T2840Exception.h"
#include "app/core/T2840PreferencesData.h"
#include "app/midi/T2840ProgressDialog.h"
#include "platform/core/HfcBackends.h"
#include "platform/midi/HfcMidi.h"
#include "platform/ui/HfcDialogStack.h"
#include "tests/support/Patience.h"
#include "tests/support/SimulatedZq7Unit.h"
#include "tests/support/VirtualMidiScope.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Unit = CSimulatedZq7Unit;

// What a reply or a completion that comes is given: only a real fault runs it out. What is to run
// out (nothing comes, or nothing the wait takes) is given a short time.
const int kPatient = static_cast<int>(kPatientMs);
const int kRunsOut = 100;

// The manager on a virtual wire with one simulated unit, its ports chosen in the preferences.
class MidiManagerOnWire : public ::testing::Test {
protected:
    // Builds from the wire upwards: the unit is constructed on the scope's wire, and the manager
    // is created last, once the preferences name its ports.
    void SetUp() override {
        HfcInstallHeadlessBackends();
        m_pScope = std::make_unique<CVirtualMidiScope>();
        m_pUnit = std::make_unique<Unit>(Wire());
        ASSERT_TRUE(m_cPrefs.Create());
        // With detection off, MidiPortOpen uses the ports named below; the detection tests switch
        // it on themselves.
        m_cPrefs.SetAutoDetect(false);
        // The names are the unit's, so the directions cross: the manager listens on the unit's
        // MIDI Out and sends to its MIDI In.
        m_cPrefs.SetMidiInDeviceName("ZQ7+ - MIDI Out");
        m_cPrefs.SetMidiInDeviceIndex(0);
        m_cPrefs.SetMidiOutDeviceName("ZQ7+ - MIDI In");
        m_cPrefs.SetMidiOutDeviceIndex(0);
        m_pManager = new CT2840MidiManager;
        // The manager is given the address of the fixture's object, and tests change that object
        // afterwards, so it must stay alive until the manager is released.
        m_pManager->SetPreferencesData(&m_cPrefs);
        m_pManager->SetMidiTimeout(kPatient);
        m_pManager->SetDetectTimeout(kPatient);
        ASSERT_TRUE(m_pManager->Create());
    }
    void TearDown() override {
        // The reverse of SetUp: the manager goes while the wire and the unit still exist, and the
        // unit goes before the wire it was built on.
        m_pManager->Destroy();
        m_pManager->Release();
        m_pUnit.reset();
        m_pScope.reset();
    }

    CHfcVirtualMidi& Wire() { return m_pScope->Wire(); }
    CT2840MidiManager& Manager() { return *m_pManager; }

    // Runs f and answers the MIDI error code it throws, -1 when it throws none.
    template <class F>
    int CodeOf(F f) {
        // An exception of another type is not caught here and fails the test.
        try {
            f();
        } catch (CT2840MidiException& e) {
            return e.GetErrorCode();
        }
        return -1;
    }

    // Declared before the unit: members are destroyed in reverse order, so the wire outlives the
    // unit even without the resets in TearDown.
    std::unique_ptr<CVirtualMidiScope> m_pScope;
    std::unique_ptr<Unit> m_pUnit;
    CT2840PreferencesData m_cPrefs;
    CT2840MidiManager* m_pManager = nullptr;
};

// Builds a 15-byte identity reply. Family and member each go out as two 7-bit bytes, low part
// first, because a data byte inside a SysEx message must stay below 0x80: family 0x9A becomes
// 0x1A, 0x01.
Bytes IdentityReply(int channel, int manufacturer, int family, int member) {
    return {0xF0,
            0x7E,
            uint8_t(channel),
            0x06,
            0x02,
            uint8_t(manufacturer),
            uint8_t(family & 0x7F),
            uint8_t(family >> 7),
            uint8_t(member & 0x7F),
            uint8_t(member >> 7),
            0x01,
            0x00,
            0x02,
            0x00,
            0xF7};
}

// Takes out the byte before the F7, so the message still ends properly and only its length is
// wrong. Needs at least two bytes.
Bytes Shortened(Bytes bytes) {
    bytes.erase(bytes.end() - 2);
    return bytes;
}

// Builds a zero-filled message with the seven-byte header in front and F7 at the end. The length
// must be at least 8, or the F7 would overwrite the function byte. The low nibble of channelByte
// is the channel: 0x35 is channel 5.
Bytes Message(uint8_t function, size_t length, uint8_t channelByte = 0x30) {
    Bytes m(length, 0x00);
    const uint8_t head[] = {0xF0, 0x42, channelByte, 0x00, 0x01, 0x1A, function};
    std::copy(head, head + 7, m.begin());
    m.back() = 0xF7;
    return m;
}

}  // namespace

// The ids tell two kinds of rejection apart: -2 is a known function with a wrong length, -1 a
// message that is not recognised at all. The channel nibble may be anything, but the 3 above it
// must match. Sample data has a minimum length of 9 instead of one fixed length.
TEST_F(MidiManagerOnWire, RepliesAnalyseToTheirIdsAndLengths) {
    struct Case {
        const char* what;
        Bytes bytes;
        int id;
    };
    const Case cases[] = {
        {"acknowledge", Message(0x21, 8), 1},
        {"acknowledge on another channel", Message(0x21, 8, 0x35), 1},
        {"refusal", Message(0x22, 8), 2},
        {"function 01", Message(0x01, 9), 3},
        {"global dump", Message(0x51, 301), 4},
        {"program dump", Message(0x4C, 812), 5},
        {"program dump one short", Message(0x4C, 811), -2},
        {"sample header", Message(0x4E, 28), 6},
        {"sample ready", Message(0x27, 8), 7},
        {"sample data, shortest", Message(0x4F, 9), 8},
        {"sample data, too short", Message(0x4F, 8), -2},
        {"usb mode", Message(0x28, 8), 9},
        {"sampling", Message(0x29, 8), 10},
        {"usb mode, wrong length", Message(0x28, 9), -2},
        {"unknown function", Message(0x52, 8), -1},
        {"wrong family byte", Bytes{0xF0, 0x42, 0x30, 0x00, 0x01, 0x1B, 0x21, 0xF7}, -1},
        {"wrong status nibble", Message(0x21, 8, 0x40), -1},
        {"identity reply", IdentityReply(0, 0x42, 0x9A, 0), 0},
        {"identity reply, 14 bytes", Shortened(IdentityReply(0, 0x42, 0x9A, 0)), -1},
        {"other manufacturer", Bytes{0xF0, 0x41, 0x30, 0x00, 0x01, 0x1A, 0x21, 0xF7}, -1},
        {"too short to look at", Bytes{0xF0, 0x42, 0xF7}, -1},
        {"empty", Bytes{}, -1},
    };
    for (const Case& c : cases) {
        Bytes bytes = c.bytes;
        EXPECT_EQ(Manager().AnalyzeReceivedMessage(bytes.data(), int(bytes.size())), c.id) << c.what;
    }
    // The extra byte goes in at index 14, just before the F7, so this 16-byte reply is well formed
    // and fails by its length alone.
    Bytes identity16 = IdentityReply(0, 0x42, 0x9A, 0);
    identity16.insert(identity16.begin() + 14, 0x00);
    EXPECT_EQ(Manager().AnalyzeReceivedMessage(identity16.data(), int(identity16.size())), -1);

    // The payload is the data bytes between the header and the F7.
    Bytes program = Message(0x4C, 812);
    // Byte 7 is still outside the payload, which runs from index 8 to 810: 812 - 8 - 1 = 803
    // bytes, with 0x55 first and 0x66 last.
    program[7] = 0x03;
    program[8] = 0x55;
    program[810] = 0x66;
    ASSERT_EQ(Manager().AnalyzeReceivedMessage(program.data(), int(program.size())), 5);
    const Bytes payload = Manager().GetPayload();
    ASSERT_EQ(payload.size(), 803u);
    EXPECT_EQ(payload.front(), 0x55);
    EXPECT_EQ(payload.back(), 0x66);
    // An acknowledge carries no data, so analysing it must empty the payload; otherwise the
    // program dump's bytes would pass for part of this reply.
    Bytes ack = Message(0x21, 8);
    Manager().AnalyzeReceivedMessage(ack.data(), int(ack.size()));
    EXPECT_TRUE(Manager().GetPayload().empty());
}

TEST_F(MidiManagerOnWire, IdentificationLearnsTheChannelAndIdentity) {
    // A channel other than 0, so that a manager that never took it from the reply would be caught
    // by the 0x37 (0x30 plus 7) in the messages below.
    m_pUnit->SetChannel(7);
    ASSERT_TRUE(Manager().MidiPortOpen());
    EXPECT_TRUE(Manager().DeviceInquiry(kPatient, true));
    EXPECT_EQ(Manager().GetInquiryReceived(), 1);
    EXPECT_EQ(Manager().GetDeviceChannel(), 7);
    EXPECT_EQ(Manager().GetManufacturerId(), 0x42);
    EXPECT_EQ(Manager().GetFamilyCode(), 0x9A);
    EXPECT_EQ(Manager().GetMemberCode(), 0);
    // The identity request goes out as it is; later messages carry the unit's channel.
    ASSERT_TRUE(m_pUnit->WaitReceived(1));
    // 0x7F in the third byte addresses every device, which is why the request works before the
    // channel is known.
    EXPECT_EQ(m_pUnit->Received()[0], (Bytes{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}));
    // 0x83 arrives as 0x03: the top bit must not reach the wire, where it would turn a data byte
    // into a status byte.
    Manager().SendProgramDataDumpRequest(0x83);
    // The number byte carries both arguments: true sets 0x40 and the bank is added, giving 0x42
    // for bank 2.
    Manager().SendSampleDataDumpRequest(true, 2);
    Manager().SendGlobalDataDumpRequest();
    Manager().SendSampleReady();
    // Five messages: the identity request and the four just sent. The wait is needed because the
    // unit takes them in on its own time.
    ASSERT_TRUE(m_pUnit->WaitReceived(5));
    const std::vector<Bytes> received = m_pUnit->Received();
    EXPECT_EQ(received[1], (Bytes{0xF0, 0x42, 0x37, 0x00, 0x01, 0x1A, 0x1C, 0x03, 0xF7}));
    EXPECT_EQ(received[2], (Bytes{0xF0, 0x42, 0x37, 0x00, 0x01, 0x1A, 0x1E, 0x42, 0xF7}));
    EXPECT_EQ(received[3], (Bytes{0xF0, 0x42, 0x37, 0x00, 0x01, 0x1A, 0x0E, 0xF7}));
    EXPECT_EQ(received[4], (Bytes{0xF0, 0x42, 0x37, 0x00, 0x01, 0x1A, 0x27, 0xF7}));
    EXPECT_TRUE(Manager().IsMidiPortOpened());
}

TEST_F(MidiManagerOnWire, IdentificationFailuresCloseThePorts) {
    struct Case {
        const char* what;
        int member;
        Unit::EMode mode;
        bool silent;
        int codeRaised;  // -1: answers false instead
    };
    // A unit in USB mode or sampling is no error here: the inquiry answers false even when asked
    // to raise. A wrong member and silence raise a code.
    const Case cases[] = {
        {"another member", 1, Unit::EMode::kReady, false, CT2840MidiException::kDeviceIsNotCorrect},
        {"usb mode", 0, Unit::EMode::kUsbMode, false, -1},
        {"sampling", 0, Unit::EMode::kSampling, false, -1},
        {"silence", 0, Unit::EMode::kReady, true, CT2840MidiException::kTimeout},
    };
    for (const Case& c : cases) {
        m_pUnit->SetIdentity(0x42, 0x9A, c.member);
        m_pUnit->SetMode(c.mode);
        m_pUnit->SetSilent(c.silent);
        // Each failure closes the ports, so they are opened again for every round. Without raise,
        // all four cases must answer false and throw nothing.
        for (bool raise : {true, false}) {
            ASSERT_TRUE(Manager().MidiPortOpen()) << c.what;
            // Starts as true, so the false expected below can only have come from DeviceInquiry.
            bool answer = true;
            const int code =
                CodeOf([&] { answer = Manager().DeviceInquiry(c.silent ? kRunsOut : kPatient, raise); });
            EXPECT_EQ(code, raise ? c.codeRaised : -1) << c.what << " raise " << raise;
            if (code == -1) {
                EXPECT_FALSE(answer) << c.what;
            }
            EXPECT_FALSE(Manager().GetMidi()->MidiInIsOpen()) << c.what;
            EXPECT_FALSE(Manager().GetMidi()->MidiOutIsOpen()) << c.what;
        }
    }
    // Without open ports nothing is sent.
    m_pUnit->ClearRecords();
    // Closed ports give false even with raise set, and at once there is nothing for the unit to
    // hear.
    EXPECT_FALSE(Manager().DeviceInquiry(kRunsOut, true));
    EXPECT_TRUE(m_pUnit->Received().empty());
}

TEST_F(MidiManagerOnWire, AnIdentityReplyOfTheWrongLengthTimesOut) {
    // The reply is one byte longer than the 15 that are recognised, so the wait passes over it and
    // runs out, instead of reporting a wrong device.
    m_pUnit->SetReplyLengthChange(1);
    ASSERT_TRUE(Manager().MidiPortOpen());
    EXPECT_EQ(CodeOf([&] { Manager().DeviceInquiry(kRunsOut, true); }), CT2840MidiException::kTimeout);
}

TEST_F(MidiManagerOnWire, SendsWaitForTheirCompletion) {
    uint8_t ready[8] = {0xF0, 0x42, 0x30, 0x00, 0x01, 0x1A, 0x27, 0xF7};
    // No output port.
    EXPECT_EQ(CodeOf([&] { Manager().SendMidiMessage(ready, 8, true); }),
              CT2840MidiException::kSendMessageFailed);

    ASSERT_TRUE(Manager().MidiPortOpen());
    // The completion comes 50 ms after the send, far inside the patient time-out, so the call has
    // to wait and then succeeds.
    Wire().SetCompletionDelay(50);
    EXPECT_TRUE(Manager().SendMidiMessage(ready, 8, true));

    Manager().SetMidiTimeout(kRunsOut);
    // The completion never comes, so the send can only end by its time-out, which also closes both
    // ports.
    Wire().SetCompletionDropped(true);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(CodeOf([&] { Manager().SendMidiMessage(ready, 8, true); }), CT2840MidiException::kTimeout);
    // The 10 ms allow for timers that fire slightly early.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kRunsOut - 10));
    EXPECT_FALSE(Manager().GetMidi()->MidiInIsOpen());
    EXPECT_FALSE(Manager().GetMidi()->MidiOutIsOpen());

    // A completion that comes after its send timed out does not count for the next send. It comes
    // a second after the time-out, which is over long before unless the machine stalls that long.
    Wire().SetCompletionDropped(false);
    // With a time-out of 100 ms and a completion after 1100 ms, the send below gives up long
    // before its completion is due.
    Wire().SetCompletionDelay(kRunsOut + 1000);
    ASSERT_TRUE(Manager().MidiPortOpen());
    EXPECT_EQ(CodeOf([&] { Manager().SendMidiMessage(ready, 8, true); }), CT2840MidiException::kTimeout);
    // The closed port drops it; one that slipped through all the same is counted here.
    ASSERT_TRUE(Wire().WaitIdle(kPatientMs));
    // Plays a stray completion by hand while no send is under way. As the wire now drops the real
    // ones, the next send may only time out; if the stray one counted, CodeOf would answer -1.
    Manager().OnHfcMidiOutSysExSendComplete(nullptr, 8);
    Wire().SetCompletionDropped(true);
    ASSERT_TRUE(Manager().MidiPortOpen());
    EXPECT_EQ(CodeOf([&] { Manager().SendMidiMessage(ready, 8, true); }), CT2840MidiException::kTimeout);
}

// Feeds the listener method directly, so no port is open and the order of the three messages is
// certain: an acknowledge (id 1), a global dump one byte short, and a whole one (id 4).
TEST_F(MidiManagerOnWire, AWaitSkipsRepliesItDoesNotWaitFor) {
    Bytes ack = Message(0x21, 8);
    Bytes broken = Message(0x51, 300);
    Bytes global = Message(0x51, 301);
    // In a global dump the payload starts at index 7, right after the header, as there is no
    // number byte as in a program dump. This mark is therefore its first byte.
    global[7] = 0x11;
    Manager().OnHfcMidiInLongMessageReceived(nullptr, int(ack.size()), ack.data());
    Manager().OnHfcMidiInLongMessageReceived(nullptr, int(broken.size()), broken.data());
    Manager().OnHfcMidiInLongMessageReceived(nullptr, int(global.size()), global.data());
    const midi::ReceivedMidiBufferItem item = Manager().waitToReceiveSpecificMessage({4, 9, 10}, kPatient);
    ASSERT_TRUE(item.isValidData());
    EXPECT_EQ(item.getId(), 4);
    EXPECT_EQ(item.getSize(), 301);
    EXPECT_EQ(Manager().GetPayload().front(), 0x11);

    // Nothing left: the wait ends at its time-out with the empty item.
    const auto start = std::chrono::steady_clock::now();
    // Waits for id 1, which the acknowledge above had. It was passed over by the first wait and is
    // gone: skipped messages are discarded, not kept for a later wait.
    const midi::ReceivedMidiBufferItem none = Manager().waitToReceiveSpecificMessage(1, 120);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(none.isValidData());
    EXPECT_EQ(none.getId(), -1);
    EXPECT_GE(waited, std::chrono::milliseconds(115));
    EXPECT_LT(waited, std::chrono::milliseconds(kPatientMs));  // it ends, however late
}

TEST_F(MidiManagerOnWire, AReplyArrivingDuringTheWaitEndsItAtOnce) {
    ASSERT_TRUE(Manager().MidiPortOpen());
    // Sends a sample ready message (id 7) from the unit's port after 80 ms, when the wait below is
    // already under way. It travels over the wire, so the input port must be open.
    Wire().Emit(m_pUnit->GetSourceId(), Message(0x27, 8), 80);
    const auto start = std::chrono::steady_clock::now();
    const midi::ReceivedMidiBufferItem item = Manager().waitToReceiveSpecificMessage(7, kPatient);
    EXPECT_TRUE(item.isValidData());
    // Woken by the reply, not by its time-out: half the time-out is more than any stall.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kPatientMs / 2));
}

TEST_F(MidiManagerOnWire, UnpackingThePayloadChecksItsLength) {
    Bytes header = Message(0x4E, 28);
    // Bytes from 0x80 up are included because their top bits cannot travel as they are; they must
    // be rebuilt when unpacking.
    const Bytes block = {1, 2, 3, 4, 5, 6, 7, 0x80, 0x90, 0xA0, 0xB0, 0xC0, 0xD0, 0xE0, 0xF0, 0xFF};
    const Bytes packed = Unit::Packed(block);
    // Each group of up to seven bytes gains one byte for its top bits: 16 bytes split into 7, 7
    // and 2 become 8 + 8 + 3 = 19. With eight bytes before them and the F7 after, that fills the
    // 28-byte sample header.
    ASSERT_EQ(packed.size(), 19u);
    std::copy(packed.begin(), packed.end(), header.begin() + 8);
    ASSERT_EQ(Manager().AnalyzeReceivedMessage(header.data(), int(header.size())), 6);
    Bytes out(16, 0);
    ASSERT_TRUE(Manager().UnpackPayload(out.data(), 16));
    EXPECT_EQ(out, block);
    // The payload unpacks to 16 bytes, so a request for 256 is refused, and the filler shows that
    // the start of the buffer was not written.
    Bytes big(256, 0xEE);
    EXPECT_FALSE(Manager().UnpackPayload(big.data(), 256));
    EXPECT_EQ(big[0], 0xEE);
}

TEST_F(MidiManagerOnWire, MidiIsEnabledByDetectionOrByTwoChosenPorts) {
    struct Case {
        bool autoDetect;
        const char* in;
        int inIndex;
        const char* out;
        int outIndex;
        bool enabled;
    };
    // Detection alone is enough, whatever the ports say. Without it both directions need a name
    // and an index other than -2; one missing part on either side disables MIDI, and opening then
    // throws.
    const Case cases[] = {
        {true, "", -2, "", -2, true},    {false, "a", 0, "b", 0, true}, {false, "a", 0, "b", -2, false},
        {false, "a", -2, "b", 1, false}, {false, "", 0, "b", 0, false}, {false, "a", 0, "", 0, false},
    };
    for (const Case& c : cases) {
        m_cPrefs.SetAutoDetect(c.autoDetect);
        m_cPrefs.SetMidiInDeviceName(c.in);
        m_cPrefs.SetMidiInDeviceIndex(c.inIndex);
        m_cPrefs.SetMidiOutDeviceName(c.out);
        m_cPrefs.SetMidiOutDeviceIndex(c.outIndex);
        EXPECT_EQ(Manager().IsMidiEnabled(), c.enabled) << c.in << c.inIndex << c.out << c.outIndex;
        if (!c.enabled) {
            EXPECT_EQ(CodeOf([&] { Manager().MidiPortOpen(); }), CT2840MidiException::kDeviceNotSpecified);
        }
    }
}

TEST_F(MidiManagerOnWire, PortsAreChosenByNameThenPosition) {
    // Sources: 0 the unit, then "Twin - Port" at positions 1 and 3 with another between.
    Wire().AddSource("Twin", "Port");
    Wire().AddSource("Other", "Port");
    Wire().AddSource("Twin", "Port");
    CHfcMidi* midi = Manager().GetMidi();
    struct Case {
        const char* name;
        int index;
        bool ok;
        int opened;
    };
    // A name found only at another position than the one asked for still opens. A name that no
    // source has fails. An empty or null name, or index -2, means that no port was chosen: the
    // answer is true and nothing is open.
    const Case cases[] = {
        {"Twin - Port", 3, true, 3}, {"Twin - Port", 5, true, 1},   {"Twin - Port", 0, true, 1},
        {"Twin - Port", 1, true, 1}, {"Gone - Port", 0, false, -1}, {"", 0, true, -1},
        {nullptr, 0, true, -1},      {"Twin - Port", -2, true, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Manager().MidiInOpenByNameAndIndex(c.name, c.index), c.ok)
            << (c.name ? c.name : "null") << c.index;
        EXPECT_EQ(midi->MidiInIsOpen(), c.opened >= 0);
    }
    // The output the same way; opening again first closes what was open.
    EXPECT_TRUE(Manager().MidiOutOpenByNameAndIndex("ZQ7+ - MIDI In", 4));
    EXPECT_TRUE(midi->MidiOutIsOpen());
    // This is the name of a source, so no output matches. The port opened before is closed all the
    // same, as closing comes before the search's result.
    EXPECT_FALSE(Manager().MidiOutOpenByNameAndIndex("ZQ7+ - MIDI Out", 0));
    EXPECT_FALSE(midi->MidiOutIsOpen());
}

TEST_F(MidiManagerOnWire, DetectionFindsTheUnitAmongDecoysAndCachesIt) {
    // A port pair that never answers, and a loop-back cable that echoes every request, both before
    // the unit's own ports.
    Wire().RemoveEndpoint(m_pUnit->GetSourceId());
    Wire().RemoveEndpoint(m_pUnit->GetDestinationId());
    m_pUnit.reset();
    // Positions from here on: the silent pair is 0, the loop-back 1 and the unit 2, the index
    // expected in the cache.
    Wire().AddSource("Silent", "Out");
    Wire().AddDestination("Silent", "In", [](const uint8_t*, int) {});
    Unit echo(Wire(), "Loop", "In", "Out");
    echo.SetEcho(true);
    m_pUnit = std::make_unique<Unit>(Wire());
    m_cPrefs.SetAutoDetect(true);
    // One time-out serves the whole scan: each decoy runs it out, the unit must answer within it.
    // Two seconds are far beyond any answer of a working unit on the wire, and cost the two decoys
    // four seconds.
    Manager().SetDetectTimeout(2000);

    ASSERT_TRUE(Manager().MidiPortOpen());
    EXPECT_STREQ(m_cPrefs.GetCacheMidiInDeviceName(), "ZQ7+ - MIDI Out");
    EXPECT_EQ(m_cPrefs.GetCacheMidiInDeviceIndex(), 2);
    EXPECT_STREQ(m_cPrefs.GetCacheMidiOutDeviceName(), "ZQ7+ - MIDI In");
    EXPECT_EQ(m_cPrefs.GetCacheMidiOutDeviceIndex(), 2);
    EXPECT_TRUE(Manager().IsMidiPortOpened());
    EXPECT_TRUE(Manager().DeviceInquiry(kPatient, true));
    char name[CT2840MidiManager::kNameSize];
    int index = 0;
    // Kind 1 asks for the output port, hence the unit's MIDI In; the cancel test asks for the
    // input with 0.
    Manager().AutoDetect(1, name, index);
    EXPECT_STREQ(name, "ZQ7+ - MIDI In");
    EXPECT_EQ(index, 2);
    Manager().MidiPortClose();

    // The cache serves the next transfer without a scan: the unit does not hear another request.
    m_pUnit->ClearRecords();
    ASSERT_TRUE(Manager().MidiPortOpen());
    EXPECT_TRUE(m_pUnit->Received().empty());
    Manager().MidiPortClose();
}

// A Cancel that comes as the detection's window shows (here: every dialog closed as it comes up, as
// when the program quits with nothing to lose) stops the scan before it asks a port.
TEST_F(MidiManagerOnWire, ADetectionCancelledAsItsWindowShowsAsksNoPort) {
    Wire().RemoveEndpoint(m_pUnit->GetSourceId());
    Wire().RemoveEndpoint(m_pUnit->GetDestinationId());
    m_pUnit.reset();
    Wire().AddSource("Silent", "Out");
    Wire().AddDestination("Silent", "In", [](const uint8_t*, int) {});
    m_pUnit = std::make_unique<Unit>(Wire());
    m_cPrefs.SetAutoDetect(true);
    Manager().SetDetectTimeout(kRunsOut);
    // Stays in force for every dialog until StopDismissing, so it has to be ended before other
    // tests show one.
    CHfcDialogStack::DismissAll();
    // Preset to a value that is not a result, so the empty name below shows that a cancelled scan
    // clears the caller's buffer.
    char name[CT2840MidiManager::kNameSize] = "x";
    int index = 0;
    Manager().AutoDetect(0, name, index);
    CHfcDialogStack::StopDismissing();
    EXPECT_STREQ(name, "");
    EXPECT_EQ(index, CT2840PreferencesData::kNoDevice);
    EXPECT_TRUE(m_pUnit->Received().empty()) << "the unit was asked after the Cancel";
}

TEST_F(MidiManagerOnWire, DetectionThatFindsNothingFailsAndScansAgainNextTime) {
    m_pUnit->SetSilent(true);
    m_cPrefs.SetAutoDetect(true);
    Manager().SetDetectTimeout(kRunsOut);
    EXPECT_EQ(CodeOf([&] { Manager().MidiPortOpen(); }), CT2840MidiException::kDeviceNotFound);
    // The failed scan leaves the cache empty, and that is what makes the next MidiPortOpen scan
    // again.
    EXPECT_STREQ(m_cPrefs.GetCacheMidiInDeviceName(), "");
    // Two different marks for nothing found: the manager's own detected indices are -1, while
    // AutoDetect hands out -2 as the index.
    EXPECT_EQ(Manager().GetDetectedInIndex(), -1);
    EXPECT_EQ(Manager().GetDetectedOutIndex(), -1);
    char name[CT2840MidiManager::kNameSize] = "x";
    int index = 0;
    Manager().AutoDetect(1, name, index);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(index, -2);

    m_pUnit->SetSilent(false);
    // The unit has to answer from here on, so the short time-out used to make the scan fail is
    // replaced.
    Manager().SetDetectTimeout(kPatient);
    EXPECT_TRUE(Manager().MidiPortOpen());
    EXPECT_EQ(m_cPrefs.GetCacheMidiOutDeviceIndex(), 0);
    Manager().MidiPortClose();
}

TEST_F(MidiManagerOnWire, ACachedPortThatHasGoneFailsToOpenAndStaysCached) {
    m_cPrefs.SetAutoDetect(true);
    m_cPrefs.SetCacheMidiInDeviceName("Gone - Out");
    m_cPrefs.SetCacheMidiInDeviceIndex(0);
    m_cPrefs.SetCacheMidiOutDeviceName("Gone - In");
    m_cPrefs.SetCacheMidiOutDeviceIndex(0);
    // The unit is on the wire and would be found by a scan, yet a filled cache is used as it
    // stands: opening answers false, without an exception, and the stale names remain.
    EXPECT_FALSE(Manager().MidiPortOpen());
    EXPECT_STREQ(m_cPrefs.GetCacheMidiInDeviceName(), "Gone - Out");
}

TEST_F(MidiManagerOnWire, AFailureClosesTheProgressWindowAndThePorts) {
    // Raised beforehand to show that opening the window clears a Cancel left from an earlier
    // transfer.
    Manager().SetProgressDialogCanceled(true);
    Manager().ShowProgressDialog(8);
    CT2840ProgressDialog* dialog = Manager().GetProgressDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->HasWindow());
    EXPECT_FALSE(Manager().IsProgressDialogCanceled());
    EXPECT_EQ(dialog->GetMaxProgress(), 8);
    Manager().ShowProgressDialog(100);  // one window at a time
    EXPECT_EQ(Manager().GetProgressDialog(), dialog);
    EXPECT_EQ(Manager().GetMaxProgress(), 8);
    // The count belongs to the caller: each call raises it through the reference and passes the
    // new value to the window.
    int progress = 0;
    Manager().IncrementProgressDialog(progress);
    Manager().IncrementProgressDialog(progress);
    EXPECT_EQ(progress, 2);
    EXPECT_EQ(dialog->GetProgress(), 2);

    m_pUnit->SetSilent(true);
    ASSERT_TRUE(Manager().MidiPortOpen());
    // The time-out alone must take down the window and the ports; nothing here closes them
    // explicitly.
    EXPECT_EQ(CodeOf([&] { Manager().DeviceInquiry(kRunsOut, true); }), CT2840MidiException::kTimeout);
    EXPECT_EQ(Manager().GetProgressDialog(), nullptr);
    EXPECT_FALSE(Manager().IsMidiPortOpened());
}
