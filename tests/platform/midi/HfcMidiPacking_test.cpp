/*
 * Checks how 8-bit memory is carried in 7-bit SysEx data: seven bytes become a group of eight,
 * whose leading byte holds their top bits. Sizes, packing and unpacking are tested apart and then
 * as a round trip. Lengths passed to both directions count unpacked bytes.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/midi/HfcMidi.h"

TEST(HfcMidiPacking, PackedSizes) {
    const std::pair<int, int> cases[] = {{0, 0},  {1, 2},   {6, 7},     {7, 8},
                                         {8, 10}, {16, 19}, {256, 293}, {702, 803}};
    // A part group still costs its leading byte: 256 is 36 groups of 7 (288 packed) and 4 left
    // over, which take 5, so 293.
    for (auto [n, packed] : cases) EXPECT_EQ(CHfcMidi::CalcDumpMessageSize(n), packed) << n;
}

TEST(HfcMidiPacking, PacksTopBitsIntoLeadingByte) {
    const uint8_t data[] = {0x00, 0x80, 0xFF, 0x7F};
    uint8_t packed[5] = {};
    CHfcMidi::MemoryToMidi(packed, data, 4);
    // The second and third bytes have their top bit set, so bits 1 and 2 of the leading byte are
    // on: 0x06.
    EXPECT_EQ(std::vector<uint8_t>(packed, packed + 5), (std::vector<uint8_t>{0x06, 0x00, 0x00, 0x7F, 0x7F}));
}

TEST(HfcMidiPacking, RoundTripsEveryLength) {
    std::mt19937 random(7);
    for (int n : {1, 2, 6, 7, 8, 13, 14, 15, 16, 256, 702, 4000}) {
        std::vector<uint8_t> data(n);
        for (auto& b : data) b = static_cast<uint8_t>(random());
        // One byte more than needed, marked 0xEE, shows a write past the end.
        std::vector<uint8_t> packed(CHfcMidi::CalcDumpMessageSize(n) + 1, 0xEE);
        CHfcMidi::MemoryToMidi(packed.data(), data.data(), n);
        EXPECT_EQ(packed.back(), 0xEE) << "wrote past the packed size for " << n;
        for (size_t i = 0; i + 1 < packed.size(); ++i) ASSERT_LT(packed[i], 0x80);
        std::vector<uint8_t> back(n + 1, 0xEE);
        CHfcMidi::MidiToMemory(back.data(), packed.data(), n);
        EXPECT_EQ(back.back(), 0xEE);
        back.pop_back();
        EXPECT_EQ(back, data) << n;
    }
}

// Unpacking spells out whole groups; any bytes (high bits too, as a damaged dump has them) unpack
// as the group-by-group rule gives them.
TEST(HfcMidiPacking, UnpackingFollowsTheGroupRuleForAnyBytes) {
    std::mt19937 random(11);
    for (int n = 0; n <= 64; n += (n < 30 ? 1 : 17)) {
        std::vector<uint8_t> packed(CHfcMidi::CalcDumpMessageSize(n) + 1);
        for (auto& b : packed) b = static_cast<uint8_t>(random());
        std::vector<uint8_t> expected(n);
        // Bit j of the leading byte becomes the top bit of byte j in its group. It is ORed in, so
        // a data byte that wrongly has its own high bit keeps it.
        for (int group = 0, at = 0; group < n; group += 7, at += 8)
            for (int j = 0; j < 7 && group + j < n; ++j)
                expected[group + j] =
                    static_cast<uint8_t>((((packed[at] >> j) & 1) << 7) | packed[at + 1 + j]);
        std::vector<uint8_t> got(n + 1, 0xEE);
        CHfcMidi::MidiToMemory(got.data(), packed.data(), n);
        EXPECT_EQ(got.back(), 0xEE) << n;
        got.pop_back();
        EXPECT_EQ(got, expected) << n;
    }
}
