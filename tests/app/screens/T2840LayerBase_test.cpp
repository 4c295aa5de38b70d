// The page factories, their ids and names, the commit of typing on every way out, and the binding
// of controls to data parameters.
#include "app/screens/T2840LayerBase.h"

#include <gtest/gtest.h>

#include "app/data/T2840AllData.h"
#include "app/data/T2840GlobalData.h"
#include "app/screens/T2840Button.h"
#include "app/screens/T2840ControlValueParameter.h"
#include "app/screens/T2840EditText.h"
#include "app/screens/T2840PopupParameter.h"
#include "app/screens/T2840StaticText.h"
#include "framework/controls/EfControlButton.h"
#include "framework/controls/EfControlEditText.h"
#include "tests/app/screens/ScreenControlsTest.h"

namespace {

using Log = std::vector<std::string>;

tagEfControlButtonParam ButtonRow(int x, int y, const char* bitmap = "ButtonSampleTap") {
    tagEfControlButtonParam p{};
    p.iX = p.iBackX = x;
    p.iY = p.iBackY = y;
    std::strncpy(p.szBitmapName, bitmap, sizeof p.szBitmapName - 1);
    p.iStates = 1;
    return p;
}

class T2840LayerBaseTest : public ScreenControlsTest {};

TEST_F(T2840LayerBaseTest, IdsRunInCreationOrderAcrossTheFactories) {
    int next = 0;
    EXPECT_TRUE(m_mPage.CreateT2840Buttons(nullptr, nullptr, 0, next, nullptr));
    EXPECT_EQ(next, 0);  // no rows: nothing made, the counter unchanged

    const tagT2840EditTextParam field = FieldRow(10, 10);
    const tagEfControlInformation fieldInfo = TestInfo("Tempo");
    ASSERT_TRUE(m_mPage.CreateT2840EditTexts(&field, &fieldInfo, 1, next, nullptr));
    std::vector<tagEfControlButtonParam> buttons;
    std::vector<tagEfControlInformation> infos;
    std::vector<std::string> names;
    // Built with append: the optimiser of the Release build warns on "B" + std::to_string(i).
    for (int i = 0; i < 27; ++i) names.push_back(std::string("B").append(std::to_string(i)));
    for (int i = 0; i < 27; ++i) {
        buttons.push_back(ButtonRow(10 + (i % 9) * 50, 40 + (i / 9) * 30));
        infos.push_back(TestInfo(names[size_t(i)].c_str()));
    }
    ASSERT_TRUE(m_mPage.CreateT2840Buttons(buttons.data(), infos.data(), 27, next, nullptr));
    EXPECT_EQ(next, 28);
    EXPECT_EQ(m_mPage.EfGetControlByName("Tempo")->GetHfcControl()->GetId(), 0);
    for (int i = 0; i < 27; ++i) {
        CEfControl* button = m_mPage.EfGetControlByName(names[size_t(i)].c_str());
        ASSERT_NE(button, nullptr) << i;
        EXPECT_EQ(button->GetHfcControl()->GetId(), i + 1);
        EXPECT_TRUE(button->GetHfcControl()->IsVisible());
        EXPECT_TRUE(button->GetHfcControl()->GetFocusOnPress());
    }

    // A composite's children carry its id, and the next control comes after it.
    const tagT2840ControlValueParameterParam value = ValueRow(10, 150, 15, 1);
    ASSERT_TRUE(m_mPage.CreateT2840ValueParameters(&value, nullptr, 1, next, nullptr));
    const tagEfControlButtonParam last = ButtonRow(200, 150);
    const tagEfControlInformation lastInfo = TestInfo("Last");
    ASSERT_TRUE(m_mPage.CreateT2840Buttons(&last, &lastInfo, 1, next, nullptr));
    auto* vp = dynamic_cast<CT2840ControlValueParameter*>(m_mPage.EfGetControl(28));
    ASSERT_NE(vp, nullptr);
    EXPECT_EQ(vp->GetId(), 28);
    EXPECT_EQ(vp->GetNumberField()->GetId(), 28);
    EXPECT_EQ(vp->GetIncrementButton()->GetId(), 28);
    EXPECT_EQ(m_mPage.EfGetControlByName("Last")->GetHfcControl()->GetId(), 29);
    // Without information the default one: no name, kind -1.
    EXPECT_FALSE(vp->HasControlInformation());
    EXPECT_EQ(vp->GetControlInformation()->m_iKind, -1);
}

TEST_F(T2840LayerBaseTest, AMissingBitmapStopsTheBatchAndTheNamesStillFindTheirControls) {
    const tagEfControlButtonParam rows[3] = {ButtonRow(10, 10), ButtonRow(60, 10, "NoSuchButton"),
                                             ButtonRow(110, 10)};
    const tagEfControlInformation infos[3] = {TestInfo("First"), TestInfo("Missing"), TestInfo("Third")};
    int next = 0;
    EXPECT_FALSE(m_mPage.CreateT2840Buttons(rows, infos, 3, next, nullptr));
    EXPECT_EQ(next, 1);
    ASSERT_EQ(m_mPage.EfGetControlCount(), 1);
    EXPECT_TRUE(m_mPage.EfGetControl(0)->GetHfcControl()->IsVisible());
    EXPECT_EQ(m_mPage.EfGetControlByName("Missing"), nullptr);
    EXPECT_EQ(m_mPage.EfGetControlByName("Third"), nullptr);
    // The page goes on with its next table: its ids continue where the failed row stood, and
    // every name finds the control made under it.
    const tagT2840EditTextParam field = FieldRow(10, 60);
    const tagEfControlInformation fieldInfo = TestInfo("Tempo");
    ASSERT_TRUE(m_mPage.CreateT2840EditTexts(&field, &fieldInfo, 1, next, nullptr));
    CEfControl* tempo = m_mPage.EfGetControlByName("Tempo");
    ASSERT_NE(tempo, nullptr);
    EXPECT_EQ(tempo->GetHfcControl()->GetId(), 1);
    EXPECT_EQ(m_mPage.EfGetControl(1), tempo);
    EXPECT_EQ(m_mPage.EfGetControlByName("First"), m_mPage.EfGetControl(0));

    // A font that does not exist stops a table as a bitmap does.
    tagT2840EditTextParam badFont = FieldRow(10, 90);
    std::strcpy(badFont.szFontName, "NoSuchFont");
    EXPECT_FALSE(m_mPage.CreateT2840EditTexts(&badFont, nullptr, 1, next, nullptr));
    EXPECT_EQ(next, 2);
}

TEST_F(T2840LayerBaseTest, TheFactoryFillsTheBackground) {
    CHfcBmp other;
    other.Create(700, 358);
    const tagEfControlButtonParam rows[1] = {ButtonRow(10, 10)};
    int next = 0;
    ASSERT_TRUE(m_mPage.CreateT2840Buttons(rows, nullptr, 1, next, nullptr));
    ASSERT_TRUE(m_mPage.CreateT2840Buttons(rows, nullptr, 1, next, &other));
    EXPECT_EQ(dynamic_cast<CEfControlButton*>(m_mPage.EfGetControl(0))->GetRecord().pBackground,
              m_pBackground);
    EXPECT_EQ(dynamic_cast<CEfControlButton*>(m_mPage.EfGetControl(1))->GetRecord().pBackground, &other);
}

// The tempo case: a field typed into and then left by a click on a button that takes no focus.
// The typed value goes to the bank it was typed for, before the button changes the bank.
TEST_F(T2840LayerBaseTest, TypingIsCommittedBeforeAnotherControlActs) {
    int next = 0;
    const tagT2840EditTextParam field = FieldRow(10, 10);
    const tagEfControlInformation fieldInfo = TestInfo("Tempo");
    ASSERT_TRUE(m_mPage.CreateT2840EditTexts(&field, &fieldInfo, 1, next, nullptr));
    const tagEfControlButtonParam bank = ButtonRow(100, 10, "ButtonBankSelectB");
    const tagEfControlInformation bankInfo = TestInfo("BankB");
    ASSERT_TRUE(m_mPage.CreateT2840Buttons(&bank, &bankInfo, 1, next, nullptr));
    int tempo[2] = {120, 120};
    int current = 0;
    m_mPage.m_fOnText = [&](CHfcControl*, const char* text) { tempo[current] = std::atoi(text); };
    m_mPage.m_fOnButton = [&](CEfControl*) { current = 1; };
    auto* tempoField = m_mPage.Find<CT2840EditText>("Tempo");
    ASSERT_NE(tempoField, nullptr);
    tempoField->SetPtrValue(const_cast<char*>("120.0"), true);

    tempoField->EnterEdit(nullptr);
    tempoField->SetSelectionAll();
    Type("140");
    Click(110, 20);  // bank B
    EXPECT_FALSE(tempoField->IsInTextEdit());
    EXPECT_EQ(tempo[0], 140);
    EXPECT_EQ(tempo[1], 120);
    EXPECT_EQ(current, 1);
    EXPECT_EQ(Proposals(), (Log{"0 text 140", "1 0", "pressed BankB"}));
}

TEST_F(T2840LayerBaseTest, EveryWayOutOfTypingButEscapeCommits) {
    int next = 0;
    const tagT2840EditTextParam rows[2] = {FieldRow(10, 10), FieldRow(10, 60)};
    const tagEfControlInformation infos[2] = {TestInfo("One"), TestInfo("Two")};
    ASSERT_TRUE(m_mPage.CreateT2840EditTexts(rows, infos, 2, next, nullptr));
    auto* one = m_mPage.Find<CT2840EditText>("One");
    auto* two = m_mPage.Find<CT2840EditText>("Two");
    struct Case {
        const char* pName;
        std::function<void()> leave;
        bool bCommits;
    };
    const Case cases[] = {
        {"return", [&] { Return(); }, true},
        {"a click on the page", [&] { Click(400, 300); }, true},
        {"another field takes the keyboard", [&] { Click(20, 62); }, true},
        {"the page ends the typing", [&] { m_mPage.LeaveAllTextEdit(); }, true},
        {"escape", [&] { Escape(); }, false},
    };
    for (const Case& c : cases) {
        Proposals().clear();
        Advance(1000);
        one->EnterEdit(nullptr);
        one->SetSelectionAll();
        Type("77");
        c.leave();
        EXPECT_FALSE(one->IsInTextEdit()) << c.pName;
        EXPECT_EQ(Proposals(), c.bCommits ? Log{"0 text 77"} : Log{}) << c.pName;
        two->LeaveEdit();
    }
    // A click on the page is handled whether or not anything was typed.
    EXPECT_TRUE(m_mPage.OnHfcMouseLButtonDown(nullptr, 400, 300, 0));
}

// A proposal that ends the page's typing (as the binding does) is made once.
TEST_F(T2840LayerBaseTest, ACommitThatEndsThePagesTypingIsMadeOnce) {
    int next = 0;
    const tagT2840EditTextParam field = FieldRow(10, 10);
    ASSERT_TRUE(m_mPage.CreateT2840EditTexts(&field, nullptr, 1, next, nullptr));
    const tagT2840ControlValueParameterParam value = ValueRow(10, 60, 127, 0);
    ASSERT_TRUE(m_mPage.CreateT2840ValueParameters(&value, nullptr, 1, next, nullptr));
    m_mPage.m_fOnText = [&](CHfcControl*, const char*) { m_mPage.LeaveAllTextEdit(); };
    m_mPage.m_fOnValue = [&](CHfcControl*, int) { m_mPage.LeaveAllTextEdit(); };
    auto* edit = dynamic_cast<CT2840EditText*>(m_mPage.EfGetControl(0));
    edit->EnterEdit(nullptr);
    Type("42");
    Return();
    auto* vp = dynamic_cast<CT2840ControlValueParameter*>(m_mPage.EfGetControl(1));
    ClickOn(vp->GetNumberField());
    ASSERT_TRUE(vp->IsInTextEdit());
    Type("9");
    Return();
    EXPECT_EQ(Proposals(), (Log{"0 text 42", "1 9"}));
}

// The Global MIDI channel of the settings page: stored 0 to 15, shown 1 to 16, bound with kind 2.
class T2840BindingTest : public ScreenControlsTest {
protected:
    void SetUp() override {
        ScreenControlsTest::SetUp();
        int next = 0;
        const tagT2840ControlValueParameterParam channel = ValueRow(232, 192, 15, 1);
        const tagEfControlInformation info = TestInfo("P.GlobalCh", 2, 10, -1, true);
        ASSERT_TRUE(m_mPage.CreateT2840ValueParameters(&channel, &info, 1, next, nullptr));
        const tagT2840ControlValueParameterParam unbound = ValueRow(232, 250, 127, 0);
        const tagEfControlInformation other = TestInfo("Other", 2, 10, -1, false);
        ASSERT_TRUE(m_mPage.CreateT2840ValueParameters(&unbound, &other, 1, next, nullptr));
        m_pChannel = m_mPage.Find<CT2840ControlValueParameter>("P.GlobalCh");
        ASSERT_NE(m_pChannel, nullptr);
        m_mPage.m_fOnValue = [this](CHfcControl* c, int v) {
            m_mPage.WriteBoundProposal(&Data(), c, v, 2, true);
        };
    }
    std::string Shown() { return static_cast<const char*>(m_pChannel->GetNumberField()->GetPtrValue()); }
    int Stored() { return Data().GetParameter(EfMakeId(10, -1)); }
    // The document's global data, whose changes the history and the modified mark see.
    CT2840GlobalData& Data() { return *m_pHost->GetAllData()->GetGlobalData(); }

