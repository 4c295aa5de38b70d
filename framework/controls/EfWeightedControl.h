#pragma once

#include <algorithm>
#include <cstdint>

#include "framework/controls/EfControl.h"
#include "platform/controls/HfcControlListener.h"
#include "platform/controls/HfcCtrlValueMath.h"

class CHfcMouse;

// A framework control over a platform control that works in finer units: the control's values run
// from its minimum to its maximum, and each unit is weight units of the platform control, whose
// range runs from 0 to (maximum - minimum) x weight. The platform control thus drags smoothly while
// the owner hears only whole units; the control moves at once with the pointer. The arrow keys
// step a platform step (one unit of the weight), the wheel a twelfth of the range, or one unit with
// Shift. The faders and the knob are such controls.
template <class TPlatform>
class CEfWeightedControl : public TPlatform, public CEfControl {
public:
    // The key characters of the arrows.
    static constexpr int kLeft = 28, kRight = 29, kUp = 30, kDown = 31;

    // Platform units per unit, and a wheel notch's share of the range.
    virtual int GetShiftWeight() = 0;
    virtual int GetWheelWeight() { return 12; }

    int GetValue() override { return int(this->GetIntValue() / Weight() + int64_t(m_iMinimum)); }
    // An unchanged value does nothing; one outside the range stops at its end.
    void SetValue(int value, bool redraw) override {
        if (value == GetValue()) return;
        this->SetIntValue(ToPlatform(value), redraw);
    }
    int GetMinValue() override { return m_iMinimum; }
    int GetMaxValue() override { return m_iMaximum; }
    void SetMinValue(int value, bool redraw) override {
        m_iMinimum = value;
        ApplyRange(redraw);
    }
    void SetMaxValue(int value, bool redraw) override {
        m_iMaximum = value;
        ApplyRange(redraw);
    }

    // The platform control's proposal: taken at once; the owner hears it when a whole unit changed.
    void OnHfcCtrlIntValueChanged(CHfcControl* control, int platformValue) override {
        CHfcControlListener* listener = EfGetListener();
        if (!listener) return;
        const int before = GetValue();
        this->SetIntValue(platformValue, true);
        if (GetValue() != before) listener->OnHfcCtrlIntValueChanged(control, GetValue());
    }

    bool OnKeyDown(int character, int, int) override {
        if (!this->IsEnabled() || this->HoldsMouseCapture()) return false;
        int direction = 0;
        if (character == kRight || character == kUp) direction = 1;
        if (character == kLeft || character == kDown) direction = -1;
        if (!direction) return false;
        Propose(direction * int64_t(Weight()));
        return true;
    }

    bool OnHfcMouseWheelMoved(CHfcMouse*, int, int, int, int delta, int modifiers) override {
        if (!this->IsEnabled() || this->HoldsMouseCapture() || delta == 0) return false;
        const int64_t span = int64_t(this->GetMaxIntValue()) - this->GetMinIntValue();
        const int64_t step = (modifiers & 1) ? Weight() : span / std::max(GetWheelWeight(), 1);
        return Propose(delta > 0 ? step : -step);
    }

protected:
    // What the control's Create sets before the platform control is made.
    void SetRange(int minimum, int maximum) {
        m_iMinimum = minimum;
        m_iMaximum = maximum;
        m_iWeight = std::max(GetShiftWeight(), 1);
    }
    int Weight() const { return m_iWeight; }
    // The platform range: from 0, as values are counted from the minimum.
    int PlatformMinimum() const { return 0; }
    int PlatformMaximum() const {
        return HfcSaturateInt(std::max<int64_t>(int64_t(m_iMaximum) - m_iMinimum, 0) * m_iWeight);
    }
    int ToPlatform(int value) const { return HfcSaturateInt((int64_t(value) - m_iMinimum) * m_iWeight); }

private:
    void ApplyRange(bool redraw) {
        this->SetMaxIntValue(PlatformMaximum(), false);
        this->SetMinIntValue(PlatformMinimum(), false);
        if (redraw) this->SetDirty(true);
    }
    // The platform value moved by step, held to the platform range, proposed when it changed.
    bool Propose(int64_t step) {
        const int64_t value = std::clamp<int64_t>(int64_t(this->GetIntValue()) + step, this->GetMinIntValue(),
                                                  std::max(this->GetMinIntValue(), this->GetMaxIntValue()));
        if (value == this->GetIntValue()) return false;
        if (CHfcControlListener* listener = this->GetListener())
            listener->OnHfcCtrlIntValueChanged(this, int(value));
        return true;
    }

    int32_t m_iMinimum = 0;
    int32_t m_iMaximum = 0;
    int32_t m_iWeight = 1;
};
