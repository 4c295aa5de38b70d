// The framework's composite controls: the value parameter, the pop-up parameter and the check box.
#include <gtest/gtest.h>

#include "framework/controls/EfControlButton.h"
#include "framework/controls/EfControlCheckBox.h"
#include "framework/controls/EfControlEditText.h"
#include "framework/controls/EfControlPopupParameter.h"
#include "framework/controls/EfControlStaticText.h"
#include "framework/controls/EfControlValueParameter.h"
#include "platform/ui/headless/HfcHeadlessMenuBackend.h"
#include "tests/framework/controls/FrameworkControlsTest.h"

namespace {

using Log = std::vector<std::string>;

// A value parameter at (10, 10): the field of 4 characters (17 x 6) at offset 0, the decrement
// button at (20, 0), the increment button at (33, 0), 46 x 14 in all.
class EfValueParameterTest : public FrameworkControlsTest {
protected:
    // Builds the parameter with the range lo to hi and then sets value through SetValue, which
    // leaves the proposal log empty, so a test's first proposal is its own. The null check lets a
    // failed creation reach the caller, whose ASSERT_NE reports it.
    CEfControlValueParameter* Make(int lo, int hi, int value) {
        tagEfControlValueParameterParam p = ValueParameterRecord(10, 10);
        p.iMinValue = lo;
        p.iMaxValue = hi;
        // A first control, so that the parameter's id is 1.
        tagEfControlStaticTextParam label{};
        // The record starts zeroed, so only the fields that matter to the label are filled in. It
        // stands at y 80, clear of the parameter, which ends at y 24.
        label.pGlyphBitmap = &m_mGlyphs.mStrip;
        label.iY = 80;
        label.iMaxLength = 1;
        m_mLayer.Make<CEfControlStaticText>(label, 5, "label");
        auto* vp = m_mLayer.Make<CEfControlValueParameter>(p, 17, "vp");
        if (vp) vp->SetValue(value, false);
        return vp;
    }
    // The field hands out its text as an untyped pointer. Returning a std::string takes a copy, so
    // a result stays valid when the field's text changes later.
    std::string Shown(CEfControlValueParameter* vp) {
        return static_cast<const char*>(vp->GetNumberField()->GetPtrValue());
    }
};

TEST_F(EfValueParameterTest, ChildrenShareTheIdAndComeBeforeTheControl) {
    CEfControlValueParameter* vp = Make(0, 127, 5);
    ASSERT_NE(vp, nullptr);
    EXPECT_EQ(vp->GetId(), 1);
    for (CHfcControl* child : {static_cast<CHfcControl*>(vp->GetIncrementButton()),
                               static_cast<CHfcControl*>(vp->GetDecrementButton()),
                               static_cast<CHfcControl*>(vp->GetNumberField())}) {
        EXPECT_EQ(child->GetId(), 1);
        EXPECT_EQ(child->GetCursorId(), 10);
    }
    // Platform controls: the label, the three children, then the parameter; framework controls: two.
    ASSERT_EQ(m_mLayer.GetControlCount(), 5);
    // Index 0 is the label. The children follow in the order increment, decrement, number, and the
    // parameter comes last at 4. The framework's count of 2 covers just the label and the
    // parameter.
    EXPECT_EQ(m_mLayer.GetControl(1), static_cast<CHfcControl*>(vp->GetIncrementButton()));
    EXPECT_EQ(m_mLayer.GetControl(3), static_cast<CHfcControl*>(vp->GetNumberField()));
    EXPECT_EQ(m_mLayer.GetControl(4), static_cast<CHfcControl*>(vp));
    EXPECT_EQ(m_mLayer.EfGetControlCount(), 2);
    // The button's offset of 33 is added to the control's x: 10 + 33 = 43. Its right edge is the
    // control's own, 10 + 46 = 56, and its height runs from 10 to 24.
    EXPECT_EQ(vp->GetIncrementButton()->GetRect(), (tagHfcRect{43, 10, 56, 24}));
}

TEST_F(EfValueParameterTest, TheNumberShowsASignWhenTheRangeReachesBelowZero) {
    struct Case {
        int iLo, iHi, iValue;
        const char* pShown;
    };
    // Zero stays without a sign even in a signed range, and 5 gets its plus only where the minimum
    // is negative.
    for (const Case& c :
         {Case{-64, 63, 5, "+5"}, Case{-64, 63, 0, "0"}, Case{-64, 63, -3, "-3"}, Case{0, 127, 5, "5"}}) {
        CEfControlValueParameter* vp = Make(c.iLo, c.iHi, c.iValue);
        ASSERT_NE(vp, nullptr);
        EXPECT_EQ(Shown(vp), c.pShown);
    }
}

// The value starts at the maximum. The increment would give 11, is held to 10 and is still
// proposed, so a step at the end of the range is not silent. The decrement then proposes 9,
// counted from the unchanged 10.
TEST_F(EfValueParameterTest, AStepIsProposedOnThePressAndKeptInRange) {
    CEfControlValueParameter* vp = Make(0, 10, 10);
    ASSERT_NE(vp, nullptr);
    Click(45, 15);  // increment
    Click(32, 15);  // decrement
    EXPECT_EQ(Proposals(), (Log{"1 10", "1 9"}));
    EXPECT_EQ(vp->GetValue(), 10);  // the owner did not set it back
}

// The owner leaves the value at 5, so each case starts from 5. Text without a number ends up at
// the minimum 1, a number too large for an int at the maximum 16, and trailing words after a
// number are ignored. Typing the current 5 proposes nothing.
TEST_F(EfValueParameterTest, TypedNumbersAreReadAndClipped) {
    CEfControlValueParameter* vp = Make(1, 16, 5);
    ASSERT_NE(vp, nullptr);
    struct Case {
        const char* pTyped;
        const char* pProposal;  // null: nothing
    };
    const Case cases[] = {{"abc", "1 1"}, {"12", "1 12"},     {"99999999999", "1 16"},
                          {"-5", "1 1"},  {" 7 days", "1 7"}, {"5", nullptr}};
    for (const Case& c : cases) {
        Proposals().clear();
        // Moves the test's clock on, so that this click is kept apart in time from the one the
        // previous case made at the same point.
        Advance(1000);
        Click(12, 12);  // a click on the number starts typing with all of it selected
        ASSERT_TRUE(vp->IsInTextEdit()) << c.pTyped;
        Type(c.pTyped);
        Return();
        EXPECT_FALSE(vp->IsInTextEdit());
        // A null pProposal becomes an empty log, so silence is checked as strictly as a proposal.
        EXPECT_EQ(Proposals(), c.pProposal ? Log{c.pProposal} : Log{}) << c.pTyped;
    }
    // At 1, "abc" stands for 1: nothing new.
    vp->SetValue(1, false);
    Proposals().clear();
    Advance(1000);
    Click(12, 12);
    Type("abc");
    Return();
    EXPECT_TRUE(Proposals().empty());
}

TEST_F(EfValueParameterTest, HoldingAButtonRepeatsAfterItsThresholds) {
    CEfControlValueParameter* vp = Make(0, 127, 5);
    ASSERT_NE(vp, nullptr);
    // The owner now answers each proposal by setting the value. Without that, every repeat would
    // start from 5 again and propose 6.
    m_mLayer.m_bSetBack = true;
    Press(45, 15);
    EXPECT_EQ(Proposals(), Log{"1 6"});
    std::vector<int> stepsAt;
    // Idle is called by hand in slices of 30, and comparing the log's size before and after each
    // slice shows in which one a step fell. At 360 the 350 is passed but no step is due yet. After
    // a step, one slice brings the repeat time to exactly 30, which is not past it, so two slices
    // are needed and the steps lie 60 apart.
    for (int t = 30; t <= 600; t += 30) {
        const size_t before = Proposals().size();
        vp->Idle(30);
        if (Proposals().size() > before) stepsAt.push_back(t);
    }
    Release();
    // Strictly past 350 ms, then strictly past 30 ms of repeat time: 390, then every 60.
    EXPECT_EQ(stepsAt, (std::vector<int>{390, 450, 510, 570}));
    // 5, plus one step at the press, plus the four repeats.
    EXPECT_EQ(vp->GetValue(), 10);
    // The step at the press and the repeats all came while the press held the mouse.
    ASSERT_EQ(m_mLayer.m_aPresses.size(), 5u);
    EXPECT_NE(m_mLayer.m_aPresses[0], 0u);
    // All five entries must equal the first, so the repeats belong to the same press as the first
    // step and not to new ones.
    EXPECT_EQ(m_mLayer.m_aPresses, std::vector<uint64_t>(5, m_mLayer.m_aPresses[0]));
    // Released: the times start again.
    vp->Idle(30);
    Proposals().clear();
    Press(45, 15);
    // Twelve slices make 360, short of the 390 at which the first repeat comes. Only the step of
    // the press itself, 10 to 11, may appear; time left over from the earlier hold would add
    // another.
    for (int i = 0; i < 12; ++i) vp->Idle(30);
    EXPECT_EQ(Proposals(), Log{"1 11"});
    Release();
}

TEST_F(EfValueParameterTest, ANarrowerRangeMovesTheValueWithoutAReport) {
    CEfControlValueParameter* vp = Make(0, 127, 100);
    ASSERT_NE(vp, nullptr);
    // 100 lies outside the new range and is pulled to 50. The number's text must follow, but the
    // owner hears nothing, because the change did not come from the user.
    vp->SetMaxValue(50, true);
    EXPECT_EQ(vp->GetValue(), 50);
    EXPECT_EQ(Shown(vp), "50");
    EXPECT_TRUE(Proposals().empty());
}

TEST_F(EfValueParameterTest, DisablingReachesEveryChild) {
    CEfControlValueParameter* vp = Make(0, 127, 5);
    ASSERT_NE(vp, nullptr);
    vp->SetEnabled(false);
    EXPECT_FALSE(vp->GetIncrementButton()->IsEnabled());
    EXPECT_FALSE(vp->GetDecrementButton()->IsEnabled());
    EXPECT_FALSE(vp->GetNumberField()->IsEnabled());
    // The handlers are called directly to see their answers. Disabled, the parameter takes a
    // double click on the number field, yet reports one on a button as not taken.
    EXPECT_TRUE(vp->OnHfcCtrlMouseLButtonDoubleClick(vp->GetNumberField(), 0, 0, 0));
    EXPECT_FALSE(vp->OnHfcCtrlMouseLButtonDoubleClick(vp->GetIncrementButton(), 0, 0, 0));
    Click(45, 15);
    Click(12, 12);
    EXPECT_TRUE(Proposals().empty());
    EXPECT_FALSE(vp->IsInTextEdit());
}

// The one erase rule: the parameter and its children take the background from the record's
// background point, which here lies elsewhere than the control.
TEST_F(EfValueParameterTest, HiddenTheControlAndItsChildrenShowTheBackgroundOfItsPoint) {
    tagEfControlValueParameterParam p = ValueParameterRecord(10, 10);
    // The background point is (100, 50) while the control stands at (10, 10), a shift of 90 and
    // 40. Pixel (10, 10) must therefore show the background's (100, 50), and pixel (55, 23) its
    // (145, 63).
    p.iBackX = 100;
    p.iBackY = 50;
    auto* vp = m_mLayer.Make<CEfControlValueParameter>(p, 17, "vp");
    ASSERT_NE(vp, nullptr);
    // Draws the control visible first, so that the pass after Hide has something to erase.
    m_mLayer.IdleAllControls(30);
    vp->Hide(true);
    m_mLayer.IdleAllControls(30);
    // The loops cover the full 46 x 14, and with it the places of the three children.
    for (int x = 10; x < 56; ++x)
        for (int y = 10; y < 24; ++y) ASSERT_EQ(Pixel(x, y), Back(x + 90, y + 40)) << x << "," << y;
}

// Pop-ups over the list "colours" of five names.
class EfPopupParameterTest : public FrameworkControlsTest {
protected:
    void SetUp() override {
        // The base's set-up runs first, since overriding replaces it. The order in which the names
        // are added then fixes their values: red is 0, magenta 4.
        FrameworkControlsTest::SetUp();
        for (const char* name : {"red", "green", "blue", "cyan", "magenta"})
            GetStringTable()->AddString("colours", name);
        // The cast is unchecked, so it is valid only while the installed menu backend is the
        // headless one.
        m_pMenus = static_cast<CHfcHeadlessMenuBackend*>(HfcGetMenuBackend());
    }
    // The text of 40 x 6 at (10, 10), the button at (50, 10).
    CEfControlPopupParameter* Make(const char* key, int maxWithoutKey = 0) {
        // maxWithoutKey counts when the key is empty; with "colours" the list sets the maximum to
        // 4 although 0 is passed here. The width of 53 is the text's 40 plus 13 for the button.
        tagEfControlPopupParameterParam p{};
        p.iX = p.iBackX = 10;
        p.iY = p.iBackY = 10;
        p.iWidth = 53;
        p.iHeight = 14;
        p.pButtonBitmap = &m_mButtonStrip;
        p.pGlyphBitmap = &m_mGlyphs.mStrip;
        p.iTextMaxLength = 10;
        p.iMaxValue = maxWithoutKey;
        p.iButtonOffsetX = 40;
        // Copies at most one character less than the array holds. The zeroed record supplies the
        // terminator, even for a key that is cut short.
        std::strncpy(p.szValueKey, key, sizeof p.szValueKey - 1);
        return m_mLayer.Make<CEfControlPopupParameter>(p, 16, "popup");
    }
    std::string Shown(CEfControlPopupParameter* popup) {
        char text[16];
        popup->GetValueText()->GetText(text, sizeof text);
        return text;
    }
    CHfcHeadlessMenuBackend* m_pMenus = nullptr;
};

TEST_F(EfPopupParameterTest, TheListNamesTheValues) {
    CEfControlPopupParameter* popup = Make("colours");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetMinIntValue(), 0);
    EXPECT_EQ(popup->GetMaxIntValue(), 4);
    EXPECT_EQ(Shown(popup), "red");
    popup->SetValue(3, true);
    EXPECT_EQ(Shown(popup), "cyan");
    // 9 lies past the last entry, so it is held to 4.
    popup->SetValue(9, true);
    EXPECT_EQ(popup->GetValue(), 4);
    EXPECT_EQ(Shown(popup), "magenta");
}

