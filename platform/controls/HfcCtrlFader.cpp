/*
 * Turns presses and drags into proposed integer values, and draws the thumb where the current
 * value puts it. The mouse handlers work on m_iDragValue and give the listener a clipped copy;
 * m_iValue and the thumb follow only when SetIntValue is called. The value and range setters rerun
 * CalcPosition, so m_iThumbPosition always comes from the value, the range and the track. A drag
 * runs from a press in the thumb's band until the button is released or the capture is lost, and
 * m_bDragging marks that time.
 */
#include "platform/controls/HfcCtrlFader.h"

#include <algorithm>
#include <climits>

#include "platform/controls/HfcControlListener.h"
#include "platform/controls/HfcCtrlValueMath.h"
#include "platform/core/HfcUtil.h"
#include "platform/ui/HfcBmp.h"
#include "platform/ui/HfcDrawContext.h"
#include "platform/ui/HfcKey.h"
#include "platform/ui/HfcMouse.h"

// The defaults are kept by reference for Destroy to copy back, so the record passed in must
// outlive the control.
CHfcCtrlFader::CHfcCtrlFader(bool vertical, const tagHfcCtrlFaderParam& defaults)
    : m_mParam(defaults), m_bVertical(vertical), m_mDefaults(defaults) {}

bool CHfcCtrlFader::Create(const tagHfcCtrlFaderParam* param, int id, int userValue) {
    if (!param || !param->pThumb) return false;
    m_mParam = *param;
    CHfcBmp* thumb = m_mParam.pThumb;
    // This has to come before the size below is worked out: a thumb size taken from the bitmap
    // makes the horizontal fader's growth zero.
    if (m_mParam.iThumbWidth == 0) m_mParam.iThumbWidth = thumb->GetWidth();
    if (m_mParam.iThumbHeight == 0) m_mParam.iThumbHeight = thumb->GetHeight();
    int width = m_mParam.iWidth, height = m_mParam.iHeight;
    if (!m_bVertical) {
        // The size given is the track's: the thumb bitmap may stand out of it.
        width = thumb->GetWidth() + width - m_mParam.iThumbWidth;
        // With a thumb bitmap 14 high and a thumb height of 10, a height of 30 becomes 34.
        height = thumb->GetHeight() + height - m_mParam.iThumbHeight;
    }
    FinishCreate(m_mParam.iX, m_mParam.iY, width, height, id, userValue);
    // Both bounds go in before the value, because SetIntValue clips against the range as it stands
    // at that moment.
    SetMinIntValue(m_mParam.iMinValue, true);
    SetMaxIntValue(m_mParam.iMaxValue, true);
    SetIntValue(m_mParam.iValue, true);
    CalcPosition();
    m_bDragging = false;
    m_bDirty = true;
    return true;
}

bool CHfcCtrlFader::Destroy() {
    // The base first, while the control still counts as created: it gives up the keyboard focus.
    const bool done = CHfcControl::Destroy();
    m_mParam = m_mDefaults;
    m_bDragging = false;
    return done;
}

int CHfcCtrlFader::GetTravel() const {
    // Zero or negative when the thumb is as long as the track or longer; code that divides by the
    // travel tests for that first.
    return m_mParam.iTrackLength - (m_bVertical ? m_mParam.iThumbHeight : m_mParam.iThumbWidth);
}

void CHfcCtrlFader::CalcPosition() {
    const int travel = GetTravel();
    // The number of values in the range, both ends included, in 64 bits so that a range as wide as
    // int does not overflow. A maximum below the minimum gives zero or less, and the position then
    // stays 0.
    const int64_t span = int64_t(m_iMaxValue) + 1 - m_iMinValue;
    int64_t position = 0;
    // With a travel of 55 and a range of 0 to 48, the value 24 gives 56 * 24 / 49 = 27 and the
    // value 48 gives 54.
    if (travel > 0 && span > 0) position = (int64_t(travel) + 1) * (int64_t(m_iValue) - m_iMinValue) / span;
    position = std::clamp<int64_t>(position, 0, std::max(travel, 0));
    // The vertical fader has its maximum at the top.
    m_iThumbPosition = int32_t(m_bVertical ? std::max(travel, 0) - position : position);
}

void CHfcCtrlFader::SetIntValue(int value, bool redraw) {
    value = ClipIntValueRange(value);
    // Setting the value already shown asks for no redraw.
    if (value == m_iValue) return;
    m_iValue = value;
    CalcPosition();
    if (redraw) SetDirty(true);
}

