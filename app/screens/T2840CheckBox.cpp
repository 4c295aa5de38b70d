/*
 * Translates the editor's short record into the framework's full one, adding the fixed caption
 * offset, proportional font and white colour, and lets the base class create the box.
 */
#include "app/screens/T2840CheckBox.h"

#include <cstring>

#include "framework/controls/EfControlResources.h"

bool CT2840CheckBox::Create(const tagT2840CheckBoxParam* record, CEfWindowLayer* layer, int id, int type,
                            tagEfControlInformation* info) {
    if (!record) return false;
    tagEfControlCheckBoxParam p{};
    T2840CopyPlaceAndSize(p, *record);
    EfCopyName(p.szButtonBitmapName, record->szButtonBitmapName);
    EfCopyName(p.szCaptionFontName, record->szFontName);
    p.pBackground = record->pBackground;
    p.iCaptionMaxLength = record->iMaxCaptionLength;
    p.iCaptionOffsetX = kCaptionOffset;
    p.bProportional = 1;
    p.uCaptionColor = 0xFFFFFFFF;
    // Copies the whole field, so the last byte is then cleared to end a caption that fills it.
    std::memcpy(p.szCaption, record->szCaption, sizeof p.szCaption);
    p.szCaption[sizeof p.szCaption - 1] = 0;
    return CEfControlCheckBox::Create(&p, layer, id, type, info);
}
