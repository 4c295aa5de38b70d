#pragma once

#include <cmath>

#include "app/data/T2840SampleData.h"

// A one-shot bank at rate with frames of distinct values (negative ones among them) in both
// channels.
inline void FillOneShot(CT2840SampleData& bank, int frames, int rate) {
    bank.Clear();
    if (rate != 48000) bank.SetSamplesPerSec(rate, true);
    for (int f = 0; f < frames; ++f) {
        bank.SetAudioData(f, 0, ((f * 37) % 65536) - 32768);
        bank.SetAudioData(f, 1, 32767 - ((f * 101) % 65536));
    }
    bank.SetSampleType(0);
    bank.SetLoadedSampleFrameLength(frames);
}

// A one-shot bank at rate holding a 1 kHz tone of amplitude 20000, channel 1 inverted.
inline void FillSine(CT2840SampleData& bank, int frames, int rate) {
    bank.Clear();
    if (rate != 48000) bank.SetSamplesPerSec(rate, true);
    for (int f = 0; f < frames; ++f) {
        const long v = std::lround(20000.0 * std::sin(2.0 * M_PI * 1000.0 * f / rate));
        bank.SetAudioData(f, 0, v);
        bank.SetAudioData(f, 1, -v);
    }
    bank.SetSampleType(0);
    bank.SetLoadedSampleFrameLength(frames);
}
