#pragma once

#include <cstdint>

#include "platform/controls/HfcControl.h"

class CHfcBmp;

// The creation record of a knob: a vertical strip of iFrames frames, the first at the minimum.
struct tagHfcCtrlKnobParam {
    int32_t iX, iY;
    int32_t iWidth;        // 0: the strip's width
    int32_t iFrameHeight;  // 0: the strip's height / iFrames
    CHfcBmp* pStrip;       // required
    CHfcBmp* pBackground;  // or null
    int32_t iBackX, iBackY;
    int32_t iFrames;
    int32_t iSpare;
    int32_t iMinValue, iMaxValue;
    int32_t iLinearStep;  // value change per pixel in the linear mode
};

// How a drag turns a knob.
enum HfcKnobMode {
    kHfcKnobAbsoluteCircular = 0,  // the value follows the pointer's angle on the knob's arc
    kHfcKnobRelativeCircular = 1,  // circling the pointer turns the value
    kHfcKnobLinearVertical = 2,    // up raises, down lowers
};

// A rotary knob drawn from a strip of frames. Its arc runs clockwise from 246 degrees (lower left)
// over the top to 294 degrees (lower right), with the 48-degree gap at the bottom. A press starts
// a gesture in the mode shared by all knobs (Option swaps the linear and the absolute mode); the
// knob proposes values and shows them only when the owner sets them back, except for the default
// value a Command-click asks the owner for, which it sets itself.
class CHfcCtrlKnob : public CHfcControl {
public:
    // The mode of every knob's gestures.
    static int sm_iGlobalKnobMode;

    CHfcCtrlKnob() = default;
    ~CHfcCtrlKnob() override = default;

    // False without a record, a strip or a frame.
    bool Create(const tagHfcCtrlKnobParam* param, int id, int userValue);
    bool Destroy() override;
    void Draw(CHfcDrawContext* dc) override;
    // Held to the range.
    void SetIntValue(int value, bool redraw) override;
    // A new bound keeps the value inside the range.
    void SetMinIntValue(int value, bool redraw) override;
    void SetMaxIntValue(int value, bool redraw) override;
    void SetBackBmp(CHfcBmp* bitmap, bool redraw) override;
    // The mode is the same for every knob; this one keeps it.
    virtual void SetKnobMode(int) {}

    bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseRButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;

    // The place of a point of the control on the arc: 0 at its start, 1 at its end; the right half
    // of the gap counts as the end, the left half as the start.
    double ArcPosition(int x, int y) const;
    // The value change of a pointer moved around the knob's centre from p0 to p1, the short way:
    // a full turn is 1.2 times the range.
    int Rotation(tagHfcPoint p0, tagHfcPoint p1) const;
    // The strip frame a value shows.
    int FrameOf(int value, int maximum) const;

    static int InternalDiv(int a, int b) { return b ? a / b : 0; }
    static int InternalRoundTo(int a, int b) { return b ? (a / b) * b : 0; }

    const tagHfcCtrlKnobParam& GetParam() const { return m_mParam; }
    int GetGestureMode() const { return m_iMode; }

protected:
    // Draws the background and the frame of value against maximum; alpha below 1 fades the frame.
    void DrawKnob(CHfcDrawContext* dc, int value, int maximum, float alpha);

    tagHfcCtrlKnobParam m_mParam{};

private:
    void Propose(int value);

    tagHfcPoint m_mLastPoint{0, 0};
    int32_t m_iAccumulator = 0;
    int32_t m_iLastProposed = 0;
    int32_t m_iMode = kHfcKnobLinearVertical;
    int32_t m_iCentreOffset = 0;
    double m_dLastArcPosition = 0.0;
};
