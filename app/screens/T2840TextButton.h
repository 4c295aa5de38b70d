#pragma once

#include "app/screens/T2840ControlParams.h"
#include "framework/controls/EfControlButton.h"

struct tagHfcBmpFontInfo;

// A two-state button with a caption in a proportional font: black on the selected state, white
// otherwise, centred and cut to the button.
class CT2840TextButton : public CEfControlButton {
public:
    static constexpr int kCaptionSize = 64;

    CT2840TextButton() = default;
    ~CT2840TextButton() override = default;

    // False when the font or the bitmap does not exist.
    bool Create(const tagT2840TextButtonParam* record, int id, int type, tagEfControlInformation* info);
    void Draw(CHfcDrawContext* dc) override;
    // The caption, at most 63 characters; null changes nothing.
    void SetPtrValue(void* text, bool redraw) override;
    void* GetPtrValue() override { return m_szCaption; }

    void SetButtonDragTracking(bool tracking) { m_bDragTracking = tracking; }
    bool GetButtonDragTracking() const { return m_bDragTracking; }

protected:
    void DrawTextProportional(CHfcDrawContext* dc);

private:
    bool m_bDragTracking = false;
    char m_szCaption[kCaptionSize] = {};
    tagHfcBmpFontInfo* m_pCaptionFont = nullptr;
};
