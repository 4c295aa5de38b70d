/*
 * Maps a value range onto a track with a thumb and two arrow buttons, and turns presses, drags and
 * idle time into proposed values. A press is matched to a part, which steps once at once and then
 * repeats from OnIdle until the capture is lost; the thumb follows the mouse instead. Proposals go
 * to the listener, and the bar moves when SetIntValue is called back. The thumb's size, travel and
 * position are derived from the range, view size and rectangle, so a change to the range or view
 * must go through UpdateScrollerSize.
 */
#include "platform/controls/HfcCtrlScrollBar.h"

#include <algorithm>

#include "platform/controls/HfcControlListener.h"
#include "platform/core/HfcUtil.h"
#include "platform/ui/HfcBmp.h"
#include "platform/ui/HfcDrawContext.h"
#include "platform/ui/HfcKey.h"
#include "platform/ui/HfcMouse.h"

// The values are positional and must stay in the order of the record's fields.
const tagHfcCtrlScrollBarParam CHfcCtrlScrollBar::sm_mInitParam = {
    0, 0, 1, 1, nullptr, nullptr, 0, 0, 1, 0, 100, 10, 1, 9, 0xFFFFFFFFu, 0xFFFFFFFFu, 0};

CHfcCtrlScrollBar::CHfcCtrlScrollBar() : m_mParam(sm_mInitParam) {}

bool CHfcCtrlScrollBar::Create(const tagHfcCtrlScrollBarParam* param, int id, int userValue) {
    if (!param || !param->pArrowStrip) return false;
    m_mParam = *param;
    FinishCreate(m_mParam.iX, m_mParam.iY, m_mParam.iWidth, m_mParam.iHeight, id, userValue);
    m_iButtonWidth = m_mParam.pArrowStrip->GetWidth();
    // Eight frames are stacked in the strip: 16 x 128 gives 16 x 16 buttons. Both sizes must be
    // known before the range setters below, which subtract the buttons from the track.
    m_iButtonHeight = m_mParam.pArrowStrip->GetHeight() / 8;
    m_iPressedPart = kHfcScrollPartNone;
    SetMinIntValue(m_mParam.iMinValue, true);
    SetMaxIntValue(m_mParam.iMaxValue, true);
    // Comes after both bounds, because the value is clipped to them.
    SetIntValue(m_mParam.iMinValue, true);
    SetBackColor(m_mParam.uBackColor, true);
    UpdateScrollerSize();
    m_bDirty = true;
    return true;
}

bool CHfcCtrlScrollBar::Destroy() {
    // The base first, while the bar still counts as created: it gives up the keyboard focus.
    const bool done = CHfcControl::Destroy();
    m_iPressedPart = kHfcScrollPartNone;
    return done;
}

// Scales the value's distance from the minimum to the thumb's travel, rounding down: in a range of
// 0 to 100 with a travel of 182, value 25 gives 45. The 64-bit product keeps wide ranges from
// overflowing.
int CHfcCtrlScrollBar::ValueToPosition(int value) const {
    if (!IsActive() || m_iThumbTravel <= 0) return 0;
    const int64_t position =
        (int64_t(value) - m_iMinValue) * m_iThumbTravel / (int64_t(m_iMaxValue) - m_iMinValue);
    return int(std::clamp<int64_t>(position, 0, m_iThumbTravel));
}

// The inverse of ValueToPosition, but rounding can lose a step: with range 0 to 100 and travel
// 182, position 45 gives 24, not 25. The full travel gives exactly the maximum.
int CHfcCtrlScrollBar::PositionToValue(int position) const {
    if (!IsActive()) return 0;
    if (m_iThumbTravel <= 0) return m_iMinValue;
    const int64_t value = m_iMinValue + (int64_t(m_iMaxValue) - m_iMinValue) * position / m_iThumbTravel;
    return int(std::clamp<int64_t>(value, m_iMinValue, m_iMaxValue));
}

void CHfcCtrlScrollBar::UpdateScrollerSize() {
    const int64_t range = int64_t(m_iMaxValue) - m_iMinValue;
    // Negative when the bar is shorter than its two buttons: a height of 20 with 16-pixel buttons
    // gives -12. Draw relies on the sign to leave out the track lines.
    m_iTrackLength = IsVertical() ? HfcGetRectHeight(&m_mRect) - 2 * m_iButtonHeight
                                  : HfcGetRectWidth(&m_mRect) - 2 * m_iButtonWidth;
    // An empty or reversed range takes placeholders and leaves before the division below, whose
    // divisor would be 0 for a range and view of 0.
    if (range < 1) {
        m_iThumbTravel = 1;
        m_iThumbSize = 1;
        m_iThumbPosition = 0;
        return;
    }
    // The thumb's share of the track is the view's share of range plus view: range 100, view 10
    // and track 200 give 2000 / 110 = 18 pixels and a travel of 182.
    const int64_t view = std::max(m_mParam.iViewSize, 0);
    const int track = std::max(m_iTrackLength, 0);
    // At least 8 pixels, and never longer than the track a short bar has.
    int64_t size = std::max<int64_t>(8, view * track / (range + view));
    m_iThumbSize = int(std::min<int64_t>(size, track));
    m_iThumbTravel = track - m_iThumbSize;
    // Must come last, since ValueToPosition uses the travel just set.
    m_iThumbPosition = ValueToPosition(m_iValue);
}

