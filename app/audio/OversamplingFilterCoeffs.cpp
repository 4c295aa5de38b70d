/*
 * Multiplies a decimation filter's coefficients by the oversampling rate, 1 until one is set.
 */
#include "app/audio/OversamplingFilterCoeffs.h"

double COversamplingFilterCoeffs::GetFilterCoeff(int n) const {
    return CDecimationFilterCoeffs::GetFilterCoeff(n) * m_dRate;
}

void COversamplingFilterCoeffs::SetOversamplingRate(int rate) {
    m_dRate = rate;
}
