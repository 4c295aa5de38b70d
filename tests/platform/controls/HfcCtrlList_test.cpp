// The list: its grid of cells and lines, its items, the selection the owner is asked for by clicks,
// Shift, Command and keys, a drag started from a row and dropped on another to reorder them, and
// its drawing, cell by cell or whole, with the work of a scroll step the visible cells' only.
#include "platform/controls/HfcCtrlList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/ui/HfcDragFlavor.h"
#include "tests/support/ControlRecorder.h"
#include "tests/support/TestPictures.h"

namespace {

using Log = std::vector<std::string>;
constexpr uint32_t kSelected = 0xFFFFB547, kHold = 0xFF3A404A, kDrop = 0xFF5BD16B;
constexpr uint32_t kRowType = 0x526F7773;  // 'Rows'

// The list's owner: sets the selection it is asked for and, when a row is dragged, carries it
// and moves it to the row it is dropped on.
class ListOwner : public ControlRecorder {
public:
    explicit ListOwner(CHfcCtrlList* list) : m_pList(list) {
        m_fOnEvent = [this](CHfcControl*, int code, int value, void* pointer) {
            if (code == kHfcListSelectRequest)
                m_pList->SetItemSelected(static_cast<CHfcCtrlListItem*>(pointer)->GetIndex(), value != 0);
            if (code == kHfcListDragStart && m_bDrags)
                StartDrag(*static_cast<tagHfcCtrlListDragInfo*>(pointer));
        };
    }
    bool OnHfcCtrlDragTrackingInControl(CHfcControl*, CHfcDragFlavor*, int x, int y, int,
                                        int* effect) override {
        const int target = m_pList->IndexAtPoint(x, y);
        if (target >= 0) m_pList->SetItemDropTarget(target, true);
        *effect = target >= 0 ? 1 : 0;
        return true;
    }
    bool OnHfcCtrlDragTrackingEnterControl(CHfcControl* c, CHfcDragFlavor* f, int x, int y, int m,
                                           int* effect) override {
        return OnHfcCtrlDragTrackingInControl(c, f, x, y, m, effect);
    }
    bool OnHfcCtrlDragReceive(CHfcControl*, CHfcDragFlavor* flavor, int x, int y, int, int* effect) override {
        int32_t from = -1;
        if (flavor->GetType(0) != kRowType || !flavor->GetData(0, &from, sizeof from)) return false;
        const int to = m_pList->IndexAtPoint(x, y);
        m_pList->ClearItemDropTarget();
        if (to < 0 || !m_pList->MoveItem(to, from)) return false;
        m_aLog.push_back("moved " + std::to_string(from) + " to " + std::to_string(to));
        *effect = 1;
        return true;
    }
    void StartDrag(const tagHfcCtrlListDragInfo& info) {
        m_mDrag = info;
        CHfcDragFlavor flavor;
        const tagHfcRect cell = m_pList->ViewIndexToRect(m_pList->IndexToViewIndex(info.iIndex));
        ASSERT_TRUE(flavor.Create(cell.right - cell.left, cell.bottom - cell.top));
        m_pList->DrawDragImage(flavor.GetDragImage(), info.iIndex);
        flavor.AddData(kRowType, &info.iIndex, sizeof info.iIndex, -1);
        m_iEffect = flavor.TrackDrag(info.iDx, info.iDy);
    }

