#pragma once

#include <cstdint>
#include <functional>

class CEfAudioData;

// The 44100 Hz to 48000 Hz conversion of one sample bank, done in blocks of 32,768 input frames.
constexpr int32_t kFsConvertBlockFrames = 32768;
constexpr int32_t kFsConvertBankFrames = 671744;

// The number of blocks a conversion of that many input frames reports (the progress maximum).
inline int32_t FsConvertBlockCount(int32_t frames) {
    return frames / kFsConvertBlockFrames + 1;
}

// Converts frames 0 .. frames - 1 of channels 0 and 1 of src (a 44100 Hz buffer) to 48000 Hz into
// dst: dst becomes a zero-filled 48000 Hz buffer of a full bank's 671,744 frames (channels and
// bits stay dst's own) and receives the converted values from frame 0, clipped to the full scale.
// afterBlock, when given, is called after every block and answers false to stop. Answers the
// frames written (never more than dst holds), or -1 when stopped or when memory is missing; src is
// never changed. The converter's delay is not compensated.
int32_t FsConvertTo48k(const CEfAudioData& src, int32_t frames, CEfAudioData& dst,
                       const std::function<bool()>& afterBlock = {});
