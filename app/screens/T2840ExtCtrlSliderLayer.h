#pragma once

#include "app/screens/T2840ExtCtrlParamLayerBase.h"

// The assignment of the FX depth control or the slider: on/off, channel, control change number,
// and the range it sends.
class CT2840ExtCtrlSliderLayer : public CT2840ExtCtrlParamLayerBase {
public:
    CT2840ExtCtrlSliderLayer();
    ~CT2840ExtCtrlSliderLayer() override = default;

    bool OnCreate() override;

    const tagT2840LayerDescription* GetDescription() const override { return &g_mSliderLayerDescription; }
};
