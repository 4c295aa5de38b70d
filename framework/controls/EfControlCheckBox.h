#pragma once

#include "framework/controls/EfCompositeControl.h"
#include "framework/controls/EfControlParams.h"

class CEfControlButton;
class CEfControlStaticText;
class CEfWindowLayer;

// An on/off value shown as a two-state button with a caption; a press on either proposes the
// other value.
class CEfControlCheckBox : public CEfCompositeControl {
public:
    static constexpr int kType = 21;

    CEfControlCheckBox() = default;
    ~CEfControlCheckBox() override;

    bool Create(const tagEfControlCheckBoxParam* record, CEfWindowLayer* layer, int id, int type,
                tagEfControlInformation* info);
    bool Destroy() override;

    int GetControlType() override { return kType; }
    bool OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int modifiers) override;
    virtual void OnButtonPressed();

    // Kept to 0 or 1; the button shows the state.
    void SetIntValue(int value, bool redraw) override;
    void SetMinIntValue(int value, bool) override { m_iMinValue = value; }
    void SetMaxIntValue(int value, bool) override { m_iMaxValue = value; }

    CEfControlButton* GetButton() const { return m_pButton; }
    CEfControlStaticText* GetCaption() const { return m_pCaption; }
    const tagEfControlCheckBoxParam& GetRecord() const { return m_mRecord; }

protected:
    void OnPartsShown() override { m_mParts.SetDirty(); }

private:
    CEfControlButton* m_pButton = nullptr;
    CEfControlStaticText* m_pCaption = nullptr;
    tagEfControlCheckBoxParam m_mRecord{};
};
