/*
 * Keeps an owned list of items and shows it as a scrolling grid, filled line by line across the
 * rows or down the columns. Mouse and key events are traced from a point or the current selection
 * to an item index, then sent to the listener as requests: the flags and the top line change only
 * when SetItemSelected, SetCurrentLine or AutoScroll is called. Changes mark items or the list
 * dirty, and Update later paints a few cells singly or the whole list. Nothing is drawn before
 * Create succeeds. Methods call each other while holding the UI lock, so it has to be
 * re-enterable.
 */
#include "platform/controls/HfcCtrlList.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/controls/HfcControlListener.h"
#include "platform/core/HfcCriticalSection.h"
#include "platform/core/HfcUtil.h"
#include "platform/ui/HfcBmp.h"
#include "platform/ui/HfcDrawContext.h"
#include "platform/ui/HfcMouse.h"
#include "platform/ui/HfcOffscreenContext.h"
#include "platform/ui/HfcWindowLayer.h"

namespace {
// The key codes of the application key service.
constexpr int kKeyReturn = 13, kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40;
// A press moved further than this (x and y summed) starts a drag.
constexpr int kDragDistance = 3;

// Relies on the four arrow codes being consecutive, 37 to 40, so one range test covers them.
bool IsArrow(int key) {
    return key >= kKeyLeft && key <= kKeyDown;
}
}  // namespace

// The state of a list that is not created: the constructor starts from it and Destroy returns to
// it. The values go by position, so a field added in the middle of tagHfcCtrlListParam needs its
// value at the same place here.
const tagHfcCtrlListParam CHfcCtrlList::sm_mInitParam = {
    0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0, 0};

CHfcCtrlList::CHfcCtrlList() : m_mParam(sm_mInitParam) {}

CHfcCtrlList::~CHfcCtrlList() {
    // Adding items does not ask for a created list, so there can be items to free even when
    // Destroy is skipped. After Destroy the second ClearItems finds an empty list and does no
    // harm.
    CHfcUiLock lock;
    if (m_bCreated) Destroy();
    ClearItems();
}

