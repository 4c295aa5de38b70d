/*
 * Groups layers so that they enter and leave a window together, although the window is also given
 * each child directly. EfAddLayer and EfRemoveLayer change m_aChildren and the window in step.
 * When the container leaves its window, the children move to m_aSavedChildren, and they are added
 * again when it returns. The lists hold plain pointers and these functions delete no child.
 */
#include "framework/ui/EfContainerLayer.h"

#include <algorithm>

#include "framework/ui/EfWalkCopy.h"
#include "framework/ui/EfWindowBase.h"
#include "platform/ui/HfcWindow.h"

bool CEfContainerLayer::Create(int x, int y, int width, int height, CEfWindowBase* parent) {
    m_aChildren.clear();
    // The parent must be both a CEfWindowBase and a CHfcWindow, since each side is used below; an
    // object that is only the first is refused.
    CHfcWindow* window = dynamic_cast<CHfcWindow*>(parent);
    if (!parent || !window) return false;
    // It never draws: a one-pixel bitmap, whatever its rectangle.
    if (!CreateSized(x, y, width, height, 1, 1)) return false;
    SetParentWindow(window);
    EfSetParentWindow(parent);
    return OnCreate();
}

bool CEfContainerLayer::HoldsChild(const CEfWindowLayer* child) const {
    return child && std::find(m_aChildren.begin(), m_aChildren.end(), child) != m_aChildren.end();
}

int CEfContainerLayer::GetWidth() const {
    return GetRect().right - GetRect().left;
}

int CEfContainerLayer::GetHeight() const {
    return GetRect().bottom - GetRect().top;
}

bool CEfContainerLayer::EfAddLayer(CEfWindowLayer* child, bool show) {
    if (!child) return false;
    CEfWindowBase* window = EfGetParentWindow();
    child->EfSetParentWindow(window);
    child->EfSetContainerLayer(this);
    // A child held already, for instance one added before there was a window, is not listed twice
    // but is still passed on to the window.
    if (!HoldsChild(child)) {
        try {
            m_aChildren.push_back(child);
        } catch (...) {
            return false;
        }
    }
    if (!window) return false;
    window->EfAddLayer(child, show);
    return true;
}

bool CEfContainerLayer::EfRemoveLayer(CEfWindowLayer* child, bool redraw) {
    if (!HoldsChild(child)) return false;
    m_aChildren.erase(std::find(m_aChildren.begin(), m_aChildren.end(), child));
    CEfWindowBase* window = EfGetParentWindow();
    if (!window) return false;
    if (!window->EfRemoveLayer(child, redraw)) return false;
    child->EfSetParentWindow(nullptr);
    child->EfSetContainerLayer(nullptr);
    return true;
}

bool CEfContainerLayer::EfReplaceLayer(CEfWindowLayer* oldChild, CEfWindowLayer* newChild, bool redraw) {
    if (!oldChild || !newChild) return false;
    if (!EfRemoveLayer(oldChild, redraw)) return false;
    // A child not held before goes to the end of the list, not into the old one's place, and
    // redraw serves as its show flag.
    return EfAddLayer(newChild, redraw);
}

template <class Call>
void CEfContainerLayer::ForEachChild(Call call) {
    // A child may change the list while it is called: each is looked up again before its call.
    CEfWalkCopy<CEfWindowLayer*> children(m_aIdleSpare);
    children.Items().assign(m_aChildren.begin(), m_aChildren.end());
    // The lookup compares pointers only, so a child removed and deleted during an earlier call is
    // not dereferenced.
    for (CEfWindowLayer* child : children.Items())
        if (HoldsChild(child)) call(child);
}

void CEfContainerLayer::OnIdle(int elapsedMs) {
    ForEachChild([elapsedMs](CEfWindowLayer* child) { child->OnIdle(elapsedMs); });
}

void CEfContainerLayer::IdleDraw() {
    ForEachChild([](CEfWindowLayer* child) { child->IdleDraw(); });
}

void CEfContainerLayer::OnEfRemoveLayer(bool redraw) {
    // A filled list means the children were taken out already and wait for OnEfAddLayer.
    if (!m_aSavedChildren.empty()) return;
    // The loop walks a copy because EfRemoveLayer erases from m_aChildren.
    const std::vector<CEfWindowLayer*> children = m_aChildren;
    for (CEfWindowLayer* child : children) {
        try {
            m_aSavedChildren.push_back(child);
        } catch (...) {
        }
        EfRemoveLayer(child, redraw);
    }
}

void CEfContainerLayer::OnEfAddLayer(bool redraw) {
    const std::vector<CEfWindowLayer*> saved = std::move(m_aSavedChildren);
    // The saved list is empty before any child is added, so the guard in OnEfRemoveLayer lets the
    // next removal save again.
    m_aSavedChildren.clear();
    for (CEfWindowLayer* child : saved) EfAddLayer(child, redraw);
}
