/*
 * Holds a low-pass's length, rate and cut-off beside the values derived from them. Changes go
 * through the setters, which keep the two in step.
 */
#pragma once

#include <cstdint>

#include "app/audio/KaiserWindowCoeffs.h"

// A Kaiser-windowed sinc low-pass of N taps at the filter rate fs with its cut-off at fc.
class CDecimationFilterCoeffs {
public:
    CDecimationFilterCoeffs();
    virtual ~CDecimationFilterCoeffs() = default;

    virtual void SetSideLobeAttenuation(double dB);
    virtual void SetBesselFunctionLength(int terms);
    virtual void SetFilterLength(int length);
    virtual void SetSampleRate(int rate);
    virtual void SetCutoffFreq(int hz);
    // h(n) for 0 <= n < N, 0 outside.
    virtual double GetFilterCoeff(int n) const;
    virtual double GetDelayOffsetSeconds() const;
    virtual int32_t GetDelayOffsetSamples() const;
    // Has to follow each change of rate or cut-off; the length does not enter these factors.
    virtual void CalcFreqCoeffs();

    int32_t GetFilterLength() const { return m_iLength; }
    int32_t GetSampleRate() const { return m_iSampleRate; }
    int32_t GetCutoffFreq() const { return m_iCutoff; }
    const CKaiserWindowCoeffs& GetWindow() const { return m_mWindow; }

private:
    double m_dCentre = 0.0;
    // 2 fc / fs, the centre tap's value: 2 x 158000 / 2822400 is about 0.112.
    double m_dNormCutoff = 0.0;
    // 2 pi fc / fs, the sinc's angle per tap.
    double m_dAngularCutoff = 0.0;
    int32_t m_iLength = 48;
    int32_t m_iSampleRate = 2822400;
    double m_dInvSampleRate = 1.0 / 2822400;
    int32_t m_iCutoff = 158000;
    CKaiserWindowCoeffs m_mWindow;
};
