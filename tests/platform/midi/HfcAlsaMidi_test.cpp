/*
 * Runs the ALSA driver behind the port object, both where a sequencer exists and where none does.
 * The driver is installed as the process-wide MIDI backend before a port object is created on it,
 * and removed after that object is finished with. One test needs the sequencer to be absent and
 * the fixture's tests need it present, so on a given machine some of them skip.
 */
#include "platform/midi/alsa/HfcAlsaMidi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/midi/HfcMidi.h"
#include "tests/support/CapturedStderr.h"
#include "tests/support/RecordingMidiListener.h"

namespace {

// Runs only where the sequencer can be opened (/dev/snd/seq); elsewhere each test skips, saying so.
class HfcAlsaMidiOnSequencer : public ::testing::Test {
protected:
    void SetUp() override {
        CHfcBackend<CHfcMidiDriver>::Install(std::make_unique<CHfcAlsaMidi>());
        // Without a sequencer the program says so, as it should; the test only skips.
        CTestCapturedStderr notice;
        const bool created = m_cMidi.Create("ZQ7+ Test");
        notice.Text();
        if (!created) GTEST_SKIP() << "no MIDI sequencer";
    }
    void TearDown() override {
        // The port object lets go of its client while the driver is still installed, so this comes
        // before the removal.
        m_cMidi.Destroy();
        CHfcBackend<CHfcMidiDriver>::Install(nullptr);
    }

    // Gives the index of the first port of the kernel's loopback client in the chosen direction,
    // or -1. Inputs and outputs are numbered separately, so an index from one list means nothing
    // in the other.
    int FindThrough(bool input) {
        const int n = input ? m_cMidi.GetNumMidiInDevices() : m_cMidi.GetNumMidiOutDevices();
        char name[256];
        for (int i = 0; i < n; ++i) {
            if (input)
                m_cMidi.GetMidiInDeviceName(i, name, sizeof name);
            else
                m_cMidi.GetMidiOutDeviceName(i, name, sizeof name);
            if (std::strncmp(name, "Midi Through - ", 15) == 0) return i;
        }
        return -1;
    }

    CHfcMidi m_cMidi;
};

}  // namespace

TEST(HfcAlsaMidi, CreateFailsSoftlyWithoutSequencer) {
    CHfcBackend<CHfcMidiDriver>::Install(std::make_unique<CHfcAlsaMidi>());
    {
        CHfcMidi midi;
        CTestCapturedStderr notice;
        if (midi.Create("ZQ7+ Probe")) {
            midi.Destroy();
            GTEST_SKIP() << "a sequencer is present; the soft failure can't be seen here";
        }
        // Said once in the process's life, by the first client that finds no sequencer.
        const std::string said = notice.Text();
        // Empty text is accepted because an earlier test in the same process may already have used
        // up the notice.
        EXPECT_TRUE(said.empty() ||
                    said == "zq7-editor: no MIDI sequencer (ALSA): no MIDI ports to reach the unit\n")
            << said;
        EXPECT_EQ(midi.GetNumMidiInDevices(), 0);
        EXPECT_EQ(midi.GetNumMidiOutDevices(), 0);
        EXPECT_FALSE(midi.MidiInOpen(0));
        EXPECT_FALSE(midi.MidiOutOpen(0));
    }
    CHfcBackend<CHfcMidiDriver>::Install(nullptr);
}

TEST_F(HfcAlsaMidiOnSequencer, OwnClientsAreNotListed) {
    CHfcMidi other;
    ASSERT_TRUE(other.Create("MidiPortScannerIn"));
    const int before = m_cMidi.GetNumMidiOutDevices();
    if (other.GetNumMidiInDevices() > 0) {
        ASSERT_TRUE(other.MidiInOpen(0));
    }
    // The second client has by now opened an input, if there was one, and the list must not have
    // grown by it.
    EXPECT_EQ(m_cMidi.GetNumMidiOutDevices(), before);
    char name[256];
    for (int i = 0; i < m_cMidi.GetNumMidiOutDevices(); ++i) {
        m_cMidi.GetMidiOutDeviceName(i, name, sizeof name);
        EXPECT_EQ(std::string(name).find("HfcMidi"), std::string::npos) << name;
    }
}

TEST_F(HfcAlsaMidiOnSequencer, LoopsSysExThroughTheThroughPort) {
    const int in = FindThrough(true), out = FindThrough(false);
    if (in < 0 || out < 0) GTEST_SKIP() << "no Midi Through port (snd-seq-dummy) on this sequencer";
    CRecordingMidiListener listener;
    m_cMidi.SetListener(&listener);
    ASSERT_TRUE(m_cMidi.MidiInOpen(in));
    ASSERT_TRUE(m_cMidi.MidiOutOpen(out));
    std::vector<uint8_t> message{0xF0, 0x42, 0x30, 0x00, 0x01, 0x1A};
    // The mask keeps the values below 0x80, as a status byte inside would end the message. With
    // the 6 bytes before and the F7 after, 807 bytes go out.
    for (int i = 0; i < 800; ++i) message.push_back(static_cast<uint8_t>(i & 0x7F));
    message.push_back(0xF7);
    ASSERT_TRUE(m_cMidi.Out(static_cast<int>(message.size()), message.data()));
    // Sending and receiving finish on their own time, so the test waits for the listener before
    // looking at what it recorded.
    ASSERT_TRUE(listener.WaitCompletions(1));
    EXPECT_EQ(listener.Completions()[0], static_cast<int>(message.size()));
    ASSERT_TRUE(listener.WaitLongs(1));
    EXPECT_EQ(listener.Longs()[0], message);
    m_cMidi.MidiInClose();
    m_cMidi.MidiOutClose();
}
