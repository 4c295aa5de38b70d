#pragma once

#include <cstdint>

#include "platform/controls/HfcControl.h"

struct tagHfcCtrlButtonParam {
    int32_t x;
    int32_t y;
    int32_t width;   // 0: the strip's width
    int32_t height;  // 0: the strip's height / (2 x states)
    CHfcBmp* pBmp;   // the frames, top to bottom: each state released, then pressed; required
    CHfcBmp* pBmpBack;
    int32_t iBackX;
    int32_t iBackY;
    int32_t iStates;
    int32_t iSpare;
};

// A push button drawn from a strip of frames. Its value is the state shown; a click reports the
// current state to the owner, who decides what the click means.
class CHfcCtrlButton : public CHfcControl {
public:
    static const tagHfcCtrlButtonParam sm_mInitParam;

    CHfcCtrlButton();
    ~CHfcCtrlButton() override;

    // False for a null record or strip. Hidden until shown.
    bool Create(const tagHfcCtrlButtonParam* param, int id, int userValue);
    bool Destroy() override;
    // Kept within 0 .. states - 1.
    void SetIntValue(int value, bool redraw) override;

    bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;
    void Draw(CHfcDrawContext* dc) override;

    bool IsPressed() const { return m_bPressed; }
    const tagHfcCtrlButtonParam& GetParam() const { return m_mParam; }

protected:
    void SetPressed(bool pressed);
    bool HoldsCapture() const;
    // The frame of the current state, released or pressed, over the background.
    void DrawFrame(CHfcDrawContext* dc, bool enabled);

    tagHfcCtrlButtonParam m_mParam;
    bool m_bPressed = false;
};
