#pragma once

#include "app/audio/DecimationFilterCoeffs.h"

// The low-pass of an L-fold interpolator: scaled by L so that the pass band keeps unit gain.
class COversamplingFilterCoeffs : public CDecimationFilterCoeffs {
public:
    double GetFilterCoeff(int n) const override;
    virtual void SetOversamplingRate(int rate);
    double GetOversamplingRate() const { return m_dRate; }

private:
    double m_dRate = 1.0;
};
