/*
 * Shows the frame of a bitmap strip that matches the value, and turns pointer movement into
 * proposed values in one of three ways: the pointer's place on an arc, the angle it turns through,
 * or its vertical travel. A press picks the mode and seeds the last point, the accumulator and the
 * last proposal; moves update these while the capture is held. The picture follows only once
 * SetIntValue is called. The end of an edit is reported when the capture is lost, not by the
 * release handler itself.
 */
#include "platform/controls/HfcCtrlKnob.h"

#include <algorithm>
#include <cmath>

#include "platform/controls/HfcControlListener.h"
#include "platform/controls/HfcCtrlValueMath.h"
#include "platform/ui/HfcBmp.h"
#include "platform/ui/HfcDrawContext.h"
#include "platform/ui/HfcKey.h"
#include "platform/ui/HfcMouse.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180.0;
// The arc's start lies 66 degrees short of a full turn from 3 o'clock, counted counter-clockwise.
constexpr double kStartToZero = 66.0 * kDegree;
// The dial covers 312 degrees and leaves a 48-degree gap centred on the bottom.
constexpr double kSweep = 312.0 * kDegree;
// The gap at the bottom is split at 270 degrees, 24 degrees after the sweep ends.
constexpr double kGapSplit = 336.0 * kDegree;
// One turn of the pointer is 1.2 times the range: 1.2 / (2 pi).
constexpr double kTurnRatio = 0.19098592;
}  // namespace

// One setting for all knobs. It is read at each press, so a change does not disturb a drag already
// under way.
int CHfcCtrlKnob::sm_iGlobalKnobMode = kHfcKnobLinearVertical;

bool CHfcCtrlKnob::Create(const tagHfcCtrlKnobParam* param, int id, int userValue) {
    // At least one frame is required because the strip's height is divided by the count below.
    if (!param || !param->pStrip || param->iFrames < 1) return false;
    m_mParam = *param;
    if (m_mParam.iWidth == 0) m_mParam.iWidth = m_mParam.pStrip->GetWidth();
    if (m_mParam.iFrameHeight == 0) m_mParam.iFrameHeight = m_mParam.pStrip->GetHeight() / m_mParam.iFrames;
    FinishCreate(m_mParam.iX, m_mParam.iY, m_mParam.iWidth, m_mParam.iFrameHeight, id, userValue);
    SetMinIntValue(m_mParam.iMinValue, true);
    SetMaxIntValue(m_mParam.iMaxValue, true);
    // The arc's centre moves by half a width the record gives; a width left to the strip keeps it
    // in the middle.
    m_iCentreOffset = param->iWidth / 2;
    m_iMode = kHfcKnobLinearVertical;
    m_bDirty = true;
    return true;
}

bool CHfcCtrlKnob::Destroy() {
    return CHfcControl::Destroy();
}

void CHfcCtrlKnob::SetIntValue(int value, bool redraw) {
    value = ClipIntValueRange(value);
    // Setting the value already shown asks for no redraw.
    if (value == m_iValue) return;
    m_iValue = value;
    if (redraw) SetDirty(true);
}

void CHfcCtrlKnob::SetMinIntValue(int value, bool redraw) {
    m_iMinValue = value;
    KeepValueInRange();
    if (redraw) SetDirty(true);
}

void CHfcCtrlKnob::SetMaxIntValue(int value, bool redraw) {
    m_iMaxValue = value;
    KeepValueInRange();
    if (redraw) SetDirty(true);
}

void CHfcCtrlKnob::SetBackBmp(CHfcBmp* bitmap, bool redraw) {
    m_mParam.pBackground = bitmap;
    if (redraw) SetDirty(true);
}

int CHfcCtrlKnob::FrameOf(int value, int maximum) const {
    const int frames = m_mParam.iFrames;
    // A single frame would make the last divisor below zero, and a zero maximum the first one.
    if (frames <= 1 || maximum == 0) return 0;
    // With 64 frames and a maximum of 127, the value 64 gives 32.25 - 0.016 and so frame 32, while
    // 127 gives 63.98 and frame 63. Negative results end at frame 0.
    const double frame = double(value) * frames / maximum - 1.0 / (frames - 1);
    if (!(frame > 0.0)) return 0;
    return std::min(int(frame), frames - 1);
}

void CHfcCtrlKnob::DrawKnob(CHfcDrawContext* dc, int value, int maximum, float alpha) {
    dc->ClearRect(&m_mRect);
    if (m_mParam.pBackground) dc->CopyBmp(&m_mRect, m_mParam.pBackground, m_mParam.iBackX, m_mParam.iBackY);
    if (!m_mParam.pStrip) return;
    // The frames are stacked from top to bottom, so the frame number times its height is the first
    // row to copy.
    const int row = FrameOf(value, maximum) * m_mParam.iFrameHeight;
    if (alpha < 1.0f)
        dc->CopyBmpAlpha(&m_mRect, m_mParam.pStrip, alpha, 0, row);
    else
        dc->CopyBmp(&m_mRect, m_mParam.pStrip, 0, row);
}