void CHfcCtrlFader::SetMinIntValue(int value, bool redraw) {
    m_iMinValue = value;
    // The value is corrected first, since the position is computed from it. The position must be
    // redone even when the value stays, because the same value lies elsewhere in a new range.
    KeepValueInRange();
    CalcPosition();
    if (redraw) SetDirty(true);
}

void CHfcCtrlFader::SetMaxIntValue(int value, bool redraw) {
    m_iMaxValue = value;
    KeepValueInRange();
    CalcPosition();
    if (redraw) SetDirty(true);
}

// Only the coordinate along the track moves with m_iThumbPosition. The result is relative to the
// control, so the press handler compares it directly with x and y, while DrawThumb adds the
// control's corner. Right and bottom are exclusive.
tagHfcRect CHfcCtrlFader::GetThumbRect() const {
    if (m_bVertical)
        return {m_mParam.iThumbOffsetX, m_mParam.iThumbOffsetY + m_iThumbPosition,
                m_mParam.iThumbOffsetX + m_mParam.iThumbWidth,
                m_mParam.iThumbOffsetY + m_iThumbPosition + m_mParam.iThumbHeight};
    return {m_mParam.iThumbOffsetX + m_iThumbPosition, m_mParam.iThumbOffsetY,
            m_mParam.iThumbOffsetX + m_iThumbPosition + m_mParam.iThumbWidth,
            m_mParam.iThumbOffsetY + m_mParam.iThumbHeight};
}

tagHfcRect CHfcCtrlFader::GetBackgroundRect() const {
    if (m_bVertical) return m_mRect;
    // The horizontal fader's background covers the thumb bitmap's full size at the ends.
    CHfcBmp* thumb = m_mParam.pThumb;
    const int w = HfcGetRectWidth(&m_mRect) - m_mParam.iThumbWidth + (thumb ? thumb->GetWidth() : 0);
    const int h = HfcGetRectHeight(&m_mRect) - m_mParam.iThumbHeight + (thumb ? thumb->GetHeight() : 0);
    // A size that comes out negative gives an empty rectangle instead of an inverted one.
    return {m_mRect.left, m_mRect.top, m_mRect.left + std::max(w, 0), m_mRect.top + std::max(h, 0)};
}

void CHfcCtrlFader::Draw(CHfcDrawContext* dc) {
    if (!dc || !m_bVisible) return;
    // Either branch repaints the area before the thumb is drawn, so the thumb lies on top and its
    // previous image does not remain.
    if (m_mParam.pBackground) {
        tagHfcRect area = GetBackgroundRect();
        dc->CopyBmp(&area, m_mParam.pBackground, m_mParam.iBackX, m_mParam.iBackY);
    } else {
        dc->ClearRect(&m_mRect);
    }
    DrawThumb(dc, 1.0f);
}

void CHfcCtrlFader::DrawThumb(CHfcDrawContext* dc, float alpha) {
    CHfcBmp* thumb = m_mParam.pThumb;
    if (!dc || !thumb) return;
    const tagHfcRect t = GetThumbRect();
    // The horizontal thumb is drawn at its bitmap's own size, the vertical one at the thumb size.
    const int w = m_bVertical ? m_mParam.iThumbWidth : thumb->GetWidth();
    const int h = m_bVertical ? m_mParam.iThumbHeight : thumb->GetHeight();
    if (alpha < 1.0f)
        dc->CopyBmpAlpha(m_mRect.left + t.left, m_mRect.top + t.top, w, h, thumb, alpha, 0, 0);
    else
        dc->CopyBmp(m_mRect.left + t.left, m_mRect.top + t.top, w, h, thumb, 0, 0);
}

// Reports a clipped value and leaves m_iValue alone. Without a listener a drag therefore has no
// visible effect.
void CHfcCtrlFader::Propose(int value) {
    if (m_pListener) m_pListener->OnHfcCtrlIntValueChanged(this, ClipIntValueRange(value));
}

