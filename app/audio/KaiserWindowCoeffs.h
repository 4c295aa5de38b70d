#pragma once

#include <cstdint>

// A Kaiser window of N points whose shape follows the side-lobe attenuation; I0 is evaluated by its
// power series cut after a fixed number of terms.
class CKaiserWindowCoeffs {
public:
    CKaiserWindowCoeffs();
    virtual ~CKaiserWindowCoeffs() = default;

    virtual void SetSideLobeAttenuation(double dB);
    virtual void SetBesselFunctionLength(int terms);
    virtual void SetWindowLength(int length);
    // w(n) for 0 <= n < N, 0 outside.
    virtual double GetWindowCoeff(int n) const;
    virtual void CalcCoeffAlpha();
    virtual void CalcDenomAlpha();
    // 1 + sum for k = 1..K of ((x / 2)^k / k!)^2.
    virtual double BesselFunction(double x) const;

    double GetBeta() const { return m_dBeta; }
    double GetSideLobeAttenuation() const { return m_dAttenuation; }
    int32_t GetBesselFunctionLength() const { return m_iBesselLength; }
    int32_t GetWindowLength() const { return m_iLength; }

private:
    void CalcLength();

    double m_dCentre = 0.0;
    double m_dBeta = 0.0;
    double m_dInvI0Beta = 1.0;
    double m_dInvLengthMinus1 = 0.0;
    double m_dAttenuation = 80.0;
    int32_t m_iBesselLength = 15;
    int32_t m_iLength = 48;
};
