#pragma once

#include "framework/controls/EfControlParams.h"
#include "framework/controls/EfValueFieldControl.h"

class CEfControlKnob;
class CEfWindowLayer;

// A knob with its value as text below it: turning the knob or typing into the field proposes the
// control's value, which both show once the owner sets it back. A click on the field starts typing
// with the whole number selected.
class CEfControlValueKnob : public CEfValueFieldControl {
public:
    static constexpr int kType = 15;

    CEfControlValueKnob() = default;
    ~CEfControlValueKnob() override;

    // Creates the knob and the field and adds them to layer; false when one cannot be created.
    bool Create(const tagEfControlValueKnobParam* record, CEfWindowLayer* layer, int id, int type,
                tagEfControlInformation* info);
    bool Destroy() override;

    int GetControlType() override { return kType; }

    // Kept within the range; an unchanged value does nothing. The children follow.
    void SetIntValue(int value, bool redraw) override;
    void SetMinIntValue(int value, bool redraw) override;
    void SetMaxIntValue(int value, bool redraw) override;

    // The children's reports.
    bool OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int modifiers) override;
    void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
    void OnHfcCtrlPtrValueChanged(CHfcControl* control, void* text) override;
    void OnHfcCtrlBeginEdit(CHfcControl* control) override;
    void OnHfcCtrlEndEdit(CHfcControl* control) override;

    CEfControlKnob* GetKnob() const { return m_pKnob; }
    CEfControlEditText* GetValueField() const { return m_pField; }
    const tagEfControlValueKnobParam& GetRecord() const { return m_mRecord; }

protected:
    void OnPartsShown() override;

private:
    bool IsChild(const CHfcControl* control) const;

    CEfControlKnob* m_pKnob = nullptr;
    tagEfControlValueKnobParam m_mRecord{};
};
