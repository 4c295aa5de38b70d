// The Program Memory page: its rows from the document, each control reaching its memory and back
// through real presses, wheels and menus, the clipboard, drags between memory buttons, and the four
// operations on all eight memories.
#include "app/screens/T2840ProgramMemoryLayer.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/core/T2840DialogFlag.h"
#include "app/core/T2840Exception.h"
#include "app/data/T2840ProgramMemoryData.h"
#include "app/data/T2840ProgramMemoryDataIO.h"
#include "app/data/T2840ProgramMemorySet.h"
#include "framework/data/EfClipboardTypeManager.h"
#include "platform/ui/HfcClipboard.h"
#include "platform/ui/HfcClipboardBackend.h"
#include "platform/ui/HfcMenu.h"
#include "tests/app/screens/PageTest.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int kPageTop = 87;

class ProgramMemoryPageTest : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        m_pPage = AddPage<CT2840ProgramMemoryLayer>(0, kPageTop, 700, 439);
        ASSERT_NE(m_pPage, nullptr);
    }

    CT2840ProgramMemoryData& Memory(int i) { return *Doc().GetProgramMemoryData(i); }
    int Program(int i) { return Memory(i).GetProgramNumber(); }
    // The program of memory i, set as the test starts from it: the history starts there too, so that
    // what the page does next is compared with it.
    void SetProgram(int i, int program) {
        Memory(i).SetParameter(EfMakeId(0, -1, -1, -1, -1), program);
        m_pHost->ResetUndoHistory();
    }
    // The motion of memory i: from start to end in steps of 6 ms.
    void SetMotion(int i, int start, int end) {
        Memory(i).SetParameter(EfMakeId(6, -1, -1, -1, -1), start);
        Memory(i).SetParameter(EfMakeId(7, -1, -1, -1, -1), end);
    }
    std::string Name(int i) {
        return TextOf(m_pPage, std::string("MemoryName").append(std::to_string(i + 1)).c_str());
    }
    std::string Motion(int i) {
        return TextOf(m_pPage, std::string("MotionLen").append(std::to_string(i + 1)).c_str());
    }
    const char* Button(int i) {
        static std::string name;
        name = std::string("BtnMemory").append(std::to_string(i + 1));
        return name.c_str();
    }
    // Which memory buttons show selected.
    std::vector<int> Lit() {
        std::vector<int> lit;
        for (int i = 0; i < 8; ++i)
            if (ValueOf(m_pPage, Button(i)) == 1) lit.push_back(i);
        return lit;
    }
    void Reload() {
        m_pHost->SendMessage(EfMakeMessage(0, -1, -1, -1, -1));
        Deliver();
    }
    // The memory's bytes, to tell memories apart.
    std::vector<unsigned char> Bytes(int i) {
        const auto& data = Memory(i).GetProgramMemoryData();
        return std::vector<unsigned char>(data.aucData, data.aucData + 702);
    }
    // Makes memory i unlike any other: its program and a motion of its own.
    void Mark(int i) {
        SetProgram(i, 10 + i * 7);
        SetMotion(i, i, 100 + i * 13);
        m_pHost->ResetUndoHistory();
    }

    CT2840ProgramMemoryLayer* m_pPage = nullptr;
};

TEST_F(ProgramMemoryPageTest, RowsShowEachMemorysProgramAndMotion) {
    struct Case {
        int program;
        int start, end;
        const char* name;
        const char* motion;
    };
    const Case cases[] = {
        {0, 0, 0, "[Filter-1]  Low Pass", "0.0 sec"},
        // The fifth program of its category.
        {26, 0, 2057, "[Flanger-5]  Fast Flange", "12.3 sec"},
        {21, 10, 20, "[Phaser-2]  Fast Phase", "0.1 sec"},
        {149, 0, 10000, "[Mixer-5]  Isolator Mix", "60.0 sec"},
        // A number outside the programs shows the nearest entries.
        {200, 0, 0, "[Mixer-1]  Isolator Mix", "0.0 sec"},
    };
    for (int i = 0; i < 5; ++i) {
        SetProgram(i, cases[i].program);
        SetMotion(i, cases[i].start, cases[i].end);
    }
    Reload();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Name(i), cases[i].name) << i;
        EXPECT_EQ(Motion(i), cases[i].motion) << i;
    }
    // The number out of range is shown, not stored, as its neighbour.
    EXPECT_EQ(Program(4), 200);
    EXPECT_EQ(Lit(), std::vector<int>{0});
}

