#pragma once

#include "framework/controls/EfCompositeControl.h"
#include "framework/controls/EfControlParams.h"

class CEfControlButton;
class CEfControlEditText;
class CEfWindowLayer;

// One integer parameter as a number field between an increment and a decrement button. A click
// on a button steps the value by one and holding it repeats, counted in the idle calls' elapsed
// time; the number can be dragged, stepped with the wheel, or clicked and typed. The control
// proposes one value for itself and shows it once the owner sets it back.
class CEfControlValueParameter : public CEfCompositeControl {
public:
    static constexpr int kType = 17;
    static constexpr int kCaptionSize = 16;

    CEfControlValueParameter() = default;
    ~CEfControlValueParameter() override;

    // Creates the three children and adds them to layer; false when one cannot be created.
    bool Create(const tagEfControlValueParameterParam* record, CEfWindowLayer* layer, int id, int type,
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

    // Kept within the range; an unchanged value does nothing.
    void SetIntValue(int value, bool redraw) override;
    // A value outside the new bound moves to it, unreported.
    void SetMinIntValue(int value, bool redraw) override;
    void SetMaxIntValue(int value, bool redraw) override;

    void OnIdle(int elapsedMs) override;

    // The children's reports.
    bool OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int modifiers) override;
    bool OnHfcCtrlMouseLButtonDoubleClick(CHfcControl* control, int x, int y, int modifiers) override;
    void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
    void OnHfcCtrlPtrValueChanged(CHfcControl* control, void* text) override;

    virtual int GetShiftWeight() { return 8; }
    virtual int GetWheelWeight() { return 12; }
    // Milliseconds a button is held before it repeats, and between repeats.
    virtual int GetInitThresholdCount() { return 350; }
    virtual int GetRepeatThresholdCount() { return 30; }
    // The number shown for a value: "+%d" above 0 when the range reaches below 0, else "%d".
    virtual void GetValueText(char* buffer, int value, int size);
    // The value a typed text stands for: its leading integer, or 0.
    virtual int OnTextPtrValueChanged(const char* text);

    CEfControlButton* GetIncrementButton() const { return m_pIncrement; }
    CEfControlButton* GetDecrementButton() const { return m_pDecrement; }
    CEfControlEditText* GetNumberField() const { return m_pField; }
    const tagEfControlValueParameterParam& GetRecord() const { return m_mRecord; }

protected:
    // The number field; a subclass may make its own kind of field. Null when it cannot be created.
    virtual CEfControlEditText* CreateNumberField(const tagEfControlEditTextParam* record, int id);
    void SetCaption(int value);
    void OnPartsShown() override;
    void OnHidingParts() override;
    void Increment();
    void Decrement();

private:
    void Step(int direction);
    void RepeatWhileHeld(int elapsedMs, int direction);

    CEfControlButton* m_pIncrement = nullptr;
    CEfControlButton* m_pDecrement = nullptr;
    CEfControlEditText* m_pField = nullptr;
    tagEfControlValueParameterParam m_mRecord{};
    int32_t m_iShiftWeight = 0;
    int32_t m_iReserved = 0;
    int32_t m_iHoldTime = 0;
    int32_t m_iRepeatTime = 0;
};
