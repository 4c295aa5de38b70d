#pragma once

#include <cstdint>

#include "platform/controls/HfcControl.h"

struct tagHfcCtrlCharStaticTextParam {
    int32_t x;
    int32_t y;
    int32_t width;      // 0: columns x character width
    int32_t height;     // 0: lines x character height
    CHfcBmp* pBmpChar;  // the fixed-pitch glyph strip, required
    CHfcBmp* pBmpBack;  // or null
    int32_t iBackX;
    int32_t iBackY;
    int32_t iCharWidth;   // 0: the strip's width
    int32_t iCharHeight;  // 0: the strip's height / 128
    int32_t iLines;       // above 0
    int32_t iColumns;     // above 0
};

// A fixed grid of lines x columns character cells from a fixed-pitch glyph strip. Bytes 128 to
// 255 have no glyph and leave their cell empty.
class CHfcCtrlCharStaticText : public CHfcControl {
public:
    static const tagHfcCtrlCharStaticTextParam sm_mInitParam;

    CHfcCtrlCharStaticText();
    ~CHfcCtrlCharStaticText() override;

    // False for a null record or strip, lines or columns below 1, or no memory; nothing is kept.
    bool Create(const tagHfcCtrlCharStaticTextParam* param, int id, int userValue);
    bool Destroy() override;
    // At most columns characters, the rest of the line zero.
    void SetPtrValue(void* text, bool redraw) override;
    void* GetPtrValue() override { return m_pText; }
    void Draw(CHfcDrawContext* dc) override;

    const tagHfcCtrlCharStaticTextParam& GetParam() const { return m_mParam; }

private:
    tagHfcCtrlCharStaticTextParam m_mParam;
    char* m_pText = nullptr;
};