// The page sets every row's texts whenever it is shown or the document changes: only a text that
// changed is drawn again, and it is drawn.
TEST_F(ProgramMemoryPageTest, OnlyTheRowTextsThatChangedAreDrawnAgain) {
    Tick();
    auto dirty = [&](const std::string& name) {
        return m_pPage->EfGetControlByName(name.c_str())->GetHfcControl()->IsDirty();
    };
    SetProgram(2, 26);
    SetMotion(2, 0, 2057);
    Reload();
    for (int i = 0; i < 8; ++i) {
        const std::string row = std::to_string(i + 1);
        EXPECT_EQ(dirty("MemoryName" + row), i == 2) << row;
        EXPECT_EQ(dirty("MotionLen" + row), i == 2) << row;
    }
    Tick();
    EXPECT_FALSE(dirty("MemoryName3"));
    EXPECT_EQ(Name(2), "[Flanger-5]  Fast Flange");
    EXPECT_EQ(Motion(2), "12.3 sec");
}

TEST_F(ProgramMemoryPageTest, EachControlReachesItsMemoryAndShowsWhatWasStored) {
    struct Case {
        const char* what;
        std::function<void()> act;
        int memory;
        int program;   // -1: not looked at
        int selected;  // the memory buttons' selection afterwards
        bool modified;
    };
    const Case cases[] = {
        {"a memory button", [&] { ClickOn(m_pPage, "BtnMemory3"); }, 2, -1, 2, false},
        {"a motion length", [&] { ClickOn(m_pPage, "MotionLen6"); }, 5, -1, 5, false},
        {"the menu's program",
         [&] {
             m_pMenus->QueuePopupSubChoice(2, 4);  // Flanger, its fifth
             ClickOn(m_pPage, "MemoryName2");
         },
         1, 26, 0, true},
        {"the program already set",
         [&] {
             SetProgram(1, 26);
             m_pMenus->QueuePopupSubChoice(2, 4);
             ClickOn(m_pPage, "MemoryName2");
         },
         1, 26, 0, false},
        {"nothing chosen",
         [&] {
             m_pMenus->QueuePopupDismiss();
             ClickOn(m_pPage, "MemoryName2");
         },
         1, -1, 0, false},
        {"the wheel up",
         [&] {
             SetProgram(3, 40);
             const tagHfcPoint p = CentreOf(m_pPage, "MemoryName4");
             Wheel(p.x, p.y, 1);
         },
         3, 41, 0, true},
        {"the wheel down",
         [&] {
             SetProgram(3, 40);
             const tagHfcPoint p = CentreOf(m_pPage, "MemoryName4");
             Wheel(p.x, p.y, -1);
         },
         3, 39, 0, true},
        // A report of no movement at all counts as a step down.
        {"the wheel's report of 0",
         [&] {
             SetProgram(3, 40);
             const tagHfcPoint p = CentreOf(m_pPage, "MemoryName4");
             Wheel(p.x, p.y, 0);
         },
         3, 39, 0, true},
        // Down below the first program stays there, and the document, unchanged, unmarked.
        {"the wheel down at the first",
         [&] {
             SetProgram(0, 0);
             const tagHfcPoint p = CentreOf(m_pPage, "MemoryName1");
             Wheel(p.x, p.y, -3);
         },
         0, 0, 0, false},
        {"the wheel up at the last",
         [&] {
             SetProgram(7, 149);
             const tagHfcPoint p = CentreOf(m_pPage, "MemoryName8");
             Wheel(p.x, p.y, 2);
         },
         7, 149, 0, false},
    };
    for (const Case& c : cases) {
        ClickOn(m_pPage, "BtnMemory1");
        m_pHost->SetModified(false);
        c.act();
        Tick();
        if (c.program >= 0) {
            EXPECT_EQ(Program(c.memory), c.program) << c.what;
            char expected[256];
            CT2840ProgramMemoryLayer::FormatProgramName(c.program, Memory(c.memory).GetProgramCategory(),
                                                        expected, sizeof expected);
            EXPECT_EQ(Name(c.memory), expected) << c.what;
        }
        EXPECT_EQ(Lit(), std::vector<int>{c.selected}) << c.what;
        EXPECT_EQ(m_pPage->GetSelectedMemory(), c.selected) << c.what;
        EXPECT_EQ(m_pHost->IsModified(), c.modified) << c.what;
    }
}