bool CHfcCtrlList::Create(const tagHfcCtrlListParam* param, int id, int userValue) {
    CHfcUiLock lock;
    // Bad records are turned away before any member is touched, so a refused call leaves the list
    // as it was.
    if (!param || !param->pFont || param->iWidth <= 0 || param->iHeight <= 0) return false;
    // Every cell at least a pixel wide and high.
    if (param->iColumns < 1 || param->iRows < 1 || param->iColumns > param->iWidth ||
        param->iRows > param->iHeight)
        return false;
    // Widened before multiplying, since the product of two valid int counts can exceed an int.
    const int64_t cells = int64_t(param->iColumns) * param->iRows;
    m_mParam = *param;
    SetMinIntValue(0, false);
    SetMaxIntValue(m_mParam.iMaxItems, false);
    m_iTopLine = 0;
    // Kept as fractions, so the rounding error does not add up over the columns: 100 pixels in 3
    // columns give 33.33, and the columns start at 0, 33 and 66.
    m_fCellWidth = float(m_mParam.iWidth) / float(m_mParam.iColumns);
    m_fCellHeight = float(m_mParam.iHeight) / float(m_mParam.iRows);
    // Zero in the record means derived from the font: the width of its bitmap, and its height
    // divided by 128, so a bitmap 1024 high gives characters 8 high. This has to come before
    // iTextY, which uses the character height.
    if (m_mParam.iCharWidth == 0) m_mParam.iCharWidth = m_mParam.pFont->GetWidth();
    if (m_mParam.iCharHeight == 0) m_mParam.iCharHeight = m_mParam.pFont->GetHeight() / 128;
    // Centres the text in the cell. The padding is taken off because DrawCell adds it again: a
    // cell 20 high with characters 8 high and padding 2 gives 10 - 4 - 2 = 4, and the text is
    // drawn at 6 with 6 pixels left below it.
    if (m_mParam.iTextY == 0)
        m_mParam.iTextY = int(m_fCellHeight) / 2 - m_mParam.iCharHeight / 2 - m_mParam.iCellPaddingY;
    try {
        // Every cell counts as drawn, so the first update paints the empty ones too.
        m_aOccupied.assign(size_t(cells), 1);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // A scratch bitmap left from an earlier creation was sized for other cells; the next DrawCell
    // makes a new one.
    m_pScratch.reset();
    ForgetPress();
    FinishCreate(m_mParam.iX, m_mParam.iY, m_mParam.iWidth, m_mParam.iHeight, id, userValue);
    SetDirty(true);
    return true;
}

// The items go with the control, so pointers obtained from AddItem, InsertItem or GetItem are dead
// afterwards. The record is reset last, once the base class has finished with the control.
bool CHfcCtrlList::Destroy() {
    CHfcUiLock lock;
    ClearItems();
    m_aOccupied.clear();
    m_aOccupied.shrink_to_fit();
    m_pScratch.reset();
    ForgetPress();
    const bool done = CHfcControl::Destroy();
    m_mParam = sm_mInitParam;
    return done;
}

// --- items ---

CHfcCtrlListItem* CHfcCtrlList::AddItem() {
    CHfcUiLock lock;
    // A maximum of 0 or less means no limit.
    if (m_mParam.iMaxItems > 0 && GetNumItems() >= m_mParam.iMaxItems) return nullptr;
    auto* item = new (std::nothrow) CHfcCtrlListItem;
    if (!item) return nullptr;
    try {
        m_aItems.push_back(item);
    } catch (const std::bad_alloc&) {
        // The list did not take the pointer, so it is freed here or it would leak.
        delete item;
        return nullptr;
    }
    item->SetIndex(GetNumItems() - 1);
    SetDirty(true);
    return item;
}

// An index at or past the end appends, a negative one is refused. The new item takes the place
// index and the later ones move up by one.
CHfcCtrlListItem* CHfcCtrlList::InsertItem(int index) {
    CHfcUiLock lock;
    if (index < 0) return nullptr;
    if (m_mParam.iMaxItems > 0 && GetNumItems() >= m_mParam.iMaxItems) return nullptr;
    if (index >= GetNumItems()) return AddItem();
    auto* item = new (std::nothrow) CHfcCtrlListItem;
    if (!item) return nullptr;
    try {
        m_aItems.insert(m_aItems.begin() + index, item);
    } catch (const std::bad_alloc&) {
        delete item;
        return nullptr;
    }
    RenumberFrom(index, GetNumItems() - 1);
    // The pressed item has moved up by one, so the stored index would now name its neighbour. With
    // a press on 5, an insertion at 3 forgets it and one at 7 leaves it alone.
    if (m_iPressedIndex >= index) ForgetPress();
    SetDirty(true);
    return item;
}

bool CHfcCtrlList::DeleteItem(int index) {
    CHfcUiLock lock;
    if (index < 0 || index >= GetNumItems()) return false;
    delete m_aItems[size_t(index)];
    m_aItems.erase(m_aItems.begin() + index);
    // When the last item was deleted, index is already past the new last one and the loop does
    // nothing.
    RenumberFrom(index, GetNumItems() - 1);
    if (m_aItems.empty()) m_aItems.shrink_to_fit();
    // The pressed item is either gone or has moved down by one; a press on an earlier item stays
    // valid.
    if (m_iPressedIndex >= index) ForgetPress();
    SetDirty(true);
    return true;
}

void CHfcCtrlList::ClearItems() {
    CHfcUiLock lock;
    for (CHfcCtrlListItem* item : m_aItems) delete item;
    m_aItems.clear();
    m_aItems.shrink_to_fit();
    ForgetPress();
    SetDirty(true);
}

// The item ends at index to, counted after the move, and those between close up by one. With A B C
// D, moving from 0 to 2 gives B C A D, and moving from 3 to 1 gives A D B C. Note that the
// destination is the first argument.
bool CHfcCtrlList::MoveItem(int to, int from) {
    CHfcUiLock lock;
    const int n = GetNumItems();
    if (to < 0 || to >= n || from < 0 || from >= n) return false;
    if (to == from) return true;
    auto first = m_aItems.begin();
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
    // Only the span between the two places has changed its indices; items outside it keep theirs
    // and need no drawing.
    RenumberFrom(std::min(to, from), std::max(to, from));
    SetDirty(true);
    return true;
}

// Restores the rule that an item's own index equals its place in the array. The items are also
// marked dirty, because each one now shows in another cell. Both bounds are limited to the array,
// so callers can pass an empty or overlong span.
void CHfcCtrlList::RenumberFrom(int first, int last) {
    for (int i = std::max(first, 0); i <= last && i < GetNumItems(); ++i) {
        m_aItems[size_t(i)]->SetIndex(i);
        m_aItems[size_t(i)]->SetDirty(true);
    }
}

// The one place where an index is checked: out of range, including the -1 of the view lookups,
// gives null. That lets callers chain it with ViewIndexToIndex and test only the pointer. The list
// keeps ownership of the item.
CHfcCtrlListItem* CHfcCtrlList::GetItem(int index) const {
    CHfcUiLock lock;
    if (index < 0 || index >= GetNumItems()) return nullptr;
    return m_aItems[size_t(index)];
}

bool CHfcCtrlList::GetItemSelected(int index) const {
    const CHfcCtrlListItem* item = GetItem(index);
    return item && item->IsSelected();
}

bool CHfcCtrlList::GetItemEnabled(int index) const {
    const CHfcCtrlListItem* item = GetItem(index);
    return item && item->IsEnabled();
}

bool CHfcCtrlList::GetItemDropTarget(int index) const {
    const CHfcCtrlListItem* item = GetItem(index);
    return item && item->IsDropTarget();
}

// This sets the flag itself and sends no event, so the listener can call it while answering a
// select request without starting another round.
void CHfcCtrlList::SetItemSelected(int index, bool selected) {
    CHfcUiLock lock;
    if (CHfcCtrlListItem* item = GetItem(index)) {
        item->SetSelected(selected);
        SetDirty(true);
    }
}

void CHfcCtrlList::SetItemEnabled(int index, bool enabled) {
    CHfcUiLock lock;
    if (CHfcCtrlListItem* item = GetItem(index)) {
        item->SetEnabled(enabled);
        SetDirty(true);
    }
}

// The other items lose the mark first, so at most one is the drop target after this call. A bad
// index returns before that and leaves the present target in place.
void CHfcCtrlList::SetItemDropTarget(int index, bool target) {
    CHfcUiLock lock;
    CHfcCtrlListItem* item = GetItem(index);
    if (!item) return;
    ClearItemDropTarget();
    item->SetDropTarget(target);
    SetDirty(true);
}

void CHfcCtrlList::ClearItemDropTarget() {
    CHfcUiLock lock;
    for (CHfcCtrlListItem* item : m_aItems) item->SetDropTarget(false);
    SetDirty(true);
}

int CHfcCtrlList::GetDropTargetItemIndex() const {
    CHfcUiLock lock;
    for (int i = 0; i < GetNumItems(); ++i)
        if (m_aItems[size_t(i)]->IsDropTarget()) return i;
    return -1;
}

int CHfcCtrlList::GetNumSelectedItems() const {
    CHfcUiLock lock;
    return int(
        std::count_if(m_aItems.begin(), m_aItems.end(), [](auto* item) { return item->IsSelected(); }));
}

// With several items selected this is the lowest index, which serves as the anchor of range
// selection and the starting point of the arrow keys.
int CHfcCtrlList::GetSelectedItemIndex() const {
    CHfcUiLock lock;
    for (int i = 0; i < GetNumItems(); ++i)
        if (m_aItems[size_t(i)]->IsSelected()) return i;
    return -1;
}

void CHfcCtrlList::SetShowIcon(bool show) {
    CHfcUiLock lock;
    if ((m_mParam.bShowIcons != 0) == show) return;
    m_mParam.bShowIcons = show ? 1 : 0;
    // Items without an icon look the same either way, so they are not marked; this helps to keep
    // the update to single cells.
    for (CHfcCtrlListItem* item : m_aItems)
        if (item->GetIcon()) item->SetDirty(true);
    SetDirty(true);
}

void CHfcCtrlList::SetHoldEnabled(bool enabled) {
    CHfcUiLock lock;
    if (m_bHoldEnabled == enabled) return;
    m_bHoldEnabled = enabled;
    for (CHfcCtrlListItem* item : m_aItems)
        if (item->IsHold()) item->SetDirty(true);
    SetDirty(true);
}

// --- lines and scrolling ---

int CHfcCtrlList::GetPerLineCount() const {
    return IsColumnMajor() ? m_mParam.iRows : m_mParam.iColumns;
}

// Rounds to the nearest line: 10 items at 4 per line count as 3 lines, 9 items as 2. Scrolling
// uses GetFilledLines, which rounds up and gives 3 for both.
int CHfcCtrlList::GetNumLines() const {
    CHfcUiLock lock;
    const int perLine = GetPerLineCount();
    if (perLine < 1) return 0;
    return int(double(GetNumItems()) / perLine + 0.5);
}

int CHfcCtrlList::GetFilledLines() const {
    const int perLine = GetPerLineCount();
    if (perLine < 1) return 0;
    // Rounds up, so a line with a single item counts: (9 + 4 - 1) / 4 = 3.
    return (GetNumItems() + perLine - 1) / perLine;
}

int CHfcCtrlList::GetNumViewLines() const {
    return IsColumnMajor() ? m_mParam.iColumns : m_mParam.iRows;
}

int CHfcCtrlList::GetNumViewItems() const {
    return m_mParam.iColumns * m_mParam.iRows;
}

int CHfcCtrlList::GetItemLine(int index) const {
    const int perLine = GetPerLineCount();
    return perLine < 1 ? 0 : index / perLine;
}

bool CHfcCtrlList::CheckNeedScroll(int index) const {
    CHfcUiLock lock;
    const int line = GetItemLine(index);
    return line < m_iTopLine || line >= m_iTopLine + GetNumViewLines();
}

void CHfcCtrlList::SetCurrentLine(int line) {
    CHfcUiLock lock;
    // Every line holding an item can come to the top, a last line less than half full too.
    line = std::clamp(line, 0, std::max(GetFilledLines() - 1, 0));
    if (line == m_iTopLine) return;
    m_iTopLine = line;
    // Only what the cells show now needs drawing: the work is the visible cells', whatever the
    // length of the list.
    MarkVisibleItemsDirty();
    SetDirty(true);
}

void CHfcCtrlList::MarkVisibleItemsDirty() {
    const int cells = GetNumViewItems();
    // Empty cells give -1 and then null, and are skipped. DrawList erases those that held an item
    // before.
    for (int v = 0; v < cells; ++v)
        if (CHfcCtrlListItem* item = GetItem(ViewIndexToIndex(v))) item->SetDirty(true);
}

void CHfcCtrlList::AutoScroll(int index, int mode) {
    CHfcUiLock lock;
    if (!GetItem(index)) return;
    const int line = GetItemLine(index), view = std::max(GetNumViewLines(), 1);
    int top = m_iTopLine;
    if (mode == 0) {
        if (line < top)
            top = line;
        else if (line >= top + view)
            top = line - view + 1;
    } else if (mode == 1) {
        top = line / view * view;
    }
    SetCurrentLine(top);
    SetDirty(true);
}

// --- selection ---

bool CHfcCtrlList::SendEvent(int code, int value, void* pointer) {
    // Without a listener the request is dropped and counts as not handled.
    return m_pListener && m_pListener->OnHfcCtrlEvent(this, code, value, pointer);
}

// Asks the owner for a selection and changes no flag itself. Mode 0 wants this item alone, mode 1
// adds it to the selection, and mode 2 toggles it. Missing and disabled items are ignored. Callers
// send SelectFinish once after a batch of these, so the owner can tell where it ends.
void CHfcCtrlList::SelectCell(int index, int mode) {
    CHfcUiLock lock;
    CHfcCtrlListItem* item = GetItem(index);
    if (!item || !item->IsEnabled()) return;
    switch (mode) {
        case 0:
            // This also asks to deselect the item itself when it was selected, so the owner may
            // see a 0 followed by a 1 for the same item.
            ClearItemSelected();
            // The owner may have changed the items meanwhile.
            if ((item = GetItem(index))) SendEvent(kHfcListSelectRequest, 1, item);
            break;
        case 1:
            if (!item->IsSelected()) SendEvent(kHfcListSelectRequest, 1, item);
            break;
        case 2:
            SendEvent(kHfcListSelectRequest, item->IsSelected() ? 0 : 1, item);
            break;
        default:
            break;
    }
}

void CHfcCtrlList::ClearItemSelected() {
    CHfcUiLock lock;
    // The count and the item are read afresh in each round, because the listener may add or delete
    // items during the event; an iterator could be left dangling.
    for (int i = 0; i < GetNumItems(); ++i)
        if (m_aItems[size_t(i)]->IsSelected()) SendEvent(kHfcListSelectRequest, 0, m_aItems[size_t(i)]);
    SetDirty(true);
}

void CHfcCtrlList::SelectFinish() {
    CHfcUiLock lock;
    SetDirty(true);
    SendEvent(kHfcListSelectFinish, 0, nullptr);
}

// --- geometry ---

tagHfcPoint CHfcCtrlList::ViewIndexToCellIndicator(int view) const {
    const int columns = std::max(m_mParam.iColumns, 1), rows = std::max(m_mParam.iRows, 1);
    if (IsColumnMajor()) return {view / rows, view % rows};
    return {view % columns, view / columns};
}

// Multiplies first and cuts to whole pixels last, so neighbouring cells share an edge without a
// gap or an overlap. The result is in the coordinates of m_mRect, not relative to the list.
tagHfcPoint CHfcCtrlList::CellIndicatorToPoint(tagHfcPoint cell) const {
    return {m_mRect.left + int(float(cell.x) * m_fCellWidth),
            m_mRect.top + int(float(cell.y) * m_fCellHeight)};
}

tagHfcPoint CHfcCtrlList::ViewIndexToPoint(int view) const {
    return CellIndicatorToPoint(ViewIndexToCellIndicator(view));
}

tagHfcRect CHfcCtrlList::ViewIndexToRect(int view) const {
    const tagHfcPoint cell = ViewIndexToCellIndicator(view);
    const tagHfcPoint corner = CellIndicatorToPoint(cell);
    // A cell ends where the next one begins, so its size may differ by a pixel from its
    // neighbour's: in a list 100 wide with 3 columns the widths are 33, 33 and 34.
    const tagHfcPoint next = CellIndicatorToPoint({cell.x + 1, cell.y + 1});
    // The last column and row end at the list's edge, whatever the rounding.
    const int right = cell.x + 1 >= m_mParam.iColumns ? m_mRect.right : next.x;
    const int bottom = cell.y + 1 >= m_mParam.iRows ? m_mRect.bottom : next.y;
    return {corner.x, corner.y, right, bottom};
}

// Takes a point relative to the list's corner and returns -1 outside it. The result names a cell,
// which may be empty; ViewIndexToIndex settles that.
int CHfcCtrlList::PointToViewIndex(int x, int y) const {
    const int columns = m_mParam.iColumns, rows = m_mParam.iRows;
    if (columns < 1 || rows < 1 || x < 0 || y < 0 || x >= HfcGetRectWidth(&m_mRect) ||
        y >= HfcGetRectHeight(&m_mRect))
        return -1;
    // The cell whose whole-pixel bounds hold the point.
    auto find = [](int p, float size, int count) {
        // The division is only a first guess, and the two loops move it to the cell that
        // CellIndicatorToPoint would place there. With cells 33.33 wide, pixel 33 gives 0.99 and
        // so cell 0, but cell 1 starts at int(33.33) = 33, so the guess moves up to 1.
        int c = std::min(int(float(p) / size), count - 1);
        while (c + 1 < count && p >= int(float(c + 1) * size)) ++c;
        while (c > 0 && p < int(float(c) * size)) --c;
        return c;
    };
    const int column = find(x, m_fCellWidth, columns), row = find(y, m_fCellHeight, rows);
    return IsColumnMajor() ? column * rows + row : row * columns + column;
}

int CHfcCtrlList::ViewIndexToIndex(int view) const {
    if (view < 0 || view >= GetNumViewItems()) return -1;
    const int64_t index = int64_t(GetPerLineCount()) * m_iTopLine + view;
    return index < GetNumItems() ? int(index) : -1;
}

// The inverse of ViewIndexToIndex; -1 also stands for an existing item that is scrolled out of
// view.
int CHfcCtrlList::IndexToViewIndex(int index) const {
    if (index < 0 || index >= GetNumItems()) return -1;
    const int64_t view = int64_t(index) - int64_t(GetPerLineCount()) * m_iTopLine;
    return view >= 0 && view < GetNumViewItems() ? int(view) : -1;
}

int CHfcCtrlList::IndexAtPoint(int x, int y) const {
    return ViewIndexToIndex(PointToViewIndex(x, y));
}

// --- drawing ---

bool CHfcCtrlList::IsDirty() {
    CHfcUiLock lock;
    if (m_bDirty) return true;
    const int cells = GetNumViewItems();
    for (int v = 0; v < cells; ++v)
        if (CHfcCtrlListItem* item = GetItem(ViewIndexToIndex(v)); item && item->IsDirty()) return true;
    return false;
}

// Decides between painting single cells and the whole list. Counting stops as soon as
// kIndividualUpdateLimit visible items are dirty. No dirty item at all also gives true, and then
// DrawList only erases the cells that have become empty.
bool CHfcCtrlList::CheckIndividualUpdate() const {
    CHfcUiLock lock;
    int dirty = 0;
    const int cells = GetNumViewItems();
    for (int v = 0; v < cells; ++v) {
        const CHfcCtrlListItem* item = GetItem(ViewIndexToIndex(v));
        if (item && item->IsDirty() && ++dirty >= kIndividualUpdateLimit) return false;
    }
    return true;
}

void CHfcCtrlList::Update(bool force, bool flush) {
    CHfcUiLock lock;
    if (m_bVisible) {
        if (!m_pParent || (!force && !IsDirty())) return;
        // Cleared before drawing, so a change reported while drawing is kept for the next update.
        m_bDirty = false;
        m_bFlush = flush;
        // Draw takes no such argument, so the flags pass through members. A forced update has to
        // repaint the background and the clean cells too, even when few items are dirty.
        m_bForceWhole = force;
        Draw(m_pParent->GetOffscreen());
        m_bForceWhole = false;
        return;
    }
    // A hidden list is wiped from the window once, and further updates do nothing until the flag
    // is set again.
    if (!m_bNeedsErase || !m_pParent) return;
    m_bNeedsErase = false;
    Erase(m_pParent->GetOffscreen());
    if (m_pParent) m_pParent->CopyToWindow(&m_mRect, flush);
}

void CHfcCtrlList::Draw(CHfcDrawContext* dc) {
    CHfcUiLock lock;
    if (!dc || !m_bVisible || !m_bCreated) return;
    m_bIndividualUpdate = !m_bForceWhole && CheckIndividualUpdate();
    if (!m_bIndividualUpdate) {
        if (m_mParam.pBackground)
            dc->CopyBmp(&m_mRect, m_mParam.pBackground, m_mParam.iBackX, m_mParam.iBackY);
        else
            dc->ClearRect(&m_mRect);
    }
    DrawList(dc, m_bIndividualUpdate);
    // In an individual update DrawCell and EraseCell have already copied their own cells to the
    // window.
    if (!m_bIndividualUpdate && m_pParent) m_pParent->CopyToWindow(&m_mRect, m_bFlush);
    m_bIndividualUpdate = false;
}

// m_aOccupied remembers for each cell whether it was last painted with an item. A cell that has
// lost its item is erased once and then left alone. In a whole redraw the background is already in
// place, so only the flag is cleared.
void CHfcCtrlList::DrawList(CHfcDrawContext* dc, bool individual) {
    CHfcUiLock lock;
    const int cells = std::min(GetNumViewItems(), int(m_aOccupied.size()));
    for (int v = 0; v < cells; ++v) {
        const int index = ViewIndexToIndex(v);
        if (CHfcCtrlListItem* item = GetItem(index)) {
            if (!individual || item->IsDirty()) DrawCell(dc, index, individual);
            m_aOccupied[size_t(v)] = 1;
        } else if (m_aOccupied[size_t(v)]) {
            if (individual) EraseCell(dc, v, true);
            m_aOccupied[size_t(v)] = 0;
        }
    }
}

// Returns a cleared drawing surface of at least w by h, kept from cell to cell so that a full
// redraw does not allocate one for each. It is replaced when it is too small or the scale has
// changed. The surface belongs to the list and holds just the latest cell; null means it could not
// be made.
CHfcOffscreenContext* CHfcCtrlList::CellScratch(int w, int h, const tagHfcScale& scale) {
    CHfcBmp* bmp = m_pScratch ? m_pScratch->GetBitmap() : nullptr;
    if (!bmp || bmp->GetWidth() < w || bmp->GetHeight() < h || !(bmp->GetScale() == scale)) {
        // One cell's largest size: the cells differ by a pixel at most. It is drawn at the
        // layer's scale, or its copy to the layer would be refused.
        const int cw = std::max(w, int(std::ceil(m_fCellWidth)));
        const int ch = std::max(h, int(std::ceil(m_fCellHeight)));
        m_pScratch = std::make_unique<CHfcOffscreenContext>(cw, ch);
        if (!m_pScratch->GetBitmap() || m_pScratch->GetBitmap()->GetWidth() < w) return nullptr;
        if (!scale.IsUnit() && !m_pScratch->GetBitmap()->CreateScaled(cw, ch, scale)) return nullptr;
    }
    m_pScratch->ClearRect(0, 0, w, h);
    return m_pScratch.get();
}

// Paints the part of the background that belongs to the cell, at x, y of dc. The offset within the
// list selects the part, so a cell painted on the scratch surface at 0, 0 joins its neighbours
// seamlessly.
void CHfcCtrlList::FillCellBackground(CHfcDrawContext* dc, const tagHfcRect& cell, int x, int y) {
    const int w = cell.right - cell.left, h = cell.bottom - cell.top;
    if (m_mParam.pBackground)
        dc->CopyBmp(x, y, w, h, m_mParam.pBackground, m_mParam.iBackX + cell.left - m_mRect.left,
                    m_mParam.iBackY + cell.top - m_mRect.top);
    else
        dc->ClearRect(x, y, w, h);
}

void CHfcCtrlList::EraseCell(CHfcDrawContext* dc, int view, bool individual) {
    CHfcUiLock lock;
    if (!dc || view < 0 || view >= GetNumViewItems()) return;
    const tagHfcRect cell = ViewIndexToRect(view);
    // The cell's own area first: a transparent background must not leave the old cell showing.
    dc->ClearRect(cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top);
    if (m_mParam.pBackground) FillCellBackground(dc, cell, cell.left, cell.top);
    if (individual && m_pParent) m_pParent->CopyToWindow(&cell, m_bFlush);
}

void CHfcCtrlList::DrawCell(CHfcDrawContext* dc, int index, bool individual) {
    CHfcUiLock lock;
    CHfcCtrlListItem* item = GetItem(index);
    const int view = IndexToViewIndex(index);
    if (!dc || !item || view < 0) return;
    // Cleared before the visibility test, or a hidden item would stay dirty and keep IsDirty true.
    item->SetDirty(false);
    if (!item->IsVisible()) {
        // A hidden item leaves its cell empty.
        if (individual) EraseCell(dc, view, true);
        return;
    }
    const tagHfcRect cell = ViewIndexToRect(view);
    const int w = cell.right - cell.left, h = cell.bottom - cell.top;
    const CHfcBmp* port = dc->GetPortBitmap();
    CHfcOffscreenContext* scratch = CellScratch(w, h, port ? port->GetScale() : tagHfcScale{});
    if (!scratch) return;
    // The single cell is composed with its background off the layer and then replaces the old one.
    // In a whole redraw Draw has already painted the background, so the scratch surface carries
    // the item alone.
    if (individual) FillCellBackground(scratch, cell, 0, 0);
    DrawCell(scratch, item, index, w, h);
    if (individual) dc->ClearRect(cell.left, cell.top, w, h);
    dc->CopyBmp(cell.left, cell.top, w, h, scratch->GetBitmap(), 0, 0);
    if (individual && m_pParent) m_pParent->CopyToWindow(&cell, m_bFlush);
}

// Draws the item at the origin of dc from its flags, without using the index, so DrawDragImage can
// pass a changed copy. Selection wins over hold for the fill, the drop frame goes on top of
// either, and the disabled font wins over the selected one.
void CHfcCtrlList::DrawCell(CHfcOffscreenContext* dc, CHfcCtrlListItem* item, int, int width, int height) {
    if (!dc || !item) return;
    const int px = m_mParam.iCellPaddingX, py = m_mParam.iCellPaddingY;
    const int iw = std::max(width - 2 * px, 0), ih = std::max(height - 2 * py, 0);
    CHfcBmp* font = m_mParam.pFont;
    if (item->IsSelected()) {
        dc->SetBrushColor(m_mParam.uSelectedColor);
        dc->FillRect(px, py, iw, ih);
        if (m_mParam.pSelectedFont) font = m_mParam.pSelectedFont;
    } else if (item->IsHold()) {
        dc->SetBrushColor(m_mParam.uHoldColor);
        dc->FillRect(px, py, iw, ih);
    }
    if (item->IsDropTarget()) {
        dc->SetPenColor(m_mParam.uDropTargetColor);
        dc->SetPenWidth(1.0f);
        dc->FrameRect(px, py, iw, ih);
    }
    if (!item->IsEnabled() && m_mParam.pDisabledFont) font = m_mParam.pDisabledFont;
    const int textX = m_mParam.iTextX;
    int left = px, available = iw;
    CHfcBmp* icon = item->GetIcon();
    if (m_mParam.bShowIcons && icon) {
        // An icon higher than the padded cell is cut at the bottom and starts at the padding; a
        // lower one is centred.
        const int iconHeight = std::min(icon->GetHeight(), ih);
        const int iconY = std::max(py, py + ih / 2 - iconHeight / 2);
        dc->CopyBmp(px + textX, iconY, icon->GetWidth(), iconHeight, icon, 0, 0);
        left = px + textX + icon->GetWidth();
        available = iw - textX - icon->GetWidth();
    }
    const int cw = m_mParam.iCharWidth, ch = m_mParam.iCharHeight;
    if (cw <= 0 || !font) return;
    // With iTextX set, the text is left-aligned and the same gap stands before the icon and again
    // before the text. With padding 2, inner width 96, iTextX 4 and an icon 16 wide, the icon is
    // at 6, 76 pixels remain, the text starts at 26 and has room for 72.
    const int room = std::max(textX != 0 ? available - textX : available, 0);
    // Only whole characters are drawn: 72 pixels at 8 each hold 9, and the rest of the caption is
    // left out.
    const int chars = std::min(int(std::strlen(item->GetCaption())), room / cw);
    if (chars <= 0) return;
    // Without iTextX the text is centred in what remains: 5 characters of 8 in 100 pixels leave
    // (100 - 40) / 2 = 30 on the left.
    const int x = textX != 0 ? left + textX : left + (available - chars * cw) / 2;
    dc->DrawBmpText(x, py + m_mParam.iTextY, item->GetCaption(), chars, font, cw, ch);
}

void CHfcCtrlList::DrawDragImage(CHfcDrawContext* dc, int index) {
    CHfcUiLock lock;
    CHfcCtrlListItem* item = GetItem(index);
    const int view = IndexToViewIndex(index);
    if (!dc || !item) return;
    // An item scrolled out of view has no cell of its own, so the first cell lends its size.
    const tagHfcRect cell = ViewIndexToRect(view >= 0 ? view : 0);
    const int w = cell.right - cell.left, h = cell.bottom - cell.top;
    // The flags are changed on a copy, so the list itself keeps its look. The image shows the hold
    // colour and the normal font, whatever state the item is in.
    CHfcCtrlListItem copy;
    copy.Assign(*item);
    copy.SetHold(true);
    copy.SetEnabled(true);
    copy.SetSelected(false);
    copy.SetDropTarget(false);
    CHfcOffscreenContext image(w, h);
    if (!image.GetBitmap()) return;
    DrawCell(&image, &copy, index, w, h);
    dc->CopyBmp(0, 0, w, h, image.GetBitmap(), 0, 0);
}

void CHfcCtrlList::Erase(CHfcDrawContext* dc) {
    if (dc && m_mParam.pBackground)
        dc->CopyBmp(&m_mRect, m_mParam.pBackground, m_mParam.iBackX, m_mParam.iBackY);
}

void CHfcCtrlList::Debug() {
    // Forced, so each of the 120 rounds repaints the whole list even though nothing is dirty.
    for (int i = 0; i < 120; ++i) Update(true, true);
}

// --- the mouse ---

void CHfcCtrlList::ForgetPress() {
    m_iPressedIndex = -1;
    m_bPressed = false;
    m_iClickMode = 0;
}

// The listener may take the press over first. Otherwise the press selects or prepares a selection,
// and m_iClickMode tells the release what is left to do: 1 select this item alone, 2 toggle it, 3
// or 0 nothing. An empty cell or a disabled item starts no press, but the event still counts as
// handled.
bool CHfcCtrlList::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers) {
    CHfcUiLock lock;
    if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers)) return true;
    const int index = IndexAtPoint(x, y);
    if (modifiers & 8) {
        // The point is given in the coordinates of m_mRect and lives on the stack, so the listener
        // can use it only during the call.
        tagHfcPoint point{m_mRect.left + x, m_mRect.top + y};
        SendEvent(kHfcListContextMenu, index, &point);
    }
    ForgetPress();
    // Looked up after the event, because the listener may have changed the items.
    CHfcCtrlListItem* item = GetItem(index);
    if (!item || !item->IsEnabled()) return true;
    const bool multiple = m_mParam.bMultiSelection != 0;
    if (multiple && (modifiers & 2)) {
        // Toggled on the release, unless the press becomes a drag.
        m_iClickMode = 2;
    } else if (multiple && (modifiers & 1)) {
        // The range runs from the lowest selected item, or from item 0 when there is none. With 3
        // and 6 selected, a press on 8 asks for 3 to 8 and a press on 1 asks for 1 to 3. Items
        // selected outside the range stay so. While holding is enabled, items that are not held
        // are passed over.
        const int anchor = std::max(GetSelectedItemIndex(), 0);
        for (int i = std::min(anchor, index); i <= std::max(anchor, index); ++i) {
            const CHfcCtrlListItem* each = GetItem(i);
            if (each && (!m_bHoldEnabled || each->IsHold())) SelectCell(i, 1);
        }
        SelectFinish();
        m_iClickMode = 3;
    } else {
        // A press on a selected item changes nothing yet, so a drag can carry the whole selection.
        // If no drag follows, the release reduces the selection to this item.
        if (!item->IsSelected()) {
            SelectCell(index, 0);
            SelectFinish();
        }
        m_iClickMode = 1;
    }
    m_iPressedIndex = index;
    m_bPressed = true;
    m_mPressPoint = {x, y};
    return true;
}

