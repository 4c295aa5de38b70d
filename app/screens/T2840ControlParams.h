#pragma once

#include <cstdint>

class CHfcBmp;

// The creation records of the application's own control kinds, one row of a page's table each.
// x and y place the control in the layer; iBackX and iBackY name the point of the background under
// its top-left corner (the same point in every table but four). pBackground is always filled by
// the factory, never by the page.

// A two-state bitmap button that toggles.
struct tagT2840OnOffButtonParam {
    int32_t iX, iY, iBackX, iBackY;
    char szBitmapName[32];
    CHfcBmp* pBackground;
};

// A two-state button with a bitmap-font caption.
struct tagT2840TextButtonParam {
    int32_t iX, iY, iBackX, iBackY;
    char szFontName[32];
    char szBitmapName[32];
    CHfcBmp* pBackground;
};

// A bitmap-font label.
struct tagT2840StaticTextParam {
    int32_t iX, iY, iBackX, iBackY;
    int32_t iWidth, iHeight;
    char szFontName[32];
    CHfcBmp* pBackground;
    int32_t iMaxLength;
    const char* pszText;  // null: empty
    uint32_t uTextColor;
    uint8_t bCentred;
    uint8_t bUnderlined;  // a white line along the bottom edge
};

// A numeric text field.
struct tagT2840EditTextParam {
    int32_t iX, iY, iBackX, iBackY;
    int32_t iWidth, iHeight;
    char szFontName[32];
    CHfcBmp* pBackground;
    int32_t iMaxChars;
    int32_t iMinValue, iMaxValue;
    uint32_t uTextColor;
    uint8_t bCentred;
};

// A number between a decrement and an increment button.
struct tagT2840ControlValueParameterParam {
    int32_t iX, iY, iBackX, iBackY;
    int32_t iValueWidth, iValueHeight;  // the number field
    char szFontName[32];
    char szIncrementBitmapName[32];
    char szDecrementBitmapName[32];
    CHfcBmp* pBackground;
    int32_t iMaxChars;
    int32_t iMinValue, iMaxValue;
    int32_t aiReserved[2];   // carried into the framework record
    int32_t iDisplayOffset;  // added to the value shown, taken off a typed number
};

// A value chosen from a string-table list.
struct tagT2840PopupParameterParam {
    int32_t iX, iY, iBackX, iBackY;
    int32_t iTextWidth;
    int32_t iHeight;  // not read: the height comes from the font and the button
    char szFontName[32];
    char szButtonBitmapName[32];
    CHfcBmp* pBackground;
    int32_t iMaxLength;      // of the value text
    int32_t iMaxWithoutKey;  // the maximum value when the key is empty
    char szListKey[32];
};

// A check box with a caption.
struct tagT2840CheckBoxParam {
    int32_t iX, iY, iBackX, iBackY;
    int32_t iWidth, iHeight;  // box and caption together
    char szFontName[32];
    char szButtonBitmapName[32];
    CHfcBmp* pBackground;
    int32_t iMaxCaptionLength;
    char szCaption[64];
};

// Copies where a control lies and the background point under it from one record into another.
template <class TTo, class TFrom>
void T2840CopyPlace(TTo& to, const TFrom& from) {
    to.iX = from.iX;
    to.iY = from.iY;
    to.iBackX = from.iBackX;
    to.iBackY = from.iBackY;
}

// The same with the control's size.
template <class TTo, class TFrom>
void T2840CopyPlaceAndSize(TTo& to, const TFrom& from) {
    T2840CopyPlace(to, from);
    to.iWidth = from.iWidth;
    to.iHeight = from.iHeight;
}
