/*
 * Builds a list's value with its button by translating the application's short record into the
 * framework's larger one. Create resolves the picture and the font, derives the size from them and
 * hands over to the framework class. CreateValueText supplies the value's text as a
 * CT2840StaticText, centred and underlined.
 */
#include "app/screens/T2840PopupParameter.h"

#include <algorithm>
#include <new>

#include "app/screens/T2840StaticText.h"
#include "framework/controls/EfControlResources.h"
#include "platform/ui/HfcBmp.h"
#include "platform/ui/HfcDrawContext.h"

int T2840ButtonFrameHeight(const CHfcBmp* strip, int states) {
    // A strip stacks two frames per state, so 64 pixels with two states give 16. Counting at least
    // one state avoids a division by zero, and no strip gives 0.
    return strip ? strip->GetHeight() / (2 * std::max(states, 1)) : 0;
}

bool CT2840PopupParameter::Create(const tagT2840PopupParameterParam* record, CEfWindowLayer* layer, int id,
                                  int type, tagEfControlInformation* info) {
    if (!record) return false;
    CHfcBmp* button = EfResolveBitmap(nullptr, record->szButtonBitmapName);
    tagHfcBmpFontInfo* font = EfResolveFont(nullptr, record->szFontName);
    // Both are needed below, where their sizes are read, so a missing one ends the creation before
    // anything is built.
    if (!button || !font) return false;
    tagEfControlPopupParameterParam p{};
    T2840CopyPlace(p, *record);
    // The full width of text, gap and button; with a text of 80 and a button of 16 that is 96 plus
    // the gap. The button's offset below uses the same text and gap, so it ends flush with the
    // right edge.
    p.iWidth = button->GetWidth() + record->iTextWidth + kGap;
    p.iHeight = std::max(font->iCellHeight, T2840ButtonFrameHeight(button, 1));
    EfCopyName(p.szButtonBitmapName, record->szButtonBitmapName);
    EfCopyName(p.szFontName, record->szFontName);
    p.pButtonBitmap = button;
    p.pBackground = record->pBackground;
    p.iTextMaxLength = record->iMaxLength;
    p.iMaxValue = record->iMaxWithoutKey;
    p.iButtonOffsetX = record->iTextWidth + kGap;
    EfCopyName(p.szValueKey, record->szListKey);
    p.bProportional = 1;
    p.pFont = font;
    p.uTextColor = 0xFFFFFFFF;
    return CEfControlPopupParameter::Create(&p, layer, id, type, info);
}

CEfControlStaticText* CT2840PopupParameter::CreateValueText(const tagEfControlStaticTextParam* record, int id,
                                                            tagEfControlInformation* info) {
    tagT2840StaticTextParam t{};
    T2840CopyPlace(t, *record);
    // The text ends where the gap before the button begins.
    t.iWidth = record->iWidth - kGap;
    t.iHeight = record->iHeight;
    EfCopyName(t.szFontName, record->szFontName);
    t.pBackground = record->pBackground;
    t.iMaxLength = record->iMaxLength;
    t.uTextColor = 0xFFFFFFFF;
    t.bCentred = 1;
    t.bUnderlined = 1;
    auto* text = new (std::nothrow) CT2840StaticText;
    // A text that fails to be created is released here, so the caller gets either a finished text
    // or null, as it also does when memory runs out.
    if (text && !text->Create(&t, id, CEfControlStaticText::kType, info)) {
        text->Release();
        text = nullptr;
    }
    return text;
}