bool CHfcCtrlList::OnHfcMouseMove(CHfcMouse*, int x, int y, int modifiers) {
    CHfcUiLock lock;
    if (m_pListener && m_pListener->OnHfcCtrlMouseMove(this, x, y, modifiers)) return true;
    // The distance is the sum of both directions, not the diagonal: a move by 2 and 1 makes 3 and
    // is still a click, one by 2 and 2 makes 4 and is a drag.
    if (!m_bPressed || std::abs(x - m_mPressPoint.x) + std::abs(y - m_mPressPoint.y) <= kDragDistance)
        return false;
    const int pressed = m_iPressedIndex;
    // Clearing both makes the drag start once per press and keeps the release from changing the
    // selection. This holds even when dragging is disabled: the moved press then simply comes to
    // nothing.
    m_bPressed = false;
    m_iClickMode = 0;
    if (m_mParam.bDragEnabled) {
        const int view = IndexToViewIndex(pressed);
        const tagHfcPoint corner = ViewIndexToPoint(std::max(view, 0));
        tagHfcPoint pointer{x, y};
        LocalToGlobal(&pointer);
        // The last two values lead from the pointer to the cell's corner, so a drag image can stay
        // where it was gripped. With the corner 40 and the pointer 50 pixels from the list's left
        // edge, the horizontal value is -10.
        tagHfcCtrlListDragInfo info{pressed, pointer.x, pointer.y, corner.x - (m_mRect.left + x),
                                    corner.y - (m_mRect.top + y)};
        SendEvent(kHfcListDragStart, pressed, &info);
    }
    return true;
}

