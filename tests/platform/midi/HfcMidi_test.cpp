#include "platform/midi/HfcMidi.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "tests/support/Patience.h"
#include "tests/support/RecordingMidiListener.h"
#include "tests/support/VirtualMidiScope.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Two devices on the wire; one destination's endpoint has no device.
class HfcMidiOnWire : public ::testing::Test {
protected:
    void SetUp() override {
        m_iSourceA = Wire().AddSource("Unit A", "Out 1");
        m_iSourceB = Wire().AddSource("Unit B", "Out");
        Wire().AddDestination("Unit A", "In 1", [this](const uint8_t* d, int n) { Received(0, d, n); });
        Wire().AddDestination(nullptr, "Loose", [this](const uint8_t* d, int n) { Received(1, d, n); });
        ASSERT_TRUE(m_cMidi.Create("Test Client"));
        m_cMidi.SetListener(&m_cListener);
    }

    void Received(int destination, const uint8_t* data, int n) {
        std::lock_guard<std::mutex> lock(m_mMutex);
        m_aReceived[destination].emplace_back(data, data + n);
    }
    std::vector<Bytes> ReceivedAt(int destination) {
        std::lock_guard<std::mutex> lock(m_mMutex);
        return m_aReceived[destination];
    }
    CHfcVirtualMidi& Wire() { return m_cScope.Wire(); }

    CVirtualMidiScope m_cScope;
    int m_iSourceA = 0;
    int m_iSourceB = 0;
    std::mutex m_mMutex;
    std::vector<Bytes> m_aReceived[2];
    CRecordingMidiListener m_cListener;
    CHfcMidi m_cMidi;  // last, so it goes before the wire
};

}  // namespace

TEST_F(HfcMidiOnWire, EndpointsAreNamedByPosition) {
    ASSERT_EQ(m_cMidi.GetNumMidiInDevices(), 2);
    ASSERT_EQ(m_cMidi.GetNumMidiOutDevices(), 2);
    char name[256];
    EXPECT_TRUE(m_cMidi.GetMidiInDeviceName(1, name, sizeof name));
    EXPECT_STREQ(name, "Unit B - Out");
    EXPECT_TRUE(m_cMidi.GetMidiOutDeviceName(0, name, sizeof name));
    EXPECT_STREQ(name, "Unit A - In 1");
    EXPECT_TRUE(m_cMidi.GetMidiOutDeviceName(1, name, sizeof name));
    EXPECT_STREQ(name, " - Loose");
    EXPECT_TRUE(m_cMidi.GetMidiOutDeviceName(0, name, 5));  // bounded
    EXPECT_STREQ(name, "Unit");
    EXPECT_EQ(Wire().GetClientNames(), std::vector<std::string>{"Test Client"});
}

TEST_F(HfcMidiOnWire, OpeningByPositionAndName) {
    EXPECT_FALSE(m_cMidi.MidiInOpen(2));  // one past the last
    EXPECT_FALSE(m_cMidi.MidiInOpen(-1));
    EXPECT_FALSE(m_cMidi.MidiInIsOpen());
    EXPECT_TRUE(m_cMidi.MidiInOpen("Unit B - Out"));
    EXPECT_FALSE(m_cMidi.MidiInOpen(0));  // already open
    EXPECT_FALSE(m_cMidi.MidiOutOpen("No Such - Port"));
    EXPECT_TRUE(m_cMidi.MidiOutOpen(1));
    EXPECT_FALSE(m_cMidi.MidiOutOpen(0));  // the first port stays
    const Bytes sysex{0xF0, 0x01, 0xF7};
    EXPECT_TRUE(m_cMidi.Out(3, const_cast<uint8_t*>(sysex.data())));
    ASSERT_TRUE(m_cListener.WaitCompletions(1));
    EXPECT_EQ(ReceivedAt(1), std::vector<Bytes>{sysex});
    EXPECT_TRUE(ReceivedAt(0).empty());

    // Only the source that was opened reaches the listener.
    Wire().Emit(m_iSourceA, {0xF0, 0x0A, 0xF7});
    Wire().Emit(m_iSourceB, {0xF0, 0x0B, 0xF7});
    ASSERT_TRUE(m_cListener.WaitLongs(1));
    Wire().WaitIdle(kPatientMs);
    EXPECT_EQ(m_cListener.Longs(), (std::vector<Bytes>{{0xF0, 0x0B, 0xF7}}));

    // Closing one side leaves the other.
    m_cMidi.MidiInClose();
    EXPECT_FALSE(m_cMidi.MidiInIsOpen());
    EXPECT_TRUE(m_cMidi.MidiOutIsOpen());
    Wire().Emit(m_iSourceB, {0xF0, 0x0C, 0xF7});
    Wire().WaitIdle(kPatientMs);
    EXPECT_EQ(m_cListener.Longs().size(), 1u);
}

