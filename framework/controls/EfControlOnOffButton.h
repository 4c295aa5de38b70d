#pragma once

#include "framework/controls/EfControl.h"
#include "framework/controls/EfControlParams.h"
#include "platform/controls/HfcCtrlOnOffButton.h"

// The framework's on/off button: a press or Space proposes the other state; it takes the keyboard
// focus on a press and is drawn faded while disabled.
class CEfControlOnOffButton : public CHfcCtrlOnOffButton, public CEfControl {
public:
    static constexpr int kType = 2;
    static constexpr int kPressedCursor = 10;

    CEfControlOnOffButton() = default;
    ~CEfControlOnOffButton() override;

    // False without a record or a bitmap.
    bool Create(const tagEfControlOnOffButtonParam* record, int id, int type, tagEfControlInformation* info);
    bool Destroy() override;

    int GetControlType() override { return kType; }
    bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnKeyDown(int character, int key, int modifiers) override;
    void Draw(CHfcDrawContext* dc) override;
    void Erase(CHfcDrawContext* dc) override;

    const tagEfControlOnOffButtonParam& GetRecord() const { return m_mRecord; }

private:
    tagEfControlOnOffButtonParam m_mRecord{};
};
