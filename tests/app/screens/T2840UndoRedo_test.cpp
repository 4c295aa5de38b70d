// Undo and Redo through the whole editor: each kind of change on each page, given back bit for
// bit with its page shown and the modified mark as the history says; the Edit menu's items; a
// field being typed into; the history emptied by New and left alone by Save and Transmit.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/data/T2840AllData.h"
#include "app/data/T2840AllDataIO.h"
#include "app/data/T2840GlobalData.h"
#include "app/data/T2840ProgramMemoryData.h"
#include "app/data/T2840UndoHistory.h"
#include "app/screens/T2840MessageBox.h"
#include "framework/ui/EfMenuBar.h"
#include "platform/controls/HfcCtrlCharEditText.h"
#include "platform/core/HfcFourCC.h"
#include "platform/ui/HfcDialogBackend.h"
#include "platform/ui/HfcMouse.h"
#include "platform/ui/HfcMouseListener.h"
#include "tests/app/audio/AudioFileTestUtil.h"
#include "tests/app/screens/EditorTest.h"
#include "tests/support/CapturedStderr.h"
#include "tests/support/MemoryFile.h"
#include "tests/support/TempDir.h"

namespace {

using namespace audiotest;

constexpr uint32_t kUndo = HfcFourCC("undo");
constexpr uint32_t kRedo = HfcFourCC("redo");

class UndoRedoTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        // The runs are timed by the test's own clock, so that a slow machine splits nothing.
        Host()->GetUndoHistory()->SetClock([this] { return m_dNow; });
    }
    std::vector<unsigned char> Saved() {
        CTestMemoryFile file;
        EXPECT_TRUE(Host()->GetAllData()->SaveToFile(&file));
        return file.Bytes();
    }
    std::string WriteWave(const std::string& name, int frames, int seed) {
        const std::string path = m_mDir.PathOf(name);
        WriteFile(path, RampWave(frames, seed));
        return path;
    }
    // A document with something in every part, taken as the state last saved.
    void FillDocument() {
        for (int b = 0; b < 4; ++b) {
            FillBank(Bank(b), 2000 + 500 * b, 11 * b);
            Bank(b)->SetSampleType(1);  // loops, whose tempo can be set
        }
        for (int m = 0; m < 8; ++m) {
            tagT2840ProgramMemoryData block =
                Host()->GetAllData()->GetProgramMemoryData(m)->GetProgramMemoryData();
            block.aucData[100] = uint8_t(m + 40);
            Host()->GetAllData()->GetProgramMemoryData(m)->SetProgramMemoryData(&block);
        }
        Host()->ResetUndoHistory();
        Host()->SetModified(false);
        Host()->SendMessage(EfMakeMessage(0, -1, -1, -1, -1));
        Tick();
    }
    std::string MenuText(uint32_t command) {
        Host()->OnPopupMenuBar();
        char text[128] = "";
        // The item's text as the menu shows it.
        for (int i = 0; i < m_pApp->GetMenuBar()->GetMenuBarHandle()->GetNumItems(); ++i) {
            CHfcMenu* menu = m_pApp->GetMenuBar()->GetMenuBarHandle()->GetSubMenu(i);
            for (int j = 0; menu && j < menu->GetNumItems(); ++j)
                if (menu->GetItem(j)->m_uCommand == command)
                    std::strncpy(text, menu->GetItem(j)->m_sText.c_str(), sizeof text - 1);
        }
        // Without the mark of the key that picks it.
        std::string shown;
        for (const char* c = text; *c; ++c)
            if (*c != '_') shown += *c;
        return shown;
    }
    bool MenuEnabled(uint32_t command) {
        Host()->OnPopupMenuBar();
        return Host()->GetMenuBar()->IsItemEnabled(command, 0);
    }

    CTestTempDir m_mDir;
    double m_dNow = 1000.0;
};

