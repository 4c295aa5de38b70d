#pragma once

#include <cstdint>
#include <string>

#include "platform/controls/HfcCtrlSwitch.h"

struct tagHfcBmpFontInfo;

// The text switch's record: the extended switch record and its caption.
struct tagHfcCtrlTextSwitchParam : tagHfcCtrlSwitchParamEx {
    tagHfcBmpFontInfo* pFont;  // proportional
    const char* pszCaption;
    uint32_t uTextColor;
    int32_t iHorizontalAlign;  // 0 left, 1 centre, 2 right
    int32_t iHorizontalOffset;
    int32_t iVerticalAlign;  // 0 top, 1 centre, 2 bottom
    int32_t iVerticalOffset;
};

// A switch with a caption in a proportional bitmap font, aligned inside it and faded with the
// switch when disabled.
class CHfcCtrlTextSwitch : public CHfcCtrlSwitch {
public:
    CHfcCtrlTextSwitch() = default;
    ~CHfcCtrlTextSwitch() override = default;

    // False without a record; see CHfcCtrlSwitch::CreateEx.
    bool Create(const tagHfcCtrlTextSwitchParam* param, int id, int userValue);
    // A new caption (a char string); null is ignored.
    void SetPtrValue(void* text, bool redraw) override;
    void* GetPtrValue() override { return m_sCaption.data(); }
    const char* GetCaption() const { return m_sCaption.c_str(); }

protected:
    void DrawText(CHfcDrawContext* dc) override;

private:
    tagHfcBmpFontInfo* m_pFont = nullptr;
    std::string m_sCaption;
    uint32_t m_uTextColor = 0;
    int32_t m_iHorizontalAlign = 1;
    int32_t m_iVerticalAlign = 1;
    int32_t m_iHorizontalOffset = 0;
    int32_t m_iVerticalOffset = 0;
};
