#pragma once

#include "framework/controls/EfControl.h"
#include "framework/controls/EfControlParams.h"
#include "platform/controls/HfcCtrlTextSwitch.h"

// The framework's text switch: a press proposes its position marked pressed and the release the
// plain position; from the keyboard Space presses it and the key's release lets it go.
class CEfControlTextSwitch : public CHfcCtrlTextSwitch, public CEfControl {
public:
    static constexpr int kType = 3;
    static constexpr int kPressedCursor = 10;

    CEfControlTextSwitch() = default;
    ~CEfControlTextSwitch() override;

    // False without a record, a strip or a position.
    bool Create(const tagEfControlTextSwitchParam* record, int id, int type, tagEfControlInformation* info);
    bool Destroy() override;

    int GetControlType() override { return kType; }
    bool OnKeyDown(int character, int key, int modifiers) override;
    bool OnKeyUp(int character, int key, int modifiers) override;
    // Space's character: its key has proposed the press already.
    bool OnKeyChar(int character) override;
    void Erase(CHfcDrawContext* dc) override;

    const tagEfControlTextSwitchParam& GetRecord() const { return m_mRecord; }

private:
    tagEfControlTextSwitchParam m_mRecord{};
};
