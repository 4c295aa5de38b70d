/*
 * Shows one frame of a vertical bitmap strip, picked by the control's integer value. Create copies
 * the record, fills in missing sizes and derives the range that SetIntValue clamps to, and Draw
 * turns the value into a row offset in the strip. Destroy puts the default record back, which
 * leaves Draw no bitmap to read.
 */
#include "platform/controls/HfcCtrlBitmapList.h"

#include <algorithm>

#include "platform/ui/HfcBmp.h"
#include "platform/ui/HfcDrawContext.h"

const tagHfcCtrlBitmapListParam CHfcCtrlBitmapList::sm_mInitParam = {0,       0, 0, 0, nullptr,
                                                                     nullptr, 0, 0, 0, 1};

CHfcCtrlBitmapList::CHfcCtrlBitmapList() : m_mParam(sm_mInitParam) {}

CHfcCtrlBitmapList::~CHfcCtrlBitmapList() {
    if (m_bCreated) Destroy();
}

bool CHfcCtrlBitmapList::Create(const tagHfcCtrlBitmapListParam* param, int id, int userValue) {
    if (!param || !param->pBmp) return false;
    m_mParam = *param;
    // At least one frame, so the division below is never by zero and the range never ends below 0.
    // A strip 320 high with 4 frames gives a height of 80, and value 2 is then copied from row
    // 160.
    m_mParam.iFrames = std::max(m_mParam.iFrames, 1);
    if (m_mParam.width == 0) m_mParam.width = param->pBmp->GetWidth();
    if (m_mParam.height == 0) m_mParam.height = param->pBmp->GetHeight() / m_mParam.iFrames;
    m_mRect = {m_mParam.x, m_mParam.y, m_mParam.x + m_mParam.width, m_mParam.y + m_mParam.height};
    ComputeOuterRect();
    m_iMinValue = 0;
    m_iMaxValue = m_mParam.iFrames - 1;
    m_iId = id;
    m_iUserValue = userValue;
    m_bEnabled = true;
    m_bCreated = true;
    return true;
}

bool CHfcCtrlBitmapList::Destroy() {
    m_mParam = sm_mInitParam;
    return CHfcControl::Destroy();
}

void CHfcCtrlBitmapList::SetIntValue(int value, bool redraw) {
    value = std::min(std::max(value, GetMinIntValue()), GetMaxIntValue());
    if (value == m_iValue) return;
    m_iValue = value;
    if (redraw) SetDirty(true);
}

void CHfcCtrlBitmapList::Draw(CHfcDrawContext* dc) {
    if (!dc || !m_bVisible || !m_mParam.pBmp) return;
    if (m_mParam.pBmpBack) dc->CopyBmp(&m_mRect, m_mParam.pBmpBack, m_mParam.iBackX, m_mParam.iBackY);
    dc->CopyBmp(&m_mRect, m_mParam.pBmp, 0, m_iValue * m_mParam.height);
}
