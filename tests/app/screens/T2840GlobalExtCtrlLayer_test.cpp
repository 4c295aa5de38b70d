// The controller selector: each button's caption from its assignment, choosing a controller (and
// with it the parameter layer of its kind), the XY pad's pattern, the clipboard and drags of
// assignments between controllers of one kind.
#include "app/screens/T2840GlobalExtCtrlLayer.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/core/T2840StringTable.h"
#include "app/data/T2840GlobalData.h"
#include "framework/controls/EfControlResources.h"
#include "framework/data/EfClipboardTypeManager.h"
#include "platform/ui/HfcClipboard.h"
#include "platform/ui/HfcClipboardBackend.h"
#include "platform/ui/HfcDrawContext.h"
#include "tests/app/screens/GlobalPageTest.h"

namespace {

// The buttons by controller index.
const char* const kButtons[17] = {"A.BankA",   "A.BankB",   "A.BankC",   "A.BankD",    "A.PrgMem1",
                                  "A.PrgMem2", "A.PrgMem3", "A.PrgMem4", "A.PrgMem5",  "A.PrgMem6",
                                  "A.PrgMem7", "A.PrgMem8", "A.HoldSw",  "A.PadTouch", "A.FxDepth",
                                  "A.Slider",  "A.PadXY"};

class SelectorTest : public GlobalPageTest {
protected:
    void SetUp() override {
        GlobalPageTest::SetUp();
        ASSERT_NE(Selector(), nullptr);
    }
    CT2840GlobalExtCtrlLayer* S() { return Selector(); }
    // A controller's assignment: on/off, number, assign type (switches), real-time (switches).
    void Assign(int controller, int on, int number, int controlChange = 1, int realTime = 0) {
        const int p = 22 + controller;
        SetGlobal(p, 0, on);
        SetGlobal(p, 1, number);
        SetGlobal(p, 4, controlChange);
        SetGlobal(p, 7, realTime);
    }
    void Reload(int type = 5) {
        m_pHost->SendMessage(EfMakeMessage(type, -1, -1, -1, -1));
        Tick();
    }
    std::vector<uint8_t> AssignmentOf(int controller) {
        tagT2840ExtAssignBlock block;
        EXPECT_TRUE(Global().GetExtCtrlData(&block, controller));
        return std::vector<uint8_t>(block.aucAssign, block.aucAssign + 4);
    }
    // Which buttons show selected.
    std::vector<int> Lit() {
        std::vector<int> lit;
        for (int i = 0; i < 17; ++i)
            if (ValueOf(S(), kButtons[i]) == 1) lit.push_back(i);
        return lit;
    }
    // Gives every switch and slider controller an assignment of its own.
    void MarkAll() {
        for (int i = 0; i < 16; ++i) Assign(i, 1, 10 + i, 1, 0);
        Reload();
    }
};

TEST_F(SelectorTest, EachButtonShowsWhatItsControllerSends) {
    struct Case {
        int controller;
        int on, number, controlChange, realTime;
        const char* caption;
    };
    const Case cases[] = {
        {0, 0, 60, 1, 0, "---"},
        {1, 1, 7, 1, 0, "#007"},
        {2, 1, 60, 0, 0, "C4"},
        {3, 1, 0, 0, 0, "C-1"},
        {4, 1, 127, 1, 0, "#127"},
        {5, 1, 60, 0, 2, "Stop"},  // a real-time message whatever the note
        {6, 1, 60, 1, 1, "Start"},
        {7, 1, 60, 1, 3, "Cont."},
        {8, 0, 60, 1, 3, "---"},
        {12, 1, 61, 0, 0, "C#4"},
        // The FX depth and the slider always send control changes: their assign type and real-time
        // fields are not read.
        {14, 1, 64, 0, 2, "#064"},
        {15, 1, 1, 0, 0, "#001"},
        {15, 0, 1, 0, 0, "---"},
        // The pad's two buttons keep their names.
        {13, 0, 0, 0, 0, "Pad Touch"},
        {16, 1, 5, 1, 0, "Pad Assign"},
    };
    for (const Case& c : cases) {
        Assign(c.controller, c.on, c.number, c.controlChange, c.realTime);
        Reload();
        EXPECT_EQ(Shown(S(), kButtons[c.controller]), c.caption) << c.controller;
    }
    // The host's selected controller (4 at the start) is lit, the pad's buttons too.
    EXPECT_EQ(Lit(), std::vector<int>{4});
    m_pHost->SetCurrentExtCtrlController(16);
    Reload();
    EXPECT_EQ(Lit(), std::vector<int>{16});
    m_pHost->SetCurrentExtCtrlController(13);
    Reload(0);
    EXPECT_EQ(Lit(), std::vector<int>{13});
}

TEST_F(SelectorTest, EveryCaptionAButtonCanShowFitsIt) {
    // The longest numbers and note names, and every real-time message's name.
    std::vector<std::string> captions{"---", "#127", "#088", "C#-1", "G#8"};
    for (int i = 1; i <= 3; ++i) captions.push_back(GetT2840StringTable()->GetString("ExtRealTimeAssign", i));
    char fontName[32] = "TrebuchetMS12P";
    const tagHfcBmpFontInfo* font = EfResolveFont(nullptr, fontName);
    ASSERT_NE(font, nullptr);
    for (int controller : {0, 4, 12, 14}) {
        const tagHfcRect r = Control(S(), kButtons[controller])->GetHfcControl()->GetRect();
        for (const std::string& caption : captions)
            EXPECT_LE(HfcGetBmpTextWidth(font, caption.c_str()), r.right - r.left)
                << "\"" << caption << "\" on " << kButtons[controller];
    }
}

TEST_F(SelectorTest, ChoosingAControllerShowsTheLayerOfItsKindWithItsName) {
    struct Case {
        int controller;
        int page;
        const char* title;
    };
    const Case cases[] = {
        {14, 1, "FX Depth"}, {0, 0, "Bank A Button"}, {16, 2, "XY Pad"},          {12, 0, "Hold Switch"},
        {15, 1, "Slider"},   {13, 0, "Pad Touch"},    {11, 0, "Memory 8 Button"},
    };
    for (const Case& c : cases) {
        m_pHost->SetModified(false);
        ClickOn(S(), kButtons[c.controller]);
        Tick();
        EXPECT_EQ(m_pHost->GetCurrentExtCtrlController(), c.controller);
        EXPECT_EQ(m_pHost->GetCurrentExtCtrlPage(), c.page);
        EXPECT_EQ(Controllers()->GetCurrentPage(), c.page);
        CEfWindowLayer* layers[3] = {SwitchLayer(), SliderLayer(), XyPadLayer()};
        for (int page = 0; page < 3; ++page)
            EXPECT_EQ(InWindow(layers[page]), page == c.page) << c.controller;
        EXPECT_EQ(Shown(layers[c.page], "C.Controller"), c.title);
        EXPECT_EQ(Lit(), std::vector<int>{c.controller});
        EXPECT_FALSE(m_pHost->IsModified());
    }
}

TEST_F(SelectorTest, ThePatternPopUpSetsThePatternAndShowsTheXyPad) {
    ASSERT_EQ(m_pHost->GetCurrentExtCtrlPage(), 0);
    Choose(S(), "P.PadPattern", 3);
    Tick();
    EXPECT_EQ(GetGlobal(21), 3);
    EXPECT_TRUE(m_pHost->IsModified());
    EXPECT_EQ(m_pHost->GetCurrentExtCtrlController(), 16);
    EXPECT_EQ(m_pHost->GetCurrentExtCtrlPage(), 2);
    EXPECT_TRUE(InWindow(XyPadLayer()));
    EXPECT_EQ(Lit(), std::vector<int>{16});
    EXPECT_EQ(ValueOf(S(), "P.PadPattern"), 3);
    EXPECT_EQ(ValueOf(S(), "B.PadPattern"), 3);
    EXPECT_EQ(Shown(S(), "P.PadPattern"), "Pattern 4");

    // The wheel steps it as well; a stored pattern beyond the list shows its last entry.
    WheelOver(S(), "P.PadPattern", 1);
    Tick();
    EXPECT_EQ(GetGlobal(21), 4);
    SetGlobal(21, -1, 12);
    Reload(3);
    EXPECT_EQ(ValueOf(S(), "P.PadPattern"), 6);
    EXPECT_EQ(ValueOf(S(), "B.PadPattern"), 6);
}

// A clipboard that takes nothing.
class CRefusingClipboard : public CHfcClipboardBackend {
public:
    bool IsFormatAvailable(uint32_t) override { return false; }
    int32_t GetSize(uint32_t) override { return 0; }
    bool Empty() override { return true; }
    bool SetData(uint32_t, const void*, int32_t) override { return false; }
    bool GetData(uint32_t, void*, int32_t) override { return false; }
};

TEST_F(SelectorTest, AssignmentsTravelThroughTheClipboardOnlyBetweenControllersOfOneKind) {
    MarkAll();
    CT2840GlobalData defaults;
    auto defaultOf = [&](int controller) {
        tagT2840ExtAssignBlock block;
        defaults.GetExtCtrlData(&block, controller);
        return std::vector<uint8_t>(block.aucAssign, block.aucAssign + 4);
    };
    const auto one = AssignmentOf(4);
    ClickOn(S(), "A.PrgMem1");
    S()->OnHostMenuEditCopy();
    ClickOn(S(), "A.BankC");
    m_pHost->SetModified(false);
    S()->OnHostMenuEditPaste();
    Tick();
    EXPECT_EQ(AssignmentOf(2), one);
    EXPECT_EQ(Shown(S(), "A.BankC"), Shown(S(), "A.PrgMem1"));
    EXPECT_TRUE(m_pHost->IsModified());

    // Onto a slider a switch's assignment is refused.
    const auto slider = AssignmentOf(15);
    ClickOn(S(), "A.Slider");
    m_pHost->SetModified(false);
    S()->OnHostMenuEditPaste();
    EXPECT_EQ(AssignmentOf(15), slider);
    EXPECT_FALSE(m_pHost->IsModified());

    // Cut: on the clipboard, then the default; paste brings it back elsewhere.
    S()->OnHostMenuEditCut();
    Tick();
    EXPECT_EQ(AssignmentOf(15), defaultOf(15));
    ClickOn(S(), "A.FxDepth");
    S()->OnHostMenuEditPaste();
    EXPECT_EQ(AssignmentOf(14), slider);

    // Clear alone.
    S()->OnHostMenuEditClear();
    EXPECT_EQ(AssignmentOf(14), defaultOf(14));

    // The XY pad's assignment never travels, so a cut leaves it as it is.
    ClickOn(S(), "A.PadXY");
    SetGlobal(38, 1, 33);
    const int32_t type = GetClipboardType("ExtCtrlData");
    CHfcClipboard clipboard;
    clipboard.Empty();
    m_pHost->SetModified(false);
    S()->OnHostMenuEditCopy();
    S()->OnHostMenuEditCut();
    EXPECT_FALSE(clipboard.IsFormatAvailable(uint32_t(type)));
    EXPECT_EQ(GetGlobal(38, 1), 33);
    EXPECT_FALSE(m_pHost->IsModified());

    // Damaged blocks on the clipboard: short, a type that is not its controller's, a controller
    // out of range. Nothing changes.
    ClickOn(S(), "A.BankA");
    const auto bankA = AssignmentOf(0);
    const std::vector<std::vector<uint8_t>> damaged = {
        {4, 0, 0, 0, 0, 0, 0, 0, 1, 2},
        {4, 0, 0, 0, 1, 0, 0, 0, 1, 2, 3, 4},
        {40, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4},
        {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 1, 2, 3, 4},
    };
    for (const auto& image : damaged) {
        clipboard.SetData(uint32_t(type), image.data(), int32_t(image.size()));
        S()->OnHostMenuEditPaste();
        EXPECT_EQ(AssignmentOf(0), bankA);
    }
    EXPECT_FALSE(m_pHost->IsModified());

    // A cut whose copy failed keeps the assignment: it is nowhere else.
    CHfcBackend<CHfcClipboardBackend>::Install(std::make_unique<CRefusingClipboard>());
    S()->OnHostMenuEditCut();
    EXPECT_EQ(AssignmentOf(0), bankA);
    EXPECT_FALSE(m_pHost->IsModified());
}

TEST_F(SelectorTest, DraggingAnAssignmentOntoAControllerOfItsKindExchangesOrCopies) {
    MarkAll();
    const auto bankA = AssignmentOf(0), memory1 = AssignmentOf(4);

    DropOn(S(), "A.PrgMem1");
    DragFrom(S(), "A.BankA");
    Tick();
    EXPECT_EQ(AssignmentOf(4), bankA);
    EXPECT_EQ(AssignmentOf(0), memory1);
    EXPECT_EQ(m_pHost->GetCurrentExtCtrlController(), 4);
    EXPECT_EQ(Lit(), std::vector<int>{4});
    EXPECT_EQ(m_pScreen->GetLastDragEffect(), 1);
    EXPECT_TRUE(m_pHost->IsModified());
    EXPECT_EQ(Shown(S(), "A.PrgMem1"), "#010");

    // Alt copies: the hold switch takes memory button 8's.
    const auto memory8 = AssignmentOf(11);
    DropOn(S(), "A.HoldSw", 4);
    DragFrom(S(), "A.PrgMem8");
    EXPECT_EQ(AssignmentOf(12), memory8);
    EXPECT_EQ(AssignmentOf(11), memory8);
    EXPECT_EQ(m_pHost->GetCurrentExtCtrlController(), 12);

    // The slider and the FX depth are of one kind.
    const auto fx = AssignmentOf(14), slider = AssignmentOf(15);
    DropOn(S(), "A.Slider");
    DragFrom(S(), "A.FxDepth");
    EXPECT_EQ(AssignmentOf(15), fx);
    EXPECT_EQ(AssignmentOf(14), slider);
    EXPECT_EQ(m_pHost->GetCurrentExtCtrlPage(), 1);

    // A memory button onto the slider is refused; so is anything onto the XY pad.
    const auto before = AssignmentOf(15);
    DropOn(S(), "A.Slider");
    DragFrom(S(), "A.PrgMem2");
    EXPECT_EQ(m_pScreen->GetLastDragEffect(), 0);
    EXPECT_EQ(AssignmentOf(15), before);
    DropOn(S(), "A.PadXY");
    DragFrom(S(), "A.PrgMem2");
    EXPECT_EQ(m_pScreen->GetLastDragEffect(), 0);

    // The XY pad's button starts no drag.
    const int drags = m_pScreen->GetTrackedDragCount();
    DragFrom(S(), "A.PadXY");
    EXPECT_EQ(m_pScreen->GetTrackedDragCount(), drags);

    // Onto itself: the same data, and selected; the document, unchanged, stays unmarked.
    m_pHost->SetModified(false);
    const auto bankB = AssignmentOf(1);
    DropOn(S(), "A.BankB");
    DragFrom(S(), "A.BankB");
    EXPECT_EQ(AssignmentOf(1), bankB);
    EXPECT_EQ(m_pHost->GetCurrentExtCtrlController(), 1);
    EXPECT_FALSE(m_pHost->IsModified());

    // The button a drag started from is a button again: its next click selects.
    ClickOn(S(), "A.BankD");
    DropOn(S(), "A.BankC");
    DragFrom(S(), "A.BankA");
    EXPECT_EQ(m_pHost->GetCurrentExtCtrlController(), 2);
    ClickOn(S(), "A.BankA");
    EXPECT_EQ(m_pHost->GetCurrentExtCtrlController(), 0);
}

TEST_F(SelectorTest, DropsFromElsewhereCopyAndDamagedOnesChangeNeitherController) {
    MarkAll();
    const int32_t type = GetClipboardType("ExtCtrlData");
    auto image = [](int index, int kind, std::vector<uint8_t> assign) {
        std::vector<unsigned char> b(12);
        const int32_t words[2] = {index, kind};
        std::memcpy(b.data(), words, 8);
        std::memcpy(b.data() + 8, assign.data(), 4);
        return b;
    };
    // A drop that began elsewhere copies, modifier or not.
    const tagHfcPoint bankD = CentreOf(S(), "A.BankD");
    const auto memory3 = AssignmentOf(6);
    const tagHfcDragRecord good{uint32_t(type), image(6, 0, memory3), "", 0};
    EXPECT_EQ(m_pScreen->DragDrop(bankD.x, bankD.y, {good}), 2);
    EXPECT_EQ(AssignmentOf(3), memory3);
    EXPECT_EQ(AssignmentOf(6), memory3);

    // Damaged: cut short, a type that is not its controller's, an index out of range. Refused while
    // it moves over, and refused as a drop, wherever it began.
    for (int i = 0; i < 16; ++i) Assign(i, 1, 10 + i);
    const auto stored = AssignmentOf(3);
    std::vector<unsigned char> shortImage = image(6, 0, {1, 2, 3, 4});
    shortImage.resize(9);
    const std::vector<std::vector<unsigned char>> bad = {
        shortImage,
        image(6, 1, {1, 2, 3, 4}),
        image(17, 0, {1, 2, 3, 4}),
        image(-1, 0, {1, 2, 3, 4}),
    };
    for (const auto& b : bad) {
        const tagHfcDragRecord record{uint32_t(type), b, "", 0};
        m_pScreen->DragMoveTo(bankD.x, bankD.y, {record});
        EXPECT_EQ(m_pScreen->GetLastDragEffect(), 0);
        EXPECT_EQ(m_pScreen->DragDrop(bankD.x, bankD.y, {record}), 0);
        EXPECT_EQ(AssignmentOf(3), stored);
    }

    // Damaged on its way from one of the page's own buttons: neither controller changes.
    const auto bankA = AssignmentOf(0), memory1 = AssignmentOf(4);
    const tagHfcPoint target = CentreOf(S(), "A.PrgMem1");
    m_pScreen->SetDragScript([&](CHfcDragFlavor& flavor, int, int) {
        auto records = CHfcHeadlessWindowBackend::RecordsOf(flavor);
        records[0].bytes[4] = 1;  // says it is a slider's
        return m_pScreen->DragDrop(target.x, target.y, records, 0);
    });
    DragFrom(S(), "A.BankA");
    EXPECT_EQ(AssignmentOf(0), bankA);
    EXPECT_EQ(AssignmentOf(4), memory1);
}

}  // namespace
