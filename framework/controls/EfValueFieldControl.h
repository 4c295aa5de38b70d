#pragma once

#include "framework/controls/EfCompositeControl.h"
#include "framework/controls/EfControlParams.h"
#include "framework/controls/EfControlResources.h"

class CEfControlEditText;

// The common part of the composite controls that show their integer value in a number field (the
// value parameter and the value knob): the value's accessors, the field's caption, typing in the
// field and the text a value is shown as and read back from.
class CEfValueFieldControl : public CEfCompositeControl {
public:
    static constexpr int kCaptionSize = 16;

    CEfValueFieldControl() = default;
    ~CEfValueFieldControl() override = default;

    bool Destroy() override;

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

    // The number shown for a value: "+%d" above 0 when the record's range reaches below 0, else
    // "%d".
    virtual void GetValueText(char* buffer, int value, int size);
    // The value a typed text stands for: its leading integer, or 0.
    virtual int OnTextPtrValueChanged(const char* text);

protected:
    // The field shows the value's text.
    void SetCaption(int value);
    // Typing ends when the control is hidden.
    void OnHidingParts() override;
    bool IsField(const CHfcControl* control) const;
    // Starts typing in the field with the whole number selected; false while it is typed in.
    bool BeginTyping();

    CEfControlEditText* m_pField = nullptr;
    // The minimum of the control's record, which decides the sign shown.
    int32_t m_iRecordMinValue = 0;
};

// The record of a composite control's number field, from the control's own: at the edit offsets,
// with the control's range, colours and glyphs.
template <class TRecord>
tagEfControlEditTextParam EfValueFieldRecord(const TRecord& r) {
    tagEfControlEditTextParam e{};
    e.iX = r.iX + r.iEditOffsetX;
    e.iY = r.iY + r.iEditOffsetY;
    e.iBackX = r.iBackX + r.iEditOffsetX;
    e.iBackY = r.iBackY + r.iEditOffsetY;
    EfCopyName(e.szFontName, r.szEditFontName);
    EfCopyName(e.szSecondBitmapName, r.szEditSecondBitmapName);
    e.pGlyphBitmap = r.pEditGlyphBitmap;
    e.pSecondBitmap = r.pEditSecondBitmap;
    e.pBackground = r.pBackground;
    e.iMaxChars = r.iEditMaxChars;
    e.iMinValue = r.iMinValue;
    e.iMaxValue = r.iMaxValue;
    e.uSelectionColor = r.uSelectionColor;
    e.uFillColor = r.uFillColor;
    e.uCaretColor = r.uCaretColor;
    e.iReserved = r.iReserved;
    e.iExtra = r.iEditExtra;
    e.bProportional = r.bProportional;
    e.pFont = r.pEditFont;
    e.uTextColor = r.uTextColor;
    return e;
}
