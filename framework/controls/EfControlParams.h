#pragma once

#include <cstdint>

class CHfcBmp;
struct tagHfcBmpFontInfo;

// The description records of the framework's control kinds: plain structures the caller fills,
// copied by the control when it is created and kept for its life. Positions and sizes are pixels
// in the layer's coordinates; iBackX and iBackY are the point of the background bitmap under the
// control's top-left corner. A name is used only while its pointer is null: the control then looks
// the bitmap (GetBitmap) or bitmap font (GetBmpFontInfo) up by it. pBackground is always set by
// the layer's batch creator. Colours are 0xAARRGGBB; bProportional selects the proportional font.

struct tagEfControlButtonParam {
    int32_t iX, iY, iBackX, iBackY;
    char szBitmapName[32];
    CHfcBmp* pBitmap;  // the released and pressed frames of each state
    CHfcBmp* pBackground;
    int32_t iStates;
};

struct tagEfControlBitmapListParam {
    int32_t iX, iY, iBackX, iBackY;
    char szBitmapName[32];
    CHfcBmp* pBitmap;  // the strip of frames
    CHfcBmp* pBackground;
    int32_t iFrames;
};

struct tagEfControlStaticTextParam {
    int32_t iX, iY, iBackX, iBackY;
    int32_t iWidth, iHeight;  // 0: from the glyph cell and the maximum length
    char szFontName[32];      // the font, or the glyph bitmap in fixed pitch
    CHfcBmp* pGlyphBitmap;
    CHfcBmp* pBackground;
    int32_t iMaxLength;
    const char* pszText;  // null: empty
    uint8_t bProportional;
    tagHfcBmpFontInfo* pFont;
    uint32_t uTextColor;
};

struct tagEfControlEditTextParam {
    int32_t iX, iY, iBackX, iBackY;
    int32_t iWidth, iHeight;  // 0: from the font
    char szFontName[32];
    char szSecondBitmapName[32];
    CHfcBmp* pGlyphBitmap;
    CHfcBmp* pSecondBitmap;  // handed to the platform field, which keeps it
    CHfcBmp* pBackground;
    int32_t iMaxChars;  // at least 1
    int32_t iMinValue, iMaxValue;
    uint32_t uSelectionColor;
    uint32_t uFillColor;  // without a background
    uint32_t uCaretColor;
    int32_t iReserved;
    int32_t iExtra;  // handed to the platform field, which keeps it
    uint8_t bProportional;
    tagHfcBmpFontInfo* pFont;
    uint32_t uTextColor;
};

struct tagEfControlHorizontalVuMeterParam {
    int32_t iX, iY, iBackX, iBackY;
    char szBarBitmapName[32];
    CHfcBmp* pBarBitmap;
    CHfcBmp* pBackground;
    float fMinimum, fMaximum;  // dB
    int32_t iInputIsDb;        // 0: the values are linear amplitudes
    float fFallRate;           // dB per second
    int32_t iPeakHoldMs;
};

struct tagEfControlWaveGraphParam {
    int32_t iX, iY, iBackX, iBackY;  // the background point is not read: the graph erases from its position
    int32_t iWidth, iHeight;
    char szBitmapName[32];
    CHfcBmp* pBitmap;  // carried, not read
    CHfcBmp* pBackground;
    uint32_t uWaveColor;
};

struct tagEfControlPopupParameterParam {
    int32_t iX, iY, iBackX, iBackY;
    int32_t iWidth, iHeight;
    char szButtonBitmapName[32];
    char szFontName[32];
    CHfcBmp* pButtonBitmap;
    CHfcBmp* pGlyphBitmap;
    CHfcBmp* pBackground;
    int32_t iTextMaxLength;
    int32_t iMaxValue;  // used without a value key
    int32_t iTextOffsetX, iTextOffsetY;
    int32_t iButtonOffsetX, iButtonOffsetY;
    char szValueKey[32];  // string-table key of the value names; empty: none
    uint8_t bProportional;
    tagHfcBmpFontInfo* pFont;
    uint32_t uTextColor;
};

struct tagEfControlValueParameterParam {
    int32_t iX, iY, iBackX, iBackY;
    int32_t iWidth, iHeight;
    char szIncrementBitmapName[32];
    char szDecrementBitmapName[32];
    char szEditFontName[32];
    char szEditSecondBitmapName[32];
    CHfcBmp* pIncrementBitmap;
    CHfcBmp* pDecrementBitmap;
    CHfcBmp* pEditGlyphBitmap;
    CHfcBmp* pEditSecondBitmap;
    CHfcBmp* pBackground;
    int32_t iEditMaxChars;
    int32_t iMinValue, iMaxValue;
    int32_t iReserved;
    int32_t iEditExtra;
    uint32_t uSelectionColor, uFillColor, uCaretColor;
    int32_t iIncrementOffsetX, iIncrementOffsetY;
    int32_t iDecrementOffsetX, iDecrementOffsetY;
    int32_t iEditOffsetX, iEditOffsetY;
    int32_t iEditWidth, iEditHeight;
    uint8_t bProportional;
    tagHfcBmpFontInfo* pEditFont;
    uint32_t uTextColor;
};