bool CHfcCtrlList::OnHfcMouseLButtonUp(CHfcMouse*, int x, int y, int modifiers) {
    CHfcUiLock lock;
    ReleaseMouseCapture();
    // Saved before ForgetPress clears it. The press ends here even if the listener takes the
    // release over, so no old mode reaches a later one.
    const int mode = m_iClickMode;
    ForgetPress();
    if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonUp(this, x, y, modifiers)) return true;
    const int index = IndexAtPoint(x, y);
    const CHfcCtrlListItem* item = GetItem(index);
    // After a press that has already selected the item, the requests are sent a second time; the
    // owner has to accept such repeats.
    if (mode == 1 && item) {
        SelectCell(index, 0);
        SelectFinish();
    } else if (mode == 2 && item && (!m_bHoldEnabled || item->IsHold())) {
        SelectCell(index, 2);
        SelectFinish();
    }
    return true;
}

bool CHfcCtrlList::OnHfcMouseLButtonDoubleClick(CHfcMouse*, int x, int y, int modifiers) {
    CHfcUiLock lock;
    // The listener hears of a double click as another button press; there is no separate call for
    // it here.
    if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers)) return true;
    const int index = IndexAtPoint(x, y);
    CHfcCtrlListItem* item = GetItem(index);
    if (!item) return false;
    SelectCell(index, 0);
    // Selecting runs the listener, which may have removed or disabled the item, so it is looked up
    // again before the open event.
    if ((item = GetItem(index)) && item->IsEnabled()) SendEvent(kHfcListItemOpen, index, item);
    return true;
}

