/*
 * Fits the platform's horizontal level meter to a framework record. Create resolves the bar bitmap
 * and passes the record's range, fall rate and peak hold to the platform, which does the metering;
 * Draw and Erase add the visibility, fading and background handling.
 */
#include "framework/controls/EfControlHorizontalVuMeter.h"

#include "framework/controls/EfControlResources.h"

CEfControlHorizontalVuMeter::~CEfControlHorizontalVuMeter() {
    if (m_bCreated) Destroy();
}

bool CEfControlHorizontalVuMeter::Create(const tagEfControlHorizontalVuMeterParam* record, int id, int type,
                                         tagEfControlInformation* info) {
    SetHfcControl(this);
    SetInformation(info);
    if (!record) return false;
    // Erase needs the background and its offset from this copy later.
    m_mRecord = *record;
    CHfcBmp* bar = EfResolveBitmap(record->pBarBitmap, record->szBarBitmapName);
    // The bar is the one picture the meter can't do without, so creation stops before the platform
    // part is started.
    if (!bar) return false;
    // Filled by position, so the order must follow the platform structure's declaration; swapping
    // two neighbours of the same type would still compile. The explicit float conversion is needed
    // because braces don't allow an int variable to narrow to float.
    const tagHfcCtrlHorizontalVuMeterParam p{record->iX,
                                             record->iY,
                                             0,
                                             0,
                                             bar,
                                             record->pBackground,
                                             record->iBackX,
                                             record->iBackY,
                                             0,
                                             record->fMinimum,
                                             record->fMaximum,
                                             float(record->iInputIsDb),
                                             record->fFallRate,
                                             record->iPeakHoldMs};
    return CHfcCtrlHorizontalVuMeter::Create(&p, id, type);
}

bool CEfControlHorizontalVuMeter::Destroy() {
    // Done before the platform teardown, as in the other controls.
    ResetInformation();
    return CHfcCtrlHorizontalVuMeter::Destroy();
}

void CEfControlHorizontalVuMeter::Draw(CHfcDrawContext* dc) {
    // Full strength when enabled, otherwise the disabled alpha; a hidden meter draws nothing.
    if (dc && m_bVisible) DrawMeter(dc, m_bEnabled ? 1.0f : m_fDisabledAlpha);
}

void CEfControlHorizontalVuMeter::Erase(CHfcDrawContext* dc) {
    EfEraseFromBackground(dc, m_mRect, m_mRecord.pBackground, m_mRecord.iBackX, m_mRecord.iBackY);
}
