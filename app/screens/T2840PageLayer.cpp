/*
 * Ties a page's window layer to the host's notifications for as long as the page exists.
 * CreatePageLayer registers the page once its window stands, and Destroy unregisters it before the
 * window goes.
 */
#include "app/screens/T2840PageLayer.h"

#include "app/screens/T2840PageSupport.h"
#include "framework/core/EfResourceManager.h"

CT2840PageLayer::~CT2840PageLayer() {
    // Named with its class because virtual calls in a destructor reach no further than this class
    // anyway.
    if (IsCreated()) CT2840PageLayer::Destroy();
}

bool CT2840PageLayer::CreatePageLayer(const char* background, int x, int y, int width, int height,
                                      CEfWindowBase* parent, int dataId) {
    SetBackground(GetBitmap(background));
    m_iDataId = dataId;
    if (!CT2840LayerBase::Create(x, y, width, height, parent)) return false;
    T2840MarkOpaqueWhenCovered(this, width, height);
    m_mRegistration.Add(this);
    Refresh(false);
    return true;
}

bool CT2840PageLayer::Destroy() {
    m_mRegistration.Remove();
    return CT2840LayerBase::Destroy();
}

CT2840AllData* CT2840PageLayer::GetDocument() const {
    return T2840DocumentOf(m_iDataId);
}

CT2840GlobalData* CT2840PageLayer::GetGlobalData() const {
    return T2840GlobalDataOf(m_iDataId);
}
