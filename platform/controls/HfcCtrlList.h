#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/controls/HfcControl.h"
#include "platform/controls/HfcCtrlListItem.h"
#include "platform/core/HfcScale.h"

class CHfcBmp;
class CHfcOffscreenContext;

struct tagHfcCtrlListParam {
    int32_t iX, iY;
    int32_t iWidth, iHeight;  // both above 0
    int32_t iBackX, iBackY;
    CHfcBmp* pBackground;
    CHfcBmp* pFont;           // fixed pitch, 128 glyphs stacked; required
    CHfcBmp* pSelectedFont;   // null: the font
    CHfcBmp* pDisabledFont;   // null: the font
    int32_t iCharWidth;       // 0: the strip's width
    int32_t iCharHeight;      // 0: the strip's height / 128
    int32_t iMaxItems;        // 0: no limit
    int32_t iColumns, iRows;  // the visible cells; both at least 1
    int32_t iCellPaddingX, iCellPaddingY;
    int32_t iTextX;  // 0: centred
    int32_t iTextY;  // 0: centred in the cell
    uint8_t bColumnMajor, bMultiSelection, bDragEnabled, bSpare;
    uint8_t bShowIcons;
    uint32_t uSelectedColor, uHoldColor, uDropTargetColor;
};

// The list's events, sent through its listener's OnHfcCtrlEvent(list, code, integer, pointer).
enum HfcCtrlListEvent {
    kHfcListSelectRequest = 0,   // integer 1 select, 0 deselect; pointer the item
    kHfcListSelectFinish = 1,    // a selection gesture ended
    kHfcListItemOpen = 2,        // integer the index; pointer the item
    kHfcListScrollIntoView = 4,  // integer the index
    kHfcListDragStart = 5,       // integer the pressed index; pointer a tagHfcCtrlListDragInfo
    kHfcListContextMenu = 6,     // integer the index under the pointer or -1; pointer a tagHfcPoint (layer)
    kHfcListKeyNotHandled = 7,   // integer the first selected index or -1; pointer a tagHfcCtrlListKeyInfo
};

struct tagHfcCtrlListDragInfo {
    int32_t iIndex;
    int32_t iX, iY;    // the pointer, in window coordinates
    int32_t iDx, iDy;  // from the pointer to the cell's top-left corner
};

struct tagHfcCtrlListKeyInfo {
    int32_t iKey;
    int32_t iModifiers;
};

// A scrolling grid of text cells in a fixed-pitch glyph strip (a list with one column or one row),
// with optional icons, single or multiple selection, hold marks, a drop-target mark, keys, drag
// start and drops passed to the owner. A line is a column in column-major order and a row
// otherwise. The list owns its items but never changes their selection itself: it asks its owner
// (event 0) and the owner sets it back. Drawing and scrolling cost work for the visible cells only.
// Every public operation takes the user-interface lock.
class CHfcCtrlList : public CHfcControl {
public:
    static const tagHfcCtrlListParam sm_mInitParam;
    // Fewer dirty visible cells than this are drawn one by one.
    static constexpr int kIndividualUpdateLimit = 5;

    CHfcCtrlList();
    ~CHfcCtrlList() override;

    // False without a record or a font, or with a size or a cell count below 1.
    bool Create(const tagHfcCtrlListParam* param, int id, int userValue);
    bool Destroy() override;

    // Items. Null when the maximum is reached or memory is short; the list is then unchanged.
    CHfcCtrlListItem* AddItem();
    CHfcCtrlListItem* InsertItem(int index);
    bool DeleteItem(int index);
    void ClearItems();
    bool MoveItem(int to, int from);
    int GetNumItems() const { return int(m_aItems.size()); }
    CHfcCtrlListItem* GetItem(int index) const;
    bool GetItemSelected(int index) const;
    bool GetItemEnabled(int index) const;
    bool GetItemDropTarget(int index) const;
    void SetItemSelected(int index, bool selected);
    void SetItemEnabled(int index, bool enabled);
    // Clears every other drop target first.
    void SetItemDropTarget(int index, bool target);
    void ClearItemDropTarget();
    int GetDropTargetItemIndex() const;
    int GetNumSelectedItems() const;
    int GetSelectedItemIndex() const;
    void SetShowIcon(bool show);
    bool GetShowIcon() const { return m_mParam.bShowIcons != 0; }
    void SetHoldEnabled(bool enabled);
    bool GetHoldEnabled() const { return m_bHoldEnabled; }

    // Lines and scrolling.
    int GetPerLineCount() const;
    // The item count over the per-line count, rounded to the nearest.
    int GetNumLines() const;
    int GetNumViewLines() const;
    int GetNumViewItems() const;
    int GetCurrentLine() const { return m_iTopLine; }
    // Held to the lines that hold items.
    void SetCurrentLine(int line);
    bool CheckNeedScroll(int index) const;
    // Mode 0: the least scroll that shows the item; 1: to its page of visible lines.
    void AutoScroll(int index, int mode);

