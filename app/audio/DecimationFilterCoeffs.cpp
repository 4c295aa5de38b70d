/*
 * Works out single taps of a low-pass on request: a sinc centred midway between the first and last
 * tap, times the window's value at that tap. The setters refresh the stored centre and frequency
 * factors, which GetFilterCoeff then reads.
 */
#include "app/audio/DecimationFilterCoeffs.h"

#include <cmath>
#include <numbers>

CDecimationFilterCoeffs::CDecimationFilterCoeffs() {
    m_mWindow.SetWindowLength(m_iLength);
    m_dCentre = (m_iLength - 1) / 2.0;
    CalcFreqCoeffs();
}

void CDecimationFilterCoeffs::SetSideLobeAttenuation(double dB) {
    m_mWindow.SetSideLobeAttenuation(dB);
}

void CDecimationFilterCoeffs::SetBesselFunctionLength(int terms) {
    m_mWindow.SetBesselFunctionLength(terms);
}

void CDecimationFilterCoeffs::SetFilterLength(int length) {
    m_iLength = length;
    m_dCentre = (length - 1) / 2.0;
    m_mWindow.SetWindowLength(length);
}

void CDecimationFilterCoeffs::SetSampleRate(int rate) {
    m_iSampleRate = rate;
    CalcFreqCoeffs();
}

void CDecimationFilterCoeffs::SetCutoffFreq(int hz) {
    m_iCutoff = hz;
    CalcFreqCoeffs();
}

void CDecimationFilterCoeffs::CalcFreqCoeffs() {
    // A rate of 0 gives 0 here instead of a division by zero.
    m_dInvSampleRate = m_iSampleRate != 0 ? 1.0 / m_iSampleRate : 0.0;
    m_dNormCutoff = 2.0 * m_iCutoff * m_dInvSampleRate;
    m_dAngularCutoff = 2.0 * std::numbers::pi * m_iCutoff * m_dInvSampleRate;
}

double CDecimationFilterCoeffs::GetFilterCoeff(int n) const {
    if (n < 0 || n >= m_iLength) return 0.0;
    const double d = n - m_dCentre;
    // At the centre sin(x) / x would be 0 / 0, so its limit of 1 is used. Only an odd length has
    // such a tap: 48 taps centre on 23.5.
    if (d == 0.0) return m_dNormCutoff;
    const double x = d * m_dAngularCutoff;
    return m_dNormCutoff * std::sin(x) / x * m_mWindow.GetWindowCoeff(n);
}

int32_t CDecimationFilterCoeffs::GetDelayOffsetSamples() const {
    return m_iLength / 2;
}

double CDecimationFilterCoeffs::GetDelayOffsetSeconds() const {
    return GetDelayOffsetSamples() * m_dInvSampleRate;
}
