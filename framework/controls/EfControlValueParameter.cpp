/*
 * Runs a number field and two step buttons as one integer control. A press on a button takes one
 * step at once, and OnIdle adds further steps while the button stays pressed. Steps and field
 * changes are limited to the range and proposed to the listener; the stored value changes when the
 * owner calls SetIntValue or moves a bound past it. The repeat depends on OnIdle being called
 * regularly with the elapsed time.
 */
#include "framework/controls/EfControlValueParameter.h"

#include <algorithm>
#include <new>

#include "framework/controls/EfControlButton.h"
#include "framework/controls/EfControlEditText.h"
#include "framework/controls/EfControlResources.h"
#include "framework/ui/EfWindowLayer.h"

CEfControlValueParameter::~CEfControlValueParameter() {
    if (m_bCreated) CEfControlValueParameter::Destroy();
}

CEfControlEditText* CEfControlValueParameter::CreateNumberField(const tagEfControlEditTextParam* record,
                                                                int id) {
    // A subclass that overrides this must return a field that is already created, or null, since
    // Create hands the result straight on to be adopted.
    auto* field = new (std::nothrow) CEfControlEditText;
    if (field && !field->Create(record, id, CEfControlEditText::kType, nullptr)) {
        field->Release();
        field = nullptr;
    }
    return field;
}

bool CEfControlValueParameter::Create(const tagEfControlValueParameterParam* record, CEfWindowLayer* layer,
                                      int id, int type, tagEfControlInformation* info) {
    SetHfcControl(this);
    SetInformation(info);
    if (!record || !layer) return false;
    m_mRecord = *record;
    m_iRecordMinValue = record->iMinValue;
    m_iShiftWeight = GetShiftWeight();
    m_iReserved = record->iReserved;

    const tagEfControlValueParameterParam& r = m_mRecord;
    // The offsets are added to the background point as well as the position, so each button shows
    // the part of the background it covers.
    m_pIncrement = EfCreatePartButton(r.iX + r.iIncrementOffsetX, r.iY + r.iIncrementOffsetY,
                                      r.iBackX + r.iIncrementOffsetX, r.iBackY + r.iIncrementOffsetY,
                                      r.szIncrementBitmapName, r.pIncrementBitmap, r.pBackground, 1, id);
    if (!m_mParts.Adopt(m_pIncrement, this)) return false;
    m_pDecrement = EfCreatePartButton(r.iX + r.iDecrementOffsetX, r.iY + r.iDecrementOffsetY,
                                      r.iBackX + r.iDecrementOffsetX, r.iBackY + r.iDecrementOffsetY,
                                      r.szDecrementBitmapName, r.pDecrementBitmap, r.pBackground, 1, id);
    if (!m_mParts.Adopt(m_pDecrement, this)) return false;
    // The field takes its size from the edit width and height, because the control's own size also
    // spans the buttons.
    tagEfControlEditTextParam e = EfValueFieldRecord(r);
    e.iWidth = r.iEditWidth;
    e.iHeight = r.iEditHeight;
    m_pField = CreateNumberField(&e, id);
    if (!m_mParts.Adopt(m_pField, this)) return false;

    m_iMinValue = r.iMinValue;
    m_iMaxValue = r.iMaxValue;
    // The field needs the bounds as well as this control, because it limits its own dragging and
    // wheel steps before they are reported here.
    m_pField->SetMinValue(r.iMinValue, false);
    m_pField->SetMaxValue(r.iMaxValue, false);
    // The maximum is applied last and wins if the bounds are crossed: 10 to 5 gives 5.
    m_iValue = std::min(std::max(m_iValue, m_iMinValue), m_iMaxValue);
    SetBackground(r.pBackground, r.iBackX, r.iBackY);
    FinishCreate({r.iX, r.iY, r.iX + r.iWidth, r.iY + r.iHeight}, id, type, layer);
    return true;
}

bool CEfControlValueParameter::Destroy() {
    m_pIncrement = m_pDecrement = nullptr;
    return CEfValueFieldControl::Destroy();
}

void CEfControlValueParameter::SetIntValue(int value, bool redraw) {
    value = std::min(std::max(value, m_iMinValue), m_iMaxValue);
    if (value == m_iValue) return;
    m_iValue = value;
    if (redraw) SetDirty(true);
    if (m_pField) m_pField->SetValue(value, redraw);
    SetCaption(value);
}

void CEfControlValueParameter::SetMinIntValue(int value, bool redraw) {
    m_iMinValue = value;
    // Raising the minimum to 20 with a value of 5 moves the value to 20 and rewrites the caption;
    // a value already at 20 or above keeps its text.
    if (m_iValue < value) {
        m_iValue = value;
        SetCaption(value);
    }
    if (redraw) SetDirty(true);
    if (m_pField) m_pField->SetMinValue(value, redraw);
}

void CEfControlValueParameter::SetMaxIntValue(int value, bool redraw) {
    m_iMaxValue = value;
    if (m_iValue > value) {
        m_iValue = value;
        SetCaption(value);
    }
    if (redraw) SetDirty(true);
    if (m_pField) m_pField->SetMaxValue(value, redraw);
}

