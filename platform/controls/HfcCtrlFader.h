#pragma once

#include <cstdint>

#include "platform/controls/HfcControl.h"

class CHfcBmp;

// The creation record of both faders. The thumb slides along a track of iTrackLength pixels (the
// thumb included) that starts at (iThumbOffsetX, iThumbOffsetY) inside the control; a thumb size
// of 0 takes the thumb bitmap's. iStep is the value change per pixel of drag, iFineStep the same
// while Shift is held.
struct tagHfcCtrlFaderParam {
    int32_t iX, iY;
    int32_t iWidth, iHeight;
    CHfcBmp* pThumb;
    CHfcBmp* pBackground;  // null: the area is cleared instead
    int32_t iBackX, iBackY;
    int32_t iSpare;
    int32_t iThumbOffsetX, iThumbOffsetY;
    int32_t iThumbWidth, iThumbHeight;
    int32_t iTrackLength;
    int32_t iMinValue, iMaxValue, iValue;
    int32_t iStep;
    int32_t iFineStep;
};
typedef tagHfcCtrlFaderParam tagHfcCtrlHorizontalFaderParam;
typedef tagHfcCtrlFaderParam tagHfcCtrlVerticalFaderParam;

// What the two faders share: a thumb bitmap that slides along a track over a background, dragged
// with the mouse or jumped to a press. The horizontal fader has its minimum at the left, the
// vertical one at the bottom. Like every control it proposes values and shows them only when the
// owner sets them back. The drag value is not clamped, so a pointer dragged past the end must come
// back the whole way before the value leaves the limit.
class CHfcCtrlFader : public CHfcControl {
public:
    ~CHfcCtrlFader() override = default;

    // False without a record or a thumb bitmap.
    bool Create(const tagHfcCtrlFaderParam* param, int id, int userValue);
    bool Destroy() override;
    void Draw(CHfcDrawContext* dc) override;
    // Clamped into the range; the thumb follows.
    void SetIntValue(int value, bool redraw) override;
    // A new bound keeps the value inside the range and moves the thumb with it.
    void SetMinIntValue(int value, bool redraw) override;
    void SetMaxIntValue(int value, bool redraw) override;
    void CalcPosition();

    bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) override;
    // The capture taken away in the middle of a drag (another grab): the edit ends.
    bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;

    bool IsVertical() const { return m_bVertical; }
    const tagHfcCtrlFaderParam& GetParam() const { return m_mParam; }
    // Pixels along the track from its start (the left, or the top for the vertical fader).
    int GetThumbPosition() const { return m_iThumbPosition; }
    bool IsDragging() const { return m_bDragging; }

protected:
    CHfcCtrlFader(bool vertical, const tagHfcCtrlFaderParam& defaults);

    // The thumb's travel: the track less the thumb.
    int GetTravel() const;
    // The thumb's area in control coordinates.
    tagHfcRect GetThumbRect() const;
    // The area the background is copied into, in layer coordinates.
    tagHfcRect GetBackgroundRect() const;
    // The thumb at its place; alpha below 1 fades it.
    void DrawThumb(CHfcDrawContext* dc, float alpha);

    tagHfcCtrlFaderParam m_mParam;
    int32_t m_iThumbPosition = 0;
    int32_t m_iDragValue = 0;
    int32_t m_iLastCoordinate = 0;
    bool m_bDragging = false;

private:
    void Propose(int value);
    const bool m_bVertical;
    const tagHfcCtrlFaderParam& m_mDefaults;
};
