/*
 * Joins a knob and a text field into one control with one value. The children report to this
 * control, which limits the number to the range and proposes it to its own listener without
 * storing it. The owner answers through SetIntValue, which stores the value and updates both
 * children and the caption. Create must have adopted both parts before FinishCreate completes the
 * control.
 */
#include "framework/controls/EfControlValueKnob.h"

#include <algorithm>
#include <new>

#include "framework/controls/EfControlEditText.h"
#include "framework/controls/EfControlKnob.h"
#include "framework/controls/EfControlResources.h"

namespace {
// A child of the value knob: made from its record, or null.
template <class TChild, class TRecord>
TChild* MakeChild(const TRecord& record, int id, int type, tagEfControlInformation* info) {
    // Neither a failed allocation nor a failed Create throws; both end as null. A child that was
    // allocated but not created is let go through Release, not delete.
    auto* child = new (std::nothrow) TChild;
    if (child && !child->Create(&record, id, type, info)) {
        child->Release();
        child = nullptr;
    }
    return child;
}
}  // namespace

CEfControlValueKnob::~CEfControlValueKnob() {
    if (m_bCreated) CEfControlValueKnob::Destroy();
}

bool CEfControlValueKnob::Create(const tagEfControlValueKnobParam* record, CEfWindowLayer* layer, int id,
                                 int type, tagEfControlInformation* info) {
    SetHfcControl(this);
    SetInformation(info);
    if (!record || !layer) return false;
    m_mRecord = *record;
    m_iRecordMinValue = record->iMinValue;
    const tagEfControlValueKnobParam& r = m_mRecord;

    tagEfControlKnobParam k{};
    // The same offset moves the knob and its point in the background, so the picture behind it
    // lines up. With the control at 100, its background at 40 and an offset of 8, the knob sits at
    // 108 and takes its background from 48.
    k.iX = r.iX + r.iKnobOffsetX;
    k.iY = r.iY + r.iKnobOffsetY;
    k.iBackX = r.iBackX + r.iKnobOffsetX;
    k.iBackY = r.iBackY + r.iKnobOffsetY;
    EfCopyName(k.szStripName, r.szKnobStripName);
    k.pStrip = r.pKnobStrip;
    k.pBackground = r.pBackground;
    k.iFrames = r.iFrames;
    k.iMinValue = r.iMinValue;
    k.iMaxValue = r.iMaxValue;
    k.iReserved = r.iReserved;
    // The knob carries the control's information, so that the layer reads the control's name in
    // its reports too.
    m_pKnob = MakeChild<CEfControlKnob>(k, id, CEfControlKnob::kType, info);
    if (!m_mParts.Adopt(m_pKnob, this)) return false;

    const tagEfControlEditTextParam e = EfValueFieldRecord(r);
    // The field shares the control's id but gets no information of its own, unlike the knob.
    m_pField = MakeChild<CEfControlEditText>(e, id, CEfControlEditText::kType, nullptr);
    if (!m_mParts.Adopt(m_pField, this)) return false;

    m_iMinValue = r.iMinValue;
    m_iMaxValue = r.iMaxValue;
    // std::clamp needs a lower bound no greater than the upper one. Taking the larger of the two
    // as the upper end makes a range of 10 to 5 collapse to 10.
    m_iValue = std::clamp(m_iValue, m_iMinValue, std::max(m_iMinValue, m_iMaxValue));
    m_pKnob->SetValue(m_iValue, false);
    m_pField->SetValue(m_iValue, false);
    SetBackground(r.pBackground, r.iBackX, r.iBackY);
    FinishCreate({r.iX, r.iY, r.iX + std::max(r.iWidth, 0), r.iY + std::max(r.iHeight, 0)}, id, type, layer);
    return true;
}

bool CEfControlValueKnob::Destroy() {
    // Forgotten before the base class takes the parts down, so that IsChild and the setters' null
    // checks treat the knob as gone.
    m_pKnob = nullptr;
    return CEfValueFieldControl::Destroy();
}

