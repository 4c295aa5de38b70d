/*
 * Exercises the simulated unit over the virtual wire, through a real CHfcMidi object, so that
 * other tests can rely on how it answers. A test sends a System Exclusive message, waits for its
 * completion, and then takes the unit's replies from the recording listener one by one, in order
 * of arrival. Besides the replies, the tests look at what the unit stored and at the messages it
 * counted as received. Dumps, sample transfers, refusals, silence, delays and damaged lengths are
 * covered.
 */
#include "tests/support/SimulatedZq7Unit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <numeric>
#include <thread>

#include "platform/midi/HfcMidi.h"
#include "tests/support/Patience.h"
#include "tests/support/RecordingMidiListener.h"
#include "tests/support/VirtualMidiScope.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Unit = CSimulatedZq7Unit;

// A universal identity request; 0x7F in the third byte addresses every device, so it is answered
// whatever channel the unit is set to.
const Bytes kIdentityRequest{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};

// The values wrap at 256 and soon pass 127 (with seed 1, the byte at 19 is 134), so a pattern
// can't travel in a System Exclusive message without being packed into 7-bit bytes.
Bytes Pattern(size_t n, int seed) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 7 + seed);
    return b;
}

// The program's side, byte by byte: one port object opened on the unit's endpoints.
class SimulatedZq7UnitTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_cMidi.Create("Test"));
        m_cMidi.SetListener(&m_cListener);
        // The names are from the unit's side: its output is our input. The unit is a member of the
        // fixture, so its endpoints are on the wire before they are opened here.
        ASSERT_TRUE(m_cMidi.MidiInOpen("ZQ7+ - MIDI Out"));
        ASSERT_TRUE(m_cMidi.MidiOutOpen("ZQ7+ - MIDI In"));
    }

    // Takes a copy because Out wants writable bytes, and holds it until the completion is in. The
    // completions are counted before sending, so that a quick report is not missed. A failed
    // assertion here leaves only this helper; the test itself runs on.
    void Send(Bytes message) {
        const size_t done = m_cListener.Completions().size();
        ASSERT_TRUE(m_cMidi.Out(static_cast<int>(message.size()), message.data()));
        ASSERT_TRUE(m_cListener.WaitCompletions(done + 1));
    }
    // Sends a message in slices, as a sample data dump goes out.
    void SendSliced(const Bytes& message, size_t slice) {
        // Send waits for the completion of each slice, so the slices go out strictly in turn; the
        // last one may be shorter.
        for (size_t at = 0; at < message.size(); at += slice)
            Send(Bytes(message.begin() + at, message.begin() + std::min(message.size(), at + slice)));
    }
    // The next reply, or an empty one when none comes.
    Bytes Reply(unsigned timeoutMs = kPatientMs) {
        // The listener keeps all messages, and m_uReplies counts those already taken: the first
        // call waits for one message and returns index 0. After a timeout the count is put back,
        // so the next call waits for that same message instead of skipping it.
        if (!m_cListener.WaitLongs(++m_uReplies, timeoutMs)) {
            --m_uReplies;
            return {};
        }
        return m_cListener.Longs()[m_uReplies - 1];
    }
    Bytes Ack(uint8_t function, int channel = 0) { return Unit::DeviceMessage(channel, function, {}); }

    // The order matters: the unit is built on the wire, and as members are destroyed in reverse,
    // the port object goes before the listener it reports to, the unit and the wire.
    CVirtualMidiScope m_cScope;
    Unit m_cUnit{m_cScope.Wire()};
    CRecordingMidiListener m_cListener;
    CHfcMidi m_cMidi;
    size_t m_uReplies = 0;
};

}  // namespace

TEST_F(SimulatedZq7UnitTest, AnswersTheIdentityRequest) {
    m_cUnit.SetChannel(5);
    Send(kIdentityRequest);
    EXPECT_EQ(Reply(), (Bytes{0xF0, 0x7E, 0x05, 0x06, 0x02, 0x42, 0x1A, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00,
                              0x00, 0xF7}));

    m_cUnit.SetIdentity(0x42, 0x9A, 1);
    Send(kIdentityRequest);
    // Byte 8 was 0x00 in the reply above; it now carries the last argument of SetIdentity.
    EXPECT_EQ(Reply()[8], 0x01);

    m_cUnit.SetMode(Unit::EMode::kUsbMode);
    Send(kIdentityRequest);
    // In these modes a request gets only a short status, 0x28 or 0x29, but it still counts as
    // received.
    EXPECT_EQ(Reply(), Ack(0x28, 5));
    m_cUnit.SetMode(Unit::EMode::kSampling);
    Send(Unit::DeviceMessage(5, 0x0E, {}));
    EXPECT_EQ(Reply(), Ack(0x29, 5));
    EXPECT_EQ(m_cUnit.Received().size(), 4u);
}

