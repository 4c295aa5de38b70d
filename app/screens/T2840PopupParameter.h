#pragma once

#include "app/screens/T2840ControlParams.h"
#include "framework/controls/EfControlPopupParameter.h"

// The editor's pop-up: the value text, centred and underlined, then 3 pixels on the button; the
// wheel up over the text goes to the next entry of the list.
class CT2840PopupParameter : public CEfControlPopupParameter {
public:
    static constexpr int kGap = 3;

    CT2840PopupParameter() = default;
    ~CT2840PopupParameter() override = default;

    // False when the button bitmap or the font does not exist.
    bool Create(const tagT2840PopupParameterParam* record, CEfWindowLayer* layer, int id, int type,
                tagEfControlInformation* info);

protected:
    CEfControlStaticText* CreateValueText(const tagEfControlStaticTextParam* record, int id,
                                          tagEfControlInformation* info) override;
    int WheelProposal(int delta) override { return GetValue() + (delta > 0 ? 1 : -1); }
};

// The height a button strip's frames show: the strip's height over its frames.
int T2840ButtonFrameHeight(const CHfcBmp* strip, int states);