struct tagEfControlCheckBoxParam {
    int32_t iX, iY, iBackX, iBackY;
    int32_t iWidth, iHeight;
    char szButtonBitmapName[32];
    char szCaptionFontName[32];
    CHfcBmp* pButtonBitmap;  // two states
    CHfcBmp* pCaptionGlyphBitmap;
    CHfcBmp* pBackground;
    int32_t iCaptionMaxLength;
    int32_t iCaptionOffsetX, iCaptionOffsetY;
    int32_t iButtonOffsetX, iButtonOffsetY;
    uint8_t bProportional;
    tagHfcBmpFontInfo* pCaptionFont;
    uint32_t uCaptionColor;
    char szCaption[64];
};

struct tagEfControlKnobParam {
    int32_t iX, iY, iBackX, iBackY;
    char szStripName[32];
    CHfcBmp* pStrip;
    CHfcBmp* pBackground;
    int32_t iFrames;
    int32_t iMinValue, iMaxValue;
    int32_t iReserved;
};

struct tagEfControlValueKnobParam {
    int32_t iX, iY, iBackX, iBackY;
    int32_t iWidth, iHeight;
    char szKnobStripName[32];
    char szEditFontName[32];
    char szEditSecondBitmapName[32];
    CHfcBmp* pKnobStrip;
    CHfcBmp* pEditGlyphBitmap;
    CHfcBmp* pEditSecondBitmap;
    CHfcBmp* pBackground;
    int32_t iFrames;
    int32_t iEditMaxChars;
    int32_t iMinValue, iMaxValue;
    int32_t iReserved;
    int32_t iEditExtra;
    uint32_t uSelectionColor, uFillColor, uCaretColor;
    int32_t iKnobOffsetX, iKnobOffsetY;
    int32_t iEditOffsetX, iEditOffsetY;
    uint8_t bProportional;
    tagHfcBmpFontInfo* pEditFont;
    uint32_t uTextColor;
};

// The horizontal and the vertical fader share one record.
struct tagEfControlFaderParam {
    int32_t iX, iY, iBackX, iBackY;
    char szThumbBitmapName[32];
    CHfcBmp* pThumb;
    CHfcBmp* pBackground;
    int32_t iAcross;  // the size across the track
    int32_t iTrackLength;
    int32_t iTrackOffsetX, iTrackOffsetY;
    int32_t iMinValue, iMaxValue;
    int32_t iInitialValue;
    int32_t iSpare;
};
typedef tagEfControlFaderParam tagEfControlHorizontalFaderParam;
typedef tagEfControlFaderParam tagEfControlVerticalFaderParam;

struct tagEfControlOnOffButtonParam {
    int32_t iX, iY, iBackX, iBackY;
    char szBitmapName[32];  // two frames, off and on
    CHfcBmp* pBitmap;
    CHfcBmp* pBackground;
};

struct tagEfControlScrollBarParam {
    int32_t iX, iY, iBackX, iBackY;
    char szArrowStripName[32];
    CHfcBmp* pArrowStrip;
    CHfcBmp* pBackground;
    int32_t iWidth, iHeight;
    uint8_t bVertical;
    int32_t iMinValue, iMaxValue;
    int32_t iViewSize;
    int32_t iLineStep, iPageStep;
    uint32_t uFrameColor;
};

struct tagEfControlListParam {
    int32_t iX, iY, iBackX, iBackY;
    char szFontBitmapName[32];
    char szSelectedFontBitmapName[32];
    char szDisabledFontBitmapName[32];
    CHfcBmp* pFont;
    CHfcBmp* pSelectedFont;
    CHfcBmp* pDisabledFont;
    CHfcBmp* pBackground;
    int32_t iWidth, iHeight;
    int32_t iMaxItems;
    int32_t iColumns, iRows;
    int32_t iCellPaddingX, iCellPaddingY;
    int32_t iTextX, iTextY;
    uint8_t bColumnMajor, bMultiSelection, bDragEnabled, bSpare;
    uint8_t bShowIcons;
    uint32_t uSelectedColor, uHoldColor, uDropTargetColor, uGridColor;
};

struct tagEfControlTextSwitchParam {
    int32_t iX, iY, iBackX, iBackY;
    char szStripName[32];
    CHfcBmp* pStrip;
    CHfcBmp* pBackground;
    int32_t iPositions;
    uint8_t bSingleFrame;
    uint8_t bDisabledFrame;
    tagHfcBmpFontInfo* pFont;
    const char* pszCaption;
    uint32_t uTextColor;
    int32_t iHorizontalAlign, iHorizontalOffset;
    int32_t iVerticalAlign, iVerticalOffset;
};

struct tagEfControlDragAreaParam {
    int32_t iX, iY;
    int32_t iUnused1, iUnused2;
    int32_t iWidth, iHeight;
    char szBitmapName[32];
    CHfcBmp* pBitmap;  // null and a name: by name
    CHfcBmp* pBackground;
};
