#pragma once

#include "framework/controls/EfControlParams.h"
#include "framework/controls/EfWeightedControl.h"
#include "platform/controls/HfcCtrlKnob.h"

// The framework's knob: a platform knob of eight platform units a unit, so that it turns smoothly
// while its owner hears whole units. It takes the keyboard focus on a press, steps with the arrows
// and the wheel, and draws itself faded while disabled.
class CEfControlKnob : public CEfWeightedControl<CHfcCtrlKnob> {
public:
    static constexpr int kType = 0;
    static constexpr int kPressedCursor = 10;

    CEfControlKnob() = default;
    ~CEfControlKnob() override;

    // False without a record or a strip.
    bool Create(const tagEfControlKnobParam* record, int id, int type, tagEfControlInformation* info);
    bool Destroy() override;

    int GetControlType() override { return kType; }
    int GetShiftWeight() override { return 8; }
    int GetWheelWeight() override { return 12; }

    bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
    void Draw(CHfcDrawContext* dc) override;
    void Erase(CHfcDrawContext* dc) override;

    const tagEfControlKnobParam& GetRecord() const { return m_mRecord; }

private:
    tagEfControlKnobParam m_mRecord{};
};