void CEfControlValueParameter::OnPartsShown() {
    SetCaption(GetValue());
    if (m_pIncrement) m_pIncrement->SetDirty(true);
    if (m_pDecrement) m_pDecrement->SetDirty(true);
}

// --- the children's reports ---

void CEfControlValueParameter::Step(int direction) {
    CHfcControlListener* listener = EfGetListener();
    if (!listener) return;
    // The sum is made in 64 bits so that a step up from 2147483647 does not overflow before it is
    // limited. At an end of the range the proposal equals the current value and is still sent.
    const int64_t proposal = std::clamp<int64_t>(int64_t(GetValue()) + direction, GetMinValue(),
                                                 std::max(GetMinValue(), GetMaxValue()));
    listener->OnHfcCtrlIntValueChanged(this, int(proposal));
}

void CEfControlValueParameter::Increment() {
    Step(+1);
}

void CEfControlValueParameter::Decrement() {
    Step(-1);
}

bool CEfControlValueParameter::OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int modifiers) {
    CHfcControlListener* listener = EfGetListener();
    // A listener that claims the press stops everything below: no typing, no capture and no step.
    if (listener && listener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers)) return true;
    if (!m_bEnabled) return false;
    if (IsField(control)) return BeginTyping();
    // The button goes on to press and hold the mouse; it holds it already for the first step, so
    // that the step at the press and the repeats are one change of the press, as a drag's are.
    const bool up = m_pIncrement && control == static_cast<CHfcControl*>(m_pIncrement);
    const bool down = !up && m_pDecrement && control == static_cast<CHfcControl*>(m_pDecrement);
    if (up || down) control->SetMouseCapture();
    if (up)
        Increment();
    else if (down)
        Decrement();
    // False even after a step, so that the button carries on with its own press and OnIdle can
    // find it pressed.
    return false;
}

bool CEfControlValueParameter::OnHfcCtrlMouseLButtonDoubleClick(CHfcControl* control, int x, int y,
                                                                int modifiers) {
    CHfcControlListener* listener = EfGetListener();
    if (listener && listener->OnHfcCtrlMouseLButtonDoubleClick(this, x, y, modifiers)) return true;
    // A disabled control claims the field's double click so it goes no further; an enabled one
    // leaves it to the field.
    return !m_bEnabled && IsField(control);
}

void CEfControlValueParameter::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
    // The buttons' own reports are their releases: the step was taken on the press.
    if (!IsField(control)) return;
    CHfcControlListener* listener = EfGetListener();
    // Dragging and the wheel arrive here as whole numbers, and are passed on as this control's own
    // proposal.
    value = std::min(std::max(value, GetMinValue()), GetMaxValue());
    if (m_bEnabled && listener) listener->OnHfcCtrlIntValueChanged(this, value);
}

void CEfControlValueParameter::OnHfcCtrlPtrValueChanged(CHfcControl* control, void* text) {
    CHfcControlListener* listener = EfGetListener();
    if (!IsField(control) || !listener) return;
    int value = OnTextPtrValueChanged(static_cast<const char*>(text));
    // Limited before the comparison: with a range of 0 to 100 and a value of 100, typing 250
    // counts as no change and is not reported.
    value = std::min(std::max(value, GetMinValue()), GetMaxValue());
    // The field carries the control's id: the layer finds the control by it.
    if (value != GetValue()) listener->OnHfcCtrlIntValueChanged(m_pField, value);
}

// --- auto-repeat ---

void CEfControlValueParameter::RepeatWhileHeld(int elapsedMs, int direction) {
    // With the default limits of 350 and 30 and an idle call each 20 ms, the hold time passes 350
    // at 360 ms and the repeat time starts with that same call at 20. The next call brings it to
    // 40, so the first repeat comes at 380 ms and later ones every 40 ms.
    m_iHoldTime += elapsedMs;
    if (m_iHoldTime <= GetInitThresholdCount()) return;
    m_iRepeatTime += elapsedMs;
    if (m_iRepeatTime <= GetRepeatThresholdCount()) return;
    Step(direction);
    // Starts again from zero instead of keeping the remainder, so one long idle call gives a
    // single step and no burst of missed ones.
    m_iRepeatTime = 0;
}

void CEfControlValueParameter::OnIdle(int elapsedMs) {
    if (m_pField) m_pField->OnIdle(elapsedMs);
    // A call without elapsed time leaves the hold and repeat times alone, but the children still
    // get their idle call.
    if (elapsedMs > 0) {
        if (m_pIncrement && m_pIncrement->IsPressed()) {
            RepeatWhileHeld(elapsedMs, +1);
        } else if (m_pDecrement && m_pDecrement->IsPressed()) {
            RepeatWhileHeld(elapsedMs, -1);
        } else if ((m_iHoldTime || m_iRepeatTime) && !m_mParts.HoldsCapture()) {
            // A button held with the pointer outside it keeps its times.
            m_iHoldTime = m_iRepeatTime = 0;
        }
    }
    if (m_pIncrement) m_pIncrement->OnIdle(elapsedMs);
    if (m_pDecrement) m_pDecrement->OnIdle(elapsedMs);
    CHfcControl::Update(false, false);
}