void CHfcCtrlScrollBar::SetIntValue(int value, bool redraw) {
    value = ClipIntValueRange(value);
    // Refreshed before the early return, so the thumb's place is right even when the value stays
    // the same.
    m_iThumbPosition = ValueToPosition(value);
    if (value == m_iValue) return;
    m_iValue = value;
    if (redraw) SetDirty(true);
}

void CHfcCtrlScrollBar::SetMinIntValue(int value, bool) {
    m_iMinValue = value;
    // The value is brought into the new range first, because UpdateScrollerSize places the thumb
    // from it.
    KeepValueInRange();
    UpdateScrollerSize();
}

void CHfcCtrlScrollBar::SetMaxIntValue(int value, bool) {
    m_iMaxValue = value;
    KeepValueInRange();
    UpdateScrollerSize();
}

void CHfcCtrlScrollBar::SetViewSize(int size, bool redraw) {
    m_mParam.iViewSize = size;
    UpdateScrollerSize();
    if (redraw) SetDirty(true);
}

void CHfcCtrlScrollBar::SetFrameColor(uint32_t color, bool redraw) {
    m_mParam.uFrameColor = color;
    if (redraw) SetDirty(true);
}

// Takes a point relative to the control. For a bar 232 long with 16-pixel buttons and an 18-pixel
// thumb at position 45, 0 to 15 is line up, 16 to 60 page up, 61 to 79 the thumb, 80 to 215 page
// down and 216 to 231 line down.
int CHfcCtrlScrollBar::GetPartCode(int x, int y) const {
    // Along and across the bar, and the buttons' sizes the same way.
    const bool vertical = IsVertical();
    const int along = vertical ? y : x, across = vertical ? x : y;
    const int buttonAcross = vertical ? m_iButtonWidth : m_iButtonHeight;
    const int buttonAlong = vertical ? m_iButtonHeight : m_iButtonWidth;
    const int length = vertical ? HfcGetRectHeight(&m_mRect) : HfcGetRectWidth(&m_mRect);
    if (across < 0 || across >= buttonAcross || along < 0 || along >= length) return kHfcScrollPartNone;
    if (along < buttonAlong) return kHfcScrollPartLineUp;
    if (along >= length - buttonAlong) return kHfcScrollPartLineDown;
    if (!IsActive()) return kHfcScrollPartNone;
    const int start = buttonAlong + ValueToPosition(m_iValue);
    if (along < start) return kHfcScrollPartPageUp;
    if (along > start + m_iThumbSize) return kHfcScrollPartPageDown;
    return kHfcScrollPartThumb;
}

void CHfcCtrlScrollBar::Propose(int value) {
    if (m_pListener) m_pListener->OnHfcCtrlIntValueChanged(this, value);
}

void CHfcCtrlScrollBar::PartProc(int part) {
    if (!m_pListener) return;
    // Held in 64 bits so that adding a step near the integer limits cannot overflow before the
    // clamp.
    const int64_t value = m_iValue;
    int64_t step = 0;
    switch (part) {
        case kHfcScrollPartLineUp:
            step = -int64_t(m_mParam.iLineStep);
            break;
        case kHfcScrollPartLineDown:
            step = m_mParam.iLineStep;
            break;
        case kHfcScrollPartPageUp:
            step = -int64_t(m_mParam.iPageStep);
            break;
        case kHfcScrollPartPageDown:
            step = m_mParam.iPageStep;
            break;
        // The thumb has no step of its own; it moves through OnHfcMouseMove.
        default:
            return;
    }
    SetDirty(true);
    const bool up = part == kHfcScrollPartLineUp || part == kHfcScrollPartPageUp;
    // The last step is shortened to the bound: at 98 of 100 a page of 9 proposes 100. At the bound
    // itself nothing is proposed.
    if (up && value > m_iMinValue) Propose(int(std::max<int64_t>(m_iMinValue, value + step)));
    if (!up && value < m_iMaxValue) Propose(int(std::min<int64_t>(m_iMaxValue, value + step)));
}

void CHfcCtrlScrollBar::OnIdle(int milliseconds) {
    if (m_iPressedPart != kHfcScrollPartNone) {
        m_iRepeatCountdown -= milliseconds;
        if (m_iRepeatCountdown < 0) {
            // Set afresh rather than added to, so one long idle gap causes a single step and not a
            // burst.
            m_iRepeatCountdown = kRepeatIntervalMs;
            PartProc(m_iPressedPart);
        }
    }
    CHfcControl::OnIdle(milliseconds);
}

