/*
 * Checks which messages the port scanner accepts as the unit's identity reply, by changing one
 * byte or the length of a good one.
 */
#include "app/midi/T2840MidiPortScanner.h"

#include <gtest/gtest.h>

#include <vector>

TEST(T2840MidiPortScanner, OnlyTheUnitsIdentityReplyIsAnAnswer) {
    using Bytes = std::vector<uint8_t>;
    // The family is split into 7-bit halves, low first: 0x1A + (0x01 << 7) = 0x9A. The third byte
    // is the device's channel and may be anything.
    const Bytes unit = {0xF0, 0x7E, 0x05, 0x06, 0x02, 0x42, 0x1A, 0x01,
                        0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0xF7};
    struct Case {
        const char* what;
        int at;  // byte changed, -1 none
        uint8_t value;
        bool answer;
    };
    const Case cases[] = {
        {"the unit", -1, 0, true},
        {"any device byte", 2, 0x7F, true},
        {"family 0x9B", 6, 0x1B, false},
        {"member 1", 8, 0x01, false},
        {"another maker", 5, 0x41, false},
        {"an identity request", 4, 0x01, false},
        {"high family byte", 7, 0x00, false},
    };
    for (const Case& c : cases) {
        Bytes m = unit;
        if (c.at >= 0) m[size_t(c.at)] = c.value;
        EXPECT_EQ(CT2840MidiPortScanner::IsDeviceAnswer(m.data(), int(m.size())), c.answer) << c.what;
    }
    Bytes longer = unit;
    // Goes in before the F7, so the 16-byte message still ends correctly and only its length rules
    // it out.
    longer.insert(longer.end() - 1, 0x00);
    EXPECT_FALSE(CT2840MidiPortScanner::IsDeviceAnswer(longer.data(), int(longer.size())));
    EXPECT_FALSE(CT2840MidiPortScanner::IsDeviceAnswer(unit.data(), 14));
    EXPECT_FALSE(CT2840MidiPortScanner::IsDeviceAnswer(nullptr, 15));
}