    CHfcCtrlList* m_pList;
    bool m_bDrags = true;
    tagHfcCtrlListDragInfo m_mDrag{-1, 0, 0, 0, 0};
    int m_iEffect = -1;
};

// Counts the cells the list draws.
class CountingList : public CHfcCtrlList {
public:
    void DrawCell(CHfcOffscreenContext* dc, CHfcCtrlListItem* item, int index, int w, int h) override {
        ++m_iDrawn;
        CHfcCtrlList::DrawCell(dc, item, index, w, h);
    }
    using CHfcCtrlList::DrawCell;
    int m_iDrawn = 0;
};

class ListTest : public OwnedControlTest {
protected:
    void SetUp() override {
        OwnedControlTest::SetUp();
        ASSERT_TRUE(LoadTestPicture(&m_mFont, "TestListFont"));
        ASSERT_TRUE(LoadTestPicture(&m_mSelectedFont, "TestListFontSelected"));
        ASSERT_TRUE(LoadTestPicture(&m_mIcon, "TestListIcon"));
    }
    // At (20, 20), 200 x 100, rows of 20 pixels; items "Row 0", "Row 1", ...
    tagHfcCtrlListParam Record(int columns, int rows, bool columnMajor) {
        tagHfcCtrlListParam p = CHfcCtrlList::sm_mInitParam;
        p.iX = 20, p.iY = 20, p.iWidth = 200, p.iHeight = 100;
        p.pFont = &m_mFont, p.pSelectedFont = &m_mSelectedFont;
        p.iColumns = columns, p.iRows = rows;
        p.iCellPaddingX = 1, p.iCellPaddingY = 1;
        p.iTextX = 4;
        p.bColumnMajor = columnMajor;
        p.bMultiSelection = 1;
        p.uSelectedColor = kSelected, p.uHoldColor = kHold, p.uDropTargetColor = kDrop;
        return p;
    }
    void Fill(CHfcCtrlList* list, int count) {
        for (int i = 0; i < count; ++i) ASSERT_NE(list->AddItem(), nullptr);
        for (int i = 0; i < count; ++i) list->GetItem(i)->SetCaption(("Row " + std::to_string(i)).c_str());
    }
    std::vector<std::string> Captions(const CHfcCtrlList& list) {
        std::vector<std::string> captions;
        for (int i = 0; i < list.GetNumItems(); ++i) captions.push_back(list.GetItem(i)->GetCaption());
        return captions;
    }
    std::vector<int> Selected(const CHfcCtrlList& list) {
        std::vector<int> selected;
        for (int i = 0; i < list.GetNumItems(); ++i)
            if (list.GetItemSelected(i)) selected.push_back(i);
        return selected;
    }
    // Created with count rows, in the layer, shown and drawn, owned by owner.
    void MakeShown(CHfcCtrlList* list, const tagHfcCtrlListParam& p, int count, ControlRecorder* owner) {
        ASSERT_TRUE(list->Create(&p, 0, 0));
        Fill(list, count);
        Place(list);
        list->SetListener(owner);
    }
    // The centre of row r of a one-column list in layer coordinates.
    static tagHfcPoint Row(int r) { return {120, 20 + 20 * r + 10}; }
    void Click(int row, int modifiers = 0) {
        Press(Row(row).x, Row(row).y, modifiers);
        Release(modifiers);
    }