bool CHfcCtrlScrollBar::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers) {
    if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers)) return true;
    if (CHfcKey* key = CHfcKey::GetInstance()) key->ReleaseFocus();
    // From here on a press can be reported as not handled, though the keyboard focus has already
    // been released.
    if (!IsActive()) return false;
    m_mPressPoint = {x, y};
    m_iPressValue = m_iValue;
    m_iPressThumbPosition = m_iThumbPosition;
    m_iPressedPart = GetPartCode(x, y);
    if (m_iPressedPart == kHfcScrollPartNone) return false;
    SetMouseCapture();
    SetMouseCursorForMouseDown();
    // The first repeat waits for the longer start delay, while the first step follows at once
    // below.
    m_iRepeatCountdown = kRepeatDelayMs;
    PartProc(m_iPressedPart);
    return true;
}

bool CHfcCtrlScrollBar::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) {
    if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonDoubleClick(this, x, y, modifiers)) return true;
    return OnHfcMouseLButtonDown(mouse, x, y, modifiers);
}

bool CHfcCtrlScrollBar::OnHfcMouseMove(CHfcMouse*, int x, int y, int modifiers) {
    if (m_pListener && m_pListener->OnHfcCtrlMouseMove(this, x, y, modifiers)) return true;
    if (m_iPressedPart == kHfcScrollPartThumb && HoldsMouseCapture()) {
        // Measured from the press point, not from the last move, so overshooting an end does not
        // shift the thumb under the pointer. Pressed at 70 with the thumb at 45, a move to 80
        // gives position 55, which is value 30 for range 100 and travel 182.
        const int64_t moved = IsVertical() ? int64_t(y) - m_mPressPoint.y : int64_t(x) - m_mPressPoint.x;
        const int position =
            int(std::clamp<int64_t>(moved + m_iPressThumbPosition, 0, std::max(m_iThumbTravel, 0)));
        Propose(ClipIntValueRange(PositionToValue(position)));
    }
    return true;
}

// The pressed part is cleared in OnHfcMouseLostCapture, which also covers a capture lost without a
// button release.
bool CHfcCtrlScrollBar::OnHfcMouseLButtonUp(CHfcMouse*, int, int, int) {
    ReleaseMouseCapture();
    return true;
}

bool CHfcCtrlScrollBar::OnHfcMouseLostCapture(CHfcMouse*) {
    if (m_iPressedPart != kHfcScrollPartNone) {
        m_iPressedPart = kHfcScrollPartNone;
        // Redrawn so that a pressed arrow goes back to its resting frame.
        SetDirty(true);
    }
    return true;
}

void CHfcCtrlScrollBar::Draw(CHfcDrawContext* dc) {
    if (!dc || !m_bVisible) return;
    dc->ClearRect(&m_mRect);
    // Colour 0 means no fill, which leaves the cleared area as it is.
    if (m_uBackColor != 0) {
        dc->SetBrushColor(m_uBackColor);
        dc->FillRect(&m_mRect);
    }
    if (m_mParam.pBackground) dc->CopyBmp(&m_mRect, m_mParam.pBackground, m_mParam.iBackX, m_mParam.iBackY);
    const int l = m_mRect.left, t = m_mRect.top, bw = m_iButtonWidth, bh = m_iButtonHeight;
    dc->SetBrushColor(m_mParam.uFrameColor);
    // The track's two side lines, then the thumb between them.
    if (IsVertical()) {
        if (m_iTrackLength >= 1) {
            dc->FillRect(l, t + bh, 1, m_iTrackLength);
            dc->FillRect(l + bw - 1, t + bh, 1, m_iTrackLength);
        }
        // One pixel in from both side lines: with a 16-pixel button the lines are at 0 and 15 and
        // the thumb covers 1 to 14.
        if (IsActive()) dc->FillRect(l + 1, t + bh + m_iThumbPosition, bw - 2, m_iThumbSize);
    } else {
        if (m_iTrackLength >= 1) {
            dc->FillRect(l + bw, t, m_iTrackLength, 1);
            dc->FillRect(l + bw, t + bh - 1, m_iTrackLength, 1);
        }
        if (IsActive()) dc->FillRect(l + bw + m_iThumbPosition, t + 1, m_iThumbSize, bh - 2);
    }
    CHfcBmp* strip = m_mParam.pArrowStrip;
    if (!strip) return;
    // Frames 0 to 3 belong to the first button and 4 to 7 to the second; pressed adds 1 and
    // inactive adds 2. A pressed second button on an active bar is frame 5, read from row 80 when
    // frames are 16 high.
    const int inactive = IsActive() ? 0 : 2;
    const int first = 0 + (m_iPressedPart == kHfcScrollPartLineUp ? 1 : 0) + inactive;
    const int second = 4 + (m_iPressedPart == kHfcScrollPartLineDown ? 1 : 0) + inactive;
    dc->CopyBmp(l, t, bw, bh, strip, 0, first * bh);
    if (IsVertical())
        dc->CopyBmp(l, m_mRect.bottom - bh, bw, bh, strip, 0, second * bh);
    else
        dc->CopyBmp(m_mRect.right - bw, t, bw, bh, strip, 0, second * bh);
}