TEST_F(HfcMidiOnWire, SendingNeedsAnOpenOutput) {
    uint8_t bytes[] = {0xF0, 0x01, 0xF7};
    EXPECT_FALSE(m_cMidi.Out(3, bytes));
    EXPECT_FALSE(m_cMidi.Out(0x90, 0x3C, 0x40));
    Wire().WaitIdle(kPatientMs);
    EXPECT_TRUE(ReceivedAt(0).empty());
    EXPECT_FALSE(m_cMidi.IsSysExTransmitting());
}

TEST_F(HfcMidiOnWire, ShortMessagesGoOutAtTheirLength) {
    ASSERT_TRUE(m_cMidi.MidiOutOpen(0));
    EXPECT_TRUE(m_cMidi.Out(0xC0, 0x05, 0x7F));
    EXPECT_TRUE(m_cMidi.Out(3, 0x90, 0x3C, 0x40));
    CHfcMidiMessage sysex(std::vector<uint8_t>{0xF0, 0x02, 0xF7}.data(), 3);
    EXPECT_TRUE(m_cMidi.Out(sysex));
    Wire().WaitIdle(kPatientMs);
    EXPECT_EQ(ReceivedAt(0), (std::vector<Bytes>{{0xC0, 0x05}, {0x93, 0x3C, 0x40}, {0xF0, 0x02, 0xF7}}));
    // Short messages report no completion; the System Exclusive one does.
    EXPECT_EQ(m_cListener.Completions(), std::vector<int>{3});
}

TEST_F(HfcMidiOnWire, CompletionIsReportedLateOrNever) {
    ASSERT_TRUE(m_cMidi.MidiOutOpen(0));
    Wire().SetCompletionDelay(60);
    uint8_t bytes[] = {0xF0, 0x01, 0x02, 0xF7};
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(m_cMidi.Out(4, bytes));
    EXPECT_TRUE(m_cMidi.IsSysExTransmitting());
    ASSERT_TRUE(m_cListener.WaitCompletions(1));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(55));
    EXPECT_EQ(m_cListener.Completions(), std::vector<int>{4});
    Wire().WaitIdle(kPatientMs);
    EXPECT_FALSE(m_cMidi.IsSysExTransmitting());

    Wire().SetCompletionDelay(0);
    Wire().SetCompletionDropped(true);
    ASSERT_TRUE(m_cMidi.Out(4, bytes));
    // Once the wire is done with the send, the bytes are out and no report came.
    ASSERT_TRUE(Wire().WaitIdle(kPatientMs));
    EXPECT_EQ(ReceivedAt(0).size(), 2u);
    EXPECT_EQ(m_cListener.Completions().size(), 1u);
    EXPECT_TRUE(m_cMidi.IsSysExTransmitting());
}

TEST_F(HfcMidiOnWire, NoCompletionComesAfterTheOutputClosed) {
    // A late report of a send made before the close must not count for a send after reopening.
    // It comes a second after the bytes, so the close is sure to be earlier unless the machine
    // stalls that long.
    ASSERT_TRUE(m_cMidi.MidiOutOpen(0));
    Wire().SetCompletionDelay(1000);
    uint8_t bytes[] = {0xF0, 0x01, 0x02, 0xF7};
    ASSERT_TRUE(m_cMidi.Out(4, bytes));
    // The bytes are out and the report is on its way.
    ASSERT_TRUE(WaitUntil([this] { return !ReceivedAt(0).empty(); }));
    ASSERT_EQ(ReceivedAt(0).size(), 1u);
    m_cMidi.MidiOutClose();
    ASSERT_TRUE(m_cMidi.MidiOutOpen(0));
    // Once the wire has run the late report, nothing has reached the listener.
    ASSERT_TRUE(Wire().WaitIdle(kPatientMs));
    EXPECT_TRUE(m_cListener.Completions().empty());
}

TEST_F(HfcMidiOnWire, SplitPacketsAndStrayClocksStillGiveTheWholeMessage) {
    ASSERT_TRUE(m_cMidi.MidiInOpen(0));
    Wire().SetPacketSize(5);
    Wire().SetClockEvery(7);
    Bytes message{0xF0};
    for (int i = 0; i < 300; ++i) message.push_back(static_cast<uint8_t>(i % 128));
    message.push_back(0xF7);
    Wire().Emit(m_iSourceA, message);
    ASSERT_TRUE(m_cListener.WaitLongs(1));
    EXPECT_EQ(m_cListener.Longs()[0], message);
    EXPECT_EQ(m_cListener.Shorts().size(), message.size() / 7);  // every clock, as a message of its own
    int progress = 0;
    for (int n : m_cListener.Progress()) progress += n;
    EXPECT_EQ(progress, static_cast<int>(message.size() + message.size() / 7));
}

