#pragma once

#include <algorithm>

#include "framework/controls/EfCompositeControl.h"
#include "framework/controls/EfControlParams.h"

class CEfControlButton;
class CEfControlStaticText;
class CEfWindowLayer;

// One entry of a list of names kept in the string table under a value key: the value is the
// entry's index, the text shows its name, a click on the text or the button opens a pop-up menu of
// the list, and the wheel over the text steps through it. Without a key the range is the
// record's; a key that names no strings leaves nothing to show or choose.
class CEfControlPopupParameter : public CEfCompositeControl {
public:
    static constexpr int kType = 16;
    static constexpr int kKeySize = 32;
    static constexpr int kCaptionSize = 64;

    CEfControlPopupParameter() = default;
    ~CEfControlPopupParameter() override;

    bool Create(const tagEfControlPopupParameterParam* record, CEfWindowLayer* layer, int id, int type,
                tagEfControlInformation* info);
    bool Destroy() override;

    int GetControlType() override { return kType; }
    // The value-th string under the key, at most size - 1 characters; empty when there is none.
    // Answers false.
    virtual bool GetValueString(char* buffer, int value, int size);

    bool OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int modifiers) override;
    bool OnHfcCtrlMouseWheelMoved(CHfcControl* control, int x, int y, int axis, int delta,
                                  int modifiers) override;
    // Shows the list as a pop-up menu at the control and proposes the entry chosen.
    virtual void OnMenuPopup();
    virtual void SetCaption(int value);
    virtual bool GetCaptionValueText(char* buffer, int value, int size) {
        return GetValueString(buffer, value, size);
    }
    virtual bool GetMenuValueText(char* buffer, int value, int size) {
        return GetValueString(buffer, value, size);
    }
    virtual int GetWheelWeight() { return 12; }

    void SetIntValue(int value, bool redraw) override;
    void SetMinIntValue(int value, bool redraw) override;
    void SetMaxIntValue(int value, bool redraw) override;

    bool GetValueKey(char* buffer, int size);
    void SetValueKey(const char* key, bool redraw);

    CEfControlButton* GetButton() const { return m_pButton; }
    CEfControlStaticText* GetValueText() const { return m_pValueText; }
    const tagEfControlPopupParameterParam& GetRecord() const { return m_mRecord; }

protected:
    // The value text; a subclass may make its own kind of label. Null when it cannot be created.
    virtual CEfControlStaticText* CreateValueText(const tagEfControlStaticTextParam* record, int id,
                                                  tagEfControlInformation* info);
    // The value proposed for a wheel movement over the text.
    virtual int WheelProposal(int delta) { return GetValue() + (delta < 1 ? 1 : -1); }
    // Proposes value, kept within the range, when it differs from the one shown.
    void ProposeInRange(int value);
    bool IsFromValueText(const CHfcControl* control) const;
    void OnPartsShown() override;

private:
    int Clamp(int value) const { return std::min(std::max(value, m_iMinValue), m_iMaxValue); }

    CEfControlButton* m_pButton = nullptr;
    CEfControlStaticText* m_pValueText = nullptr;
    tagEfControlPopupParameterParam m_mRecord{};
    char m_szValueKey[kKeySize] = {};
    bool m_bKeyPresent = false;
    bool m_bCaptionPending = true;
};
