/*
 * Fits the platform's list to a framework record, translates focus keys into the platform's key
 * codes and draws an optional grid. Create starts from the platform's default parameters and
 * overlays the record. When a cell is drawn, the grid goes down first and the platform paints the
 * item over it; whether a cell draws its far edges depends on its padding and on its neighbours.
 */
#include "framework/controls/EfControlList.h"

#include "framework/controls/EfControlResources.h"
#include "platform/ui/HfcOffscreenContext.h"

namespace {
// The characters of the keys and the application key service's codes they stand for.
constexpr int kReturn = 13;
// Control characters 28 to 31 are left, right, up and down, while the codes run left 37, up 38,
// right 39, down 40. The orders differ, so a table is needed instead of a fixed offset.
constexpr struct { int character, code; } kArrows[] = {{28, 37}, {29, 39}, {30, 38}, {31, 40}};
}  // namespace

CEfControlList::~CEfControlList() {
    if (m_bCreated) Destroy();
}

bool CEfControlList::Create(const tagEfControlListParam* record, int id, int type,
                            tagEfControlInformation* info) {
    SetHfcControl(this);
    SetInformation(info);
    if (!record) return false;
    m_mRecord = *record;
    CHfcBmp* font = EfResolveBitmap(record->pFont, record->szFontBitmapName);
    if (!font) return false;
    // A copy of the shared defaults, so fields not set below keep their default values.
    tagHfcCtrlListParam p = sm_mInitParam;
    p.iX = record->iX;
    p.iY = record->iY;
    p.iWidth = record->iWidth;
    p.iHeight = record->iHeight;
    p.iBackX = record->iBackX;
    p.iBackY = record->iBackY;
    p.pBackground = record->pBackground;
    p.pFont = font;
    // This font and the disabled one are optional: unlike the main font, a failed lookup doesn't
    // stop creation.
    p.pSelectedFont = EfResolveBitmap(record->pSelectedFont, record->szSelectedFontBitmapName);
    p.pDisabledFont = EfResolveBitmap(record->pDisabledFont, record->szDisabledFontBitmapName);
    // The character size from the font's strip.
    p.iCharWidth = 0;
    p.iCharHeight = 0;
    p.iMaxItems = record->iMaxItems;
    p.iColumns = record->iColumns;
    p.iRows = record->iRows;
    p.iCellPaddingX = record->iCellPaddingX;
    p.iCellPaddingY = record->iCellPaddingY;
    p.iTextX = record->iTextX;
    p.iTextY = record->iTextY;
    p.bColumnMajor = record->bColumnMajor;
    p.bMultiSelection = record->bMultiSelection;
    p.bDragEnabled = record->bDragEnabled;
    p.bSpare = record->bSpare;
    p.bShowIcons = record->bShowIcons;
    p.uSelectedColor = record->uSelectedColor;
    p.uHoldColor = record->uHoldColor;
    p.uDropTargetColor = record->uDropTargetColor;
    return CHfcCtrlList::Create(&p, id, type);
}

bool CEfControlList::Destroy() {
    ResetInformation();
    return CHfcCtrlList::Destroy();
}

bool CEfControlList::OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) {
    const bool handled = CHfcCtrlList::OnHfcMouseLButtonDown(mouse, x, y, modifiers);
    // Comes after the platform has dealt with the press, and whatever its answer was.
    if (GetFocusEnable()) SetFocus(0);
    return handled;
}

bool CEfControlList::OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) {
    CHfcCtrlList::OnHfcMouseMove(mouse, x, y, modifiers);
    return true;
}

bool CEfControlList::OnKeyDown(int character, int, int) {
    // Other characters are still passed to HandleKey, with code -1 and the character itself.
    int code = character == kReturn ? kReturn : -1;
    for (const auto& arrow : kArrows)
        if (character == arrow.character) code = arrow.code;
    return HandleKey(code, {character, 0});
}

int CEfControlList::IndexOfCell(int column, int row) const {
    const int columns = GetParam().iColumns, rows = GetParam().iRows;
    // Both coordinates are checked before they are combined, because a bad pair can give a valid
    // index: in 4 columns, column -1 of row 1 would come out as 3, the last cell of row 0.
    if (column < 0 || column >= columns || row < 0 || row >= rows) return -1;
    // The view index counts down the columns or along the rows. Cell (2, 1) is 2 * 3 + 1 = 7 with
    // 3 rows column by column, and 1 * 4 + 2 = 6 with 4 columns row by row.
    return ViewIndexToIndex(IsColumnMajor() ? column * rows + row : row * columns + column);
}

void CEfControlList::DrawGrid(CHfcOffscreenContext* dc, int index, int width, int height) {
    // The grid box is the cell less its padding: a width of 60 with padding 2 gives left 2 and
    // right 58.
    const int px = GetParam().iCellPaddingX, py = GetParam().iCellPaddingY;
    const int left = px, top = py, right = width - px, bottom = height - py;
    // Padding that uses up the whole cell leaves no box to draw.
    if (right <= left || bottom <= top) return;
    // The position in the view, needed to look up the right and lower neighbours.
    const tagHfcPoint cell = ViewIndexToCellIndicator(IndexToViewIndex(index));
    dc->SetBrushColor(m_mRecord.uGridColor);
    // The left and top edges are drawn for each cell, so they also serve as the far edges of the
    // neighbours before it.
    dc->FillRect(left, top, 1, bottom - top);
    dc->FillRect(left, top, right - left, 1);
    // Without padding neighbours share an edge: the right and bottom ones are drawn only where no
    // cell with an item follows.
    if (px != 0)
        dc->FillRect(right, top, 1, bottom - top);
    else if (IndexOfCell(cell.x + 1, cell.y) < 0)
        dc->FillRect(right - 1, top, 1, bottom - top);
    // Decided separately from the horizontal padding: with px 2 and py 0 the right edge is drawn
    // regardless, the bottom one just where no item lies below.
    if (py != 0)
        dc->FillRect(left, bottom, right - left, 1);
    else if (IndexOfCell(cell.x, cell.y + 1) < 0)
        dc->FillRect(left, bottom - 1, right - left - 1, 1);
}

void CEfControlList::DrawCell(CHfcOffscreenContext* dc, CHfcCtrlListItem* item, int index, int width,
                              int height) {
    if (!dc || !item) return;
    // Grid colour 0 turns the grid off, and an item without a place in the view gets none, as its
    // neighbours couldn't be found.
    if (m_mRecord.uGridColor != 0 && IndexToViewIndex(index) >= 0) DrawGrid(dc, index, width, height);
    CHfcCtrlList::DrawCell(dc, item, index, width, height);
}