void CHfcCtrlKnob::Draw(CHfcDrawContext* dc) {
    if (!dc || !m_bVisible) return;
    DrawKnob(dc, m_iValue, m_iMaxValue, 1.0f);
}

// Maps a pointer position, relative to the control, to 0 at the lower left through 1 at the lower
// right, going clockwise. With no centre offset, straight up is 90 degrees, which gives u = 156
// and 1 - 156 / 312 = 0.5.
double CHfcCtrlKnob::ArcPosition(int x, int y) const {
    const int width = m_mRect.right - m_mRect.left, height = m_mRect.bottom - m_mRect.top;
    const double dx = double(x) - width / 2 - m_iCentreOffset;
    const double dy = double(m_iCentreOffset) - (double(y) - height / 2);
    double theta = std::atan2(dy, dx);
    if (theta < 0) theta += 2 * kPi;
    double u = std::fmod(theta + kStartToZero, 2 * kPi);
    // The gap belongs to the nearer end: its right half counts as the maximum, its left half as
    // the minimum.
    if (u > kGapSplit) return 1.0;
    if (u > kSweep) return 0.0;
    return 1.0 - u / kSweep;
}

// Gives the value change for a turn from p0 to p1, positive when clockwise. An eighth of a turn
// over a range of 0 to 127 gives 127 * 0.15 = 19.05, cut to 19. Turns worth less than one step
// give 0 in both directions.
int CHfcCtrlKnob::Rotation(tagHfcPoint p0, tagHfcPoint p1) const {
    const int cx = (m_mRect.right - m_mRect.left) / 2, cy = (m_mRect.bottom - m_mRect.top) / 2;
    // Bearings clockwise from 12 o'clock.
    const double b0 = std::atan2(double(p0.x) - cx, double(cy) - p0.y);
    double b1 = std::atan2(double(p1.x) - cx, double(cy) - p1.y);
    // The cross product's sign tells which way round the pointer went.
    const int64_t cross =
        (int64_t(p0.y) - cy) * (int64_t(cx) - p1.x) - (int64_t(p1.y) - cy) * (int64_t(cx) - p0.x);
    // Bearings jump from 180 to -180 degrees at the bottom. A clockwise move from 170 to -170 has
    // b1 raised to 190, so it counts as 20 degrees and not as -340.
    if (cross >= 1 && b0 > b1)
        b1 += 2 * kPi;
    else if (cross < 0 && b0 < b1)
        b1 -= 2 * kPi;
    const double change = (double(m_iMaxValue) - m_iMinValue) * (b1 - b0) * kTurnRatio;
    return HfcSaturateInt(int64_t(std::trunc(change)));
}

// Passes the value on as it is, so callers must give one already inside the range.
void CHfcCtrlKnob::Propose(int value) {
    if (m_pListener) m_pListener->OnHfcCtrlIntValueChanged(this, value);
}

namespace {
// The value at a place of the arc: the range from the minimum.
int ArcValue(int minimum, int maximum, double position) {
    // The difference is taken in double so that a very wide range cannot overflow int. From -50 to
    // 50, a position of 0.25 gives -25.
    return HfcSaturateInt(int64_t(minimum) + int64_t((double(maximum) - minimum) * position));
}
}  // namespace

bool CHfcCtrlKnob::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers) {
    if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers)) return true;
    int defaultValue = 0;
    // The default is set before the drag state is seeded below, so a drag that follows goes on
    // from the default if it was accepted.
    if ((modifiers & 2) && m_pListener && m_pListener->OnHfcCtrlDefaultIntValueRequired(this, &defaultValue))
        SetIntValue(defaultValue, true);
    m_mLastPoint = {x, y};
    // The accumulator may run past the range during a drag, while m_iLastProposed serves to
    // suppress repeated proposals.
    m_iAccumulator = m_iLastProposed = m_iValue;
    m_dLastArcPosition = m_fValue;
    m_iMode = sm_iGlobalKnobMode;
    if (m_iMode != kHfcKnobAbsoluteCircular && m_iMode != kHfcKnobRelativeCircular)
        m_iMode = kHfcKnobLinearVertical;
    // Option swaps the linear and the absolute mode.
    if (modifiers & 4)
        m_iMode = m_iMode == kHfcKnobLinearVertical ? kHfcKnobAbsoluteCircular : kHfcKnobLinearVertical;
    switch (m_iMode) {
        case kHfcKnobAbsoluteCircular:
            // This mode jumps to the value under the pointer as soon as the button goes down.
            m_dLastArcPosition = ArcPosition(x, y);
            m_iLastProposed = ArcValue(m_iMinValue, m_iMaxValue, m_dLastArcPosition);
            if (m_pListener) m_pListener->OnHfcCtrlBeginEdit(this);
            Propose(m_iLastProposed);
            break;
        // Nothing is proposed yet: the value changes only once the pointer has turned far enough.
        case kHfcKnobRelativeCircular:
            if (m_pListener) m_pListener->OnHfcCtrlBeginEdit(this);
            break;
        default:
            if (m_pListener) m_pListener->OnHfcCtrlBeginEdit(this);
            Propose(m_iValue);
            break;
    }
    SetMouseCapture();
    SetMouseCursorForMouseDown();
    if (CHfcKey* key = CHfcKey::GetInstance()) key->ReleaseFocus();
    return true;
}

