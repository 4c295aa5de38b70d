#pragma once

#include "framework/controls/EfControl.h"
#include "framework/controls/EfControlParams.h"
#include "platform/controls/HfcCtrlList.h"

// The framework's list: the platform list of the record, with a grid drawn between its cells in
// the grid colour (none for 0), the keyboard focus on a press, and the keys of the window's
// keyboard focus: the arrows move the selection, Return opens it.
class CEfControlList : public CHfcCtrlList, public CEfControl {
public:
    static constexpr int kType = 12;

    CEfControlList() = default;
    ~CEfControlList() override;

    // False without a record or a font, or with no cells.
    bool Create(const tagEfControlListParam* record, int id, int type, tagEfControlInformation* info);
    bool Destroy() override;

    int GetControlType() override { return kType; }
    bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
    // Always the list's.
    bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnKeyDown(int character, int key, int modifiers) override;
    using CHfcCtrlList::DrawCell;
    void DrawCell(CHfcOffscreenContext* dc, CHfcCtrlListItem* item, int index, int width,
                  int height) override;

    uint32_t GetGridColor() const { return m_mRecord.uGridColor; }
    const tagEfControlListParam& GetRecord() const { return m_mRecord; }

private:
    // The item of the cell at (column, row) of the view, or -1.
    int IndexOfCell(int column, int row) const;
    void DrawGrid(CHfcOffscreenContext* dc, int index, int width, int height);

    tagEfControlListParam m_mRecord{};
};
