// The framework's list: the window's keys move and open the selection, the events reach the
// owner, and the grid is drawn between the cells.
#include "framework/controls/EfControlList.h"

#include <gtest/gtest.h>

#include "tests/framework/controls/FrameworkControlsTest.h"
#include "tests/support/TestPictures.h"

namespace {

using Log = std::vector<std::string>;
constexpr uint32_t kGrid = 0xFF5BD16B;

// Sets the selection the list asks for and writes down its events.
class ListOwner : public CHfcControlListener {
public:
    bool OnHfcCtrlEvent(CHfcControl* control, int code, int value, void* pointer) override {
        auto* list = static_cast<CHfcCtrlList*>(control);
        if (code == kHfcListSelectRequest) {
            list->SetItemSelected(static_cast<CHfcCtrlListItem*>(pointer)->GetIndex(), value != 0);
            return true;
        }
        std::string line = std::to_string(code) + " " + std::to_string(value);
        if (code == kHfcListKeyNotHandled)
            line += " key " + std::to_string(static_cast<tagHfcCtrlListKeyInfo*>(pointer)->iKey);
        m_aEvents.push_back(line);
        return true;
    }
    Log m_aEvents;
};

class EfListTest : public FrameworkControlsTest {
protected:
    void SetUp() override {
        FrameworkControlsTest::SetUp();
        ASSERT_TRUE(LoadTestPicture(&m_mFont, "TestListFont"));
    }
    // At (10, 10), 120 x 80, of columns x rows cells, with count items.
    CEfControlList* List(int columns, int rows, bool columnMajor, int count, int padding = 0) {
        tagEfControlListParam p{};
        p.iX = p.iBackX = 10;
        p.iY = p.iBackY = 10;
        p.pFont = &m_mFont;
        p.iWidth = 120, p.iHeight = 80;
        p.iColumns = columns, p.iRows = rows;
        p.iCellPaddingX = p.iCellPaddingY = padding;
        p.bColumnMajor = columnMajor;
        p.bDragEnabled = 1;
        p.uSelectedColor = 0xFFFFB547;
        p.uGridColor = kGrid;
        CEfControlList* list = m_mLayer.Make<CEfControlList>(p, CEfControlList::kType, "list");
        if (!list) return nullptr;
        for (int i = 0; i < count; ++i) {
            // Appended rather than "r" + ..., which g++ 12 at -O3 takes for an overlapping copy (a
            // known false positive of -Wrestrict).
            std::string caption = "r";
            caption += std::to_string(i);
            list->AddItem()->SetCaption(caption.c_str());
        }
        list->EfSetListener(&m_mOwner);
        return list;
    }
    int Selected(CEfControlList* list) { return list->GetSelectedItemIndex(); }

    CHfcBmp m_mFont;
    ListOwner m_mOwner;
};

TEST_F(EfListTest, TheWindowsKeysMoveTheSelectionToEveryItem) {
    CEfControlList* list = List(1, 4, false, 6);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetControlType(), 12);
    Click(50, 15);  // takes the keyboard focus
    EXPECT_TRUE(list->IsFocused());
    list->SetItemSelected(0, false);
    // Down from no selection: the first item; then on to the last one, which scrolls into view.
    m_pScreen->TypeKey(0xFF54, 0);  // down
    EXPECT_EQ(Selected(list), 0);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(list->OnKeyDown(31, 0, 0));
    EXPECT_EQ(Selected(list), 5) << "the last item is reached";
    // The click's press and release, the first key, three moves in view, then two out of it.
    EXPECT_EQ(m_mOwner.m_aEvents,
              (Log{"1 0", "1 0", "1 0", "1 0", "1 0", "1 0", "4 4", "1 0", "4 5", "1 0"}));
    EXPECT_TRUE(list->OnKeyDown(31, 0, 0));
    EXPECT_EQ(Selected(list), 5);
    EXPECT_TRUE(list->OnKeyDown(30, 0, 0));
    EXPECT_EQ(Selected(list), 4);
    // A row-major grid: right reaches the last item too.
    CEfControlList* grid = List(3, 2, false, 5);
    ASSERT_NE(grid, nullptr);
    grid->SetItemSelected(3, true);
    grid->OnKeyDown(29, 0, 0);
    EXPECT_EQ(Selected(grid), 4);
    grid->OnKeyDown(28, 0, 0);
    grid->OnKeyDown(30, 0, 0);
    EXPECT_EQ(Selected(grid), 0);
}