bool CHfcCtrlList::OnHfcMouseRButtonDown(CHfcMouse*, int x, int y, int modifiers) {
    CHfcUiLock lock;
    if (m_pListener && m_pListener->OnHfcCtrlMouseRButtonDown(this, x, y, modifiers)) return true;
    const int index = IndexAtPoint(x, y);
    const CHfcCtrlListItem* item = GetItem(index);
    // A selected item is left alone, so a context menu opened on it can apply to the whole
    // selection.
    if (!item || item->IsSelected() || !item->IsEnabled()) return false;
    SelectCell(index, 0);
    SelectFinish();
    return true;
}

bool CHfcCtrlList::OnHfcMouseRButtonUp(CHfcMouse*, int x, int y, int modifiers) {
    CHfcUiLock lock;
    if (m_pListener && m_pListener->OnHfcCtrlMouseRButtonUp(this, x, y, modifiers)) return true;
    tagHfcPoint point{m_mRect.left + x, m_mRect.top + y};
    // Sent for empty cells too, with index -1, so the owner can offer a menu for the list as a
    // whole.
    SendEvent(kHfcListContextMenu, IndexAtPoint(x, y), &point);
    return true;
}

bool CHfcCtrlList::OnHfcMouseLostCapture(CHfcMouse*) {
    if (m_pListener) m_pListener->OnHfcCtrlMouseLostCapture(this);
    return true;
}

