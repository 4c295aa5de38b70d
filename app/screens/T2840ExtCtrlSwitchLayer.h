#pragma once

#include "app/screens/T2840ExtCtrlParamLayerBase.h"

// The assignment of a switch controller (a sample-bank or memory button, the hold switch, the pad
// touch): on/off, what it sends (a note, a control change or a real-time message), its channel,
// note or number, its off and on values (velocities for a note) and how it switches. A real-time
// message hides every detail; a note shows the note in place of the number.
class CT2840ExtCtrlSwitchLayer : public CT2840ExtCtrlParamLayerBase {
public:
    CT2840ExtCtrlSwitchLayer();
    ~CT2840ExtCtrlSwitchLayer() override = default;

    bool OnCreate() override;

    const tagT2840LayerDescription* GetDescription() const override { return &g_mSwitchLayerDescription; }
    void UpdateStandardParameters() override;
    // The assign type's pop-up is set by the page, not bound.
    void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;

    // The pop-up's entry: 0 note, 1 control change, 2 and up a real-time message (entry - 1).
    void OnAssignTypeChanged(int value);
};