TEST_F(HfcMidiOnWire, OpeningTheInputStartsTheParserIdle) {
    ASSERT_TRUE(m_cMidi.MidiInOpen(0));
    Wire().Emit(m_iSourceA, {0xF0, 0x01, 0x02});  // never ended
    Wire().WaitIdle(kPatientMs);
    EXPECT_TRUE(m_cMidi.IsSysExReceiving());
    m_cMidi.MidiInClose();
    ASSERT_TRUE(m_cMidi.MidiInOpen(0));
    EXPECT_FALSE(m_cMidi.IsSysExReceiving());
    Wire().Emit(m_iSourceA, {0x03, 0x04, 0xF0, 0x04, 0xF7});  // the old data bytes are skipped
    ASSERT_TRUE(m_cListener.WaitLongs(1));
    EXPECT_EQ(m_cListener.Longs(), (std::vector<Bytes>{{0xF0, 0x04, 0xF7}}));
}

TEST_F(HfcMidiOnWire, ListenerListIsReplacedBySetListener) {
    CRecordingMidiListener a, b;
    m_cMidi.AddListener(&b);
    m_cMidi.SetListener(&a);
    EXPECT_EQ(m_cMidi.GetListener(), &a);
    m_cMidi.AddListener(&b);
    m_cMidi.RemoveListener(&a);
    EXPECT_EQ(m_cMidi.GetListener(), &b);
    m_cMidi.SetListener(&a);
    ASSERT_TRUE(m_cMidi.MidiInOpen(0));
    Wire().Emit(m_iSourceA, {0xF0, 0x01, 0xF7, 0xF8});
    ASSERT_TRUE(a.WaitLongs(1));
    Wire().WaitIdle(kPatientMs);
    EXPECT_EQ(a.Trace(), "plLsS");
    EXPECT_TRUE(b.Trace().empty());
    EXPECT_TRUE(m_cListener.Trace().empty());
    m_cMidi.ClearListeners();
    EXPECT_EQ(m_cMidi.GetListener(), nullptr);
}

TEST_F(HfcMidiOnWire, ClientLifecycle) {
    EXPECT_FALSE(m_cMidi.Create("Again"));  // already created
    ASSERT_TRUE(m_cMidi.MidiInOpen(0));
    ASSERT_TRUE(m_cMidi.MidiOutOpen(0));
    EXPECT_TRUE(m_cMidi.Destroy());
    EXPECT_FALSE(m_cMidi.Destroy());
    EXPECT_FALSE(m_cMidi.MidiInIsOpen());
    EXPECT_FALSE(m_cMidi.MidiOutIsOpen());
    EXPECT_EQ(m_cMidi.GetNumMidiInDevices(), 0);
    EXPECT_EQ(Wire().GetNumClients(), 0);

    // Without a service, or when it can't be reached, nothing is listed and Create fails softly.
    Wire().SetUnavailable(true);
    EXPECT_FALSE(m_cMidi.Create("Test Client"));
    Wire().SetUnavailable(false);
    {
        CHfcBackend<CHfcMidiDriver>::Install(nullptr);
        EXPECT_FALSE(m_cMidi.Create("Test Client"));
        EXPECT_FALSE(m_cMidi.MidiInOpen(0));
    }
}

TEST_F(HfcMidiOnWire, CloseWaitsForADeliveryInProgress) {
    // A listener slow on the read thread: the close waits for it, and nothing comes after.
    struct Slow : CRecordingMidiListener {
        std::atomic<bool> entered{false};
        void OnHfcMidiInLongMessageReceived(CHfcMidi* midi, int size, uint8_t* bytes) override {
            entered = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            CRecordingMidiListener::OnHfcMidiInLongMessageReceived(midi, size, bytes);
        }
    } slow;
    m_cMidi.SetListener(&slow);
    ASSERT_TRUE(m_cMidi.MidiInOpen(0));
    Wire().Emit(m_iSourceA, {0xF0, 0x01, 0xF7});
    Wire().Emit(m_iSourceA, {0xF0, 0x02, 0xF7}, 20);
    // Closed while the first message is in the listener.
    ASSERT_TRUE(WaitUntil([&slow] { return slow.entered.load(); }));
    m_cMidi.MidiInClose();
    const size_t atClose = slow.Longs().size();
    Wire().WaitIdle(kPatientMs);
    EXPECT_EQ(slow.Longs().size(), atClose);
    EXPECT_GE(atClose, 1u);  // the one in progress was let finish
}

TEST_F(HfcMidiOnWire, SetupChangeNotifiesListeners) {
    Wire().WaitIdle(kPatientMs);
    const int before = m_cListener.Notifications();
    const int source = Wire().AddSource("Late", "Out");
    Wire().RemoveEndpoint(source);
    Wire().WaitIdle(kPatientMs);
    EXPECT_EQ(m_cListener.Notifications(), before + 2);
    EXPECT_EQ(m_cMidi.GetNumMidiInDevices(), 2);
}
