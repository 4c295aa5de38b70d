#pragma once

#include <cstdint>

// The 16-byte header the device keeps before a sample's frames, exactly as it travels in the
// data files' SMPL chunks and in the sample dumps; its numbers are big-endian.
//
//   0  4  always 0
//   4  4  end value: index of the last frame << 10; 0 for an empty bank
//   8  2  tempo x 10
//  10  1  trigger flags: bit 0 gate, bit 1 reset (loops only)
//  11  1  slice mask: bit i when slice i + 1 plays
//  12  1  beat index 0-4
//  13  1  sample type: 1 loop, 0 one-shot
//  14  1  FF
//  15  1  level 0-127
struct tagT2840NativeSampleInfo {
    enum {
        kSize = 16,
        kOffEnd = 4,
        kOffTempo = 8,
        kOffTrigger = 10,
        kOffSlices = 11,
        kOffBeat = 12,
        kOffType = 13,
        kOffFill = 14,
        kOffLevel = 15,
    };
    enum : unsigned char { kTriggerGate = 1, kTriggerReset = 2 };
    // Each native frame: channel 0 then channel 1, signed 16-bit big-endian.
    static constexpr int kBytesPerFrame = 4;

    unsigned char aucData[kSize];
};
