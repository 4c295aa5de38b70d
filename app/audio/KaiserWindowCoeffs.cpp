/*
 * Computes Kaiser window values, keeping what depends on the settings ready between calls. A new
 * attenuation changes beta and then the normaliser 1 / I0(beta); a new length changes the centre
 * and the inverse width; GetWindowCoeff combines them for one point.
 */
#include "app/audio/KaiserWindowCoeffs.h"

#include <cmath>

CKaiserWindowCoeffs::CKaiserWindowCoeffs() {
    CalcLength();
    CalcCoeffAlpha();
}

void CKaiserWindowCoeffs::SetSideLobeAttenuation(double dB) {
    m_dAttenuation = dB;
    CalcCoeffAlpha();
}

void CKaiserWindowCoeffs::SetBesselFunctionLength(int terms) {
    m_iBesselLength = terms;
    // The normaliser comes from the same cut series, so it has to follow the new number of terms.
    CalcDenomAlpha();
}

void CKaiserWindowCoeffs::SetWindowLength(int length) {
    m_iLength = length;
    CalcLength();
}

void CKaiserWindowCoeffs::CalcLength() {
    m_dCentre = (m_iLength - 1) / 2.0;
    // A window of one point has no width to normalise by; its only point is the centre.
    m_dInvLengthMinus1 = m_iLength > 1 ? 1.0 / (m_iLength - 1) : 0.0;
}

void CKaiserWindowCoeffs::CalcCoeffAlpha() {
    const double a = m_dAttenuation;
    // 80 dB takes the last branch: 0.1102 x 71.3 = 7.857.
    if (a <= 21.0)
        m_dBeta = 0.0;
    else if (a < 50.0)
        m_dBeta = 0.5842 * std::pow(a - 21.0, 0.4) + 0.07886 * (a - 21.0);
    else
        m_dBeta = 0.1102 * (a - 8.7);
    CalcDenomAlpha();
}

void CKaiserWindowCoeffs::CalcDenomAlpha() {
    m_dInvI0Beta = 1.0 / BesselFunction(m_dBeta);
}

double CKaiserWindowCoeffs::BesselFunction(double x) const {
    const double half = x / 2.0;
    double term = 1.0;  // (x / 2)^k / k!
    double sum = 1.0;
    for (int k = 1; k <= m_iBesselLength; ++k) {
        term *= half / k;
        sum += term * term;
    }
    return sum;
}

double CKaiserWindowCoeffs::GetWindowCoeff(int n) const {
    if (n < 0 || n >= m_iLength) return 0.0;
    // t runs from -1 to 1: with N = 48 the centre is 23.5, so n = 0 gives 2 x -23.5 / 47 = -1.
    const double t = 2.0 * (n - m_dCentre) * m_dInvLengthMinus1;
    const double r = 1.0 - t * t;
    return BesselFunction(m_dBeta * std::sqrt(r > 0.0 ? r : 0.0)) * m_dInvI0Beta;
}
