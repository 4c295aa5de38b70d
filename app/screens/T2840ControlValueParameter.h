#pragma once

#include "app/screens/T2840ControlParams.h"
#include "framework/controls/EfControlValueParameter.h"

// The editor's value field: the number, then 3 pixels on the decrement and the increment button,
// a slower auto-repeat, and a display offset (1 for MIDI channels) added to the value shown and
// taken off a typed number.
class CT2840ControlValueParameter : public CEfControlValueParameter {
public:
    static constexpr int kGap = 3;

    CT2840ControlValueParameter() = default;
    ~CT2840ControlValueParameter() override = default;

    // False when a button bitmap or the font does not exist.
    bool Create(const tagT2840ControlValueParameterParam* record, CEfWindowLayer* layer, int id, int type,
                tagEfControlInformation* info);
    // The text goes to the number field.
    void SetPtrValue(void* text, bool redraw) override;
    int GetInitThresholdCount() override { return 1300; }
    int GetRepeatThresholdCount() override { return 255; }
    void GetValueText(char* buffer, int value, int size) override;
    // The number at the start of the text; below 1 it is 0, else the number less the offset.
    int OnTextPtrValueChanged(const char* text) override;

    int GetDisplayOffset() const { return m_iDisplayOffset; }

protected:
    CEfControlEditText* CreateNumberField(const tagEfControlEditTextParam* record, int id) override;

private:
    int32_t m_iDisplayOffset = 0;
};
