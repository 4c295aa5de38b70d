/*
 * Checks, with hand-made port records and plain numbers, which sequencer ports are offered as MIDI
 * sources and destinations, how a long send is cut into events, and which events count as a change
 * of the setup. The port test builds a list and reads it back through its counts and getters. The
 * event tests compare the results of free functions with the size limits and event types they are
 * given.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/midi/HfcMidiSeqEvents.h"
#include "platform/midi/HfcMidiSeqPortList.h"

namespace {

// Capabilities are seen from the port's side: a port that others can write to is a destination for
// us, and one they can read from is a source. The subscription bit is needed as well.
constexpr uint32_t kIn = kHfcSeqCapWrite | kHfcSeqCapSubsWrite;
constexpr uint32_t kOut = kHfcSeqCapRead | kHfcSeqCapSubsRead;
constexpr int32_t kOwnPid = 4242;
constexpr int32_t kOwnClient = 130;

tagHfcMidiSeqPort Port(int client, int port, const char* clientName, const char* portName, uint32_t caps,
                       int pid = -1) {
    tagHfcMidiSeqPort p;
    p.iClient = client;
    p.iPort = port;
    p.sClientName = clientName;
    p.sPortName = portName;
    p.uCapability = caps;
    p.iPid = pid;
    return p;
}

std::vector<std::string> Names(const CHfcMidiSeqPortList& list, bool sources) {
    std::vector<std::string> names;
    const int n = sources ? list.GetNumSources() : list.GetNumDestinations();
    for (int i = 0; i < n; ++i) {
        const tagHfcMidiSeqPort* p = sources ? list.GetSource(i) : list.GetDestination(i);
        names.push_back(p->sClientName + ":" + p->sPortName);
    }
    return names;
}

}  // namespace

TEST(HfcMidiSeqPortList, OffersOtherClientsPortsInNumberOrder) {
    CHfcMidiSeqPortList list;
    // The records come in mixed order, while the expected names follow the client number: 14, 20,
    // 28 for the sources. Client 0 belongs in neither list although its ports have the needed
    // bits, and client 131 drops out by its process id, since its number is not kOwnClient.
    list.Build(
        {
            Port(28, 0, "ZQ7+", "MIDI 1", kIn | kOut),
            Port(0, 1, "System", "Announce", kOut),
            Port(0, 0, "System", "Timer", kIn | kOut),
            Port(14, 0, "Midi Through", "Port-0", kIn | kOut),
            Port(kOwnClient, 0, "ZQ7+ MIDI", "HfcMidiOutPort", kOut, kOwnPid),
            Port(131, 0, "MidiPortScannerIn", "HfcMidiInPort", kIn, kOwnPid),  // another of ours
            Port(129, 0, "Synth", "Input", kIn, 777),
            Port(28, 1, "ZQ7+", "Read only", kHfcSeqCapRead),  // can't be subscribed
            Port(40, 0, "Hidden", "Private", kIn | kOut | kHfcSeqCapNoExport),
            Port(20, 0, "Keyboard", "Keys", kOut, 999),
        },
        kOwnPid, kOwnClient);
    EXPECT_EQ(Names(list, true),
              (std::vector<std::string>{"Midi Through:Port-0", "Keyboard:Keys", "ZQ7+:MIDI 1"}));
    EXPECT_EQ(Names(list, false),
              (std::vector<std::string>{"Midi Through:Port-0", "ZQ7+:MIDI 1", "Synth:Input"}));
    // Three sources take the indexes 0 to 2, so 3 is one past the end.
    EXPECT_EQ(list.GetSource(3), nullptr);
    EXPECT_EQ(list.GetDestination(-1), nullptr);

    // Our own client is left out by number even when the process can't be told (no pid).
    list.Build({Port(kOwnClient, 0, "Self", "Port", kIn | kOut)}, -1, kOwnClient);
    EXPECT_EQ(list.GetNumSources(), 0);
    EXPECT_EQ(list.GetNumDestinations(), 0);
}

TEST(HfcMidiSeqEvents, SendsAreSlicedIntoBoundedEventsInOrder) {
    EXPECT_TRUE(HfcMidiSeqSliceSysEx(0).empty());
    for (int size : {1, 128, kHfcSeqMaxEventBytes, kHfcSeqMaxEventBytes + 1, 812, 3070834}) {
        const auto slices = HfcMidiSeqSliceSysEx(size);
        int next = 0;
        for (const auto& s : slices) {
            // Each slice must begin where the one before ended, which rules out gaps and overlaps;
            // the sum checked after the loop shows that no tail is missing.
            EXPECT_EQ(s.iOffset, next);
            EXPECT_GT(s.iLength, 0);
            EXPECT_LE(s.iLength, kHfcSeqMaxEventBytes);
            next += s.iLength;
        }
        EXPECT_EQ(next, size);
    }
    // The longest message of the protocol and a slice of a sample dump are single events.
    EXPECT_EQ(HfcMidiSeqSliceSysEx(812).size(), 1u);
    EXPECT_EQ(HfcMidiSeqSliceSysEx(128).size(), 1u);
    // Two full slices and a third of one byte.
    EXPECT_EQ(HfcMidiSeqSliceSysEx(2 * kHfcSeqMaxEventBytes + 1).size(), 3u);
    // The largest event fits the output buffer and the pool.
    EXPECT_GE(kHfcSeqOutputBufferBytes, kHfcSeqEventBytes + kHfcSeqMaxEventBytes);
    EXPECT_EQ(HfcMidiSeqPoolCells(kHfcSeqMaxEventBytes), 38);
    EXPECT_LE(HfcMidiSeqPoolCells(kHfcSeqMaxEventBytes), kHfcSeqOutputPool);
    EXPECT_EQ(HfcMidiSeqPoolCells(28), 2);
}

TEST(HfcMidiSeqEvents, OnlyTheSystemsAnnouncementsChangeTheSetup) {
    EXPECT_TRUE(HfcMidiSeqIsSetupChange(0, kHfcSeqEventClientStart));
    EXPECT_TRUE(HfcMidiSeqIsSetupChange(0, kHfcSeqEventPortChange));
    EXPECT_FALSE(HfcMidiSeqIsSetupChange(0, kHfcSeqEventPortChange + 1));
    // The type is one accepted above, so only the sender, 28 instead of 0, makes the difference.
    EXPECT_FALSE(HfcMidiSeqIsSetupChange(28, kHfcSeqEventClientStart));
}