// A listener that answers true takes the press over and nothing else happens. Otherwise the
// capture is taken before the band is tested, so a press beside the band holds the mouse but
// starts no drag, and the moves that follow are ignored.
bool CHfcCtrlFader::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers) {
    if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers)) return true;
    if (CHfcKey* key = CHfcKey::GetInstance()) key->ReleaseFocus();
    m_bDragging = false;
    SetMouseCapture();
    if (m_bVertical) SetMouseCursorForMouseDown();
    // Only a press in the thumb's band across the track counts.
    const tagHfcRect thumb = GetThumbRect();
    const int across = m_bVertical ? x : y, along = m_bVertical ? y : x;
    const bool inBand = m_bVertical ? (across >= thumb.left && across < thumb.right)
                                    : (across >= thumb.top && across < thumb.bottom);
    if (!inBand) return true;
    if (m_pListener) m_pListener->OnHfcCtrlBeginEdit(this);
    int defaultValue = 0;
    // Only the horizontal fader has this path. The default is set directly instead of being
    // proposed, and the edit and the capture end at once, so no drag follows.
    if (!m_bVertical && (modifiers & 2) && m_pListener &&
        m_pListener->OnHfcCtrlDefaultIntValueRequired(this, &defaultValue)) {
        SetIntValue(defaultValue, true);
        m_pListener->OnHfcCtrlEndEdit(this);
        ReleaseMouseCapture();
        return true;
    }
    const bool onThumb = m_bVertical ? (along >= thumb.top && along < thumb.bottom)
                                     : (along >= thumb.left && along < thumb.right);
    // A press on the thumb itself starts from the current value, so the thumb does not jump.
    m_iDragValue = m_iValue;
    const int travel = GetTravel();
    if (!onThumb && travel > 0) {
        // A jump that puts the thumb's centre under the pointer.
        const int64_t offset =
            m_bVertical ? int64_t(travel) - (int64_t(y) - m_mParam.iThumbOffsetY - m_mParam.iThumbHeight / 2)
                        : int64_t(x) - m_mParam.iThumbOffsetX - m_mParam.iThumbWidth / 2;
        // With a travel of 55, a thumb 23 wide, no offset and a range of 0 to 48, a press at x =
        // 40 gives the offset 40 - 11 = 29 and the value 29 * 48 / 55 = 25. Near the ends the
        // result can leave the range; Propose clips what the listener sees.
        m_iDragValue =
            HfcSaturateInt(int64_t(m_iMinValue) + offset * (int64_t(m_iMaxValue) - m_iMinValue) / travel);
    }
    Propose(m_iDragValue);
    m_iLastCoordinate = along;
    m_bDragging = true;
    return true;
}

// The second press of a quick pair acts as an ordinary press, so it too can jump or start a drag.
bool CHfcCtrlFader::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) {
    return OnHfcMouseLButtonDown(mouse, x, y, modifiers);
}

bool CHfcCtrlFader::OnHfcMouseMove(CHfcMouse*, int x, int y, int modifiers) {
    if (m_pListener && m_pListener->OnHfcCtrlMouseMove(this, x, y, modifiers)) return true;
    // Without a drag the move counts as handled but changes nothing.
    if (!m_bDragging || !HoldsMouseCapture()) return true;
    const int64_t step = (modifiers & 1) ? m_mParam.iFineStep : m_mParam.iStep;
    const int along = m_bVertical ? y : x;
    // Up increases the vertical fader.
    const int64_t moved =
        m_bVertical ? int64_t(m_iLastCoordinate) - along : int64_t(along) - m_iLastCoordinate;
    // Each move adds only the pixels since the last one, so changing the modifier in the middle of
    // a drag affects only later movement. With a step of 2, ten pixels take 40 to 60. Saturation
    // stops the sum at the limits of int instead of letting it wrap.
    m_iDragValue = HfcSaturateInt(int64_t(m_iDragValue) + step * moved);
    Propose(m_iDragValue);
    m_iLastCoordinate = along;
    return true;
}

bool CHfcCtrlFader::OnHfcMouseLButtonUp(CHfcMouse*, int, int, int) {
    if (!HoldsMouseCapture()) return false;
    if (m_pListener) m_pListener->OnHfcCtrlEndEdit(this);
    // Cleared before the capture is released: a lost-capture call caused by the release then finds
    // no drag and does not end the edit a second time.
    m_bDragging = false;
    ReleaseMouseCapture();
    return true;
}

bool CHfcCtrlFader::OnHfcMouseLostCapture(CHfcMouse*) {
    if (!m_bDragging) return false;
    m_bDragging = false;
    if (m_pListener) m_pListener->OnHfcCtrlEndEdit(this);
    return true;
}