TEST_F(SimulatedZq7UnitTest, AnswersLateNeverOrWrongly) {
    m_cUnit.SetReplyDelay(80);
    const auto start = std::chrono::steady_clock::now();
    Send(kIdentityRequest);
    EXPECT_EQ(Reply().size(), 15u);
    // The clock starts before the send, and 5 ms less than the delay is accepted.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(75));

    m_cUnit.SetReplyDelay(0);
    m_cUnit.SetReplyLengthChange(1);
    Send(Unit::DeviceMessage(0, 0x0E, {}));
    // One byte more than the regular 301; the identity reply below shrinks from 15 to 14 in the
    // same way.
    EXPECT_EQ(Reply().size(), 302u);
    m_cUnit.SetReplyLengthChange(-1);
    Send(kIdentityRequest);
    EXPECT_EQ(Reply().size(), 14u);

    m_cUnit.SetSilent(true);
    Send(kIdentityRequest);
    EXPECT_TRUE(Reply(150).empty());
    EXPECT_EQ(m_cUnit.Received().size(), 4u);  // still heard
}

TEST_F(SimulatedZq7UnitTest, GlobalAndProgramDumpsRoundTrip) {
    const Bytes global = Pattern(Unit::kGlobalSize, 1);
    Bytes dump = Unit::DeviceMessage(0, 0x51, Unit::Packed(global));
    ASSERT_EQ(dump.size(), 301u);
    Send(dump);
    EXPECT_EQ(Reply(), Ack(0x21));
    EXPECT_EQ(m_cUnit.GetGlobal(), global);

    Send(Unit::DeviceMessage(0, 0x0E, {}));
    const Bytes back = Reply();
    ASSERT_EQ(back.size(), 301u);
    // The packed data starts after 7 bytes of message header. In a program dump the program number
    // takes byte 7, so the data there starts at 8.
    EXPECT_EQ(Unit::Unpacked(back.data() + 7, Unit::kGlobalSize), global);

    const Bytes program = Pattern(Unit::kProgramSize, 9);
    const Bytes body = Unit::DumpBody({0x05}, program);
    Send(Unit::DeviceMessage(0, 0x4C, body));
    EXPECT_EQ(Reply(), Ack(0x21));
    EXPECT_EQ(m_cUnit.GetProgram(5), program);
    Send(Unit::DeviceMessage(0, 0x1C, {0x05}));
    const Bytes programBack = Reply();
    ASSERT_EQ(programBack.size(), 812u);
    EXPECT_EQ(programBack[7], 0x05);
    EXPECT_EQ(Unit::Unpacked(programBack.data() + 8, Unit::kProgramSize), program);

    // Refused: answered 0x22, and the unit keeps what it had.
    m_cUnit.SetRefuse(true);
    // Another seed than the stored global's, so a dump that was kept despite the refusal would
    // show.
    Send(Unit::DeviceMessage(0, 0x51, Unit::Packed(Pattern(Unit::kGlobalSize, 3))));
    EXPECT_EQ(Reply(), Ack(0x22));
    EXPECT_EQ(m_cUnit.GetGlobal(), global);
}

TEST_F(SimulatedZq7UnitTest, SampleBankTravelsBothWays) {
    Bytes header(Unit::kHeaderSize, 0);
    header[5] = 0x01;
    header[6] = 0x8C;  // end value 99 << 10: 100 frames
    ASSERT_EQ(Unit::FramesOf(header), 100);
    // Four bytes for each of the 100 frames.
    const Bytes data = Pattern(400, 5);

    const Bytes headerBody = Unit::DumpBody({0x02}, header);
    Send(Unit::DeviceMessage(0, 0x4E, headerBody));
    EXPECT_EQ(Reply(), Ack(0x27));

    // This prefix does not name the bank: the data goes to bank 2 because the header sent before
    // it said so. The header must therefore come first.
    const Bytes dataBody = Unit::DumpBody({0x00, 0x00}, data);
    const Bytes dump = Unit::DeviceMessage(0, 0x4F, dataBody);
    SendSliced(dump, 128);
    EXPECT_EQ(Reply(), Ack(0x21));
    // One piece for the header message, and the dump's length divided by 128, rounded up: 129
    // bytes would make two.
    EXPECT_EQ(m_cUnit.Pieces().size(), 1 + (dump.size() + 127) / 128);
    EXPECT_EQ(m_cUnit.GetBank(2).header, header);
    EXPECT_EQ(m_cUnit.GetBank(2).data, data);

    // Fetched again: the header first, the data after the sample ready message.
    Send(Unit::DeviceMessage(0, 0x1E, {0x02}));
    const Bytes headerBack = Reply();
    ASSERT_EQ(headerBack.size(), 28u);
    EXPECT_EQ(Unit::Unpacked(headerBack.data() + 8, Unit::kHeaderSize), header);
    // The unit holds the data back until it is told to go on with 0x27.
    EXPECT_TRUE(Reply(100).empty());
    Send(Unit::DeviceMessage(0, 0x27, {}));
    EXPECT_EQ(Reply(), dump);
}

