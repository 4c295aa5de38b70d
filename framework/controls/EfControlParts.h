#pragma once

#include <vector>

class CEfControl;
class CEfWindowLayer;
class CHfcControl;
class CHfcControlListener;

// The child controls of a composite control. Each child carries the composite's id, reports to
// the composite, shows the pressed cursor while pressed and is registered with the layer's
// platform controls only, before the composite itself; it lives and goes with the composite.
class CEfControlParts {
public:
    static constexpr int kPressedCursor = 10;

    CEfControlParts() = default;
    ~CEfControlParts() { Destroy(); }
    CEfControlParts(const CEfControlParts&) = delete;
    CEfControlParts& operator=(const CEfControlParts&) = delete;

    // Takes a created child: hidden until shown, reporting to composite. A null child (one that
    // could not be created) is refused.
    bool Adopt(CEfControl* child, CHfcControlListener* composite);
    // Registers every child with the layer's platform controls, in the order they were adopted.
    bool AddToLayer(CEfWindowLayer* layer);
    // Out of the layer, destroyed and released, in the order they were adopted.
    void Destroy();

    void Show(bool redraw);
    void Hide(bool redraw);
    void Enable(bool redraw);
    void Disable(bool redraw);
    void SetDirty();
    void Update(bool force, bool flush);
    void Idle(int milliseconds);
    void IdleDraw();

    bool Holds(const CHfcControl* control) const;
    bool HoldsCapture() const;

private:
    std::vector<CEfControl*> m_aChildren;
    CEfWindowLayer* m_pLayer = nullptr;
};
