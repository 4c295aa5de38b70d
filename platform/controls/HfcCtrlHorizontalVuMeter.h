#pragma once

#include <cstdint>

#include "platform/controls/HfcControl.h"

struct tagHfcCtrlHorizontalVuMeterParam {
    int32_t x;
    int32_t y;
    int32_t width;     // 0: the bar's width
    int32_t height;    // 0: the bar's height
    CHfcBmp* pBmpBar;  // the fully lit meter, required
    CHfcBmp* pBmpBack;
    int32_t iBackX;
    int32_t iBackY;
    int32_t iSpare;
    float fMin;       // dB
    float fMax;       // dB
    float fInputDb;   // 0: values are linear amplitudes; anything else: already dB
    float fFallRate;  // dB per second
    int32_t iPeakHoldMs;
};

// A horizontal level meter in decibels: it rises at once to a higher level, falls at a fixed rate
// with every idle call, and shows a held peak for a while after each rise to it. The level is the
// base's float value, its range the base's float range.
class CHfcCtrlHorizontalVuMeter : public CHfcControl {
public:
    static const tagHfcCtrlHorizontalVuMeterParam sm_mInitParam;

    CHfcCtrlHorizontalVuMeter();
    ~CHfcCtrlHorizontalVuMeter() override;

    // False for a null record or bar. Hidden until shown.
    bool Create(const tagHfcCtrlHorizontalVuMeterParam* param, int id, int userValue);
    bool Destroy() override;
    // Only ever raises the level; a value that is no number changes nothing.
    void SetFloatValue(float value, bool redraw) override;
    void OnIdle(int milliseconds) override;
    bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
    void Draw(CHfcDrawContext* dc) override;

    float GetPeak() const { return m_fPeak; }
    int GetHoldCounter() const { return m_iHoldCounter; }
    // The columns lit for the level, and the peak's column + 1 (0: none shown).
    int GetLitWidth() const;
    int GetPeakPosition() const;
    const tagHfcCtrlHorizontalVuMeterParam& GetParam() const { return m_mParam; }

protected:
    // The background, the lit part and the peak, at opacity alpha.
    void DrawMeter(CHfcDrawContext* dc, float alpha);

private:
    int PositionOf(float level) const;

    tagHfcCtrlHorizontalVuMeterParam m_mParam;
    float m_fPeak = -40.0f;
    int32_t m_iHoldCounter = 0;
};
