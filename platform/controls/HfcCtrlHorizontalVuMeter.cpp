/*
 * Shows a decibel level that SetFloatValue can only raise and OnIdle lets fall, together with a
 * peak that is held for a set time. PositionOf turns both into pixel columns, and DrawMeter copies
 * that part of the fully lit bar over the background. The fall and the end of the hold both depend
 * on OnIdle being called with the elapsed milliseconds. The mouse changes no value here; it only
 * tells the listener when an edit begins and ends.
 */
#include "platform/controls/HfcCtrlHorizontalVuMeter.h"

#include <algorithm>
#include <cmath>

#include "platform/controls/HfcControlListener.h"
#include "platform/ui/HfcBmp.h"
#include "platform/ui/HfcDrawContext.h"
#include "platform/ui/HfcKey.h"

const tagHfcCtrlHorizontalVuMeterParam CHfcCtrlHorizontalVuMeter::sm_mInitParam = {
    0, 0, 1, 1, nullptr, nullptr, 0, 0, 0, -60.0f, 0.0f, 0.0f, 3000.0f, 0};

CHfcCtrlHorizontalVuMeter::CHfcCtrlHorizontalVuMeter() : m_mParam(sm_mInitParam) {}

CHfcCtrlHorizontalVuMeter::~CHfcCtrlHorizontalVuMeter() {
    if (m_bCreated) Destroy();
}

bool CHfcCtrlHorizontalVuMeter::Create(const tagHfcCtrlHorizontalVuMeterParam* param, int id, int userValue) {
    if (!param || !param->pBmpBar) return false;
    m_mParam = *param;
    if (m_mParam.width == 0) m_mParam.width = param->pBmpBar->GetWidth();
    if (m_mParam.height == 0) m_mParam.height = param->pBmpBar->GetHeight();
    m_mRect = {m_mParam.x, m_mParam.y, m_mParam.x + m_mParam.width, m_mParam.y + m_mParam.height};
    ComputeOuterRect();
    SetMinFloatValue(m_mParam.fMin);
    SetMaxFloatValue(m_mParam.fMax);
    // Starting at the minimum lights no column, and the zero counter hides the peak.
    m_fValue = m_fPeak = m_mParam.fMin;
    m_iHoldCounter = 0;
    m_iId = id;
    m_iUserValue = userValue;
    m_bEnabled = true;
    m_bCreated = true;
    return true;
}

bool CHfcCtrlHorizontalVuMeter::Destroy() {
    m_mParam = sm_mInitParam;
    return CHfcControl::Destroy();
}

void CHfcCtrlHorizontalVuMeter::SetFloatValue(float value, bool redraw) {
    // An amplitude of 1 becomes 0 dB and 0.1 becomes -20 dB. Zero gives minus infinity, which
    // loses to the current level below; a negative amplitude gives NaN, which the next test drops.
    if (m_mParam.fInputDb == 0.0f) value = 20.0f * std::log10(value);
    // A level that is no number would make the drawing's arithmetic meaningless: it is no level.
    if (std::isnan(value)) return;
    float level = std::max(value, m_fValue);
    level = std::min(std::max(level, GetMinFloatValue()), GetMaxFloatValue());
    // Reaching the same peak again also restarts the hold time.
    if (level >= m_fPeak) {
        m_fPeak = level;
        m_iHoldCounter = m_mParam.iPeakHoldMs;
    }
    if (level != m_fValue) {
        m_fValue = level;
        if (redraw) SetDirty(true);
    }
}

void CHfcCtrlHorizontalVuMeter::OnIdle(int milliseconds) {
    if (m_iHoldCounter > 0) {
        m_iHoldCounter -= milliseconds;
        if (m_iHoldCounter <= 0) {
            // Back at the minimum, the peak gives way to whatever level SetFloatValue handles
            // next.
            m_fPeak = GetMinFloatValue();
            m_iHoldCounter = 0;
            SetDirty(true);
        }
    }
    // The rate is per second and the time in milliseconds: 3000 dB per second over 10 ms lowers
    // the level by 30 dB, and never below the minimum.
    const float fallen =
        std::max(GetMinFloatValue(), m_fValue - 0.001f * m_mParam.fFallRate * float(milliseconds));
    // A meter at rest on its minimum asks for no redraw.
    if (fallen != m_fValue) {
        m_fValue = fallen;
        SetDirty(true);
    }
    CHfcControl::OnIdle(milliseconds);
}

bool CHfcCtrlHorizontalVuMeter::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers) {
    if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers)) return true;
    if (CHfcKey* key = CHfcKey::GetInstance()) key->ReleaseFocus();
    SetMouseCapture();
    if (m_pListener) m_pListener->OnHfcCtrlBeginEdit(this);
    return true;
}

bool CHfcCtrlHorizontalVuMeter::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) {
    return OnHfcMouseLButtonDown(mouse, x, y, modifiers);
}

bool CHfcCtrlHorizontalVuMeter::OnHfcMouseLButtonUp(CHfcMouse*, int, int, int) {
    if (m_pListener) m_pListener->OnHfcCtrlEndEdit(this);
    ReleaseMouseCapture();
    return true;
}

int CHfcCtrlHorizontalVuMeter::PositionOf(float level) const {
    const float range = m_fMaxValue - m_fMinValue;
    // Written as a negation so that a NaN range is caught along with an empty or reversed one,
    // before the division.
    if (!(range > 0.0f)) return 0;
    // For -60 to 0 dB and a width of 120, a level of -15 dB gives 45 / 60 * 120 = 90 columns.
    const float position = (level - m_fMinValue) / range * float(m_mParam.width);
    return int(std::clamp(position, 0.0f, float(m_mParam.width)));
}

int CHfcCtrlHorizontalVuMeter::GetLitWidth() const {
    return PositionOf(m_fValue);
}

int CHfcCtrlHorizontalVuMeter::GetPeakPosition() const {
    // A hold time of 0 never sets the counter above zero, so such a meter shows no peak.
    return m_iHoldCounter > 0 ? PositionOf(m_fPeak) : 0;
}

void CHfcCtrlHorizontalVuMeter::DrawMeter(CHfcDrawContext* dc, float alpha) {
    dc->ClearRect(&m_mRect);
    if (m_mParam.pBmpBack) dc->CopyBmp(&m_mRect, m_mParam.pBmpBack, m_mParam.iBackX, m_mParam.iBackY);
    if (!m_mParam.pBmpBar) return;
    const int left = m_mRect.left, top = m_mRect.top, height = m_mRect.bottom - top;
    const int lit = GetLitWidth(), peak = GetPeakPosition();
    auto copy = [&](int x, int w, int sx) {
        if (alpha >= 1.0f)
            dc->CopyBmp(x, top, w, height, m_mParam.pBmpBar, sx, 0);
        else
            dc->CopyBmpAlpha(x, top, w, height, m_mParam.pBmpBar, alpha, sx, 0);
    };
    if (lit > 0) copy(left, lit, 0);
    // The peak is a single column, cut from the same place in the bar: position 90 shows column
    // 89.
    if (peak > 0) copy(left + peak - 1, 1, peak - 1);
}

void CHfcCtrlHorizontalVuMeter::Draw(CHfcDrawContext* dc) {
    if (dc && m_bVisible) DrawMeter(dc, 1.0f);
}
