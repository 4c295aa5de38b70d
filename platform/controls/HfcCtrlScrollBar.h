#pragma once

#include <cstdint>

#include "platform/controls/HfcControl.h"

class CHfcBmp;

struct tagHfcCtrlScrollBarParam {
    int32_t iX, iY;
    int32_t iWidth, iHeight;
    // Eight button frames stacked: the top (or left) arrow in 0 to 3, the bottom (or right) one in
    // 4 to 7; each pair's second frame is the pressed one, the last pair the inactive bar's.
    CHfcBmp* pArrowStrip;
    CHfcBmp* pBackground;
    int32_t iBackX, iBackY;
    int32_t iVertical;  // 0: horizontal
    int32_t iMinValue, iMaxValue;
    int32_t iViewSize;  // the visible amount, in value units
    int32_t iLineStep;  // the arrows' step
    int32_t iPageStep;  // a click on the track
    uint32_t uFrameColor;
    uint32_t uSpare;
    uint32_t uBackColor;  // 0: none
};

// The parts of a scroll bar under a point.
enum HfcScrollBarPart {
    kHfcScrollPartNone = 0,
    kHfcScrollPartLineUp = 1,    // the top or left arrow
    kHfcScrollPartLineDown = 2,  // the bottom or right arrow
    kHfcScrollPartPageUp = 3,    // the track before the thumb
    kHfcScrollPartPageDown = 4,  // the track after the thumb
    kHfcScrollPartThumb = 5,
};

// A vertical or horizontal scroll bar: two arrow buttons from a strip, a track drawn with lines and
// a thumb whose length shows the visible part. Arrow and page presses repeat on the idle calls
// after half a second while the button is held; the thumb is dragged. A bar whose minimum is not
// below its maximum is inactive: no thumb, and presses do nothing.
class CHfcCtrlScrollBar : public CHfcControl {
public:
    static const tagHfcCtrlScrollBarParam sm_mInitParam;
    static constexpr int kRepeatDelayMs = 500;
    static constexpr int kRepeatIntervalMs = 16;

    CHfcCtrlScrollBar();
    ~CHfcCtrlScrollBar() override = default;

    // False without a record or an arrow strip.
    bool Create(const tagHfcCtrlScrollBarParam* param, int id, int userValue);
    bool Destroy() override;
    void Draw(CHfcDrawContext* dc) override;
    void OnIdle(int milliseconds) override;
    // Active: the minimum is below the maximum.
    bool IsActive() const { return m_iMinValue < m_iMaxValue; }
    void SetIntValue(int value, bool redraw) override;
    void SetMinIntValue(int value, bool redraw) override;
    void SetMaxIntValue(int value, bool redraw) override;
    void SetViewSize(int size, bool redraw);
    void SetFrameColor(uint32_t color, bool redraw);
    int ValueToPosition(int value) const;
    int PositionToValue(int position) const;
    int GetPartCode(int x, int y) const;
    // What a press on a part proposes: a line or a page up or down.
    void PartProc(int part);
    void UpdateScrollerSize();

    bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;

    const tagHfcCtrlScrollBarParam& GetParam() const { return m_mParam; }
    bool IsVertical() const { return m_mParam.iVertical != 0; }
    int GetPressedPart() const { return m_iPressedPart; }
    int GetTrackLength() const { return m_iTrackLength; }
    int GetThumbTravel() const { return m_iThumbTravel; }
    int GetThumbSize() const { return m_iThumbSize; }
    int GetThumbPosition() const { return m_iThumbPosition; }
    int GetButtonWidth() const { return m_iButtonWidth; }
    int GetButtonHeight() const { return m_iButtonHeight; }

protected:
    tagHfcCtrlScrollBarParam m_mParam;

private:
    void Propose(int value);

    int32_t m_iButtonWidth = 1, m_iButtonHeight = 1;
    int32_t m_iPressedPart = kHfcScrollPartNone;
    int32_t m_iTrackLength = 1, m_iThumbTravel = 1, m_iThumbSize = 1, m_iThumbPosition = 1;
    int32_t m_iRepeatCountdown = 0;
    tagHfcPoint m_mPressPoint{0, 0};
    int32_t m_iPressValue = 0;
    int32_t m_iPressThumbPosition = 0;
};
