/*
 * Sets up a framework text field with fixed edit colours and adds an underline, wheel stepping and
 * its own way of leaving an edit. Wheel steps are passed to the listener as proposals; the field
 * does not change its own value there.
 */
#include "app/screens/T2840EditText.h"

#include <algorithm>

#include "app/screens/T2840StaticText.h"
#include "framework/controls/EfControlResources.h"

namespace {
constexpr uint32_t kSelection = 0xAAAA8888, kFill = 0xFFFF0000, kCaret = 0xFFFFFFFF;
constexpr int kReserved = 5, kExtra = 1;
}  // namespace

bool CT2840EditText::Create(const tagT2840EditTextParam* record, int id, int type,
                            tagEfControlInformation* info) {
    if (!record) return false;
    tagEfControlEditTextParam p{};
    T2840CopyPlaceAndSize(p, *record);
    EfCopyName(p.szFontName, record->szFontName);
    p.pBackground = record->pBackground;
    p.iMaxChars = record->iMaxChars;
    p.iMinValue = record->iMinValue;
    p.iMaxValue = record->iMaxValue;
    p.uSelectionColor = kSelection;
    p.uFillColor = kFill;
    p.uCaretColor = kCaret;
    p.iReserved = kReserved;
    p.iExtra = kExtra;
    p.bProportional = 1;
    p.uTextColor = record->uTextColor;
    if (!CEfControlEditText::Create(&p, id, type, info)) return false;
    SetAbandonOnFocusLoss(false);
    SetCentred(record->bCentred != 0);
    return true;
}

void CT2840EditText::Draw(CHfcDrawContext* dc) {
    if (!dc || !m_bVisible) return;
    CEfControlEditText::Draw(dc);
    // Drawn after the base class so that the line lies over the field's own drawing, and faded
    // along with it when disabled.
    T2840DrawUnderline(dc, m_mRect, m_bEnabled ? 1.0f : m_fDisabledAlpha);
}

bool CT2840EditText::OnHfcMouseWheelMoved(CHfcMouse*, int, int, int, int delta, int) {
    if (HoldsCapture() || IsEditing() || !m_pListener) return false;
    // The upper limit is raised to the lower one if the range is reversed, as std::clamp requires.
    // The 64-bit type keeps a step at the int limits from overflowing.
    const int64_t lo = GetMinIntValue(), hi = std::max<int64_t>(lo, GetMaxIntValue());
    const int64_t proposal = std::clamp<int64_t>(int64_t(GetIntValue()) + (delta >= 0 ? 1 : -1), lo, hi);
    // At a limit the step is clamped back to the present value: at 127 with a maximum of 127, a
    // step up returns false and the listener is not called.
    if (proposal == GetIntValue()) return false;
    m_pListener->OnHfcCtrlIntValueChanged(this, int(proposal));
    return true;
}

void CT2840EditText::LeaveTextEdit() {
    // Only an open text edit has typing to propose; otherwise the field just leaves its edit
    // state.
    if (IsEditing())
        ProposeTypedText();
    else
        LeaveEdit();
}
