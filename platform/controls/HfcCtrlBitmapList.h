#pragma once

#include <cstdint>

#include "platform/controls/HfcControl.h"

struct tagHfcCtrlBitmapListParam {
    int32_t x;
    int32_t y;
    int32_t width;   // 0: the strip's width
    int32_t height;  // 0: the strip's height / frames
    CHfcBmp* pBmp;   // the frames, top to bottom; required
    CHfcBmp* pBmpBack;
    int32_t iBackX;
    int32_t iBackY;
    int32_t iSpare;
    int32_t iFrames;
};

// Shows the frame of a strip that its value chooses; no input of its own.
class CHfcCtrlBitmapList : public CHfcControl {
public:
    static const tagHfcCtrlBitmapListParam sm_mInitParam;

    CHfcCtrlBitmapList();
    ~CHfcCtrlBitmapList() override;

    // False for a null record or strip. The range is 0 .. frames - 1. Hidden until shown.
    bool Create(const tagHfcCtrlBitmapListParam* param, int id, int userValue);
    bool Destroy() override;
    void SetIntValue(int value, bool redraw) override;
    void Draw(CHfcDrawContext* dc) override;

    const tagHfcCtrlBitmapListParam& GetParam() const { return m_mParam; }

protected:
    tagHfcCtrlBitmapListParam m_mParam;
};
