#pragma once

#include "framework/controls/EfControl.h"
#include "framework/controls/EfControlParams.h"
#include "framework/controls/EfDragToListener.h"
#include "platform/controls/HfcCtrlBitmapList.h"

// The frame of a strip that its value chooses, greyed when disabled; presses and drags over it go
// to the layer.
class CEfControlBitmapList : public CEfDragToListener<CHfcCtrlBitmapList>, public CEfControl {
public:
    static constexpr int kType = 9;

    CEfControlBitmapList() = default;
    ~CEfControlBitmapList() override;

    // False when the record's strip is missing. The range is 0 .. frames - 1.
    bool Create(const tagEfControlBitmapListParam* record, int id, int type, tagEfControlInformation* info);
    bool Destroy() override;
    int GetControlType() override { return kType; }

    bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
    void Draw(CHfcDrawContext* dc) override;
    void Erase(CHfcDrawContext* dc) override;

private:
    tagEfControlBitmapListParam m_mRecord{};
};
