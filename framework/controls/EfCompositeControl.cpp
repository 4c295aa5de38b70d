/*
 * Keeps a control made of child controls in step with its children: enabling, showing, hiding,
 * updating and idling go to m_mParts first and to CHfcControl second. FinishCreate fills in the
 * state and puts the parts into the layer, and Destroy takes down the parts, the layer pointer and
 * the information before the platform part. Erase paints from the background stored by
 * SetBackground.
 */
#include "framework/controls/EfCompositeControl.h"

#include "framework/controls/EfControlResources.h"

CEfCompositeControl::~CEfCompositeControl() {
    if (m_bCreated) CEfCompositeControl::Destroy();
}

void CEfCompositeControl::FinishCreate(const tagHfcRect& rect, int id, int type, CEfWindowLayer* layer) {
    m_mRect = rect;
    ComputeOuterRect();
    m_iId = id;
    m_iUserValue = type;
    m_bDirty = true;
    m_bCreated = true;
    m_bEnabled = true;
    m_mParts.AddToLayer(layer);
    m_pLayer = layer;
}

void CEfCompositeControl::SetBackground(CHfcBmp* background, int backX, int backY) {
    m_pBackground = background;
    m_iBackX = backX;
    m_iBackY = backY;
}

bool CEfCompositeControl::Destroy() {
    m_mParts.Destroy();
    m_pLayer = nullptr;
    ResetInformation();
    return CHfcControl::Destroy();
}

void CEfCompositeControl::SetEnabled(bool enabled) {
    if (enabled)
        Enable(true);
    else
        Disable(true);
}

void CEfCompositeControl::Enable(bool redraw) {
    m_mParts.Enable(redraw);
    CHfcControl::Enable(redraw);
}

void CEfCompositeControl::Disable(bool redraw) {
    m_mParts.Disable(redraw);
    CHfcControl::Disable(redraw);
}

void CEfCompositeControl::Show(bool redraw) {
    SetDirty(true);
    m_mParts.Show(redraw);
    CHfcControl::Show(redraw);
    OnPartsShown();
}

void CEfCompositeControl::Hide(bool redraw) {
    SetDirty(true);
    OnHidingParts();
    m_mParts.Hide(redraw);
    CHfcControl::Hide(redraw);
}

void CEfCompositeControl::Update(bool force, bool flush) {
    // Passes the control's dirtiness to the parts before they update, so that they are already
    // marked when Update reaches them.
    if (IsDirty()) m_mParts.SetDirty();
    m_mParts.Update(force, flush);
    CHfcControl::Update(force, flush);
}

void CEfCompositeControl::OnIdle(int elapsedMs) {
    m_mParts.Idle(elapsedMs);
    // The qualified call updates the platform part alone; the virtual Update would run the parts'
    // Update as well.
    CHfcControl::Update(false, false);
}

void CEfCompositeControl::IdleDraw() {
    m_mParts.IdleDraw();
    CHfcControl::Update(false, false);
}

void CEfCompositeControl::Erase(CHfcDrawContext* dc) {
    EfEraseFromBackground(dc, m_mRect, m_pBackground, m_iBackX, m_iBackY);
}