TEST_F(EfPopupParameterTest, TheWheelStepsDownTheListForADeltaBelowOne) {
    CEfControlPopupParameter* popup = Make("colours");
    ASSERT_NE(popup, nullptr);
    struct Case {
        int iValue, iDelta;
        const char* pProposal;
    };
    // A delta of 1 moves up the list, to a smaller value. Anything below 1 moves down, and that
    // includes 0. At either end, 4 going down or 0 going up, nothing is proposed.
    const Case cases[] = {{2, -1, "0 3"}, {2, 0, "0 3"}, {2, 1, "0 1"}, {4, -1, nullptr}, {0, 1, nullptr}};
    for (const Case& c : cases) {
        Proposals().clear();
        popup->SetValue(c.iValue, false);
        Wheel(12, 12, c.iDelta);
        EXPECT_EQ(Proposals(), c.pProposal ? Log{c.pProposal} : Log{}) << c.iValue << " " << c.iDelta;
    }
    // Over the button the wheel is no step.
    Wheel(52, 12, 1);
    EXPECT_EQ(Proposals().size(), 0u);
    // Disabled, the wheel is swallowed.
    popup->SetEnabled(false);
    // Asked directly, the handler returns true, so the event counts as taken although no proposal
    // follows.
    EXPECT_TRUE(popup->OnHfcCtrlMouseWheelMoved(popup->GetValueText(), 0, 0, 1, 1, 0));
    EXPECT_TRUE(Proposals().empty());
}

