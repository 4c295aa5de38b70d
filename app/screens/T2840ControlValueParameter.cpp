/*
 * Builds a composite value control from a short page record: it looks up the bitmaps and font,
 * works out the size and button offsets, and hands a filled framework record to the base class.
 * CreateNumberField supplies the text field for that composite. GetValueText and
 * OnTextPtrValueChanged convert between the stored value and the number shown, both using the
 * display offset that Create saves.
 */
#include "app/screens/T2840ControlValueParameter.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "app/screens/T2840EditText.h"
#include "app/screens/T2840PopupParameter.h"
#include "framework/controls/EfControlResources.h"
#include "platform/core/HfcUtil.h"
#include "platform/ui/HfcBmp.h"
#include "platform/ui/HfcDrawContext.h"

bool CT2840ControlValueParameter::Create(const tagT2840ControlValueParameterParam* record,
                                         CEfWindowLayer* layer, int id, int type,
                                         tagEfControlInformation* info) {
    if (!record) return false;
    CHfcBmp* increment = EfResolveBitmap(nullptr, record->szIncrementBitmapName);
    CHfcBmp* decrement = EfResolveBitmap(nullptr, record->szDecrementBitmapName);
    tagHfcBmpFontInfo* font = EfResolveFont(nullptr, record->szFontName);
    // All three resources are needed below for sizes, so a missing one ends creation before any
    // member is changed.
    if (!increment || !decrement || !font) return false;
    // Stored ahead of the base Create, so that a value text asked for during creation already
    // includes the offset.
    m_iDisplayOffset = record->iDisplayOffset;
    tagEfControlValueParameterParam p{};
    T2840CopyPlace(p, *record);
    // The gap lies only between number and decrement button. With a value width of 30 and buttons
    // 12 wide, the total is 57, the decrement button starts at 33 and the increment button at 45,
    // ending exactly at 57.
    p.iWidth = increment->GetWidth() + record->iValueWidth + decrement->GetWidth() + kGap;
    // The tallest of the font cell and one frame of each button; the record's iValueHeight sizes
    // only the number field and does not count here.
    p.iHeight = std::max(
        {font->iCellHeight, T2840ButtonFrameHeight(increment, 1), T2840ButtonFrameHeight(decrement, 1)});
    EfCopyName(p.szIncrementBitmapName, record->szIncrementBitmapName);
    EfCopyName(p.szDecrementBitmapName, record->szDecrementBitmapName);
    EfCopyName(p.szEditFontName, record->szFontName);
    p.pIncrementBitmap = increment;
    p.pDecrementBitmap = decrement;
    p.pBackground = record->pBackground;
    p.iEditMaxChars = record->iMaxChars;
    p.iMinValue = record->iMinValue;
    p.iMaxValue = record->iMaxValue;
    p.iReserved = record->aiReserved[0];
    p.iEditExtra = record->aiReserved[1];
    p.iDecrementOffsetX = record->iValueWidth + kGap;
    p.iIncrementOffsetX = record->iValueWidth + kGap + decrement->GetWidth();
    p.iEditWidth = record->iValueWidth;
    p.iEditHeight = record->iValueHeight;
    p.bProportional = 1;
    p.pEditFont = font;
    p.uTextColor = 0xFFFFFFFF;
    return CEfControlValueParameter::Create(&p, layer, id, type, info);
}

CEfControlEditText* CT2840ControlValueParameter::CreateNumberField(const tagEfControlEditTextParam* record,
                                                                   int id) {
    tagT2840EditTextParam e{};
    T2840CopyPlaceAndSize(e, *record);
    EfCopyName(e.szFontName, record->szFontName);
    e.pBackground = record->pBackground;
    e.iMaxChars = record->iMaxChars;
    e.iMinValue = record->iMinValue;
    e.iMaxValue = record->iMaxValue;
    e.uTextColor = 0xFFFFFFFF;
    e.bCentred = 1;
    auto* field = new (std::nothrow) CT2840EditText;
    // A field that could not be created is given back through Release and reported as null, so the
    // caller gets either a created field or none.
    if (field && !field->Create(&e, id, CEfControlEditText::kType, nullptr)) {
        field->Release();
        field = nullptr;
    }
    return field;
}

void CT2840ControlValueParameter::SetPtrValue(void* text, bool redraw) {
    if (GetNumberField()) GetNumberField()->SetPtrValue(text, redraw);
}

void CT2840ControlValueParameter::GetValueText(char* buffer, int value, int size) {
    if (!buffer || size < 1) return;
    // Summed in 64 bits, since a value near the int limit plus the offset would overflow.
    const int64_t shown = int64_t(value) + m_iDisplayOffset;
    // The plus sign appears only where the range reaches below zero, and it follows the number
    // shown, not the stored one: with a minimum of -64 and no offset, 5 gives "+5" and 0 gives
    // "0".
    std::snprintf(buffer, size_t(size), GetRecord().iMinValue < 0 && shown > 0 ? "+%lld" : "%lld",
                  static_cast<long long>(shown));
    buffer[size - 1] = 0;
}

int CT2840ControlValueParameter::OnTextPtrValueChanged(const char* text) {
    int typed = 0;
    // Text without a leading number and numbers below 1 return 0 directly, without taking off the
    // offset. With an offset of 1, "10" returns 9, while "1" and "0" both return 0.
    if (!HfcParseLeadingInt(text, &typed) || typed < 1) return 0;
    return int(std::max<int64_t>(int64_t(typed) - m_iDisplayOffset, INT32_MIN));
}