bool CEfControlValueKnob::IsChild(const CHfcControl* control) const {
    return control && ((m_pKnob && control == static_cast<const CHfcControl*>(m_pKnob)) || IsField(control));
}

void CEfControlValueKnob::SetIntValue(int value, bool redraw) {
    value = std::clamp(value, m_iMinValue, std::max(m_iMinValue, m_iMaxValue));
    // The range is applied first, so asking for 200 in a range of 0 to 127 while at 127 also
    // counts as unchanged. No listener is told in this method; the owner can call it from within a
    // report without starting another from here.
    if (value == m_iValue) return;
    m_iValue = value;
    if (redraw) SetDirty(true);
    if (m_pKnob) m_pKnob->SetValue(value, redraw);
    if (m_pField) m_pField->SetValue(value, redraw);
    SetCaption(value);
}

void CEfControlValueKnob::SetMinIntValue(int value, bool redraw) {
    m_iMinValue = value;
    if (redraw) SetDirty(true);
    if (m_pKnob) m_pKnob->SetMinValue(value, redraw);
    if (m_pField) m_pField->SetMinValue(value, redraw);
    // A value below the new minimum moves to it, unreported.
    if (m_iValue < value) {
        m_iValue = value;
        SetCaption(value);
    }
}

void CEfControlValueKnob::SetMaxIntValue(int value, bool redraw) {
    m_iMaxValue = value;
    if (redraw) SetDirty(true);
    if (m_pKnob) m_pKnob->SetMaxValue(value, redraw);
    if (m_pField) m_pField->SetMaxValue(value, redraw);
    // A maximum below the minimum leaves the value alone, so the bounds can cross for a moment
    // while both are being changed. With a minimum of 10 and a value of 20, a maximum of 15 moves
    // the value to 15, but a maximum of 5 leaves it at 20.
    if (m_iValue > value && value >= m_iMinValue) {
        m_iValue = value;
        SetCaption(value);
    }
}

void CEfControlValueKnob::OnPartsShown() {
    SetCaption(GetValue());
    if (m_pKnob) m_pKnob->SetDirty(true);
}

// --- the children's reports ---

bool CEfControlValueKnob::OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int modifiers) {
    CHfcControlListener* listener = EfGetListener();
    // The listener has first claim and sees this control as the source, not the child. If it
    // declines, a press on the field starts typing, while one on the knob returns false.
    if (listener && listener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers)) return true;
    return m_bEnabled && IsField(control) && BeginTyping();
}

void CEfControlValueKnob::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
    // Anything else reporting here is no child of this control: nothing to pass on.
    if (!IsChild(control)) return;
    value = std::clamp(value, m_iMinValue, std::max(m_iMinValue, m_iMaxValue));
    if (CHfcControlListener* listener = EfGetListener()) listener->OnHfcCtrlIntValueChanged(this, value);
}

void CEfControlValueKnob::OnHfcCtrlPtrValueChanged(CHfcControl* control, void* text) {
    CHfcControlListener* listener = EfGetListener();
    // With a range of 0 to 127, typing 300 proposes 127; if the value is 127 already, nothing is
    // reported.
    if (!IsField(control) || !listener) return;
    // A typed number outside the range proposes its end.
    const int value = std::clamp(OnTextPtrValueChanged(static_cast<const char*>(text)), m_iMinValue,
                                 std::max(m_iMinValue, m_iMaxValue));
    // The field carries the control's id: the layer finds the control by it.
    if (value != GetValue()) listener->OnHfcCtrlIntValueChanged(m_pField, value);
}

void CEfControlValueKnob::OnHfcCtrlBeginEdit(CHfcControl* control) {
    // Begin and end are both passed on under this control's name, so an edit of either child
    // reaches the listener as an edit of the whole.
    if (CHfcControlListener* listener = EfGetListener(); listener && IsChild(control))
        listener->OnHfcCtrlBeginEdit(this);
}

void CEfControlValueKnob::OnHfcCtrlEndEdit(CHfcControl* control) {
    if (CHfcControlListener* listener = EfGetListener(); listener && IsChild(control))
        listener->OnHfcCtrlEndEdit(this);
}
