#pragma once

#include <cstdint>

#include "platform/controls/HfcControl.h"

class CHfcBmp;

struct tagHfcCtrlOnOffButtonParam {
    int32_t iX, iY;
    int32_t iWidth;    // 0: the bitmap's width
    int32_t iHeight;   // 0: half the bitmap's height
    CHfcBmp* pBitmap;  // frame 0 off, frame 1 on; required
    CHfcBmp* pBackground;
    int32_t iBackX, iBackY;
};

// A two-frame toggle: every press proposes the opposite state, which shows once the owner sets it.
class CHfcCtrlOnOffButton : public CHfcControl {
public:
    CHfcCtrlOnOffButton() = default;
    ~CHfcCtrlOnOffButton() override = default;

    // False without a record or a bitmap.
    bool Create(const tagHfcCtrlOnOffButtonParam* param, int id, int userValue);
    bool Destroy() override;
    void Draw(CHfcDrawContext* dc) override;
    // Any value but 0 is 1.
    void SetIntValue(int value, bool redraw) override;
    bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) override;

protected:
    // The background and the frame of the state; alpha below 1 fades the frame.
    void DrawButton(CHfcDrawContext* dc, float alpha);
    // Begin, the opposite state, end.
    void ProposeToggle();

private:
    CHfcBmp* m_pBitmap = nullptr;
    CHfcBmp* m_pBackground = nullptr;
    int32_t m_iBackX = 0, m_iBackY = 0;
};
