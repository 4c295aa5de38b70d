/*
 * Builds a two-state button and a static caption from one record and runs them as a single
 * control. A left press on either part is offered to the listener under the check box's own
 * identity; if the listener doesn't take it, it becomes a proposal of the opposite value. The
 * press itself changes nothing: the new state is stored and shown on the button when SetIntValue
 * is called.
 */
#include "framework/controls/EfControlCheckBox.h"

#include <algorithm>
#include <new>

#include "framework/controls/EfControlButton.h"
#include "framework/controls/EfControlResources.h"
#include "framework/controls/EfControlStaticText.h"
#include "framework/ui/EfWindowLayer.h"

CEfControlCheckBox::~CEfControlCheckBox() {
    if (m_bCreated) CEfControlCheckBox::Destroy();
}

bool CEfControlCheckBox::Create(const tagEfControlCheckBoxParam* record, CEfWindowLayer* layer, int id,
                                int type, tagEfControlInformation* info) {
    SetHfcControl(this);
    SetInformation(info);
    if (!record || !layer) return false;
    m_mRecord = *record;
    // Forces a terminator, so a caption that fills the array loses its last character.
    m_mRecord.szCaption[sizeof m_mRecord.szCaption - 1] = 0;
    const tagEfControlCheckBoxParam& r = m_mRecord;

    // The offsets go on both the place and the background point, so the button takes the
    // background lying under it: iX 100, iBackX 20 and offset 4 give 104 and 24.
    m_pButton = EfCreatePartButton(r.iX + r.iButtonOffsetX, r.iY + r.iButtonOffsetY,
                                   r.iBackX + r.iButtonOffsetX, r.iBackY + r.iButtonOffsetY,
                                   r.szButtonBitmapName, r.pButtonBitmap, r.pBackground, 2, id);
    if (!m_mParts.Adopt(m_pButton, this)) return false;

    tagEfControlStaticTextParam t{};
    t.iX = r.iX + r.iCaptionOffsetX;
    t.iY = r.iY + r.iCaptionOffsetY;
    t.iBackX = r.iBackX + r.iCaptionOffsetX;
    t.iBackY = r.iBackY + r.iCaptionOffsetY;
    // What is left between the caption's start and the right edge: width 120 with offset 20 leaves
    // 100.
    t.iWidth = r.iWidth - r.iCaptionOffsetX;
    t.iHeight = r.iHeight;
    EfCopyName(t.szFontName, r.szCaptionFontName);
    t.pGlyphBitmap = r.pCaptionGlyphBitmap;
    t.pBackground = r.pBackground;
    t.iMaxLength = r.iCaptionMaxLength;
    // Points into the member copy, so the text stays valid after the caller's record is gone.
    t.pszText = m_mRecord.szCaption;
    t.bProportional = r.bProportional;
    t.pFont = r.pCaptionFont;
    t.uTextColor = r.uCaptionColor;
    m_pCaption = new (std::nothrow) CEfControlStaticText;
    // The caption carries the check box's own information.
    if (m_pCaption && !m_pCaption->Create(&t, id, CEfControlStaticText::kType, info)) {
        // Not adopted yet, so a caption that failed to create has to be released here.
        m_pCaption->Release();
        m_pCaption = nullptr;
    }
    if (!m_mParts.Adopt(m_pCaption, this)) return false;

    m_iMinValue = 0;
    m_iMaxValue = 1;
    SetBackground(r.pBackground, r.iBackX, r.iBackY);
    FinishCreate({r.iX, r.iY, r.iX + r.iWidth, r.iY + r.iHeight}, id, type, layer);
    return true;
}

bool CEfControlCheckBox::Destroy() {
    // Cleared before the base teardown, so that SetIntValue, which tests m_pButton, can't reach
    // the button any more.
    m_pButton = nullptr;
    m_pCaption = nullptr;
    return CEfCompositeControl::Destroy();
}

void CEfControlCheckBox::SetIntValue(int value, bool redraw) {
    // The maximum is applied last and wins if the bounds ever cross: with minimum 3 and maximum 1
    // the result is 1.
    value = std::min(std::max(value, m_iMinValue), m_iMaxValue);
    if (value == m_iValue) return;
    m_iValue = value;
    // The button is given true whatever redraw says; redraw governs just the check box's own dirty
    // mark.
    if (m_pButton) m_pButton->SetValue(value, true);
    if (redraw) SetDirty(true);
}

bool CEfControlCheckBox::OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int modifiers) {
    CHfcControlListener* listener = EfGetListener();
    // Asked before the enabled test, so the listener hears presses on a disabled check box too.
    if (listener && listener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers)) return true;
    if (!m_bEnabled || !m_mParts.Holds(control)) return false;
    // Proposed on the press: the button neither presses nor holds the mouse.
    OnButtonPressed();
    return true;
}

void CEfControlCheckBox::OnButtonPressed() {
    // 0 proposes 1 and 1 proposes 0; without a listener the press has no effect.
    if (CHfcControlListener* listener = EfGetListener())
        listener->OnHfcCtrlIntValueChanged(this, 1 - GetValue());
}
