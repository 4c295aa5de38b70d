/*
 * Shows one frame of a vertical strip, chosen by the control's value. Create copies the record and
 * resolves the strip before the platform part is made; Draw then works from the platform part's
 * parameters, while Erase uses the copied record. Left presses and releases are handed to the
 * listener.
 */
#include "framework/controls/EfControlBitmapList.h"

#include "framework/controls/EfControlResources.h"
#include "platform/ui/HfcDrawContext.h"

CEfControlBitmapList::~CEfControlBitmapList() {
    if (m_bCreated) Destroy();
}

bool CEfControlBitmapList::Create(const tagEfControlBitmapListParam* record, int id, int type,
                                  tagEfControlInformation* info) {
    SetHfcControl(this);
    SetInformation(info);
    // The platform pointer and the information are already set at this point, even when Create
    // goes on to return false.
    if (!record) return false;
    m_mRecord = *record;
    CHfcBmp* strip = EfResolveBitmap(record->pBitmap, record->szBitmapName);
    if (!strip) return false;
    const tagHfcCtrlBitmapListParam p{
        record->iX, record->iY,     0, 0, strip, record->pBackground, record->iBackX, record->iBackY,
        0,          record->iFrames};
    return CHfcCtrlBitmapList::Create(&p, id, type);
}

bool CEfControlBitmapList::Destroy() {
    ResetInformation();
    return CHfcCtrlBitmapList::Destroy();
}

bool CEfControlBitmapList::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers) {
    // The listener's answer is the result; the platform class's own press handling is not called.
    return m_pListener && m_pListener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers);
}

bool CEfControlBitmapList::OnHfcMouseLButtonUp(CHfcMouse*, int x, int y, int modifiers) {
    return m_pListener && m_pListener->OnHfcCtrlMouseLButtonUp(this, x, y, modifiers);
}

void CEfControlBitmapList::Draw(CHfcDrawContext* dc) {
    const tagHfcCtrlBitmapListParam& p = GetParam();
    if (!dc || !m_bVisible || !p.pBmp) return;
    if (p.pBmpBack) dc->CopyBmp(&m_mRect, p.pBmpBack, p.iBackX, p.iBackY);
    // Frames are stacked downwards, so the source row is value times frame height: value 3 with
    // frames 20 high reads from row 60. The disabled frame uses the same row, drawn with
    // m_fDisabledAlpha.
    if (m_bEnabled)
        dc->CopyBmp(&m_mRect, p.pBmp, 0, m_iValue * p.height);
    else
        dc->CopyBmpAlpha(&m_mRect, p.pBmp, m_fDisabledAlpha, 0, m_iValue * p.height);
    if (GetFocusEnable() && IsFocused()) DrawFocus(dc);
}

void CEfControlBitmapList::Erase(CHfcDrawContext* dc) {
    EfEraseFromBackground(dc, m_mRect, m_mRecord.pBackground, m_mRecord.iBackX, m_mRecord.iBackY);
}
