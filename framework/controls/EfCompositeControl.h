#pragma once

#include "framework/controls/EfControl.h"
#include "framework/controls/EfControlParts.h"
#include "platform/controls/HfcControl.h"

class CEfWindowLayer;
class CHfcBmp;

// The common part of the controls made of child controls (the value parameter, the pop-up
// parameter and the check box): the children draw, and are enabled, shown, hidden, updated and
// destroyed with the control; the control reports one value of its own to its layer.
class CEfCompositeControl : public CHfcControl, public CEfControl {
public:
    CEfCompositeControl() = default;
    ~CEfCompositeControl() override;

    bool Destroy() override;
    void SetEnabled(bool enabled) override;
    // The children, then the control itself.
    virtual void Enable(bool redraw);
    virtual void Disable(bool redraw);
    void Show(bool redraw) override;
    void Hide(bool redraw) override;
    void Update(bool force, bool flush) override;
    void OnIdle(int elapsedMs) override;
    // The children's drawing, then the control's.
    void IdleDraw() override;
    // The children draw.
    void Draw(CHfcDrawContext*) override {}
    void Erase(CHfcDrawContext* dc) override;

protected:
    // Once the children are adopted: the control's rectangle and state, and the children in the
    // layer before it.
    void FinishCreate(const tagHfcRect& rect, int id, int type, CEfWindowLayer* layer);
    // Where the control and its children take their background from.
    void SetBackground(CHfcBmp* background, int backX, int backY);
    // After the children and the control were shown.
    virtual void OnPartsShown() {}
    // Before the children are hidden.
    virtual void OnHidingParts() {}

    CEfControlParts m_mParts;
    CEfWindowLayer* m_pLayer = nullptr;

private:
    CHfcBmp* m_pBackground = nullptr;
    int32_t m_iBackX = 0;
    int32_t m_iBackY = 0;
};
