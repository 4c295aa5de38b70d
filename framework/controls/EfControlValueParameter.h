#pragma once

#include "framework/controls/EfControlParams.h"
#include "framework/controls/EfValueFieldControl.h"

class CEfControlButton;
class CEfWindowLayer;

// One integer parameter as a number field between an increment and a decrement button. A click
// on a button steps the value by one and holding it repeats, counted in the idle calls' elapsed
// time; the number can be dragged, stepped with the wheel, or clicked and typed. The control
// proposes one value for itself and shows it once the owner sets it back.
class CEfControlValueParameter : public CEfValueFieldControl {
public:
    static constexpr int kType = 17;

    CEfControlValueParameter() = default;
    ~CEfControlValueParameter() override;

    // Creates the three children and adds them to layer; false when one cannot be created.
    bool Create(const tagEfControlValueParameterParam* record, CEfWindowLayer* layer, int id, int type,
                tagEfControlInformation* info);
    bool Destroy() override;

    int GetControlType() override { return kType; }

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

    // Milliseconds a button is held before it repeats, and between repeats.
    virtual int GetInitThresholdCount() { return 350; }
    virtual int GetRepeatThresholdCount() { return 30; }

    CEfControlButton* GetIncrementButton() const { return m_pIncrement; }
    CEfControlButton* GetDecrementButton() const { return m_pDecrement; }
    CEfControlEditText* GetNumberField() const { return m_pField; }
    const tagEfControlValueParameterParam& GetRecord() const { return m_mRecord; }

protected:
    // The number field; a subclass may make its own kind of field. Null when it cannot be created.
    virtual CEfControlEditText* CreateNumberField(const tagEfControlEditTextParam* record, int id);
    void OnPartsShown() override;
    void Increment();
    void Decrement();

private:
    void Step(int direction);
    void RepeatWhileHeld(int elapsedMs, int direction);

    CEfControlButton* m_pIncrement = nullptr;
    CEfControlButton* m_pDecrement = nullptr;
    tagEfControlValueParameterParam m_mRecord{};
    int32_t m_iShiftWeight = 0;
    int32_t m_iReserved = 0;
    int32_t m_iHoldTime = 0;
    int32_t m_iRepeatTime = 0;
};