TEST_F(EfPopupParameterTest, AClickShowsTheListAndProposesAnotherEntry) {
    CEfControlPopupParameter* popup = Make("colours");
    ASSERT_NE(popup, nullptr);
    popup->SetValue(1, true);
    // The answer is queued before the click, because the list opens and closes within the click
    // itself. Entry 3 is proposed as value 3.
    m_pMenus->QueuePopupChoice(3);
    Click(52, 12);  // the button
    ASSERT_EQ(m_pMenus->GetPopups().size(), 1u);
    const auto& shown = m_pMenus->GetPopups()[0];
    EXPECT_EQ(shown.texts, (std::vector<std::string>{"red", "green", "blue", "cyan", "magenta"}));
    EXPECT_EQ(shown.checked, (std::vector<bool>{false, true, false, false, false}));
    EXPECT_TRUE(shown.held) << "no timer or posted event of the program runs while the list is open";
    EXPECT_EQ(shown.place.m_iX, 10);  // at the control's top-left corner, in the window
    EXPECT_EQ(shown.place.m_iY, 10);
    EXPECT_EQ(Proposals(), Log{"0 3"});
    EXPECT_FALSE(popup->GetButton()->IsPressed());

    // Dismissed, or the entry already shown: nothing.
    Proposals().clear();
    m_pMenus->QueuePopupDismiss();
    Advance(1000);
    Click(12, 12);  // the text
    // The owner never set the proposed 3, so the value is still 1 and choosing entry 1 changes
    // nothing.
    m_pMenus->QueuePopupChoice(1);
    Advance(1000);
    Click(12, 12);
    // Both later clicks did open a list, so the silence comes from the answers and not from a
    // missing pop-up.
    EXPECT_EQ(m_pMenus->GetPopups().size(), 3u);
    EXPECT_TRUE(Proposals().empty());

    // A narrower range shows fewer entries.
    popup->SetMaxValue(2, false);
    Advance(1000);
    Click(12, 12);
    EXPECT_EQ(m_pMenus->GetPopups().back().texts.size(), 3u);
}

