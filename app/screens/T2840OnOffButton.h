#pragma once

#include "app/screens/T2840ControlParams.h"
#include "framework/controls/EfControlButton.h"

// A two-state bitmap button whose click proposes the other state.
class CT2840OnOffButton : public CEfControlButton {
public:
    CT2840OnOffButton() = default;
    ~CT2840OnOffButton() override = default;

    // The bitmap by its name, two states.
    bool Create(const tagT2840OnOffButtonParam* record, int id, int type, tagEfControlInformation* info);
    void Draw(CHfcDrawContext* dc) override;
    // The button's click: 1 - the state shown is proposed.
    void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
};

// The framework record of a two-state button named in an application record.
tagEfControlButtonParam T2840TwoStateButtonRecord(int x, int y, int backX, int backY, const char (&name)[32],
                                                  CHfcBmp* background);
