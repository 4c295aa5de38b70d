#pragma once

#include "framework/controls/EfControl.h"
#include "framework/controls/EfControlParams.h"
#include "platform/controls/HfcControl.h"

// An invisible area of a layer that takes drops: a drag coming over it proposes 1 and one leaving
// it 0 (the layer may light something), unless its listener takes the drag itself; the drag's
// moves and its drop go to the listener. It draws nothing; hidden, it shows its background again.
class CEfControlDragArea : public CHfcControl, public CEfControl {
public:
    static constexpr int kType = 20;

    CEfControlDragArea() = default;
    ~CEfControlDragArea() override;

    bool Create(const tagEfControlDragAreaParam* record, int id, int type, tagEfControlInformation* info);
    bool Destroy() override;

    int GetControlType() override { return kType; }
    // Held to 0 and 1.
    void SetIntValue(int value, bool redraw) override;

    bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcDragTrackingEnterWindow(CHfcDrag* drag, CHfcDragFlavor* flavor, int x, int y, int modifiers,
                                      int* effect) override;
    bool OnHfcDragTrackingInWindow(CHfcDrag* drag, CHfcDragFlavor* flavor, int x, int y, int modifiers,
                                   int* effect) override;
    bool OnHfcDragTrackingLeaveWindow(CHfcDrag* drag) override;
    bool OnHfcDragReceive(CHfcDrag* drag, CHfcDragFlavor* flavor, int x, int y, int modifiers,
                          int* effect) override;
    void Draw(CHfcDrawContext*) override {}
    void Erase(CHfcDrawContext* dc) override;

    const tagEfControlDragAreaParam& GetRecord() const { return m_mRecord; }

private:
    tagEfControlDragAreaParam m_mRecord{};
};
