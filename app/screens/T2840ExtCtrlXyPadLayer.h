#pragma once

#include "app/screens/T2840ExtCtrlParamLayerBase.h"

// The XY pad's eight pads, each with on/off, control change number and channel; the pad's pattern
// shows 7, 1 or all 8 of them.
class CT2840ExtCtrlXyPadLayer : public CT2840ExtCtrlParamLayerBase {
public:
    CT2840ExtCtrlXyPadLayer();
    ~CT2840ExtCtrlXyPadLayer() override = default;

    bool OnCreate() override;

    const tagT2840LayerDescription* GetDescription() const override { return &g_mXyPadLayerDescription; }
    void UpdateStandardParameters() override;

    // The pads shown for a pattern (a stored pattern beyond the last counts as the last).
    static int PadsShown(int pattern);
    // 0 for a control of kind above 1, else its parameter less 38.
    int GetPadIndex(CEfControl* control);
};
