#pragma once

#include "framework/controls/EfControl.h"
#include "framework/controls/EfControlParams.h"
#include "framework/controls/EfDragToListener.h"
#include "platform/controls/HfcCtrlButton.h"

// A bitmap push button of a layer: its release reaches the layer's OnButtonPressed, Space presses
// it from the keyboard, and drags over it go to the layer. Its value is the state it shows.
class CEfControlButton : public CEfDragToListener<CHfcCtrlButton>, public CEfControl {
public:
    static constexpr int kType = 1;
    // The cursor shown while a button is pressed.
    static constexpr int kPressedCursor = 10;

    CEfControlButton() = default;
    ~CEfControlButton() override;

    // False when the record's bitmap is missing.
    bool Create(const tagEfControlButtonParam* record, int id, int type, tagEfControlInformation* info);
    bool Destroy() override;

    int GetControlType() override { return kType; }
    // 0 and 1 whatever the number of states.
    int GetMaxValue() override { return 1; }
    int GetMinValue() override { return 0; }

    bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnKeyDown(int character, int key, int modifiers) override;
    bool OnKeyUp(int character, int key, int modifiers) override;
    void Draw(CHfcDrawContext* dc) override;
    void Erase(CHfcDrawContext* dc) override;

    const tagEfControlButtonParam& GetRecord() const { return m_mRecord; }

protected:
    tagEfControlButtonParam m_mRecord{};
};

// The record of a button at (x, y) of the layer with the background point (backX, backY).
tagEfControlButtonParam EfMakeButtonRecord(int x, int y, int backX, int backY, const char (&name)[32],
                                           CHfcBmp* bitmap, CHfcBmp* background, int states);

// A button of a composite control: one of its parts, at (x, y) of the layer with the background
// point (backX, backY), no focus of its own and no information. Null when it cannot be made.
CEfControlButton* EfCreatePartButton(int x, int y, int backX, int backY, const char (&name)[32],
                                     CHfcBmp* bitmap, CHfcBmp* background, int states, int id);