// --- keys ---

int CHfcCtrlList::ArrowTarget(int s, int key) const {
    const int n = GetNumItems(), rows = m_mParam.iRows, columns = m_mParam.iColumns;
    const bool columnMajor = IsColumnMajor();
    switch (key) {
        case kKeyLeft:
            if (columnMajor && s - rows >= 0) return s - rows;
            return s > 0 ? s - 1 : -1;
        case kKeyUp:
            if (columnMajor) return s > 0 ? s - 1 : -1;
            return s - columns >= 0 ? s - columns : -1;
        case kKeyRight:
            if (columnMajor && s + rows < n) return s + rows;
            return s + 1 < n ? s + 1 : -1;
        case kKeyDown:
            if (columnMajor) return s + 1 < n ? s + 1 : -1;
            return s + columns < n ? s + columns : -1;
        default:
            return -1;
    }
}

// The search starts one step beyond from, so -1 with step 1 begins at item 0 and a held item never
// finds itself.
int CHfcCtrlList::NearestHeld(int from, int step) const {
    for (int i = from + step; i >= 0 && i < GetNumItems(); i += step)
        if (m_aItems[size_t(i)]->IsHold()) return i;
    return -1;
}

void CHfcCtrlList::SelectByKey(int index) {
    SelectCell(index, 0);
    // The list does not scroll by itself on a key; it asks the owner, and only if the item still
    // exists after the selection and lies out of view.
    if (GetItem(index) && CheckNeedScroll(index)) SendEvent(kHfcListScrollIntoView, index, nullptr);
    SelectFinish();
}