TEST_F(EfListTest, ReturnOpensAnEnabledItemAndOtherKeysGoToTheOwner) {
    CEfControlList* list = List(1, 4, false, 4);
    ASSERT_NE(list, nullptr);
    list->SetItemSelected(2, true);
    EXPECT_TRUE(list->OnKeyDown(13, 0, 0));
    list->SetItemEnabled(2, false);
    EXPECT_TRUE(list->OnKeyDown(13, 0, 0));
    EXPECT_FALSE(list->OnKeyDown('(', 0, 0)) << "a character that is no arrow, though its code is one's";
    EXPECT_EQ(m_mOwner.m_aEvents, (Log{"2 2", "7 2 key 40"}));
    EXPECT_EQ(Selected(list), 2);
    // Hold mode: down from nothing to the first held item, then nothing further.
    list->SetItemSelected(2, false);
    list->SetHoldEnabled(true);
    list->GetItem(1)->SetHold(true);
    EXPECT_TRUE(list->OnKeyDown(31, 0, 0));
    EXPECT_EQ(Selected(list), 1);
    EXPECT_TRUE(list->OnKeyDown(31, 0, 0));
    EXPECT_EQ(Selected(list), 1);
    EXPECT_FALSE(list->OnKeyDown(29, 0, 0));
}

TEST_F(EfListTest, TheGridRunsBetweenTheCellsAndRoundTheLastOnes) {
    // Three columns of 40 and four rows of 20, column-major, seven items: the second column ends
    // after three, the third is empty.
    CEfControlList* list = List(3, 4, true, 7);
    ASSERT_NE(list, nullptr);
    m_mLayer.IdleAllControls(30);
    EXPECT_EQ(Pixel(10, 15), kGrid) << "the first cell's left edge";
    EXPECT_EQ(Pixel(25, 10), kGrid) << "its top edge";
    EXPECT_EQ(Pixel(50, 15), kGrid) << "the second column's left edge";
    EXPECT_NE(Pixel(49, 15), kGrid) << "no right edge beside a neighbour";
    EXPECT_EQ(Pixel(89, 15), kGrid) << "the right edge of the last column with items";
    EXPECT_NE(Pixel(129, 15), kGrid);
    EXPECT_EQ(Pixel(25, 89), kGrid) << "the bottom edge of the last row";
    EXPECT_EQ(Pixel(60, 69), kGrid) << "the bottom of the last item, row 2 of its column";
    EXPECT_NE(Pixel(125, 75), kGrid) << "the empty cell has no grid";
    // With padding the edges lie around each inset cell.
    CEfControlList* padded = List(1, 2, false, 2, 2);
    ASSERT_NE(padded, nullptr);
    m_mLayer.IdleAllControls(30);
    EXPECT_EQ(Pixel(12, 25), kGrid);
    EXPECT_EQ(Pixel(10 + 120 - 2, 25), kGrid) << "the right edge in the padding";
    EXPECT_EQ(Pixel(60, 10 + 40 - 2), kGrid) << "the bottom edge in the padding";
}

TEST_F(EfListTest, APressChoosesTheRowAndADragOfItReachesTheOwner) {
    CEfControlList* list = List(1, 4, false, 4);
    ASSERT_NE(list, nullptr);
    Press(50, 35);
    m_pScreen->MoveInWindow(Win(), 55, 40);
    Release();
    EXPECT_EQ(Selected(list), 1);
    EXPECT_EQ(m_mOwner.m_aEvents, (Log{"1 0", "5 1"}));
    EXPECT_TRUE(list->OnHfcMouseMove(nullptr, 1, 1, 0)) << "a move over the list is the list's";
    // Without its font there is no list.
    tagEfControlListParam none{};
    std::strncpy(none.szFontBitmapName, "NoSuchFont", sizeof none.szFontBitmapName - 1);
    none.iWidth = none.iHeight = 10;
    none.iColumns = none.iRows = 1;
    EXPECT_EQ(m_mLayer.Make<CEfControlList>(none, 12), nullptr);
}

}  // namespace