    // Selection requests: mode 0 this item alone, 1 added, 2 toggled.
    void SelectCell(int index, int mode);
    void ClearItemSelected();
    void SelectFinish();

    // Geometry: view index v runs over the visible cells; a cell indicator is (column, row).
    virtual int GetItemLine(int index) const;
    virtual tagHfcPoint CellIndicatorToPoint(tagHfcPoint cell) const;
    virtual tagHfcPoint ViewIndexToCellIndicator(int view) const;
    // The cell's top-left corner in layer coordinates.
    virtual tagHfcPoint ViewIndexToPoint(int view) const;
    // A point of the control; -1 outside the cells.
    virtual int PointToViewIndex(int x, int y) const;
    virtual int ViewIndexToIndex(int view) const;
    virtual int IndexToViewIndex(int index) const;
    // The cell's rectangle in layer coordinates; the cells tile the list without gaps.
    tagHfcRect ViewIndexToRect(int view) const;
    // The item under a point of the control, or -1.
    int IndexAtPoint(int x, int y) const;

    // Drawing.
    void Draw(CHfcDrawContext* dc) override;
    void Erase(CHfcDrawContext* dc) override;
    void Update(bool force, bool flush) override;
    // The list, or an item it shows, wants redrawing.
    bool IsDirty() override;
    virtual void DrawList(CHfcDrawContext* dc, bool individual);
    virtual void DrawCell(CHfcDrawContext* dc, int index, bool individual);
    virtual void EraseCell(CHfcDrawContext* dc, int view, bool individual);
    // The content of one cell into an offscreen of the cell's size.
    virtual void DrawCell(CHfcOffscreenContext* dc, CHfcCtrlListItem* item, int index, int width, int height);
    // Item index as a held, enabled, unselected copy at dc's origin, as the image of a drag.
    void DrawDragImage(CHfcDrawContext* dc, int index);
    // Fewer than kIndividualUpdateLimit visible items are dirty.
    bool CheckIndividualUpdate() const;
    // Redraws the list 120 times, flushing each: a drawing benchmark.
    void Debug();

    // Mouse, keys (the application key focus) and drags.
    bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseRButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseRButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;
    bool OnHfcKeyChar(CHfcKey* key, int code, int modifiers) override;
    using CHfcControl::OnHfcKeyChar;
    bool OnHfcDragTrackingEnterWindow(CHfcDrag* drag, CHfcDragFlavor* flavor, int x, int y, int modifiers,
                                      int* effect) override;
    bool OnHfcDragTrackingInWindow(CHfcDrag* drag, CHfcDragFlavor* flavor, int x, int y, int modifiers,
                                   int* effect) override;
    bool OnHfcDragTrackingLeaveWindow(CHfcDrag* drag) override;
    bool OnHfcDragReceive(CHfcDrag* drag, CHfcDragFlavor* flavor, int x, int y, int modifiers,
                          int* effect) override;

    const tagHfcCtrlListParam& GetParam() const { return m_mParam; }
    int GetClickMode() const { return m_iClickMode; }
    int GetPressedIndex() const { return m_iPressedIndex; }

protected:
    bool SendEvent(int code, int value, void* pointer);
    // Moves the selection by a key of the application key service's codes (13 Return, 37 to 40 the
    // arrows) or opens it; any other key goes to the owner as event 7 with unhandled.
    bool HandleKey(int code, tagHfcCtrlListKeyInfo unhandled);
    // The item a key moves the selection to from s, or -1; key codes 37 to 40 left, up, right, down.
    int ArrowTarget(int selected, int key) const;
    // The nearest held item before (step -1) or after (step 1) from, or -1.
    int NearestHeld(int from, int step) const;
    // After a key moved the selection: select it alone, bring it into view, finish.
    void SelectByKey(int index);
    bool IsColumnMajor() const { return m_mParam.bColumnMajor != 0; }

    tagHfcCtrlListParam m_mParam;

private:
    // Lines that hold at least one item.
    int GetFilledLines() const;
    // Marks the items the visible cells show.
    void MarkVisibleItemsDirty();
    void RenumberFrom(int first, int last);
    void ForgetPress();
    // The offscreen cells are drawn in, of at least w x h at the scale given.
    CHfcOffscreenContext* CellScratch(int w, int h, const tagHfcScale& scale);
    void FillCellBackground(CHfcDrawContext* dc, const tagHfcRect& cell, int x, int y);

    std::vector<CHfcCtrlListItem*> m_aItems;
    std::vector<uint8_t> m_aOccupied;
    int32_t m_iTopLine = 0;
    float m_fCellWidth = 0.0f, m_fCellHeight = 0.0f;
    bool m_bHoldEnabled = false;
    bool m_bIndividualUpdate = false;
    bool m_bFlush = false;
    bool m_bForceWhole = false;
    int32_t m_iClickMode = 0;
    int32_t m_iPressedIndex = -1;
    bool m_bPressed = false;
    tagHfcPoint m_mPressPoint{0, 0};
    std::unique_ptr<CHfcOffscreenContext> m_pScratch;
};
