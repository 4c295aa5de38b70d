#pragma once

#include "framework/controls/EfControlButton.h"

// The editor's push button: no focus of its own and no focus marks. A page marks it while a drag
// starts from it, so that the release ending the drag is not taken for a click.
class CT2840Button : public CEfControlButton {
public:
    CT2840Button() = default;
    ~CT2840Button() override = default;

    bool Create(const tagEfControlButtonParam* record, int id, int type, tagEfControlInformation* info);
    void Draw(CHfcDrawContext* dc) override;

    void SetButtonDragTracking(bool tracking) { m_bDragTracking = tracking; }
    bool GetButtonDragTracking() const { return m_bDragTracking; }

private:
    bool m_bDragTracking = false;
};
