#pragma once

#include "framework/controls/EfControl.h"
#include "framework/controls/EfControlParams.h"
#include "platform/controls/HfcCtrlScrollBar.h"

// The framework's scroll bar: the platform bar of the record, which takes the keyboard focus on a
// press (and no keys) and steps with the wheel, a page a notch or a line with Shift. The wheel
// turned up moves a vertical bar toward its top, a horizontal one toward its end.
class CEfControlScrollBar : public CHfcCtrlScrollBar, public CEfControl {
public:
    static constexpr int kType = 11;

    CEfControlScrollBar() = default;
    ~CEfControlScrollBar() override;

    // False without a record or an arrow strip.
    bool Create(const tagEfControlScrollBarParam* record, int id, int type, tagEfControlInformation* info);
    bool Destroy() override;

    int GetControlType() override { return kType; }
    // The bounds are kept in the record too.
    void SetMinValue(int value, bool redraw) override;
    void SetMaxValue(int value, bool redraw) override;

    bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseWheelMoved(CHfcMouse* mouse, int x, int y, int axis, int delta, int modifiers) override;
    void Erase(CHfcDrawContext* dc) override;

    const tagEfControlScrollBarParam& GetRecord() const { return m_mRecord; }

private:
    tagEfControlScrollBarParam m_mRecord{};
};
