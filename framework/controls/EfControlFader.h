#pragma once

#include "framework/controls/EfControlParams.h"
#include "framework/controls/EfControlResources.h"
#include "framework/controls/EfWeightedControl.h"
#include "platform/controls/HfcCtrlFader.h"
#include "platform/ui/HfcBmp.h"

// What the framework's two faders share: a platform fader of the record's thumb, background and
// track, four platform units a unit, that takes the keyboard focus on a press and draws itself faded
// while disabled. TFader is the platform fader; the size across the track comes from the record,
// the other side from the thumb bitmap.
template <class TFader>
class CEfControlFader : public CEfWeightedControl<TFader> {
public:
    // The cursor shown while the fader is pressed.
    static constexpr int kPressedCursor = 10;

    ~CEfControlFader() override {
        if (this->m_bCreated) Destroy();
    }

    // False without a record or a thumb bitmap.
    bool Create(const tagEfControlFaderParam* record, int id, int type, tagEfControlInformation* info) {
        this->SetHfcControl(this);
        this->SetInformation(info);
        if (!record) return false;
        m_mRecord = *record;
        CHfcBmp* thumb = EfResolveBitmap(record->pThumb, record->szThumbBitmapName);
        if (!thumb) return false;
        this->SetRange(record->iMinValue, record->iMaxValue);
        const bool vertical = this->IsVertical();
        tagHfcCtrlFaderParam p{};
        p.iX = record->iX;
        p.iY = record->iY;
        p.iWidth = vertical ? thumb->GetWidth() : record->iAcross;
        p.iHeight = vertical ? record->iAcross : thumb->GetHeight();
        p.pThumb = thumb;
        p.pBackground = record->pBackground;
        p.iBackX = record->iBackX;
        p.iBackY = record->iBackY;
        p.iThumbOffsetX = record->iTrackOffsetX;
        p.iThumbOffsetY = record->iTrackOffsetY;
        p.iTrackLength = record->iTrackLength;
        p.iMinValue = this->PlatformMinimum();
        p.iMaxValue = this->PlatformMaximum();
        p.iValue = this->ToPlatform(record->iInitialValue);
        p.iStep = this->Weight();
        p.iFineStep = 1;
        this->SetCursorId(kPressedCursor);
        return TFader::Create(&p, id, type);
    }
    bool Destroy() override {
        this->ResetInformation();
        return TFader::Destroy();
    }

    int GetShiftWeight() override { return 4; }
    int GetWheelWeight() override { return 12; }

    bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override {
        const bool handled = TFader::OnHfcMouseLButtonDown(mouse, x, y, modifiers);
        if (this->GetFocusEnable()) this->SetFocus(0);
        return handled;
    }
    void Draw(CHfcDrawContext* dc) override {
        if (!dc || !this->m_bVisible) return;
        EfEraseFromBackground(dc, this->GetBackgroundRect(), m_mRecord.pBackground, m_mRecord.iBackX,
                              m_mRecord.iBackY);
        this->DrawThumb(dc, this->m_bEnabled ? 1.0f : this->m_fDisabledAlpha);
        if (this->GetFocusEnable() && this->IsFocused()) this->DrawFocus(dc);
    }
    void Erase(CHfcDrawContext* dc) override {
        EfEraseFromBackground(dc, this->GetBackgroundRect(), m_mRecord.pBackground, m_mRecord.iBackX,
                              m_mRecord.iBackY);
    }

    const tagEfControlFaderParam& GetRecord() const { return m_mRecord; }

protected:
    tagEfControlFaderParam m_mRecord{};
};