TEST_F(UndoRedoTest, EveryKindOfStepComesBackWithItsPage) {
    struct tagCase {
        const char* what;
        std::function<void()> setUp;  // where the change is made
        std::function<void()> act;
        const char* name;  // the step's name in the menu ("" none)
        int page;          // the page shown after Undo
    };
    const std::string wave = WriteWave("loop.wav", 3000, 500);
    const tagCase cases[] = {
        {"clear a bank", [this] { Host()->SetCurrentPage(0); }, [this] { Host()->OnMenuEditClear(); },
         "Clear", 0},
        {"cut a bank", [this] { Host()->SetCurrentPage(0); }, [this] { Host()->OnMenuEditCut(); }, "Cut", 0},
        {"paste a bank",
         [this] {
             Host()->SetCurrentPage(0);
             Host()->OnMenuEditCopy();
             Host()->SetCurrentSampleBank(3);
         },
         [this] { Host()->OnMenuEditPaste(); }, "Paste", 0},
        {"import",
         [this, wave] {
             Host()->SetCurrentPage(0);
             Host()->SetCurrentSampleBank(2);
             m_pDialogs->QueueFileChooserAnswer(wave);
         },
         [this] { Click("BtnWaveImport"); }, "Import", 0},
        {"a sample named to open", [this] { Host()->SetCurrentSampleBank(1); },
         [this, wave] { Host()->OnOpenFile(wave.c_str()); }, "Import", 0},
        {"a switch of the bank", [this] { Host()->SetCurrentPage(0); }, [this] { Click("BtnOneShot"); }, "",
         0},
        {"the wheel over the tempo", [this] { Host()->SetCurrentPage(0); },
         [this] { Wheel("SampleTempo", 1); }, "", 0},
        {"normalize",
         [this] {
             Host()->SetCurrentPage(0);
             m_pMenus->QueuePopupChoice(0);
         },
         [this] { RightClick("WaveGraph"); }, "Normalize", 0},
        {"clear a memory", [this] { Host()->SetCurrentPage(1); }, [this] { Host()->OnMenuEditClear(); },
         "Clear", 1},
        {"clear a controller",
         [this] {
             Host()->SetCurrentPage(2);
             Host()->SetCurrentGlobalPage(1);
             Host()->SetCurrentExtCtrlController(5);
             tagT2840ExtAssignBlock assign{5, CT2840GlobalData::GetControllerType(5), {1, 2, 3, 4}};
             Host()->GetAllData()->GetGlobalData()->SetExtCtrlData(5, &assign);
         },
         [this] { Host()->OnMenuEditClear(); }, "Clear", 2},
        {"receive all data",
         [this] {
             Host()->SetCurrentPage(0);
             m_pUnit->SetBank(0, m_pUnit->GetBank(0).header, m_pUnit->GetBank(0).data);
         },
         [this] { Host()->OnMenuReceiveAllData(); }, "Receive All Data", 0},
    };
    for (const tagCase& c : cases) {
        FillDocument();
        c.setUp();
        Host()->ResetUndoHistory();
        Host()->SetModified(false);
        Host()->SendMessage(EfMakeMessage(0, -1, -1, -1, -1));
        Tick();
        const std::vector<unsigned char> before = Saved();
        const int page = Host()->GetCurrentPage();
        c.act();
        Tick();
        const std::vector<unsigned char> after = Saved();
        ASSERT_NE(after, before) << c.what << ": nothing changed";
        EXPECT_TRUE(Host()->IsModified()) << c.what;
        EXPECT_EQ(MenuText(kUndo), std::string(*c.name ? "Undo " : "Undo") + c.name) << c.what;
        ASSERT_TRUE(MenuEnabled(kUndo)) << c.what;
        // Shown from elsewhere, Undo comes back to the page of the change.
        Host()->SetCurrentPage((page + 1) % 3);
        Chord('z', 2);
        EXPECT_EQ(Saved(), before) << c.what;
        EXPECT_FALSE(Host()->IsModified()) << c.what << ": back at the state saved";
        EXPECT_EQ(Host()->GetCurrentPage(), c.page) << c.what;
        EXPECT_EQ(MenuText(kRedo), std::string(*c.name ? "Redo " : "Redo") + c.name) << c.what;
        Chord('z', 3);
        EXPECT_EQ(Saved(), after) << c.what;
        EXPECT_TRUE(Host()->IsModified()) << c.what;
        Chord('z', 2);
        Chord('y', 2);  // Ctrl+Y redoes too
        EXPECT_EQ(Saved(), after) << c.what;
    }
}

