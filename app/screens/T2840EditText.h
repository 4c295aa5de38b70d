#pragma once

#include "app/screens/T2840ControlParams.h"
#include "framework/controls/EfControlEditText.h"

// The editor's number field: a proportional font, a white underline, the wheel stepping by one,
// and typing committed on every way out of it but Escape.
class CT2840EditText : public CEfControlEditText {
public:
    CT2840EditText() = default;
    ~CT2840EditText() override = default;

    // False when the font does not exist.
    bool Create(const tagT2840EditTextParam* record, int id, int type, tagEfControlInformation* info);
    void Draw(CHfcDrawContext* dc) override;
    // One up for a delta of 0 or more, one down below; false while typing or dragging, or when
    // the value would not change.
    bool OnHfcMouseWheelMoved(CHfcMouse* mouse, int x, int y, int axis, int delta, int modifiers) override;
    // Out of the edit first, then the typed text is proposed.
    void LeaveTextEdit() override;
};