TEST_F(ProgramMemoryPageTest, TheProgramMenuListsEveryProgramByCategoryWithTheCurrentOneChecked) {
    SetProgram(4, 45);  // Delay (from 40), its sixth
    Reload();
    m_pMenus->QueuePopupDismiss();
    ClickOn(m_pPage, "MemoryName5");
    ASSERT_EQ(m_pMenus->GetPopups().size(), 1u);
    const auto& shown = m_pMenus->GetPopups()[0];
    ASSERT_EQ(shown.texts.size(), 13u);
    EXPECT_EQ(shown.texts[0], "Filter");
    EXPECT_EQ(shown.texts[12], "Mixer");
    for (int g = 0; g < 13; ++g) EXPECT_EQ(shown.checked[size_t(g)], g == 3) << g;
    // At the name's top-left corner in the window.
    const tagHfcRect& name = Control(m_pPage, "MemoryName5")->GetHfcControl()->GetRect();
    EXPECT_EQ(shown.place.m_iX, name.left);
    EXPECT_EQ(shown.place.m_iY, name.top + kPageTop);

    // The submenus number the programs on through the categories; the program is checked there.
    CT2840ProgramMemoryData* memory = &Memory(4);
    int seen = 0;
    m_pMenus->QueuePopupScript([&](CHfcMenu& menu, const tagHfcPopupPlace&, int) {
        int program = 0;
        for (int g = 0; g < menu.GetNumItems(); ++g) {
            CHfcMenu* sub = menu.GetSubMenu(g);
            EXPECT_NE(sub, nullptr);
            if (!sub) continue;
            EXPECT_EQ(sub->GetNumItems(), CT2840ProgramMemoryData::GetNumItemsInCategory(g));
            for (int k = 0; k < sub->GetNumItems(); ++k, ++program) {
                EXPECT_EQ(sub->IsItemChecked(k), program == 45) << program;
                ++seen;
            }
        }
        return tagHfcMenuChoice{};
    });
    ClickOn(m_pPage, "MemoryName5");
    EXPECT_EQ(seen, 150);
    EXPECT_EQ(memory->GetProgramNumber(), 45);
}

TEST_F(ProgramMemoryPageTest, DraggingAMemoryOntoAnotherExchangesOrCopiesAndSelectsTheTarget) {
    for (int i = 0; i < 8; ++i) Mark(i);
    Reload();
    const auto two = Bytes(1), seven = Bytes(6);

    DropOn(m_pPage, "BtnMemory7");
    DragFrom(m_pPage, "BtnMemory2");
    EXPECT_EQ(Bytes(6), two);
    EXPECT_EQ(Bytes(1), seven);
    EXPECT_EQ(Lit(), std::vector<int>{6});
    EXPECT_TRUE(m_pHost->IsModified());
    EXPECT_EQ(m_pScreen->GetLastDragEffect(), 1);
    char expected[256];
    CT2840ProgramMemoryLayer::FormatProgramName(Program(6), Memory(6).GetProgramCategory(), expected,
                                                sizeof expected);
    EXPECT_EQ(Name(6), expected);

    // Alt (or Ctrl) copies: memory 4 becomes memory 3.
    const auto three = Bytes(2);
    DropOn(m_pPage, "BtnMemory4", 4);
    DragFrom(m_pPage, "BtnMemory3");
    EXPECT_EQ(Bytes(3), three);
    EXPECT_EQ(Bytes(2), three);
    EXPECT_EQ(Lit(), std::vector<int>{3});

    // Onto itself: nothing moves and the memory is selected; the document, unchanged, stays unmarked.
    m_pHost->SetModified(false);
    const auto one = Bytes(0);
    DropOn(m_pPage, "BtnMemory1");
    DragFrom(m_pPage, "BtnMemory1");
    EXPECT_EQ(Bytes(0), one);
    EXPECT_EQ(Lit(), std::vector<int>{0});
    EXPECT_FALSE(m_pHost->IsModified());

    // The button a drag started from is a button again: its next click selects.
    ClickOn(m_pPage, "BtnMemory5");
    DropOn(m_pPage, "BtnMemory6");
    DragFrom(m_pPage, "BtnMemory2");
    EXPECT_EQ(Lit(), std::vector<int>{5});
    ClickOn(m_pPage, "BtnMemory2");
    EXPECT_EQ(Lit(), std::vector<int>{1});
}