// A change that changes nothing takes no step and leaves the document unmarked: clearing an empty
// bank, a bank dragged onto itself, a cleared bank pasted back onto itself, a memory dropped on
// itself.
TEST_F(UndoRedoTest, AChangeThatChangesNothingTakesNoStepAndNoMark) {
    struct tagCase {
        const char* what;
        std::function<void()> setUp;
        std::function<void()> act;
    };
    const tagCase cases[] = {
        {"clear an empty bank",
         [this] {
             Host()->SetCurrentPage(0);
             Host()->SetCurrentSampleBank(1);
             Host()->OnMenuEditClear();
         },
         [this] { Host()->OnMenuEditClear(); }},
        {"drag a bank onto itself", [this] { Host()->SetCurrentPage(0); },
         [this] {
             DragWillDropAt(PointOf("BtnSampleBankA", 5, 0));
             DragFrom("BtnSampleBankA");
         }},
        {"paste a cleared bank onto itself",
         [this] {
             Host()->SetCurrentPage(0);
             Host()->SetCurrentSampleBank(2);
             Host()->OnMenuEditClear();
             Host()->OnMenuEditCopy();
         },
         [this] { Host()->OnMenuEditPaste(); }},
        {"paste a bank onto itself",
         [this] {
             Host()->SetCurrentPage(0);
             Host()->SetCurrentSampleBank(3);
             Host()->OnMenuEditCopy();
         },
         [this] { Host()->OnMenuEditPaste(); }},
        {"drop a memory on itself", [this] { Host()->SetCurrentPage(1); },
         [this] {
             DragWillDropAt(PointOf("BtnMemory2", 5, 0));
             DragFrom("BtnMemory2");
         }},
    };
    for (const tagCase& c : cases) {
        FillDocument();
        c.setUp();
        Tick();
        Host()->ResetUndoHistory();
        Host()->SetModified(false);
        const std::vector<unsigned char> before = Saved();
        c.act();
        Tick();
        EXPECT_EQ(Saved(), before) << c.what;
        EXPECT_FALSE(Host()->IsModified()) << c.what;
        EXPECT_FALSE(MenuEnabled(kUndo)) << c.what;
    }
}

// A history that can't keep a copy empties itself and says so once, on the standard error at once
// and in an alert once the mouse is free; the change stays done. Again only once it has held the
// document again and lost it anew.
TEST_F(UndoRedoTest, AHistoryClearedForWantOfMemoryIsToldOnce) {
    FillDocument();
    CT2840UndoHistory* history = Host()->GetUndoHistory();
    const size_t before = Keys().size();
    CTestCapturedStderr err;
    history->SetAudioCopyCheck([](size_t) { return false; });
    CHfcMouse* mouse = CHfcMouse::GetInstance();
    CHfcMouseListener holder;
    mouse->SetCapture(&holder, nullptr);  // as during a drag
    for (int i = 0; i < 3; ++i) {
        FillBank(Bank(1), 1000 + i, 40 + i);
        Host()->NoteChange(tagT2840Touched::Bank(1));
        Tick();
    }
    EXPECT_EQ(Keys().size(), before) << "no alert while the mouse is held";
    mouse->ReleaseCapture();
    Tick(2);
    EXPECT_TRUE(Host()->IsModified());
    EXPECT_FALSE(history->CanUndo());
    const auto since = [&] {
        const std::vector<int> keys = Keys();
        return std::vector<int>(keys.begin() + long(before), keys.end());
    };
    std::vector<int> shown = since();
    EXPECT_EQ(shown, std::vector<int>{int(CT2840MessageBox::kKeyUndoHistoryCleared)});
    EXPECT_EQ(CT2840MessageBox::GetMessageText(CT2840MessageBox::kKeyUndoHistoryCleared),
              "Undo history was cleared: not enough memory to keep it.");
    // Memory again: the history holds the document and takes steps; lost anew, it is told anew.
    history->SetAudioCopyCheck(nullptr);
    FillBank(Bank(1), 2000, 1);
    Host()->NoteChange(tagT2840Touched::Bank(1));
    FillBank(Bank(1), 2100, 2);
    Host()->NoteChange(tagT2840Touched::Bank(1));
    EXPECT_TRUE(history->CanUndo());
    history->SetAudioCopyCheck([](size_t) { return false; });
    FillBank(Bank(1), 2200, 3);
    Host()->NoteChange(tagT2840Touched::Bank(1));
    Tick(2);
    shown = since();
    EXPECT_EQ(shown.size(), 2u);
    const std::string said = "zq7-editor: undo history was cleared: not enough memory to keep it\n";
    EXPECT_EQ(err.Text(), said + said);
    history->SetAudioCopyCheck(nullptr);
}

