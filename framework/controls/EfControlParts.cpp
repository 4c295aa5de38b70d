/*
 * Holds the children of a composite in one list and passes each call on to their platform controls
 * in the order of adoption. Adopt comes first, then AddToLayer, which registers the children
 * present at that moment and remembers the layer. Destroy needs that layer to take them out again
 * before it gives up the list's reference to each child.
 */
#include "framework/controls/EfControlParts.h"

#include "framework/controls/EfControl.h"
#include "framework/ui/EfWindowLayer.h"
#include "platform/controls/HfcControl.h"
#include "platform/ui/HfcMouse.h"

bool CEfControlParts::Adopt(CEfControl* child, CHfcControlListener* composite) {
    if (!child || !child->GetHfcControl()) return false;
    try {
        m_aChildren.push_back(child);
    } catch (...) {
        // The child counts as handed over even when the list cannot grow, so it is destroyed and
        // released here and the caller has nothing left to free.
        child->GetHfcControl()->Destroy();
        child->Release();
        return false;
    }
    CHfcControl* platform = child->GetHfcControl();
    platform->Show(false);
    platform->SetCursorId(kPressedCursor);
    child->EfSetListener(composite);
    return true;
}

bool CEfControlParts::AddToLayer(CEfWindowLayer* layer) {
    if (!layer) return false;
    m_pLayer = layer;
    bool added = true;
    // AddControl stands to the left of && so that it runs for every child. With the operands
    // swapped, the first failure would skip the rest; as it is, results of true, false, true still
    // register the third child and return false.
    for (CEfControl* child : m_aChildren) added = layer->AddControl(child->GetHfcControl(), true) && added;
    return added;
}

void CEfControlParts::Destroy() {
    for (CEfControl* child : m_aChildren) {
        CHfcControl* platform = child->GetHfcControl();
        // The layer lets go of the control before it is destroyed, and Release comes last because
        // the platform pointer was obtained from the child. The layer is null when AddToLayer
        // never ran. A second call finds an empty list and does nothing.
        if (m_pLayer) m_pLayer->RemoveControl(platform, true);
        platform->Destroy();
        child->Release();
    }
    m_aChildren.clear();
    m_pLayer = nullptr;
}

void CEfControlParts::Show(bool redraw) {
    for (CEfControl* child : m_aChildren) child->GetHfcControl()->Show(redraw);
}

void CEfControlParts::Hide(bool redraw) {
    for (CEfControl* child : m_aChildren) child->GetHfcControl()->Hide(redraw);
}

void CEfControlParts::Enable(bool redraw) {
    for (CEfControl* child : m_aChildren) child->GetHfcControl()->Enable(redraw);
}

void CEfControlParts::Disable(bool redraw) {
    for (CEfControl* child : m_aChildren) child->GetHfcControl()->Disable(redraw);
}

void CEfControlParts::SetDirty() {
    for (CEfControl* child : m_aChildren) child->GetHfcControl()->SetDirty(true);
}

void CEfControlParts::Update(bool force, bool flush) {
    for (CEfControl* child : m_aChildren) child->GetHfcControl()->Update(force, flush);
}

void CEfControlParts::Idle(int milliseconds) {
    for (CEfControl* child : m_aChildren) child->GetHfcControl()->OnIdle(milliseconds);
}

void CEfControlParts::IdleDraw() {
    for (CEfControl* child : m_aChildren) child->GetHfcControl()->IdleDraw();
}

bool CEfControlParts::Holds(const CHfcControl* control) const {
    for (CEfControl* child : m_aChildren)
        if (child->GetHfcControl() == control) return true;
    return false;
}

bool CEfControlParts::HoldsCapture() const {
    CHfcMouse* mouse = CHfcMouse::GetInstance();
    if (!mouse) return false;
    for (CEfControl* child : m_aChildren)
        if (mouse->GetCapture() == static_cast<CHfcMouseListener*>(child->GetHfcControl())) return true;
    return false;
}
