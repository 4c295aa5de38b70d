/*
 * Shows an integer as a name from the string table, using a text and a button as children. Create
 * derives the child records from its own, adopts both children, sets the range and ends with
 * FinishCreate. Wheel and menu input goes through ProposeInRange to the listener and leaves the
 * value alone; SetIntValue stores a value and rewrites the text. m_bCaptionPending links it to
 * SetValueKey: after a key change the next SetIntValue rewrites the text even when the number is
 * the same.
 */
#include "framework/controls/EfControlPopupParameter.h"

#include <new>

#include "framework/controls/EfControlButton.h"
#include "framework/controls/EfControlResources.h"
#include "framework/controls/EfControlStaticText.h"
#include "framework/core/EfStringTable.h"
#include "framework/ui/EfPopupMenu.h"
#include "framework/ui/EfWindowLayer.h"

CEfControlPopupParameter::~CEfControlPopupParameter() {
    if (m_bCreated) CEfControlPopupParameter::Destroy();
}

CEfControlStaticText* CEfControlPopupParameter::CreateValueText(const tagEfControlStaticTextParam* record,
                                                                int id, tagEfControlInformation* info) {
    auto* text = new (std::nothrow) CEfControlStaticText;
    if (text && !text->Create(record, id, CEfControlStaticText::kType, info)) {
        // The failed text is released here, and the null returned makes Adopt refuse it, which
        // ends Create with false.
        text->Release();
        text = nullptr;
    }
    return text;
}

bool CEfControlPopupParameter::Create(const tagEfControlPopupParameterParam* record, CEfWindowLayer* layer,
                                      int id, int type, tagEfControlInformation* info) {
    SetHfcControl(this);
    SetInformation(info);
    if (!record || !layer) return false;
    m_mRecord = *record;
    const tagEfControlPopupParameterParam& r = m_mRecord;

    tagEfControlStaticTextParam t{};
    t.iX = r.iX + r.iTextOffsetX;
    t.iY = r.iY + r.iTextOffsetY;
    // The background point moves by the same offset as the position, so the text erases with the
    // pixels that belong under it. With iX 50, iBackX 10 and a text offset of 4, the text stands
    // at 54 and takes its background from 14.
    t.iBackX = r.iBackX + r.iTextOffsetX;
    t.iBackY = r.iBackY + r.iTextOffsetY;
    // The text reaches from its own offset up to the button: offsets of 4 and 100 give a width of
    // 96.
    t.iWidth = r.iButtonOffsetX - r.iTextOffsetX;
    t.iHeight = r.iHeight;
    EfCopyName(t.szFontName, r.szFontName);
    t.pGlyphBitmap = r.pGlyphBitmap;
    t.pBackground = r.pBackground;
    t.iMaxLength = r.iTextMaxLength;
    t.bProportional = r.bProportional;
    t.pFont = r.pFont;
    t.uTextColor = r.uTextColor;
    // The value text carries the control's own information.
    m_pValueText = CreateValueText(&t, id, info);
    if (!m_mParts.Adopt(m_pValueText, this)) return false;

    m_pButton = EfCreatePartButton(r.iX + r.iButtonOffsetX, r.iY + r.iButtonOffsetY,
                                   r.iBackX + r.iButtonOffsetX, r.iBackY + r.iButtonOffsetY,
                                   r.szButtonBitmapName, r.pButtonBitmap, r.pBackground, 1, id);
    if (!m_mParts.Adopt(m_pButton, this)) return false;

    SetBackground(r.pBackground, r.iBackX, r.iBackY);
    EfCopyName(m_szValueKey, r.szValueKey);
    m_bKeyPresent = m_szValueKey[0] != 0;
    // The text starts empty, so the first SetIntValue has to write it even if the value passed
    // equals the current one.
    m_bCaptionPending = true;
    // The record's maximum holds unless there is both a key and a table; then the last index
    // replaces it, so five strings give 4.
    int maximum = r.iMaxValue;
    CEfStringTable* table = GetStringTable();
    // A key the table does not know gives no entries at all: 0 to -1.
    if (m_bKeyPresent && table) maximum = table->GetNumStrings(m_szValueKey) - 1;
    SetMinIntValue(0, false);
    SetMaxIntValue(maximum, false);
    FinishCreate({r.iX, r.iY, r.iX + r.iWidth, r.iY + r.iHeight}, id, type, layer);
    return true;
}

bool CEfControlPopupParameter::Destroy() {
    // Both pointers only borrow children that m_mParts owns. They are cleared before the base
    // class tears down, because SetCaption, OnPartsShown and IsFromValueText test them for null.
    m_pButton = nullptr;
    m_pValueText = nullptr;
    return CEfCompositeControl::Destroy();
}

bool CEfControlPopupParameter::GetValueString(char* buffer, int value, int size) {
    CEfStringTable* table = GetStringTable();
    // Without a key or a table the null text turns into an empty string. The outcome is in the
    // buffer; the result is false either way.
    EfCopyText(buffer, m_bKeyPresent && table ? table->GetString(m_szValueKey, value) : nullptr, size);
    return false;
}