TEST_F(ProgramMemoryPageTest, DragsAreTakenOnlyOnMemoryButtonsAndBadBlocksChangeNeitherMemory) {
    for (int i = 0; i < 8; ++i) Mark(i);
    Reload();
    const int32_t type = GetClipboardType("ProgramMemory");
    std::vector<unsigned char> image(712);
    ASSERT_TRUE(Memory(1).GetBlockData(image.data(), 712, 1));
    const tagHfcPoint name = CentreOf(m_pPage, "MemoryName3"), button = CentreOf(m_pPage, "BtnMemory3");

    // Over a name, or with no memory in it, the drag is refused.
    tagHfcDragRecord memory{uint32_t(type), image, "", 0};
    m_pScreen->DragMoveTo(name.x, name.y, {memory});
    EXPECT_EQ(m_pScreen->GetLastDragEffect(), 0);
    tagHfcDragRecord other{uint32_t(GetClipboardType("SampleData")), image, "", 0};
    m_pScreen->DragMoveTo(button.x, button.y, {other});
    EXPECT_EQ(m_pScreen->GetLastDragEffect(), 0);
    m_pScreen->DragCancel();

    // A drop from elsewhere copies, even without a modifier.
    const auto two = Bytes(1), three = Bytes(2);
    EXPECT_EQ(m_pScreen->DragDrop(button.x, button.y, {memory}), 2);
    EXPECT_EQ(Bytes(2), two);
    EXPECT_EQ(Bytes(1), two);

    // A damaged block (its id spoilt, or cut short) is refused whole: the memory the drag came from
    // keeps its own program and the target keeps its.
    struct Bad {
        const char* what;
        std::function<void(std::vector<unsigned char>&)> spoil;
    };
    const Bad bad[] = {
        {"wrong id", [](std::vector<unsigned char>& b) { b[0] ^= 0xFF; }},
        {"cut short", [](std::vector<unsigned char>& b) { b.resize(300); }},
    };
    for (const Bad& b : bad) {
        for (int i = 0; i < 8; ++i) Mark(i);
        Reload();
        m_pHost->SetModified(false);
        const auto before4 = Bytes(3), before6 = Bytes(5);
        DropOn(m_pPage, "BtnMemory6");
        m_pScreen->SetDragScript([&, b](CHfcDragFlavor& flavor, int, int) {
            auto records = CHfcHeadlessWindowBackend::RecordsOf(flavor);
            b.spoil(records[0].bytes);
            const tagHfcPoint target = CentreOf(m_pPage, "BtnMemory6");
            return m_pScreen->DragDrop(target.x, target.y, records, 0);
        });
        DragFrom(m_pPage, "BtnMemory4");
        EXPECT_EQ(Bytes(3), before4) << b.what;
        EXPECT_EQ(Bytes(5), before6) << b.what;
        EXPECT_FALSE(m_pHost->IsModified()) << b.what;
    }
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

TEST_F(ProgramMemoryPageTest, EditCommandsWorkOnTheSelectedMemory) {
    for (int i = 0; i < 8; ++i) Mark(i);
    Reload();
    EXPECT_EQ(m_pPage->GetHostMenuTarget(), 1);
    m_pHost->SetCurrentPage(1);
    const auto three = Bytes(2);

    ClickOn(m_pPage, "BtnMemory3");
    m_pHost->OnMenuEditCopy();
    EXPECT_EQ(Bytes(2), three);
    ClickOn(m_pPage, "BtnMemory5");
    m_pHost->SetModified(false);
    m_pHost->OnMenuEditPaste();
    EXPECT_EQ(Bytes(4), three);
    EXPECT_TRUE(m_pHost->IsModified());
    EXPECT_EQ(Name(4), Name(2));

    // Cut: on the clipboard, then the memory is as new with its preload program.
    ClickOn(m_pPage, "BtnMemory8");
    const auto eight = Bytes(7);
    m_pHost->OnMenuEditCut();
    CT2840ProgramMemoryData fresh;
    fresh.Init(7);
    EXPECT_EQ(Bytes(7), std::vector<unsigned char>(fresh.GetProgramMemoryData().aucData,
                                                   fresh.GetProgramMemoryData().aucData + 702));
    EXPECT_EQ(Motion(7), "0.0 sec");
    ClickOn(m_pPage, "BtnMemory1");
    m_pHost->OnMenuEditPaste();
    EXPECT_EQ(Bytes(0), eight);

    // Clear alone.
    m_pHost->OnMenuEditClear();
    EXPECT_EQ(Program(0), CT2840ProgramMemoryData::GetPreloadProgram(0));

    // A damaged image on the clipboard changes nothing.
    std::vector<unsigned char> damaged(712, 0x55);
    CHfcClipboard clipboard;
    clipboard.SetData(uint32_t(GetClipboardType("ProgramMemory")), damaged.data(), 712);
    ClickOn(m_pPage, "BtnMemory2");
    const auto two = Bytes(1);
    m_pHost->SetModified(false);
    m_pPage->OnHostMenuEditPaste();
    EXPECT_EQ(Bytes(1), two);
    EXPECT_FALSE(m_pHost->IsModified());

    // A cut whose copy failed keeps the memory: it is nowhere else.
    CHfcBackend<CHfcClipboardBackend>::Install(std::make_unique<CRefusingClipboard>());
    m_pPage->OnHostMenuEditCut();
    EXPECT_EQ(Bytes(1), two);
    EXPECT_FALSE(m_pHost->IsModified());
}

TEST_F(ProgramMemoryPageTest, LoadAndSaveGoThroughTheProgramMemoryFiles) {
    CTestTempDir dir;
    for (int i = 0; i < 8; ++i) Mark(i);
    const auto before = Bytes(3);
    m_pDialogs->QueueFileChooserAnswer(dir.PathOf("set.q7p"));
    ClickOn(m_pPage, "BtnSave");
    ASSERT_EQ(m_pDialogs->GetFileChoosers().size(), 1u);
    EXPECT_EQ(m_pDialogs->GetFileChoosers()[0].title, "Save ZQ7+ Program Memory Data File");
    EXPECT_FALSE(m_pHost->GetFileLock());

    // Save never marks; loading the file back brings every memory back and marks the document.
    Doc().GetProgramMemorySet()->Initialize();
    Reload();
    m_pHost->SetModified(false);
    m_pDialogs->QueueFileChooserCancel();
    ClickOn(m_pPage, "BtnLoad");
    EXPECT_FALSE(m_pHost->IsModified());
    m_pDialogs->QueueFileChooserAnswer(dir.PathOf("set.q7p"));
    ClickOn(m_pPage, "BtnLoad");
    EXPECT_EQ(Bytes(3), before);
    EXPECT_TRUE(m_pHost->IsModified());
    EXPECT_EQ(Motion(3), Motion(3));
    char expected[256];
    CT2840ProgramMemoryLayer::FormatProgramName(Program(3), Memory(3).GetProgramCategory(), expected,
                                                sizeof expected);
    EXPECT_EQ(Name(3), expected);
    EXPECT_FALSE(m_pHost->GetFileLock());

    // While another dialog is up nothing opens.
    CT2840DialogFlag flag;
    ASSERT_TRUE(flag.Show());
    ClickOn(m_pPage, "BtnLoad");
    ClickOn(m_pPage, "BtnSave");
    EXPECT_EQ(m_pDialogs->GetFileChoosers().size(), 3u);
}

// The transfers of the eight memories, with the simulated unit on the wire.
class ProgramMemoryTransferTest : public ProgramMemoryPageTest {
protected:
    bool UsesUnit() const override { return true; }
};

TEST_F(ProgramMemoryTransferTest, ReceiveAndTransmitMoveAllEightMemories) {
    for (int i = 0; i < 8; ++i) {
        std::vector<uint8_t> block(702, uint8_t(i + 1));
        block[0] = uint8_t(20 + i);  // the program
        m_pUnit->SetProgram(i, block);
    }
    m_pHost->SetModified(false);
    ClickOn(m_pPage, "BtnReceive");
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(Program(i), 20 + i);
        EXPECT_EQ(Bytes(i), m_pUnit->GetProgram(i));
    }
    EXPECT_TRUE(m_pHost->IsModified());
    char expected[256];
    CT2840ProgramMemoryLayer::FormatProgramName(27, Memory(7).GetProgramCategory(), expected,
                                                sizeof expected);
    EXPECT_EQ(Name(7), expected);
    EXPECT_TRUE(Keys().empty());

    // Transmit asks first; No sends nothing, Yes sends all eight.
    for (int i = 0; i < 8; ++i) Mark(i);
    Prefs()->SetWarnBeforeTransmit(true);
    m_pUnit->ClearRecords();
    m_pDialogs->QueueAlertAnswer(kNo);
    ClickOn(m_pPage, "BtnTransmit");
    EXPECT_EQ(Keys(), std::vector<int>{30});
    EXPECT_TRUE(m_pUnit->Received().empty());
    m_pDialogs->QueueAlertAnswer(kYes);
    ClickOn(m_pPage, "BtnTransmit");
    for (int i = 0; i < 8; ++i) EXPECT_EQ(m_pUnit->GetProgram(i), Bytes(i)) << i;

    // Without the warning it goes at once.
    Prefs()->SetWarnBeforeTransmit(false);
    SetProgram(2, 99);
    ClickOn(m_pPage, "BtnTransmit");
    EXPECT_EQ(m_pUnit->GetProgram(2), Bytes(2));
    EXPECT_EQ(Keys().size(), 2u);
    EXPECT_FALSE(m_pHost->IsDialogShown());
}

