#pragma once

#include <cstdint>
#include <vector>

// How the program's bytes meet sequencer events. The sequencer carries a System Exclusive message
// in variable-length events. Every send of the program (a message of at most 812 bytes, or a
// 128-byte slice of a sample data dump) goes out as one event; anything longer would go out as
// several events of at most kHfcSeqMaxEventBytes in order. The client's output buffer and pool
// always have room for the largest event, and a blocking write holds the sender back at the
// link's speed.
inline constexpr int kHfcSeqMaxEventBytes = 1024;
// Bytes of one fixed-size sequencer event, also the unit of the kernel's memory pool.
inline constexpr int kHfcSeqEventBytes = 28;
// Room in the user-space output buffer for several of the largest events.
inline constexpr int kHfcSeqOutputBufferBytes = 8 * (kHfcSeqEventBytes + kHfcSeqMaxEventBytes);
// Event cells the kernel keeps for this client's output; far more than the largest event takes.
inline constexpr int kHfcSeqOutputPool = 500;
// Input buffer for incoming events; a sender's events may be large.
inline constexpr int kHfcSeqInputBufferBytes = 64 * 1024;

struct tagHfcMidiSeqSlice {
    int32_t iOffset;
    int32_t iLength;
};

// The events of one send of size bytes, in order; none for an empty send.
std::vector<tagHfcMidiSeqSlice> HfcMidiSeqSliceSysEx(int size);
// Pool cells one event of that many variable bytes takes.
constexpr int HfcMidiSeqPoolCells(int eventBytes) {
    return eventBytes <= 0 ? 1 : 1 + (eventBytes + kHfcSeqEventBytes - 1) / kHfcSeqEventBytes;
}
static_assert(8 * HfcMidiSeqPoolCells(kHfcSeqMaxEventBytes) <= kHfcSeqOutputPool);

// Event types of the sequencer's announcements that the set of clients or ports changed, numbered
// as the sequencer numbers them.
inline constexpr int kHfcSeqEventClientStart = 60;
inline constexpr int kHfcSeqEventPortChange = 65;
// The announcement port of the System client.
inline constexpr int kHfcSeqAnnouncePort = 1;

// An event that tells of a change of the MIDI setup (a client or port came, went or changed).
constexpr bool HfcMidiSeqIsSetupChange(int sourceClient, int eventType) {
    return sourceClient == 0 && eventType >= kHfcSeqEventClientStart && eventType <= kHfcSeqEventPortChange;
}