bool CHfcCtrlList::OnHfcKeyChar(CHfcKey*, int code, int modifiers) {
    return HandleKey(code, {code, modifiers});
}

// Return opens the first selected item and the arrows move the selection from it. With holding
// enabled only up and down count, and they go from one held item to the next. With nothing
// selected an arrow picks the first item, or the first held one. Anything else goes to the
// listener along with the unhandled record.
bool CHfcCtrlList::HandleKey(int code, tagHfcCtrlListKeyInfo unhandled) {
    CHfcUiLock lock;
    const int s = GetSelectedItemIndex();
    int target = -1;
    bool handled = false;
    if (s >= 0) {
        if (code == kKeyReturn) {
            SelectCell(s, 0);
            if (CHfcCtrlListItem* item = GetItem(s); item && item->IsEnabled())
                SendEvent(kHfcListItemOpen, s, item);
            return true;
        }
        if (m_bHoldEnabled) {
            if (code == kKeyUp || code == kKeyDown) {
                handled = true;
                target = NearestHeld(s, code == kKeyUp ? -1 : 1);
            }
        } else if (IsArrow(code)) {
            handled = true;
            target = ArrowTarget(s, code);
        }
    } else if (m_bHoldEnabled) {
        if (code == kKeyUp || code == kKeyDown) {
            handled = true;
            target = NearestHeld(-1, 1);
        }
    } else if (IsArrow(code)) {
        handled = true;
        target = GetNumItems() > 0 ? 0 : -1;
    }
    if (handled) {
        // At the end of the list there is no target, yet the key counts as handled, so it does not
        // travel on and move something else.
        if (target >= 0) SelectByKey(target);
        return true;
    }
    // Here s is -1 when nothing is selected. The result is false whatever the listener answers.
    SendEvent(kHfcListKeyNotHandled, s, &unhandled);
    return false;
}