    CT2840ControlValueParameter* m_pChannel = nullptr;
};

TEST_F(T2840BindingTest, TheDataReachesTheControl) {
    Data().SetParameter(EfMakeId(10, -1), 9);
    m_mPage.ReloadBoundControls(&Data(), 2);
    EXPECT_EQ(m_pChannel->GetValue(), 9);
    EXPECT_EQ(Shown(), "10");
    // The unbound control and other kinds are left alone.
    EXPECT_EQ(m_mPage.Find<CT2840ControlValueParameter>("Other")->GetValue(), 0);
    m_mPage.ReloadBoundControls(&Data(), 1);
    EXPECT_EQ(m_pChannel->GetValue(), 9);
}

TEST_F(T2840BindingTest, TheControlReachesTheData) {
    m_mPage.ReloadBoundControls(&Data(), 2);
    m_pHost->SetModified(false);
    // A step on the increment button, a typed channel, and the wheel over the number.
    ClickOn(m_pChannel->GetIncrementButton());
    EXPECT_EQ(Stored(), 1);
    EXPECT_EQ(Shown(), "2");
    EXPECT_TRUE(m_pHost->IsModified());
    Advance(1000);
    ClickOn(m_pChannel->GetNumberField());
    Type("16");
    Return();
    EXPECT_EQ(Stored(), 15);
    EXPECT_EQ(Shown(), "16");
    Advance(1000);
    Wheel(m_pChannel->GetNumberField()->GetRect().left + 2, 195, -1);
    EXPECT_EQ(Stored(), 14);
    // The unbound control writes nothing.
    auto* other = m_mPage.Find<CT2840ControlValueParameter>("Other");
    ClickOn(other->GetIncrementButton());
    EXPECT_EQ(Stored(), 14);
}

}  // namespace
