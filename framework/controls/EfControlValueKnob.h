#pragma once

#include "framework/controls/EfCompositeControl.h"
#include "framework/controls/EfControlParams.h"

class CEfControlEditText;
class CEfControlKnob;
class CEfWindowLayer;

// A knob with its value as text below it: turning the knob or typing into the field proposes the
// control's value, which both show once the owner sets it back. A click on the field starts typing
// with the whole number selected.
class CEfControlValueKnob : public CEfCompositeControl {
public:
    static constexpr int kType = 15;
    static constexpr int kCaptionSize = 16;

    CEfControlValueKnob() = default;
    ~CEfControlValueKnob() override;

    // Creates the knob and the field and adds them to layer; false when one cannot be created.
    bool Create(const tagEfControlValueKnobParam* record, CEfWindowLayer* layer, int id, int type,
                tagEfControlInformation* info);
    bool Destroy() override;

    int GetControlType() override { return kType; }
    void SetValue(int value, bool redraw) override { SetIntValue(value, redraw); }
    int GetValue() override { return GetIntValue(); }
    void SetMaxValue(int value, bool redraw) override { SetMaxIntValue(value, redraw); }
    int GetMaxValue() override { return GetMaxIntValue(); }
    void SetMinValue(int value, bool redraw) override { SetMinIntValue(value, redraw); }
    int GetMinValue() override { return GetMinIntValue(); }
    bool IsInTextEdit() override;
    void LeaveTextEdit() override;
    virtual int GetShiftWeight() { return 8; }
    virtual int GetWheelWeight() { return 12; }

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

    // "+%d" above 0 when the range reaches below 0, else "%d".
    virtual void GetValueText(char* buffer, int value, int size);
    // The value a typed text stands for: its leading integer, or 0.
    virtual int OnTextPtrValueChanged(const char* text);

    CEfControlKnob* GetKnob() const { return m_pKnob; }
    CEfControlEditText* GetValueField() const { return m_pField; }
    const tagEfControlValueKnobParam& GetRecord() const { return m_mRecord; }

protected:
    void SetCaption(int value);
    void OnPartsShown() override;
    void OnHidingParts() override;

private:
    bool IsChild(const CHfcControl* control) const;

    CEfControlKnob* m_pKnob = nullptr;
    CEfControlEditText* m_pField = nullptr;
    tagEfControlValueKnobParam m_mRecord{};
};