// --- drags ---

bool CHfcCtrlList::OnHfcDragTrackingEnterWindow(CHfcDrag*, CHfcDragFlavor* flavor, int x, int y,
                                                int modifiers, int* effect) {
    // The list judges no drag itself. The listener decides and fills in effect, and without a
    // listener the drag is refused; the other drag handlers work the same way.
    return m_pListener &&
           m_pListener->OnHfcCtrlDragTrackingEnterControl(this, flavor, x, y, modifiers, effect);
}

bool CHfcCtrlList::OnHfcDragTrackingInWindow(CHfcDrag*, CHfcDragFlavor* flavor, int x, int y, int modifiers,
                                             int* effect) {
    return m_pListener && m_pListener->OnHfcCtrlDragTrackingInControl(this, flavor, x, y, modifiers, effect);
}

bool CHfcCtrlList::OnHfcDragTrackingLeaveWindow(CHfcDrag*) {
    return m_pListener && m_pListener->OnHfcCtrlDragTrackingLeaveControl(this);
}

bool CHfcCtrlList::OnHfcDragReceive(CHfcDrag*, CHfcDragFlavor* flavor, int x, int y, int modifiers,
                                    int* effect) {
    return m_pListener && m_pListener->OnHfcCtrlDragReceive(this, flavor, x, y, modifiers, effect);
}
