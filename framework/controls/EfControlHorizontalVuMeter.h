#pragma once

#include "framework/controls/EfControl.h"
#include "framework/controls/EfControlParams.h"
#include "platform/controls/HfcCtrlHorizontalVuMeter.h"

// The level meter of a layer, driven by the program through SetFloatValue; greyed when disabled.
class CEfControlHorizontalVuMeter : public CHfcCtrlHorizontalVuMeter, public CEfControl {
public:
    static constexpr int kType = 14;

    CEfControlHorizontalVuMeter() = default;
    ~CEfControlHorizontalVuMeter() override;

    // False when the bar bitmap is missing.
    bool Create(const tagEfControlHorizontalVuMeterParam* record, int id, int type,
                tagEfControlInformation* info);
    bool Destroy() override;
    int GetControlType() override { return kType; }
    void Draw(CHfcDrawContext* dc) override;
    void Erase(CHfcDrawContext* dc) override;

private:
    tagEfControlHorizontalVuMeterParam m_mRecord{};
};