bool CEfControlPopupParameter::GetValueKey(char* buffer, int size) {
    if (!m_bKeyPresent || !buffer || size < 1) return false;
    EfCopyText(buffer, m_szValueKey, size);
    return true;
}

void CEfControlPopupParameter::SetValueKey(const char* key, bool redraw) {
    // The range is left as it was, so a caller switching to a list of another length has to set
    // the maximum too. This call does not rewrite the text either; it only marks it as pending.
    EfCopyName(m_szValueKey, key);
    m_bKeyPresent = m_szValueKey[0] != 0;
    EfCopyName(m_mRecord.szValueKey, m_szValueKey);
    m_bCaptionPending = true;
    if (redraw) SetDirty(true);
}

void CEfControlPopupParameter::SetIntValue(int value, bool redraw) {
    // Clamp applies the maximum last, so with an empty list, 0 to -1, any value becomes -1.
    value = Clamp(value);
    if (value == m_iValue && !m_bCaptionPending) return;
    m_iValue = value;
    m_bCaptionPending = false;
    if (redraw) SetDirty(true);
    SetCaption(value);
}

// A minimum above the current value moves the value at once, without asking the listener: value 2
// and a new minimum of 5 give 5 and a new text. SetMaxIntValue does the same downwards.
void CEfControlPopupParameter::SetMinIntValue(int value, bool redraw) {
    m_iMinValue = value;
    if (m_iValue < value) {
        m_iValue = value;
        SetCaption(value);
    }
    if (redraw) SetDirty(true);
}

void CEfControlPopupParameter::SetMaxIntValue(int value, bool redraw) {
    m_iMaxValue = value;
    if (m_iValue > value) {
        m_iValue = value;
        SetCaption(value);
    }
    if (redraw) SetDirty(true);
}

void CEfControlPopupParameter::SetCaption(int value) {
    char buffer[kCaptionSize] = {};
    GetCaptionValueText(buffer, value, kCaptionSize);
    if (m_pValueText) m_pValueText->SetPtrValue(buffer, true);
}

void CEfControlPopupParameter::OnPartsShown() {
    SetCaption(GetValue());
    if (m_pButton) m_pButton->SetDirty(true);
}

bool CEfControlPopupParameter::IsFromValueText(const CHfcControl* control) const {
    return m_pValueText && control == static_cast<const CHfcControl*>(m_pValueText);
}

void CEfControlPopupParameter::ProposeInRange(int value) {
    // Clamping comes before the comparison, so a wheel step past the end proposes nothing: with a
    // maximum of 4 and a value of 4, a proposal of 5 becomes 4 again.
    value = Clamp(value);
    CHfcControlListener* listener = EfGetListener();
    if (value != GetValue() && listener) listener->OnHfcCtrlIntValueChanged(this, value);
}

bool CEfControlPopupParameter::OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int modifiers) {
    CHfcControlListener* listener = EfGetListener();
    // The composite's own listener is asked first, with the composite as the sender; if it answers
    // true, no menu opens.
    if (listener && listener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers)) return true;
    if (!m_bEnabled || !m_mParts.Holds(control)) return false;
    // The menu takes the press: the button neither presses nor holds the mouse.
    OnMenuPopup();
    return true;
}

bool CEfControlPopupParameter::OnHfcCtrlMouseWheelMoved(CHfcControl* control, int x, int y, int axis,
                                                        int delta, int modifiers) {
    if (!IsFromValueText(control)) return false;
    CHfcControlListener* listener = EfGetListener();
    if (listener && listener->OnHfcCtrlMouseWheelMoved(this, x, y, axis, delta, modifiers)) return true;
    // A disabled control still reports the wheel as handled; only the proposal is dropped.
    if (!m_bEnabled) return true;
    ProposeInRange(WheelProposal(delta));
    return true;
}

void CEfControlPopupParameter::OnMenuPopup() {
    CEfStringTable* table = GetStringTable();
    if (!m_bKeyPresent || !table) return;
    // The maximum can cut the list short: 10 strings with a maximum of 5 give 6 items. Each item's
    // number is its index, so the number chosen can be proposed as the value.
    const int n = std::min(table->GetNumStrings(m_szValueKey), GetMaxValue() + 1);
    if (n <= 0) return;
    auto* menu = new (std::nothrow) CEfPopupMenu;
    if (!menu) return;
    if (menu->Create(0)) {
        for (int i = 0; i < n; ++i) menu->InsertItem(i, table->GetString(m_szValueKey, i), 0);
        menu->CheckItem(GetValue(), true);
        // The control's rectangle is relative to the layer, so the layer's corner is added: a left
        // of 40 in a layer at 100 gives 140.
        int x = m_mRect.left, y = m_mRect.top;
        CHfcWindow* window = nullptr;
        if (m_pLayer) {
            x += m_pLayer->GetRect().left;
            y += m_pLayer->GetRect().top;
            window = m_pLayer->GetParentWindow();
        }
        const int chosen = menu->TrackPopup(x, y, window, -1);
        // A negative result means that nothing was chosen, and no value is proposed.
        if (chosen >= 0) ProposeInRange(chosen);
    }
    menu->Release();
}
