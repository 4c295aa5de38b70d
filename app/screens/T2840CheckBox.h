#pragma once

#include "app/screens/T2840ControlParams.h"
#include "framework/controls/EfControlCheckBox.h"

// The editor's check box: the box at the left, its caption in a proportional font 20 pixels to
// the right of the box's left edge.
class CT2840CheckBox : public CEfControlCheckBox {
public:
    static constexpr int kCaptionOffset = 20;

    CT2840CheckBox() = default;
    ~CT2840CheckBox() override = default;

    bool Create(const tagT2840CheckBoxParam* record, CEfWindowLayer* layer, int id, int type,
                tagEfControlInformation* info);
};
