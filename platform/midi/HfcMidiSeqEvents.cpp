/*
 * Cuts a send into back-to-back slices, so 2500 bytes give lengths 1024, 1024 and 452.
 */
#include "platform/midi/HfcMidiSeqEvents.h"

#include <algorithm>

std::vector<tagHfcMidiSeqSlice> HfcMidiSeqSliceSysEx(int size) {
    std::vector<tagHfcMidiSeqSlice> slices;
    for (int offset = 0; offset < size; offset += kHfcSeqMaxEventBytes)
        slices.push_back({offset, std::min(kHfcSeqMaxEventBytes, size - offset)});
    return slices;
}
