#pragma once

#include <cstdint>

#include "app/audio/FsConverter.h"

// A converter for ratios that are not whole fractions: positions on the L-fold grid are kept in
// 16.16 fixed point, and each output blends the dot products of the two phases around it.
class CFsCwInterpolation : public CFsConverter {
public:
    CFsCwInterpolation(int channels, int mode) : CFsConverter(channels, mode) {}

    // The whole-number form: the output rate fs x L / M.
    bool SetFilterCoeffs(int taps, int rate, int cutoff, int up, int down) override;
    // Tables for L phases at the input rate fs, stepping fs x L / fsOut grid points per output.
    // Refused when the output rate is not above 0 or the step would be zero.
    virtual bool SetFilterCoeffs(int taps, int rate, float rateOut, int cutoff, int up);
    int Process(float** in, float** out, int frames) override;
    int ProcessSSE(float** in, float** out, int frames, unsigned int control) override;

    uint32_t GetFixedStep() const { return m_uStep; }

private:
    uint64_t m_uFixedUp = 0;  // L x 65536
    uint32_t m_uStep = 0;     // fs x L / fsOut x 65536, truncated
};
