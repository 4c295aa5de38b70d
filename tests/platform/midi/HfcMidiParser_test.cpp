/*
 * Feeds packets of raw MIDI bytes to the port object's parser and compares what a recording
 * listener is told. A SysEx message may stay open from one packet to the next, while a short
 * message must fit in one. Fixed packets cover the single rules, and a plain byte-by-byte parser
 * then serves as the model for random streams. The last test goes in through the driver's
 * interface with a listener that throws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "platform/midi/HfcMidi.h"
#include "tests/support/RecordingMidiListener.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The parser is fed packets directly, as the read thread would.
class HfcMidiParser : public ::testing::Test {
protected:
    void SetUp() override { m_cMidi.SetListener(&m_cListener); }
    // The packet is a copy that is gone when this returns, so a message spread over packets
    // survives only if the parser has kept its own bytes.
    void Feed(Bytes packet) { m_cMidi.AnalyzeMidiBuffer(static_cast<int>(packet.size()), packet.data()); }

    CHfcMidi m_cMidi;
    CRecordingMidiListener m_cListener;
};

// The result is two bytes longer than the argument, for F0 and F7.
Bytes SysEx(int dataBytes) {
    Bytes m{0xF0};
    for (int i = 0; i < dataBytes; ++i) m.push_back(static_cast<uint8_t>(i & 0x7F));
    m.push_back(0xF7);
    return m;
}

}  // namespace

TEST_F(HfcMidiParser, OnePacketWithSysExThenNoteOn) {
    Feed({0xF0, 0x42, 0x30, 0x00, 0x01, 0x1A, 0x21, 0xF7, 0x90, 0x3C, 0x40});
    // In the trace, p stands for a progress report, lL for a complete long message and sS for a
    // short one, so this also checks their order.
    EXPECT_EQ(m_cListener.Trace(), "plLsS");
    EXPECT_EQ(m_cListener.Progress(), std::vector<int>{8});
    ASSERT_EQ(m_cListener.Longs().size(), 1u);
    EXPECT_EQ(m_cListener.Longs()[0], (Bytes{0xF0, 0x42, 0x30, 0x00, 0x01, 0x1A, 0x21, 0xF7}));
    EXPECT_EQ(m_cListener.Shorts(), (std::vector<Bytes>{{0x90, 0x3C, 0x40}}));
    EXPECT_FALSE(m_cMidi.IsSysExReceiving());
}

TEST_F(HfcMidiParser, SysExSpreadOverPacketsIsReassembled) {
    const Bytes whole = SysEx(106);  // 108 bytes
    Feed(Bytes(whole.begin(), whole.begin() + 3));
    EXPECT_TRUE(m_cMidi.IsSysExReceiving());
    Feed(Bytes(whole.begin() + 3, whole.begin() + 103));
    Feed(Bytes(whole.begin() + 103, whole.end()));
    // Each report counts its own packet's share, not the running total: 3 + 100 + 5 makes 108.
    EXPECT_EQ(m_cListener.Progress(), (std::vector<int>{3, 100, 5}));
    ASSERT_EQ(m_cListener.Longs().size(), 1u);
    EXPECT_EQ(m_cListener.Longs()[0], whole);
    EXPECT_FALSE(m_cMidi.IsSysExReceiving());
}

TEST_F(HfcMidiParser, StatusByteAbandonsOpenSysEx) {
    Feed({0xF0, 0x01, 0x02, 0x90, 0x3C, 0x40});
    EXPECT_TRUE(m_cListener.Longs().empty());
    // An abandoned message reports no progress, and the byte that broke it off is then read as the
    // start of a new message.
    EXPECT_TRUE(m_cListener.Progress().empty());
    EXPECT_EQ(m_cListener.Shorts(), (std::vector<Bytes>{{0x90, 0x3C, 0x40}}));
    EXPECT_FALSE(m_cMidi.IsSysExReceiving());

    // A new F0 in the middle abandons the first message and opens the next.
    m_cListener.Clear();
    Feed({0xF0, 0x01, 0xF0, 0x02, 0xF7});
    EXPECT_EQ(m_cListener.Longs(), (std::vector<Bytes>{{0xF0, 0x02, 0xF7}}));
}

TEST_F(HfcMidiParser, TimingClockPassesThroughWithoutJoiningTheMessage) {
    Feed({0xF0, 0x01, 0xF8, 0x02});
    Feed({0xF8, 0x03, 0xF7, 0xF8});
    EXPECT_EQ(m_cListener.Shorts(), (std::vector<Bytes>{{0xF8}, {0xF8}, {0xF8}}));
    EXPECT_EQ(m_cListener.Longs(), (std::vector<Bytes>{{0xF0, 0x01, 0x02, 0x03, 0xF7}}));
    // The progress counts every byte of the packet that the message took, clocks included.
    EXPECT_EQ(m_cListener.Progress(), (std::vector<int>{4, 3}));
}

TEST_F(HfcMidiParser, ShortMessagesByLengthRule) {
    struct Case {
        Bytes packet;
        std::vector<Bytes> delivered;
    };
    const Case cases[] = {
        {{0x3C, 0x40}, {}},  // no running status
        {{0x90, 0x3C}, {}},  // cut by the end of the packet
        {{0xC5, 0x07, 0xD0, 0x10}, {{0xC5, 0x07}, {0xD0, 0x10}}},
        {{0xF1, 0x01, 0xF3, 0x02, 0xFE}, {{0xF1, 0x01}, {0xF3, 0x02}, {0xFE}}},
        {{0xB0, 0x07, 0x64, 0x10, 0xE0, 0x00, 0x40}, {{0xB0, 0x07, 0x64}, {0xE0, 0x00, 0x40}}},
    };
    for (const Case& c : cases) {
        m_cListener.Clear();
        Feed(c.packet);
        // In the last case the 0x10 after a full control change is skipped, since a data byte
        // can't reuse the earlier status.
        EXPECT_EQ(m_cListener.Shorts(), c.delivered);
    }
}

// An F0 at the very start of a packet joins the open message, unlike one further in, which
// abandons it.
TEST_F(HfcMidiParser, PacketBeginningWithF0WhileOpenAddsIt) {
    Feed({0xF0, 0x01});
    Feed({0xF0, 0x02, 0xF7});
    EXPECT_EQ(m_cListener.Longs(), (std::vector<Bytes>{{0xF0, 0x01, 0xF0, 0x02, 0xF7}}));
}

TEST_F(HfcMidiParser, ManySmallMessagesInOnePacket) {
    Bytes packet;
    for (int i = 0; i < 20000; ++i) packet.insert(packet.end(), {0xF0, 0x01, 0xF7});
    Feed(packet);
    EXPECT_EQ(m_cListener.Longs().size(), 20000u);
}

TEST_F(HfcMidiParser, EndlessSysExIsCappedAndDropped) {
    Bytes chunk(64 * 1024, 0x11);
    Feed({0xF0});
    // The division rounds down, so one chunk more would already pass the limit. The second extra
    // one arrives after the drop and must be ignored as stray data.
    const int chunks = CSysExBuffer::kMaxSize / static_cast<int>(chunk.size()) + 2;
    for (int i = 0; i < chunks; ++i) Feed(chunk);
    EXPECT_FALSE(m_cMidi.IsSysExReceiving());
    Feed({0xF7});
    // With nothing open, a lone F7 doesn't complete anything, so not even an empty message may be
    // delivered.
    EXPECT_TRUE(m_cListener.Longs().empty());
    // The parser is idle again and takes the next message.
    Feed(SysEx(3));
    EXPECT_EQ(m_cListener.Longs().size(), 1u);
}

TEST_F(HfcMidiParser, LongestLegalMessageFits) {
    // The limit includes the F0 and the F7.
    Bytes whole(CSysExBuffer::kMaxSize, 0x00);
    whole.front() = 0xF0;
    whole.back() = 0xF7;
    Feed(whole);
    ASSERT_EQ(m_cListener.Longs().size(), 1u);
    EXPECT_EQ(m_cListener.Longs()[0].size(), whole.size());
}

TEST_F(HfcMidiParser, OneByteOverTheLongestIsDroppedNotCutShort) {
    // A message delivered as complete always ends in its F7.
    Bytes whole(CSysExBuffer::kMaxSize + 1, 0x00);
    whole.front() = 0xF0;
    whole.back() = 0xF7;
    Feed(whole);
    EXPECT_TRUE(m_cListener.Longs().empty());
    EXPECT_FALSE(m_cMidi.IsSysExReceiving());
    Feed(SysEx(3));
    EXPECT_EQ(m_cListener.Longs().size(), 1u);
}

namespace {

// The parsing rules byte by byte, written out plainly: what the port object must tell its
// listeners, whatever runs of bytes it takes at once.
class CReferenceParser {
public:
    std::string trace;
    std::vector<Bytes> shorts, longs;
    std::vector<int> progress;

    void Packet(const Bytes& p) { Analyze(p, 0); }

private:
    // Walks one packet. While a message is open its bytes go to Take, and otherwise a status byte
    // decides. Both states live in the members, so an open message carries on in the next packet.
    void Analyze(const Bytes& p, size_t pos) {
        while (pos < p.size()) {
            if (m_bOpen) {
                pos += Take(p, pos);
                continue;
            }
            const uint8_t status = p[pos];
            if (status < 0x80) {
                ++pos;
                continue;
            }
            if (status == 0xF0) {
                m_aBuffer.clear();
                // Take starts on the F0 itself, which it accepts as a first byte and which opens
                // the message.
                pos += Take(p, pos);
                continue;
            }
            const size_t need = static_cast<size_t>(CHfcMidi::GetShortMessageLength(status));
            // A short message cut by the end of the packet is lost; its rest would arrive as stray
            // data.
            if (p.size() - pos < need) return;
            Short(Bytes(p.begin() + long(pos), p.begin() + long(pos + need)));
            pos += need;
        }
    }
    void Short(const Bytes& m) {
        shorts.push_back(m);
        trace += "sS";
    }
    // Adds bytes to the open message from the given position and returns how many it used up. It
    // stops after F7, before a status byte that breaks the message off, or at the end of the
    // packet.
    size_t Take(const Bytes& p, size_t from) {
        for (size_t i = 0; from + i < p.size(); ++i) {
            const uint8_t b = p[from + i];
            // F0 counts as content just in first place, which covers both a new message and a
            // packet that begins with F0 while one is open.
            if (b < 0x80 || (b == 0xF0 && i == 0)) {
                m_aBuffer.push_back(b);
                m_bOpen = true;
            } else if (b == 0xF8) {
                Short({0xF8});
            } else if (b == 0xF7) {
                m_aBuffer.push_back(b);
                m_bOpen = false;
                progress.push_back(static_cast<int>(i + 1));
                longs.push_back(m_aBuffer);
                trace += "plL";
                return i + 1;
            } else {
                m_aBuffer.clear();
                m_bOpen = false;
                // The breaking byte is not counted, so Analyze reads it next as a status. Even a
                // return of 0 can't loop, because the message is now closed. In F0 01 90 3C 40
                // this returns 2 and the note follows.
                return i;
            }
        }
        // The packet ran out with the message still open: its bytes are reported, clocks included,
        // and the buffer waits for more.
        progress.push_back(static_cast<int>(p.size() - from));
        trace += 'p';
        return p.size() - from;
    }

    bool m_bOpen = false;
    Bytes m_aBuffer;
};

}  // namespace

// Random streams of messages, runs of data, real-time bytes and interruptions, cut into packets of
// random sizes: the port object tells its listeners exactly what the byte-by-byte rules give.
TEST_F(HfcMidiParser, AnyStreamGivesWhatTheRulesGiveByteByByte) {
    // The fixed seed gives the same streams on each run, so a failure can be repeated.
    std::mt19937 random(2024);
    CReferenceParser reference;
    for (int round = 0; round < 400; ++round) {
        Bytes stream;
        while (stream.size() < 600) {
            const unsigned pick = random() % 100;
            if (pick < 45) {
                // A run of data bytes, some long enough for the wide scan.
                const unsigned run = 1 + random() % (pick < 10 ? 90 : 12);
                for (unsigned i = 0; i < run; ++i) stream.push_back(static_cast<uint8_t>(random() % 0x80));
            } else if (pick < 60) {
                stream.push_back(0xF0);
            } else if (pick < 75) {
                stream.push_back(0xF7);
            } else if (pick < 82) {
                stream.push_back(0xF8);
            } else {
                // Any status byte, so F0, F7 and F8 can come up here as well.
                stream.push_back(static_cast<uint8_t>(0x80 + random() % 0x80));
            }
        }
        // Neither parser is reset between rounds, so a message left open by one stream runs on
        // into the next in both.
        for (size_t at = 0; at < stream.size();) {
            const size_t size = std::min<size_t>(stream.size() - at, 1 + random() % 70);
            const Bytes packet(stream.begin() + long(at), stream.begin() + long(at + size));
            reference.Packet(packet);
            Feed(packet);
            at += size;
        }
    }
    // Without a completed message the comparisons below could pass on empty lists.
    ASSERT_FALSE(reference.longs.empty());
    EXPECT_EQ(m_cListener.Trace(), reference.trace);
    EXPECT_EQ(m_cListener.Shorts(), reference.shorts);
    EXPECT_EQ(m_cListener.Longs(), reference.longs);
    EXPECT_EQ(m_cListener.Progress(), reference.progress);
}

namespace {

// A listener that runs out of memory taking a message in (it may be megabytes long).
class CThrowingListener : public CRecordingMidiListener {
public:
    using CRecordingMidiListener::OnHfcMidiInLongMessageReceived;
    void OnHfcMidiInLongMessageReceived(CHfcMidi* midi, int size, uint8_t* bytes) override {
        // Thrown before the base class records anything, so the failed message leaves no entry.
        if (m_bThrow) throw std::bad_alloc();
        CRecordingMidiListener::OnHfcMidiInLongMessageReceived(midi, size, bytes);
    }
    void OnHfcMidiOutSysExSendComplete(CHfcMidi*, int) override { throw std::bad_alloc(); }
    bool m_bThrow = true;
};

}  // namespace

TEST(HfcMidiDriverThreads, AListenersFailureStaysInThePortObject) {
    // The service's threads call in through the driver seam; nothing may come back out to them.
    CHfcMidi midi;
    CThrowingListener listener;
    midi.SetListener(&listener);
    // Calls go through the interface the driver holds, since that is where exceptions must be
    // stopped.
    CHfcMidiDriverSink& sink = midi;
    const Bytes first = SysEx(5);
    EXPECT_NO_THROW(sink.OnMidiDriverPacket(static_cast<int>(first.size()), first.data()));
    EXPECT_NO_THROW(sink.OnMidiDriverSendComplete(6));
    // The exception came in the middle of a delivery, yet the message must count as closed, or the
    // next one would be added to it.
    EXPECT_FALSE(midi.IsSysExReceiving());
    EXPECT_FALSE(midi.IsSysExTransmitting());
    // The parser goes on with the next message.
    listener.m_bThrow = false;
    const Bytes second = SysEx(3);
    sink.OnMidiDriverPacket(static_cast<int>(second.size()), second.data());
    // Just the second message is there, as the first was lost with the exception.
    ASSERT_EQ(listener.Longs().size(), 1u);
    EXPECT_EQ(listener.Longs()[0], second);
}
