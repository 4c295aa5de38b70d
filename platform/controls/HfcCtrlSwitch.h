#pragma once

#include <cstdint>

#include "platform/controls/HfcControl.h"

class CHfcBmp;

// The pressed mark: the sign bit of a proposed or set value. A value that carries it means the
// switch is held down at the position of the other bits.
constexpr uint32_t kHfcSwitchPressed = 0x80000000u;

// The creation record of a switch. The strip holds, for each position, a released and a pressed
// frame, stacked.
struct tagHfcCtrlSwitchParam {
    int32_t iX, iY;
    int32_t iWidth;   // 0: the strip's width
    int32_t iHeight;  // 0: the strip's height / its frame count
    CHfcBmp* pStrip;  // required
    CHfcBmp* pBackground;
    int32_t iBackX, iBackY;
    int32_t iPositions;  // at least 1
};

// The extended record: one frame per position instead of two, and an extra frame (or pair) at the
// end shown while the switch is disabled.
struct tagHfcCtrlSwitchParamEx : tagHfcCtrlSwitchParam {
    uint8_t bSingleFrame;
    uint8_t bDisabledFrame;
};

// A multi-position switch drawn from a strip of frames. A press proposes the current position with
// the pressed mark, the release proposes it again without: the owner decides the new position.
// Space proposes the pressed position too while the switch has the keyboard focus.
class CHfcCtrlSwitch : public CHfcControl {
public:
    CHfcCtrlSwitch() = default;
    ~CHfcCtrlSwitch() override = default;

    // False without a record or a strip, or with fewer than one position.
    bool Create(const tagHfcCtrlSwitchParam* param, int id, int userValue);
    bool CreateEx(const tagHfcCtrlSwitchParamEx* param, int id, int userValue);
    void Initialize() override;
    bool Destroy() override;
    void Draw(CHfcDrawContext* dc) override;
    // The pressed mark follows the value's sign; the value is then held to the positions.
    void SetIntValue(int value, bool redraw) override;

    bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseRButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) override;
    // After the release, or when the capture is taken away: the release proposal and the edit's end.
    bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;
    bool OnKeyChar(int character) override;

    int GetPositions() const { return m_iPositions; }
    int GetFrameCount() const { return m_iFrameCount; }
    bool IsPressed() const { return m_uPressed != 0; }
    // The strip frame the switch shows now.
    int GetShownFrame() const;

protected:
    bool Make(const tagHfcCtrlSwitchParam* param, bool extended, bool singleFrame, bool disabledFrame, int id,
              int userValue);
    // The caption of the text switch, after the frame.
    virtual void DrawText(CHfcDrawContext*) {}
    void SetPressedMark(uint32_t mark) { m_uPressed = mark; }
    uint32_t GetPressedMark() const { return m_uPressed; }

private:
    CHfcBmp* m_pStrip = nullptr;
    CHfcBmp* m_pBackground = nullptr;
    int32_t m_iBackX = 0, m_iBackY = 0;
    int32_t m_iPositions = 0;
    bool m_bSingleFrame = false;
    bool m_bDisabledFrame = false;
    bool m_bSpaceKey = false;
    int32_t m_iFrameCount = 0;
    uint32_t m_uPressed = 0;
};