bool CHfcCtrlKnob::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) {
    // When the listener declines the double click, it is handled as a press, and the listener is
    // then asked again through its press callback.
    if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonDoubleClick(this, x, y, modifiers)) return true;
    return OnHfcMouseLButtonDown(mouse, x, y, modifiers);
}

bool CHfcCtrlKnob::OnHfcMouseMove(CHfcMouse*, int x, int y, int modifiers) {
    if (m_pListener && m_pListener->OnHfcCtrlMouseMove(this, x, y, modifiers)) return true;
    if (!HoldsMouseCapture()) return true;
    const tagHfcPoint point{x, y};
    switch (m_iMode) {
        case kHfcKnobAbsoluteCircular: {
            // A jump of more than half the arc is taken as a crossing of the gap. From 0.95 to
            // 0.05 the value stays at the maximum and the remembered place stays 0.95, so the
            // pointer takes control again only from 0.45 upward.
            double position = ArcPosition(x, y);
            // A pointer that crossed the gap leaves the value at the end it was dragged past.
            if (m_dLastArcPosition - position > 0.5)
                position = 1.0;
            else if (position - m_dLastArcPosition > 0.5)
                position = 0.0;
            else
                m_dLastArcPosition = position;
            const int candidate = ArcValue(m_iMinValue, m_iMaxValue, position);
            if (candidate != m_iLastProposed) {
                m_iLastProposed = candidate;
                Propose(candidate);
            }
            break;
        }
        case kHfcKnobRelativeCircular: {
            // The sum is kept unclipped and only the proposal is clipped, so a turn past the end
            // must be undone before the value leaves the limit.
            const int candidate = HfcSaturateInt(int64_t(m_iAccumulator) + Rotation(m_mLastPoint, point));
            // Too small a turn to change the value: the angle goes on adding up from the last point.
            if (candidate == m_iAccumulator) break;
            m_iAccumulator = candidate;
            m_mLastPoint = point;
            Propose(ClipIntValueRange(candidate));
            break;
        }
        default: {
            int64_t step = 1;
            // With this modifier the step is 1 and the value is not moved onto the grid.
            if (!(modifiers & 1)) {
                step = std::max(m_mParam.iLinearStep, 1);
                // Onto the step's grid, on the side the pointer moves away from.
                const int64_t accumulator = m_iAccumulator;
                // With a step of 10 and 47 in the accumulator, this gives 40. Moving up one pixel
                // then leads to 50; moving down first takes 50 and leads to 40. So the first pixel
                // reaches the next grid value in either direction.
                int64_t aligned = accumulator / step * step;
                // Integer division rounds towards zero, so -3 would give 0; this takes it down to
                // -10.
                if (aligned > accumulator) aligned -= step;
                if (aligned != accumulator && y > m_mLastPoint.y) aligned += step;
                m_iAccumulator = HfcSaturateInt(aligned);
            }
            // Moving up raises the value. The accumulator again stays unclipped, and only the
            // candidate below is held to the range.
            m_iAccumulator = HfcSaturateInt(int64_t(m_iAccumulator) + (int64_t(m_mLastPoint.y) - y) * step);
            const int candidate = ClipIntValueRange(m_iAccumulator);
            if (candidate != m_iLastProposed) {
                m_iLastProposed = candidate;
                Propose(candidate);
            }
            // Every move is used up here, unlike the relative mode, which keeps its last point
            // until the value changes.
            m_mLastPoint = point;
            break;
        }
    }
    return true;
}

bool CHfcCtrlKnob::OnHfcMouseLButtonUp(CHfcMouse*, int x, int y, int modifiers) {
    if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonUp(this, x, y, modifiers)) return true;
    // A release without the capture does not belong to this knob and is left unhandled.
    if (!HoldsMouseCapture()) return false;
    ReleaseMouseCapture();
    return true;
}

bool CHfcCtrlKnob::OnHfcMouseRButtonDown(CHfcMouse*, int x, int y, int modifiers) {
    // The listener's answer is not used: the press counts as handled either way.
    if (m_pListener) m_pListener->OnHfcCtrlMouseRButtonDown(this, x, y, modifiers);
    return true;
}

bool CHfcCtrlKnob::OnHfcMouseLostCapture(CHfcMouse* mouse) {
    // Replaces the cursor chosen at the press. The mouse may be null, and the edit is still
    // reported as ended.
    if (mouse) mouse->SetCursorById(0);
    if (m_pListener) m_pListener->OnHfcCtrlEndEdit(this);
    return true;
}