TEST_F(SimulatedZq7UnitTest, EmptyBankAndWrongSizedData) {
    const Bytes empty = Unit::EmptyBankHeader();
    const Bytes body = Unit::DumpBody({0x01}, empty);
    m_cUnit.SetBank(1, {0, 0, 0, 0, 0, 0, 0x04, 0x00}, Pattern(8, 0));  // 2 frames before
    Send(Unit::DeviceMessage(0, 0x4E, body));
    EXPECT_EQ(Reply(), Ack(0x27));
    EXPECT_TRUE(Reply(100).empty());  // no acknowledge for an empty bank
    // The header alone empties the bank; no data message follows it.
    EXPECT_TRUE(m_cUnit.GetBank(1).data.empty());
    Send(Unit::DeviceMessage(0, 0x1E, {0x01}));
    EXPECT_EQ(Reply().size(), 28u);
    Send(Unit::DeviceMessage(0, 0x27, {}));
    EXPECT_TRUE(Reply(100).empty());  // nothing to send

    // A header of 2 frames followed by data of 3: refused, bank unchanged.
    Bytes twoFrames(Unit::kHeaderSize, 0);
    // Bytes 5 to 7 now give 0x000400, an end value of 1 << 10, which means 2 frames.
    twoFrames[6] = 0x04;
    const Bytes headerBody = Unit::DumpBody({0x03}, twoFrames);
    Send(Unit::DeviceMessage(0, 0x4E, headerBody));
    EXPECT_EQ(Reply(), Ack(0x27));
    const Bytes dataBody = Unit::DumpBody({0x00, 0x00}, Pattern(12, 0));
    Send(Unit::DeviceMessage(0, 0x4F, dataBody));
    EXPECT_EQ(Reply(), Ack(0x22));
    EXPECT_TRUE(m_cUnit.GetBank(3).data.empty());
}

TEST_F(SimulatedZq7UnitTest, ListensOnItsOwnChannelOnly) {
    m_cUnit.SetChannel(3);
    Send(Unit::DeviceMessage(0, 0x0E, {}));
    EXPECT_TRUE(Reply(100).empty());
    Send(Unit::DeviceMessage(3, 0x0E, {}));
    const Bytes reply = Reply();
    ASSERT_EQ(reply.size(), 301u);
    // The low digit is the channel, 3.
    EXPECT_EQ(reply[2], 0x33);
}

TEST_F(SimulatedZq7UnitTest, RepliesSurviveSplitPacketsAndClocks) {
    m_cScope.Wire().SetPacketSize(3);
    m_cScope.Wire().SetClockEvery(5);
    m_cUnit.SetGlobal(Pattern(Unit::kGlobalSize, 4));
    Send(Unit::DeviceMessage(0, 0x0E, {}));
    const Bytes reply = Reply();
    ASSERT_EQ(reply.size(), 301u);
    EXPECT_EQ(Unit::Unpacked(reply.data() + 7, Unit::kGlobalSize), Pattern(Unit::kGlobalSize, 4));
    // Whole division: 60 clocks fall within 301 bytes, each delivered as a short message and none
    // left inside the reply.
    EXPECT_EQ(m_cListener.Shorts().size(), 301u / 5);
}

TEST_F(SimulatedZq7UnitTest, EchoingDecoyAnswersWithTheRequestItself) {
    m_cUnit.SetEcho(true);
    Send(kIdentityRequest);
    // The fifth byte is still 0x01, where a true identity reply has 0x02.
    EXPECT_EQ(Reply(), kIdentityRequest);
}