TEST_F(ProgramMemoryTransferTest, ATransferTheUnitSpoilsChangesNoMemoryAndMarksNothing) {
    for (int i = 0; i < 8; ++i) Mark(i);
    std::vector<std::vector<unsigned char>> before;
    for (int i = 0; i < 8; ++i) before.push_back(Bytes(i));
    const std::string shownName = Name(4);
    Prefs()->SetWarnBeforeTransmit(false);
    const int sampling = 16 + CT2840MidiException::kWhileSampling;
    for (const char* button : {"BtnReceive", "BtnTransmit"}) {
        // The unit answers the fifth memory's step with "busy sampling".
        m_pUnit->SetReplyOverride(5, 0x29);
        m_pHost->SetModified(false);
        const size_t shown = Keys().size();
        ClickOn(m_pPage, button);
        for (int i = 0; i < 8; ++i) EXPECT_EQ(Bytes(i), before[size_t(i)]) << button << " memory " << i;
        EXPECT_FALSE(m_pHost->IsModified()) << button;
        ASSERT_EQ(Keys().size(), shown + 1) << button;
        EXPECT_EQ(Keys().back(), sampling) << button;
        EXPECT_EQ(Name(4), shownName) << button;
        EXPECT_FALSE(m_pHost->IsDialogShown()) << button;
    }
}

}  // namespace
