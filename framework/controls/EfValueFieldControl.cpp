/*
 * Links a value to its number field: values go out as text through GetValueText, and typed text
 * comes back through OnTextPtrValueChanged. Without a field, the calls that use it do nothing or
 * answer false.
 */
#include "framework/controls/EfValueFieldControl.h"

#include "framework/controls/EfControlEditText.h"
#include "framework/controls/EfValueText.h"

bool CEfValueFieldControl::Destroy() {
    // Cleared first, so that a call arriving during the base's teardown finds no field.
    m_pField = nullptr;
    return CEfCompositeControl::Destroy();
}

bool CEfValueFieldControl::IsInTextEdit() {
    return m_pField && m_pField->IsInTextEdit();
}

void CEfValueFieldControl::LeaveTextEdit() {
    if (m_pField) m_pField->LeaveTextEdit();
}

void CEfValueFieldControl::GetValueText(char* buffer, int value, int size) {
    EfFormatValueText(buffer, value, size, m_iRecordMinValue);
}

int CEfValueFieldControl::OnTextPtrValueChanged(const char* text) {
    return EfReadValueText(text);
}

void CEfValueFieldControl::SetCaption(int value) {
    // The longest int, "-2147483648", takes 11 characters and a terminator.
    char buffer[kCaptionSize] = {};
    GetValueText(buffer, value, kCaptionSize);
    if (m_pField) m_pField->SetPtrValue(buffer, true);
}

void CEfValueFieldControl::OnHidingParts() {
    if (m_pField && m_pField->IsEditing()) m_pField->LeaveEdit();
}

bool CEfValueFieldControl::IsField(const CHfcControl* control) const {
    // Without the field test, a null control would match a missing field.
    return m_pField && control == static_cast<const CHfcControl*>(m_pField);
}

bool CEfValueFieldControl::BeginTyping() {
    if (!m_pField || m_pField->IsEditing()) return false;
    m_pField->EnterEdit(nullptr);
    m_pField->SetSelectionAll();
    return true;
}