TEST_F(EfPopupParameterTest, WithoutAKeyTheRangeIsTheRecordsAndThereIsNoList) {
    CEfControlPopupParameter* popup = Make("", 7);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetMaxIntValue(), 7);
    popup->SetValue(5, true);
    EXPECT_EQ(popup->GetValue(), 5);
    // The value 5 is kept, but without a list there is no name to show for it.
    EXPECT_EQ(Shown(popup), "");
    Click(12, 12);
    EXPECT_TRUE(m_pMenus->GetPopups().empty());
}

TEST_F(EfPopupParameterTest, AKeyTheTableDoesNotKnowShowsAndStoresNothing) {
    CEfControlPopupParameter* popup = Make("no such list", 7);
    ASSERT_NE(popup, nullptr);
    popup->SetValue(3, true);
    EXPECT_EQ(Shown(popup), "");
    Click(12, 12);
    // The wheel is tried both ways, since a value at one end of its range would be silent in one
    // direction anyway.
    Wheel(12, 12, 1);
    Wheel(12, 12, -1);
    EXPECT_TRUE(m_pMenus->GetPopups().empty());
    EXPECT_TRUE(Proposals().empty());
}

class EfCheckBoxTest : public FrameworkControlsTest {
protected:
    // The caption begins at 10 + 20 = 30, so a click at x 35 lands on it and one at x 12 on the
    // box.
    CEfControlCheckBox* Make() {
        tagEfControlCheckBoxParam p{};
        p.iX = p.iBackX = 10;
        p.iY = p.iBackY = 10;
        p.iWidth = 80;
        p.iHeight = 13;
        p.pButtonBitmap = &m_mCheckStrip;
        p.pCaptionGlyphBitmap = &m_mGlyphs.mStrip;
        p.iCaptionMaxLength = 20;
        p.iCaptionOffsetX = 20;
        std::strcpy(p.szCaption, "Reset");
        return m_mLayer.Make<CEfControlCheckBox>(p, 21, "check");
    }
};

