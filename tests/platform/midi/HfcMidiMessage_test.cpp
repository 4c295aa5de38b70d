/*
 * Checks the message object's queries on channel, real-time, meta and empty messages, then the
 * port object's length rule and note names. Queries on bytes that aren't there answer 0, -1 or
 * null instead of failing, so callers can ask without checking the size first.
 */
#include "platform/midi/HfcMidiMessage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/midi/HfcMidi.h"

TEST(HfcMidiMessage, ChannelMessageQueries) {
    CHfcMidiMessage note(0x93, 0x3C, 0x40);
    EXPECT_TRUE(note.IsNoteOn());
    EXPECT_TRUE(note.IsNote());
    EXPECT_FALSE(note.IsNoteOff());
    EXPECT_EQ(note.GetChannel(), 3);
    EXPECT_EQ(note.GetParam1(), 0x3C);
    EXPECT_EQ(note.GetParam2(), 0x40);
    // Only the low four bits count as the channel: 0x1A becomes 0x0A, and the note-on nibble
    // stays, giving 0x9A.
    note.SetChannel(0x1A);
    EXPECT_EQ(note.GetStatusByte(), 0x9A);

    CHfcMidiMessage clock(static_cast<uint8_t>(0xF8));
    EXPECT_TRUE(clock.IsClock());
    EXPECT_EQ(clock.GetChannel(), 0);
    clock.SetChannel(5);  // not a channel message: unchanged
    EXPECT_EQ(clock.GetStatusByte(), 0xF8);
    EXPECT_EQ(clock.GetParam1(), 0);  // too short

    CHfcMidiMessage program(0xC2, 0x05);
    EXPECT_TRUE(program.IsProgramChange());
    EXPECT_EQ(program.GetParam2(), 0);

    CHfcMidiMessage empty;
    EXPECT_EQ(empty.GetStatusByte(), 0);
    EXPECT_EQ(empty[0], 0);
    EXPECT_FALSE(empty.IsSysEx());
    EXPECT_EQ(empty.GetMetaEventType(), -1);
}

TEST(HfcMidiMessage, MetaEvents) {
    const uint8_t text[] = {'Z', 'Q', '7', '+'};
    CHfcMidiMessage meta = CHfcMidiMessage::MetaEvent(0x83, text, 4);  // type is kept to 7 bits
    EXPECT_TRUE(meta.IsMetaEvent());
    // Status and parameters read as 0 for a meta event, so its leading 0xFF can't be taken for a
    // System Reset.
    EXPECT_EQ(meta.GetStatusByte(), 0);
    EXPECT_EQ(meta.GetParam1(), 0);
    EXPECT_EQ(meta.GetMetaEventType(), 0x03);
    EXPECT_EQ(meta.GetMetaEventSize(), 4);
    ASSERT_NE(meta.GetMetaEventData(), nullptr);

    char buffer[8];
    EXPECT_TRUE(meta.GetMetaEventString(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "ZQ7+");
    // The size includes the terminator: 3 bytes hold two characters, and a cut text still counts
    // as success.
    EXPECT_TRUE(meta.GetMetaEventString(buffer, 3));
    EXPECT_STREQ(buffer, "ZQ");

    const uint8_t noData[] = {0xFF, 0x03, 0x00};
    CHfcMidiMessage bare(noData, 3);
    EXPECT_TRUE(bare.IsMetaEvent());
    // A length of zero gives null data although the event itself is valid, so callers must test
    // the pointer.
    EXPECT_EQ(bare.GetMetaEventData(), nullptr);

    // A length byte that claims more than the event holds reads only what is there.
    const uint8_t lying[] = {0xFF, 0x01, 0x40, 'a', 'b'};
    CHfcMidiMessage shortMeta(lying, 5);
    // The event claims 0x40 (64) bytes, but just two follow its three-byte head.
    EXPECT_TRUE(shortMeta.GetMetaEventString(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "ab");
    EXPECT_FALSE(CHfcMidiMessage(0x90, 1, 2).GetMetaEventString(buffer, sizeof buffer));
}

TEST(HfcMidiMessage, CopiesAreDeepAndEmptyAssignmentEmpties) {
    const uint8_t bytes[] = {0xF0, 0x01, 0xF7};
    CHfcMidiMessage a(bytes, 3);
    CHfcMidiMessage b(a);
    // Writing through the copy would show up in the first message if they shared a buffer.
    b.GetBytes()[1] = 0x02;
    EXPECT_EQ(a[1], 0x01);
    a = b;
    EXPECT_EQ(a[1], 0x02);
    a = CHfcMidiMessage();
    EXPECT_EQ(a.GetSize(), 0u);
    EXPECT_EQ(a.GetBytes(), nullptr);
}

TEST(HfcMidi, ShortMessageLengthRule) {
    for (int s = 0x80; s <= 0xFF; ++s) {
        int expected = 3;
        // Program change and channel pressure carry one data byte, as do F1 and F3. From F8 up
        // there is none. The rest, F0 and F7 included, fall to 3.
        if ((s >= 0xC0 && s <= 0xDF) || s == 0xF1 || s == 0xF3) expected = 2;
        if (s >= 0xF8) expected = 1;
        EXPECT_EQ(CHfcMidi::GetShortMessageLength(static_cast<uint8_t>(s)), expected) << std::hex << s;
    }
}

TEST(HfcMidi, NoteNames) {
    struct Case {
        int note;
        const char* name;
    };
    // The octave is note / 12 - 1, so 60 gives C4, 0 gives C-1, and 127 (10 * 12 + 7) gives G9.
    for (const Case& c : {Case{60, "C4"}, Case{0, "C-1"}, Case{127, "G9"}, Case{61, "C#4"}, Case{71, "B4"}}) {
        char name[8];
        NoteNumberToStr(name, c.note, sizeof name);
        EXPECT_STREQ(name, c.name);
    }
    char tiny[3];
    NoteNumberToStr(tiny, 61, sizeof tiny);  // bounded
    EXPECT_STREQ(tiny, "C#");
}
