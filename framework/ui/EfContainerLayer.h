#pragma once

#include <vector>

#include "framework/ui/EfWindowLayer.h"

// A layer without content of its own that holds child layers: a child added to the container is
// added to the container's window as well, and the container passes its idle calls on to its
// children (so a child hears two per window tick, one from the window and one from here). Its
// bitmap is 1 x 1 and never drawn; it takes part in the window's routing only by declining.
class CEfContainerLayer : public CEfWindowLayer {
public:
    CEfContainerLayer() = default;
    ~CEfContainerLayer() override = default;

    bool Create(int x, int y, int width, int height, CEfWindowBase* parent) override;
    bool Destroy() override { return CEfWindowLayer::Destroy(); }
    bool OnDestroy() override { return CEfWindowLayer::OnDestroy(); }
    void OnIdle(int elapsedMs) override;
    void IdleDraw() override;
    // The container left its window: its children leave too and are kept to come back with it.
    void OnEfRemoveLayer(bool redraw) override;
    void OnEfAddLayer(bool redraw) override;
    void OnRefresh() override {}
    bool RepaintsWholeStore(const tagHfcScale&) const override { return false; }

    // Makes the child the container's and adds it to the container's window; false without a
    // window (the child is still held then).
    virtual bool EfAddLayer(CEfWindowLayer* child, bool show);
    // False for a layer the container does not hold.
    virtual bool EfRemoveLayer(CEfWindowLayer* child, bool redraw);
    virtual bool EfReplaceLayer(CEfWindowLayer* oldChild, CEfWindowLayer* newChild, bool redraw);

    // The size of the container's rectangle.
    int GetWidth() const;
    int GetHeight() const;
    const std::vector<CEfWindowLayer*>& GetChildren() const { return m_aChildren; }
    bool HoldsChild(const CEfWindowLayer* child) const;

private:
    // Calls each child in order; one that leaves meanwhile is not called.
    template <class Call>
    void ForEachChild(Call call);

    std::vector<CEfWindowLayer*> m_aChildren;
    std::vector<CEfWindowLayer*> m_aSavedChildren;
    std::vector<CEfWindowLayer*> m_aIdleSpare;  // the storage of the idle pass's copy of the children
};
