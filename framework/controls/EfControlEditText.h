#pragma once

#include "framework/controls/EfControl.h"
#include "framework/controls/EfControlParams.h"
#include "platform/controls/HfcCtrlCharEditText.h"

// A numeric or text field of a layer: typed, dragged, stepped with the arrow keys and the wheel.
class CEfControlEditText : public CHfcCtrlCharEditText, public CEfControl {
public:
    static constexpr int kType = 6;

    CEfControlEditText() = default;
    ~CEfControlEditText() override;

    // False when the font (proportional) or the glyph bitmap is missing, or the field has no room.
    bool Create(const tagEfControlEditTextParam* record, int id, int type, tagEfControlInformation* info);
    bool Destroy() override;
    int GetControlType() override { return kType; }

    // These end any typing first.
    void SetValue(int value, bool redraw) override;
    void SetMaxValue(int value, bool redraw) override;
    void SetMinValue(int value, bool redraw) override;
    // The range of the creation record.
    int GetMaxValue() override { return m_mRecord.iMaxValue; }
    int GetMinValue() override { return m_mRecord.iMinValue; }
    // At most size - 1 characters of the own text and a terminator.
    virtual void GetText(char* buffer, int size);
    bool IsInTextEdit() override { return IsEditing(); }
    void LeaveTextEdit() override { LeaveEdit(); }
    // Shift divides the drag step by it; a wheel notch steps a twelfth of the range.
    virtual int GetShiftWeight() { return 10; }
    virtual int GetWheelWeight() { return 12; }

    // A move over the field is the field's, whatever it does with it.
    bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseWheelMoved(CHfcMouse* mouse, int x, int y, int axis, int delta, int modifiers) override;
    // Corner marks on the rectangle grown by the focus margin.
    void DrawFocus(CHfcDrawContext* dc) override;

    const tagEfControlEditTextParam& GetRecord() const { return m_mRecord; }

protected:
    tagEfControlEditTextParam m_mRecord{};
};