TEST_F(UndoRedoTest, StepsBetweenOthersUndoInOrder) {
    FillDocument();
    const std::vector<unsigned char> s0 = Saved();
    Host()->OnMenuEditClear();  // bank A
    const std::vector<unsigned char> s1 = Saved();
    Click("BtnLoop");
    const std::vector<unsigned char> s2 = Saved();
    Host()->SetCurrentPage(1);
    Host()->OnMenuEditClear();  // a memory
    const std::vector<unsigned char> s3 = Saved();
    Host()->OnMenuEditUndo();
    EXPECT_EQ(Saved(), s2);
    Host()->OnMenuEditUndo();
    EXPECT_EQ(Saved(), s1);
    EXPECT_EQ(Host()->GetCurrentPage(), 0);
    Host()->OnMenuEditUndo();
    EXPECT_EQ(Saved(), s0);
    EXPECT_FALSE(MenuEnabled(kUndo));
    EXPECT_EQ(MenuText(kUndo), "Undo");
    for (const auto* state : {&s1, &s2, &s3}) {
        Host()->OnMenuEditRedo();
        EXPECT_EQ(Saved(), *state);
    }
    EXPECT_FALSE(MenuEnabled(kRedo));
}

TEST_F(UndoRedoTest, UndoSelectsTheMemoryOfTheStep) {
    FillDocument();
    Host()->SetCurrentPage(1);
    Tick();
    const auto lit = [this] {
        std::vector<int> memories;
        for (int m = 0; m < 8; ++m)
            if (ValueOf(("BtnMemory" + std::to_string(m + 1)).c_str()) == 1) memories.push_back(m);
        return memories;
    };
    Click("BtnMemory6");
    Host()->OnMenuEditClear();  // memory 6, selected
    Click("BtnMemory2");
    Wheel("MemoryName4", 1);  // memory 4, with memory 2 selected
    Tick();
    Click("BtnMemory8");
    // Each step shows its memory: the one it was made on, or else the one it changed.
    for (const auto& [redo, memory] : {std::pair{false, 3}, {false, 5}, {true, 5}, {true, 3}}) {
        redo ? Host()->OnMenuEditRedo() : Host()->OnMenuEditUndo();
        Tick();
        EXPECT_EQ(Host()->GetCurrentPage(), 1);
        EXPECT_EQ(lit(), std::vector<int>{memory}) << (redo ? "redo " : "undo ") << memory;
    }
}

TEST_F(UndoRedoTest, ADragIsOneStepAndAPauseSplitsAWheelRun) {
    FillDocument();
    const int tempo = ValueOf("SampleTempo");
    for (int i = 0; i < 4; ++i) {
        Wheel("SampleTempo", 1);
        m_dNow += 0.5;
    }
    m_dNow += 1.0;
    Wheel("SampleTempo", 1);
    EXPECT_EQ(Host()->GetUndoHistory()->GetNumSteps(), 2);
    Host()->OnMenuEditUndo();
    Tick();
    EXPECT_EQ(ValueOf("SampleTempo"), tempo + 4) << "the control shows the value given back";
    Host()->OnMenuEditUndo();
    Tick();
    EXPECT_EQ(ValueOf("SampleTempo"), tempo);

    // Changes while one press holds the mouse (a knob's drag) are one step; the next press another.
    FillDocument();
    CHfcMouse* mouse = CHfcMouse::GetInstance();
    ASSERT_NE(mouse, nullptr);
    CHfcMouseListener holder;
    for (int press = 0; press < 2; ++press) {
        mouse->SetCapture(&holder, nullptr);
        for (int level = 10; level < 60; level += 5) {
            Bank(0)->SetSampleLevel(level + press);
            Host()->SetModified(true);
            m_dNow += 3.0;
        }
        mouse->ReleaseCapture();
    }
    EXPECT_EQ(Host()->GetUndoHistory()->GetNumSteps(), 2);
    Host()->OnMenuEditUndo();
    EXPECT_EQ(Bank(0)->GetSampleLevel(), 55);
    Host()->OnMenuEditUndo();
    EXPECT_EQ(Bank(0)->GetSampleLevel(), CT2840SampleData::kMaxLevel);
}

TEST_F(UndoRedoTest, AHeldStepButtonIsOneStepFromPressToRelease) {
    FillDocument();
    Host()->SetCurrentPage(0);
    Tick();
    std::vector<double> tempos{Bank(0)->GetOriginalTempo()};
    for (const char* button : {"BtnTempoInc", "BtnTempoDec"}) {
        // The step at the press, then the repeats while it is held, with pauses past a second.
        Press(button);
        for (int i = 0; i < 5; ++i) {
            m_dNow += 2.0;
            Tick(10);
        }
        Release();
        Tick();
        tempos.push_back(Bank(0)->GetOriginalTempo());
    }
    ASSERT_GT(tempos[1], tempos[0] + 1) << "the button did not repeat";
    ASSERT_LT(tempos[2], tempos[1] - 1);
    EXPECT_EQ(Host()->GetUndoHistory()->GetNumSteps(), 2);
    Host()->OnMenuEditUndo();
    EXPECT_EQ(Bank(0)->GetOriginalTempo(), tempos[1]);
    Host()->OnMenuEditUndo();
    EXPECT_EQ(Bank(0)->GetOriginalTempo(), tempos[0]);
}