TEST_F(EfCheckBoxTest, APressProposesTheOtherValueAndShowsTheOwnersAnswer) {
    CEfControlCheckBox* box = Make();
    ASSERT_NE(box, nullptr);
    char caption[8];
    box->GetCaption()->GetText(caption, sizeof caption);
    EXPECT_STREQ(caption, "Reset");
    Click(35, 12);  // the caption
    EXPECT_EQ(Proposals(), Log{"0 1"});
    // The press only proposes. The value stays 0 until the owner answers with SetValue, which also
    // passes it on to the button.
    EXPECT_EQ(box->GetValue(), 0);
    box->SetValue(1, true);
    EXPECT_EQ(box->GetButton()->GetValue(), 1);
    // Draws at once, so that the pixel read next already shows the new value.
    box->Update(false, false);
    EXPECT_EQ(Pixel(12, 12), Frame(2));
    Advance(1000);
    Click(12, 12);  // the box: proposed on the press, the button does not hold the mouse
    // From the value 1 the press proposes 0.
    EXPECT_EQ(Proposals(), (Log{"0 1", "0 0"}));
    EXPECT_FALSE(box->GetButton()->IsPressed());

    box->SetEnabled(false);
    // Disabled, the box reports the press as not taken, and the click that follows leaves the log
    // at its two earlier entries.
    EXPECT_FALSE(box->OnHfcCtrlMouseLButtonDown(box->GetButton(), 0, 0, 0));
    Advance(1000);
    Click(12, 12);
    EXPECT_EQ(Proposals().size(), 2u);
}

}  // namespace