    CHfcBmp m_mFont, m_mSelectedFont, m_mIcon;
};

TEST_F(ListTest, CellsAndLinesFollowTheOrderOfTheGrid) {
    CHfcCtrlList list;
    tagHfcCtrlListParam p = Record(3, 4, true);
    ASSERT_TRUE(list.Create(&p, 0, 0));
    Fill(&list, 30);
    // Column-major: view index 5 is column 1, row 1; with the top line 2 it shows 2 x 4 + 5.
    EXPECT_EQ(list.ViewIndexToCellIndicator(5).x, 1);
    EXPECT_EQ(list.ViewIndexToCellIndicator(5).y, 1);
    EXPECT_EQ(list.GetPerLineCount(), 4);
    EXPECT_EQ(list.GetNumViewLines(), 3);
    list.SetCurrentLine(2);
    EXPECT_EQ(list.ViewIndexToIndex(5), 13);
    EXPECT_EQ(list.IndexToViewIndex(13), 5);
    EXPECT_EQ(list.IndexToViewIndex(7), -1) << "scrolled off";
    // Row-major: view index 5 is column 2, row 1.
    CHfcCtrlList rows;
    tagHfcCtrlListParam q = Record(3, 4, false);
    ASSERT_TRUE(rows.Create(&q, 0, 0));
    EXPECT_EQ(rows.ViewIndexToCellIndicator(5).x, 2);
    EXPECT_EQ(rows.ViewIndexToCellIndicator(5).y, 1);

    // 200 / 3 columns: the cells tile the list, and every point lies in the cell it maps to.
    for (int y = 0; y < 100; y += 3)
        for (int x = 0; x < 200; ++x) {
            const int v = list.PointToViewIndex(x, y);
            ASSERT_GE(v, 0);
            const tagHfcRect r = list.ViewIndexToRect(v);
            ASSERT_TRUE(x + 20 >= r.left && x + 20 < r.right && y + 20 >= r.top && y + 20 < r.bottom)
                << x << "," << y;
        }
    EXPECT_EQ(list.PointToViewIndex(200, 5), -1);
    EXPECT_EQ(list.PointToViewIndex(-1, 5), -1);

    // Lines, rounded to the nearest; the top line can reach every line that holds an item.
    struct Case {
        int items, lines, top;
    } cases[] = {{10, 3, 2}, {9, 2, 2}, {8, 2, 1}, {0, 0, 0}, {1, 0, 0}};
    for (const Case& c : cases) {
        CHfcCtrlList l;
        tagHfcCtrlListParam r = Record(1, 4, true);  // 4 a line
        ASSERT_TRUE(l.Create(&r, 0, 0));
        Fill(&l, c.items);
        EXPECT_EQ(l.GetNumLines(), c.lines) << c.items;
        l.SetCurrentLine(7);
        EXPECT_EQ(l.GetCurrentLine(), c.top) << c.items;
        l.SetCurrentLine(-3);
        EXPECT_EQ(l.GetCurrentLine(), 0);
    }
}

TEST_F(ListTest, ItemsAreAddedInsertedDeletedAndMovedWithTheirIndexes) {
    CHfcCtrlList list;
    tagHfcCtrlListParam p = Record(1, 5, false);
    p.iMaxItems = 6;
    ASSERT_TRUE(list.Create(&p, 0, 0));
    Fill(&list, 4);
    EXPECT_EQ(list.InsertItem(-1), nullptr);
    CHfcCtrlListItem* end = list.InsertItem(4);
    ASSERT_NE(end, nullptr);
    end->SetCaption("End");
    CHfcCtrlListItem* second = list.InsertItem(1);
    ASSERT_NE(second, nullptr);
    second->SetCaption("New");
    EXPECT_EQ(list.AddItem(), nullptr) << "six at most";
    EXPECT_EQ(list.InsertItem(0), nullptr);
    EXPECT_EQ(Captions(list), (Log{"Row 0", "New", "Row 1", "Row 2", "Row 3", "End"}));
    ASSERT_TRUE(list.MoveItem(4, 1));
    EXPECT_EQ(Captions(list), (Log{"Row 0", "Row 1", "Row 2", "Row 3", "New", "End"}));
    ASSERT_TRUE(list.MoveItem(0, 5));
    EXPECT_EQ(Captions(list), (Log{"End", "Row 0", "Row 1", "Row 2", "Row 3", "New"}));
    for (int i = 0; i < list.GetNumItems(); ++i) EXPECT_EQ(list.GetItem(i)->GetIndex(), i);
    EXPECT_FALSE(list.MoveItem(6, 0));
    EXPECT_FALSE(list.MoveItem(0, -1));
    EXPECT_TRUE(list.DeleteItem(0));
    EXPECT_FALSE(list.DeleteItem(5));
    EXPECT_EQ(list.GetItem(0)->GetIndex(), 0);
    EXPECT_EQ(list.GetItem(-1), nullptr);
    EXPECT_FALSE(list.GetItemSelected(99));
    list.ClearItems();
    EXPECT_EQ(list.GetNumItems(), 0);
    EXPECT_EQ(list.GetSelectedItemIndex(), -1);

    // Captions keep 256 characters, and an unchanged caption leaves the item clean.
    CHfcCtrlListItem* item = list.AddItem();
    const std::string longer(300, 'x');
    item->SetCaption(longer.c_str());
    EXPECT_EQ(std::strlen(item->GetCaption()), 256u);
    item->SetDirty(false);
    item->SetCaption(longer.c_str());
    EXPECT_FALSE(item->IsDirty());
    char small[5];
    EXPECT_STREQ(item->GetCaption(small, sizeof small), "xxxx");
    EXPECT_EQ(item->GetCaption(nullptr, 9), nullptr);
}

TEST_F(ListTest, AClickAsksForTheRowAloneShiftForARangeAndCommandToggles) {
    CHfcCtrlList list;
    tagHfcCtrlListParam p = Record(1, 5, false);
    ListOwner owner(&list);
    MakeShown(&list, p, 10, &owner);
    list.SetItemSelected(0, true);
    list.SetItemSelected(2, true);

    Click(3);
    EXPECT_EQ(owner.Events(), (Log{"event 0 0", "event 0 0", "event 0 1", "event 1 0",
                                   // the release asks again for the row alone
                                   "event 0 0", "event 0 1", "event 1 0"}));
    EXPECT_EQ(Selected(list), (std::vector<int>{3}));

    // Shift from the first selected row to the clicked one, either way.
    owner.Clear();
    Click(1, 1);
    EXPECT_EQ(Selected(list), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(owner.Events(), (Log{"event 0 1", "event 0 1", "event 1 0"}));
    // Command toggles on the release.
    Press(Row(2).x, Row(2).y, 2);
    EXPECT_EQ(Selected(list), (std::vector<int>{1, 2, 3}));
    Release(2);
    EXPECT_EQ(Selected(list), (std::vector<int>{1, 3}));
    // A plain click on a selected row keeps the selection until the release.
    Press(Row(3).x, Row(3).y);
    EXPECT_EQ(Selected(list), (std::vector<int>{1, 3}));
    Release();
    EXPECT_EQ(Selected(list), (std::vector<int>{3}));

    // A disabled row cannot be chosen; a right click chooses the row first.
    list.SetItemEnabled(4, false);
    Click(4);
    EXPECT_EQ(Selected(list), (std::vector<int>{3}));
    m_pScreen->MoveInWindow(Screen(m_pWindow), Row(1).x, Row(1).y);
    Advance(1000);
    m_pScreen->PressButton(2);
    m_pScreen->ReleaseButton(2);
    EXPECT_EQ(Selected(list), (std::vector<int>{1}));
    EXPECT_EQ(owner.Events().back(), "event 6 1") << "the context menu of the row";

    // With a single selection Shift and Command click as a plain click.
    CHfcCtrlList single;
    tagHfcCtrlListParam q = Record(1, 5, false);
    q.bMultiSelection = 0;
    q.iX = 240;
    ASSERT_TRUE(single.Create(&q, 0, 0));
    Fill(&single, 5);
    ListOwner singleOwner(&single);
    single.SetListener(&singleOwner);
    single.SelectCell(0, 0);
    EXPECT_TRUE(single.OnHfcMouseLButtonDown(nullptr, 10, 70, 1));
    EXPECT_TRUE(single.OnHfcMouseLButtonUp(nullptr, 10, 70, 1));
    EXPECT_EQ(Selected(single), (std::vector<int>{3}));
}

TEST_F(ListTest, ADoubleClickOrReturnOpensAnEnabledRowAndTheArrowsMoveTheSelection) {
    CHfcCtrlList list;
    tagHfcCtrlListParam p = Record(1, 5, false);
    ListOwner owner(&list);
    MakeShown(&list, p, 10, &owner);

    // Without a selection an arrow chooses the first row; Return opens it.
    EXPECT_TRUE(list.OnHfcKeyChar(nullptr, 40, 0));
    EXPECT_EQ(Selected(list), (std::vector<int>{0}));
    owner.Clear();
    EXPECT_TRUE(list.OnHfcKeyChar(nullptr, 13, 0));
    EXPECT_EQ(owner.m_aLog.back(), "event 2 0");
    // Down to the last visible row, then one more: scrolled into view.
    for (int i = 0; i < 4; ++i) list.OnHfcKeyChar(nullptr, 40, 0);
    owner.Clear();
    list.OnHfcKeyChar(nullptr, 40, 0);
    EXPECT_EQ(Selected(list), (std::vector<int>{5}));
    EXPECT_EQ(owner.Events(), (Log{"event 0 0", "event 0 1", "event 4 5", "event 1 0"}));
    list.OnHfcKeyChar(nullptr, 38, 0);
    EXPECT_EQ(Selected(list), (std::vector<int>{4}));
    // Other keys go to the owner.
    owner.Clear();
    EXPECT_FALSE(list.OnHfcKeyChar(nullptr, 65, 8));
    EXPECT_EQ(owner.Events(), Log{"event 7 4"});

    // Return on a disabled row keeps it selected and opens nothing.
    list.SetItemEnabled(4, false);
    owner.Clear();
    EXPECT_TRUE(list.OnHfcKeyChar(nullptr, 13, 0));
    EXPECT_EQ(owner.Events(), Log{});
    EXPECT_EQ(Selected(list), (std::vector<int>{4}));
    // A double click on an enabled row opens it.
    owner.Clear();
    m_pScreen->Click(Screen(m_pWindow), Row(2).x, Row(2).y);
    m_pScreen->Click(Screen(m_pWindow), Row(2).x, Row(2).y);
    EXPECT_EQ(owner.Events().back(), "event 2 2");
    EXPECT_EQ(Selected(list), (std::vector<int>{2}));

    // Hold mode: only held rows are reached.
    list.SetHoldEnabled(true);
    list.GetItem(6)->SetHold(true);
    list.GetItem(8)->SetHold(true);
    list.OnHfcKeyChar(nullptr, 40, 0);
    EXPECT_EQ(Selected(list), (std::vector<int>{6}));
    list.OnHfcKeyChar(nullptr, 40, 0);
    list.OnHfcKeyChar(nullptr, 40, 0);
    EXPECT_EQ(Selected(list), (std::vector<int>{8})) << "nothing held further on";
    list.SetItemSelected(8, false);
    list.OnHfcKeyChar(nullptr, 38, 0);
    EXPECT_EQ(Selected(list), (std::vector<int>{6})) << "the first held row";

    // A column-major grid: right moves a column, down a row.
    CHfcCtrlList grid;
    tagHfcCtrlListParam g = Record(3, 4, true);
    ASSERT_TRUE(grid.Create(&g, 0, 0));
    Fill(&grid, 12);
    ListOwner gridOwner(&grid);
    grid.SetListener(&gridOwner);
    grid.SetItemSelected(5, true);
    grid.OnHfcKeyChar(nullptr, 39, 0);
    EXPECT_EQ(Selected(grid), (std::vector<int>{9}));
    grid.OnHfcKeyChar(nullptr, 40, 0);
    EXPECT_EQ(Selected(grid), (std::vector<int>{10}));
    grid.OnHfcKeyChar(nullptr, 37, 0);
    EXPECT_EQ(Selected(grid), (std::vector<int>{6}));

    // An empty list: the keys find nothing and nothing breaks.
    CHfcCtrlList empty;
    ASSERT_TRUE(empty.Create(&p, 0, 0));
    for (int key : {13, 37, 38, 39, 40}) empty.OnHfcKeyChar(nullptr, key, 0);
    EXPECT_EQ(empty.GetSelectedItemIndex(), -1);
}

TEST_F(ListTest, ADragOfARowDroppedOnAnotherMovesItThere) {
    CHfcCtrlList list;
    ListOwner owner(&list);
    MakeShown(&list, Record(1, 5, false), 5, &owner);
    // The system's drag: over row 3, which becomes the drop target, then dropped there.
    m_pScreen->SetDragScript([&](CHfcDragFlavor& flavor, int, int) {
        const auto records = CHfcHeadlessWindowBackend::RecordsOf(flavor);
        m_pScreen->DragMoveTo(Row(3).x, Row(3).y, records);
        EXPECT_EQ(list.GetDropTargetItemIndex(), 3);
        return m_pScreen->DragDrop(Row(3).x, Row(3).y + 2, records);
    });
    // 3 pixels are a click, 4 a drag.
    Press(Row(1).x, Row(1).y);
    MoveTo(Row(1).x + 1, Row(1).y + 2);
    EXPECT_EQ(owner.m_mDrag.iIndex, -1);
    MoveTo(Row(1).x + 2, Row(1).y + 2);
    Release();
    EXPECT_EQ(owner.m_mDrag.iIndex, 1);
    EXPECT_EQ(owner.m_mDrag.iDx, -(Row(1).x + 2 - 20));
    EXPECT_EQ(owner.m_mDrag.iDy, -12);
    EXPECT_EQ(owner.m_iEffect, 1);
    EXPECT_EQ(Captions(list), (Log{"Row 0", "Row 2", "Row 3", "Row 1", "Row 4"}));
    EXPECT_EQ(list.GetDropTargetItemIndex(), -1);
    EXPECT_EQ(Selected(list), (std::vector<int>{3})) << "the dragged row, selected by its press, moved along";

    // With drags off the press moves on as a click.
    CHfcCtrlList still;
    tagHfcCtrlListParam q = Record(1, 5, false);
    q.bDragEnabled = 0;
    ASSERT_TRUE(still.Create(&q, 0, 0));
    Fill(&still, 5);
    ControlRecorder recorder;
    still.SetListener(&recorder);
    EXPECT_TRUE(still.OnHfcMouseLButtonDown(nullptr, 10, 10, 0));
    EXPECT_TRUE(still.OnHfcMouseMove(nullptr, 30, 30, 0));
    EXPECT_EQ(recorder.Events(), (Log{"event 0 1", "event 1 0"}));
}

TEST_F(ListTest, FewChangedCellsAreDrawnOneByOneAndAScrollRedrawsOnlyTheVisibleCells) {
    CountingList list;
    ListOwner owner(&list);
    MakeShown(&list, Record(1, 5, false), 10000, &owner);
    EXPECT_EQ(list.m_iDrawn, 5);
    m_pWindow->FlushUpdateRect();

    // Selecting row 2: its cell alone is drawn and copied to the window.
    list.m_iDrawn = 0;
    list.SelectCell(2, 0);
    list.Update(false, false);
    EXPECT_EQ(list.m_iDrawn, 1);
    EXPECT_EQ(m_pWindow->GetUpdateRects(), (std::vector<tagHfcRect>{{20, 60, 220, 80}}));
    EXPECT_EQ(Pixel(30, 62), kSelected) << "the selected colour inside the padding";
    EXPECT_NE(Pixel(20, 60), kSelected) << "the padding";
    m_pWindow->FlushUpdateRect();

    // One scroll step anywhere in 10,000 rows: the five visible cells and one copy.
    for (int line : {1, 5000, 9995, 9994}) {
        list.m_iDrawn = 0;
        list.SetCurrentLine(line);
        list.Update(false, false);
        EXPECT_EQ(list.m_iDrawn, 5) << line;
        EXPECT_EQ(m_pWindow->GetUpdateRects(), (std::vector<tagHfcRect>{{20, 20, 220, 120}})) << line;
        m_pWindow->FlushUpdateRect();
    }
    EXPECT_EQ(list.GetCurrentLine(), 9994);
    list.Update(false, false);
    EXPECT_TRUE(m_pWindow->GetUpdateRects().empty()) << "nothing changed, nothing drawn";

    // The last row deleted: its cell is erased on its own.
    list.SetCurrentLine(9995);
    list.Update(false, false);
    m_pWindow->FlushUpdateRect();
    list.m_iDrawn = 0;
    list.DeleteItem(9999);
    list.Update(false, false);
    EXPECT_EQ(list.m_iDrawn, 0);
    EXPECT_EQ(m_pWindow->GetUpdateRects(), (std::vector<tagHfcRect>{{20, 100, 220, 120}}));
    EXPECT_EQ(Pixel(30, 110), 0u);
}

TEST_F(ListTest, ACellShowsItsMarksItsIconAndAsMuchOfItsCaptionAsFits) {
    CHfcCtrlList list;
    tagHfcCtrlListParam p = Record(2, 5, false);  // cells of 100 x 20
    p.iTextX = 0;                                 // centred
    p.bShowIcons = 1;
    ASSERT_TRUE(list.Create(&p, 0, 0));
    Fill(&list, 4);
    list.GetItem(0)->SetCaption(std::string(40, 'W').c_str());
    list.GetItem(1)->SetHold(true);
    list.SetHoldEnabled(true);
    list.GetItem(2)->SetIcon(&m_mIcon);
    list.SetItemDropTarget(3, true);
    Place(&list);
    // A caption too long is cut to the whole characters that fit: 98 / 7 = 14, centred.
    int inked = 0;
    for (int x = 20; x < 120; ++x)
        for (int y = 20; y < 40; ++y)
            if (Pixel(x, y) >> 24) {
                inked = std::max(inked, x);
                break;
            }
    EXPECT_LE(inked, 20 + 1 + (98 - 14 * 7) / 2 + 14 * 7);
    EXPECT_EQ(Pixel(130, 22), kHold);
    // The icon at the inset's left, centred down the cell.
    EXPECT_NE(Pixel(21 + 4, 40 + 10) >> 24, 0u);
    EXPECT_EQ(Pixel(121, 50), kDrop) << "the drop target's frame";
    EXPECT_LE(Pixel(125, 45) >> 24, 1u) << "inside the frame (the blit leaves a step of alpha)";

    // Hidden, the list erases itself from its background.
    CHfcBmp background;
    ASSERT_TRUE(background.Create(300, 300));
    CHfcOffscreenContext(&background).SetBrushColor(0xFF102030);
    {
        CHfcOffscreenContext dc(&background);
        dc.SetBrushColor(0xFF102030);
        dc.FillRect(0, 0, 300, 300);
    }
    CHfcCtrlList framed;
    tagHfcCtrlListParam q = Record(1, 5, false);
    q.iX = 200, q.pBackground = &background;
    ASSERT_TRUE(framed.Create(&q, 0, 0));
    Fill(&framed, 2);
    Place(&framed);
    EXPECT_EQ(Pixel(250, 110), 0xFF102030u) << "an empty cell shows the background";
    framed.Hide(true);
    framed.Update(false, false);
    EXPECT_EQ(Pixel(250, 30), 0xFF102030u);
}

TEST_F(ListTest, RecordsWithoutAFontOrACellAreRefused) {
    CHfcCtrlList list;
    EXPECT_FALSE(list.Create(nullptr, 0, 0));
    struct Case {
        const char* what;
        void (*change)(tagHfcCtrlListParam&);
    } cases[] = {
        {"no font", [](tagHfcCtrlListParam& p) { p.pFont = nullptr; }},
        {"no width", [](tagHfcCtrlListParam& p) { p.iWidth = 0; }},
        {"a negative height", [](tagHfcCtrlListParam& p) { p.iHeight = -5; }},
        {"no columns", [](tagHfcCtrlListParam& p) { p.iColumns = 0; }},
        {"negative rows", [](tagHfcCtrlListParam& p) { p.iRows = -1; }},
        {"cells below a pixel", [](tagHfcCtrlListParam& p) { p.iRows = 101; }},
    };
    for (const Case& c : cases) {
        tagHfcCtrlListParam p = Record(1, 5, false);
        c.change(p);
        EXPECT_FALSE(list.Create(&p, 0, 0)) << c.what;
    }
    // An empty list draws, scrolls and takes clicks.
    tagHfcCtrlListParam p = Record(1, 5, false);
    ASSERT_TRUE(list.Create(&p, 0, 0));
    Place(&list);
    list.SetCurrentLine(3);
    list.AutoScroll(0, 0);
    Click(1);
    EXPECT_EQ(list.GetCurrentLine(), 0);
    EXPECT_EQ(m_mOwner.Reports(), Log{});
}

}  // namespace