TEST_F(UndoRedoTest, TypingIsOneStepOnCommitAndCtrlZInAFieldGivesBackItsText) {
    FillDocument();
    const double tempo = Bank(0)->GetOriginalTempo();
    Click("SampleTempo");
    auto* field = dynamic_cast<CHfcCtrlCharEditText*>(Control("SampleTempo")->GetHfcControl());
    ASSERT_NE(field, nullptr);
    const std::string began = field->GetEditText();
    Type("98.25");
    EXPECT_FALSE(MenuEnabled(kUndo)) << "disabled while a field is typed into";
    EXPECT_FALSE(MenuEnabled(kRedo));
    // Ctrl+Z goes to the field: its text as the typing began, still being typed into.
    ASSERT_NE(field->GetEditText(), began);
    Chord('z', 2);
    EXPECT_TRUE(Host()->IsTextEditing());
    EXPECT_EQ(field->GetEditText(), began);
    EXPECT_EQ(Host()->GetUndoHistory()->GetNumSteps(), 0);
    // Given back selected, as the typing began: typing replaces it.
    Type("7");
    EXPECT_STREQ(field->GetEditText(), "7");
    // Escape abandons the typing and takes no step; Return commits it as one.
    Escape();
    Tick();
    EXPECT_EQ(Host()->GetUndoHistory()->GetNumSteps(), 0);
    Click("SampleTempo");
    Type("87");
    Return();
    ASSERT_NE(Bank(0)->GetOriginalTempo(), tempo);
    EXPECT_EQ(Host()->GetUndoHistory()->GetNumSteps(), 1);
    Host()->OnMenuEditUndo();
    EXPECT_EQ(Bank(0)->GetOriginalTempo(), tempo);
}

TEST_F(UndoRedoTest, NewEmptiesTheHistoryAndSaveOrTransmitTakeNoStep) {
    FillDocument();
    Host()->OnMenuEditClear();
    ASSERT_TRUE(Host()->GetUndoHistory()->CanUndo());
    // Save: no step of its own, and the point saved moves.
    const std::string path = m_mDir.PathOf("song.q7a");
    m_pDialogs->QueueFileChooserAnswer(path);
    Host()->OnMenuFileSaveAs();
    EXPECT_FALSE(Host()->IsModified());
    EXPECT_EQ(Host()->GetUndoHistory()->GetNumSteps(), 1);
    Host()->OnMenuEditUndo();
    EXPECT_TRUE(Host()->IsModified()) << "away from what was saved";
    Host()->OnMenuEditRedo();
    EXPECT_FALSE(Host()->IsModified());
    // Transmit: nothing to take.
    Host()->GetPreferencesData()->SetWarnBeforeTransmit(false);
    Host()->OnMenuTransmitAllData();
    EXPECT_EQ(Host()->GetUndoHistory()->GetNumSteps(), 1);
    // New (nothing to save): the history is empty.
    Host()->OnMenuFileNew();
    EXPECT_FALSE(Host()->GetUndoHistory()->CanUndo());
    EXPECT_FALSE(MenuEnabled(kUndo));
}

TEST_F(UndoRedoTest, AConversionBeforeASaveIsAStepOfItsOwn) {
    FillDocument();
    // A bank imported at 44.1 kHz, as the document holds it until a save or a transmission.
    CT2840SampleData* bank = Bank(1);
    bank->SetSamplesPerSec(44100, false);
    bank->SetAudioFrameLength(CT2840SampleData::kMaxFrames, true);
    for (int i = 0; i < 4410; ++i) bank->SetAudioData(i, 0, i);
    bank->SetLoadedSampleFrameLength(4410);
    Host()->ResetUndoHistory();
    ASSERT_EQ(Bank(1)->GetSamplesPerSec(), 44100);
    m_pDialogs->QueueFileChooserAnswer(m_mDir.PathOf("converted.q7a"));
    Host()->OnMenuFileSaveAs();
    EXPECT_EQ(Bank(1)->GetSamplesPerSec(), 48000);
    EXPECT_FALSE(Host()->IsModified());
    EXPECT_EQ(MenuText(kUndo), "Undo Convert to 48 kHz");
    Host()->OnMenuEditUndo();
    EXPECT_EQ(Bank(1)->GetSamplesPerSec(), 44100);
    EXPECT_TRUE(Host()->IsModified());
}

}  // namespace
