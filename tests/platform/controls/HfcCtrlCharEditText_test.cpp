/*
 * Drives the character edit box with simulated presses, moves, keys and clock steps, and checks
 * what it proposes to its listener, what it stores and which pixels it draws. The recording
 * listener sets nothing back, so after a proposal the box still holds its old value and the next
 * gesture starts from there. Two fixtures build the box through its two creation calls: the
 * extended one, with timed drags and in-place text editing, and the basic one, with whole key
 * steps. Both place the box on the layer of the shared window fixture, so that fixture must be set
 * up first and torn down last.
 */
#include "platform/controls/HfcCtrlCharEditText.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/platform/controls/ControlTestSupport.h"

namespace {

using Log = std::vector<std::string>;

// X11 keysym values, passed to the simulated screen as the key; the character code goes in
// separately, such as 13 for Return.
constexpr uint32_t kUp = 0xFF52, kRight = 0xFF53, kDown = 0xFF54, kReturn = 0xFF0D, kEscape = 0xFF1B,
                   kBackSpace = 0xFF08;
// Modifiers are bits and can be combined, as in 2 | kShift further down.
constexpr int kShift = 1;

// Boxes of 4 columns of 4 x 6 glyphs, range 0 to 127, drag step 1 and fine step 0.5.
class EditTextTest : public ControlWindowTest {
protected:
    // Returns a fresh copy, so a test can spoil or extend one field without touching the next
    // test's box. The copy points at the fixture's strip, which has to outlive a box made from it.
    tagHfcCtrlCharEditTextParamEx2 Record(int x, int y) {
        tagHfcCtrlCharEditTextParamEx2 p{};
        p.x = x;
        p.y = y;
        p.pBmpChar = &m_mGlyphs.mStrip;
        p.iLines = 1;
        p.iColumns = 4;
        p.iMinValue = 0;
        p.iMaxValue = 127;
        p.uSelectionColor = 0xFF0000FF;
        p.uCaretColor = 0xFFFFFFFF;
        p.fDragStep = 1.0f;
        p.fFineDragStep = 0.5f;
        return p;
    }
    // A failed ASSERT here leaves this helper but not the test that called it, so the caller would
    // run on with a box that is not ready.
    void Make(CHfcCtrlCharEditText& box, int x, int y, RecordingControlListener* listener) {
        const auto p = Record(x, y);
        ASSERT_TRUE(box.CreateEx2(&p, 0, 6));
        box.SetListener(listener);
        ASSERT_TRUE(m_mLayer.AddControl(&box, false));
        box.Show(false);
    }
    // The number and the text are set apart: drags and arrow keys start from 64, editing starts
    // from "12".
    void SetUp() override {
        ControlWindowTest::SetUp();
        Make(m_mBox, 20, 10, &m_mListener);
        m_mBox.SetIntValue(64, false);
        m_mBox.SetPtrValue(const_cast<char*>("12"), false);
    }
    // The box goes while its listener and the layer still exist; the listener member is declared
    // after the box and so would be destroyed before it.
    void TearDown() override {
        m_mBox.Destroy();
        ControlWindowTest::TearDown();
    }
    // No time passes between the two clicks, which is what makes them a pair. Tests that need
    // separate clicks advance the clock first.
    void DoubleClick(int x, int y) {
        Click(x, y);
        Click(x, y);
    }

    // Declared before the box so that it is destroyed after it.
    TestGlyphs m_mGlyphs{4, 6};
    CHfcCtrlCharEditText m_mBox;
    RecordingControlListener m_mListener;
};

TEST_F(EditTextTest, CreationRefusesWhatItCannotShow) {
    struct Case {
        const char* pName;
        void (*change)(tagHfcCtrlCharEditTextParamEx2&);
    };
    // Each case spoils one field of a good record, so a refusal can be put down to that field.
    const Case cases[] = {
        {"no strip", [](tagHfcCtrlCharEditTextParamEx2& p) { p.pBmpChar = nullptr; }},
        {"no columns", [](tagHfcCtrlCharEditTextParamEx2& p) { p.iColumns = 0; }},
        {"negative lines", [](tagHfcCtrlCharEditTextParamEx2& p) { p.iLines = -1; }},
    };
    for (const Case& c : cases) {
        auto p = Record(0, 0);
        c.change(p);
        CHfcCtrlCharEditText box;
        EXPECT_FALSE(box.CreateEx2(&p, 0, 6)) << c.pName;
        EXPECT_FALSE(box.IsCreated()) << c.pName;
        EXPECT_EQ(box.GetPtrValue(), nullptr) << c.pName;
    }
    CHfcCtrlCharEditText box;
    EXPECT_FALSE(box.CreateEx2(nullptr, 0, 6));
}

TEST_F(EditTextTest, SizesComeFromTheGlyphs) {
    // Four cells of 4 pixels and one pixel more give the width of 17, from 20 to 37. The outer
    // rectangle adds a margin of 3 pixels on each side.
    EXPECT_EQ(m_mBox.GetRect(), (tagHfcRect{20, 10, 37, 16}));
    EXPECT_EQ(m_mBox.GetOuterRect(), (tagHfcRect{17, 7, 40, 19}));

    auto p = Record(0, 0);
    p.bProportional = 1;
    p.pFont = &m_mGlyphs.mFont;
    // The advance must be changed before creation, because the expected width of 27 is measured
    // from this W.
    m_mGlyphs.mFont.aiAdvance['W'] = 7;
    CHfcCtrlCharEditText box;
    ASSERT_TRUE(box.CreateEx2(&p, 0, 6));
    EXPECT_EQ(box.GetRect(), (tagHfcRect{0, 0, 27, 6}));  // 7 x 4 - 1
}

TEST_F(EditTextTest, DraggingProposesValues) {
    // Slow: 200 ms after the press, 10 pixels up step a quarter each.
    Press(25, 12);
    // The pause makes the drag slow: 64 + 10 x 0.25 = 66.5, proposed as 66.
    Advance(200);
    MoveTo(25, 2);
    Release();
    EXPECT_EQ(m_mListener.Values(), Log{"int 66"});

    // With Shift, the fine step whatever the speed.
    m_mListener.m_aLog.clear();
    // Keeps this press from pairing with the previous one as a double click. The start is 64
    // again, so ten fine steps of 0.5 give 69.
    Advance(1000);
    Press(25, 12, kShift);
    MoveTo(25, 2, kShift);
    Release(kShift);
    EXPECT_EQ(m_mListener.Values(), Log{"int 69"});
}

TEST_F(EditTextTest, ADragPastTheRangeComesBackTheWholeWay) {
    m_mBox.SetIntValue(10, false);
    // With no time passing, a pixel counts a full step. The drag keeps its unclamped value, so the
    // pointer must return to the press height before the proposals leave 0.
    Press(25, 12);
    MoveTo(25, 32);  // -20: -10, held at 0
    MoveTo(25, 27);  // -5: still 0, nothing new
    MoveTo(25, 22);  // 0: nothing new
    MoveTo(25, 21);  // 1
    MoveTo(25, 2);   // 20
    Release();
    EXPECT_EQ(m_mListener.Values(), (Log{"int 0", "int 1", "int 20"}));
}

TEST_F(EditTextTest, ArrowKeysStepWithinTheRange) {
    Click(25, 12);  // the box takes the keyboard
    ASSERT_TRUE(m_mBox.IsFocused());
    m_pScreen->TypeKey(kUp, 0);
    // Down gives 63 and not 64, because the proposed 65 was never set.
    m_pScreen->TypeKey(kDown, 0);
    m_pScreen->TypeKey('a', 'a');  // no step, and not typed either
    EXPECT_EQ(m_mListener.Values(), (Log{"int 65", "int 63"}));
    m_mListener.m_aLog.clear();
    // At either end of the range a step outwards proposes nothing, rather than repeating the
    // limit.
    m_mBox.SetIntValue(127, false);
    m_pScreen->TypeKey(kRight, 0);
    m_mBox.SetIntValue(0, false);
    m_pScreen->TypeKey(kDown, 0);
    EXPECT_TRUE(m_mListener.Values().empty());
    EXPECT_STREQ(static_cast<char*>(m_mBox.GetPtrValue()), "12");
}

TEST_F(EditTextTest, ReturnProposesTheTypedTextAndShowsTheOwnersAnswer) {
    DoubleClick(25, 12);
    ASSERT_TRUE(m_mBox.IsEditing());
    // The whole text starts out selected, which is why typing "42" replaces "12" instead of adding
    // to it.
    EXPECT_EQ(m_mBox.GetEngine()->GetSelectionStart(), 0);
    EXPECT_EQ(m_mBox.GetEngine()->GetSelectionEnd(), 2);
    Type("42");
    EXPECT_STREQ(m_mBox.GetEditText(), "42");
    m_pScreen->TypeKey(kReturn, 13);
    EXPECT_EQ(m_mListener.Values(), Log{"text 42"});
    EXPECT_FALSE(m_mBox.IsEditing());
    EXPECT_FALSE(m_mBox.IsFocused());
    // The owner set nothing back: the old text is shown again.
    EXPECT_STREQ(static_cast<char*>(m_mBox.GetPtrValue()), "12");
}

// A letter held with Ctrl, Alt or Super is a command, not typing: the selected text stays, and
// Return proposes it unchanged. Shift (and the third level, which gives no modifier) types.
TEST_F(EditTextTest, AChordTypesNothingIntoTheField) {
    DoubleClick(25, 12);
    ASSERT_TRUE(m_mBox.IsEditing());
    // The last value adds Shift to a command modifier: Shift does not turn the chord back into
    // typing.
    for (int modifiers : {2, 4, 8, 2 | kShift}) m_pScreen->TypeKey('x', 'x', modifiers);
    EXPECT_STREQ(m_mBox.GetEditText(), "12");
    EXPECT_EQ(m_mBox.GetEngine()->GetSelectionEnd(), 2) << "the selection is kept too";
    m_pScreen->TypeKey(kReturn, 13);
    EXPECT_EQ(m_mListener.Values(), Log{"text 12"});
    // A second edit opens with "12" selected again, so the two typed characters replace it.
    DoubleClick(25, 12);
    m_pScreen->TypeKey('@', '@', kShift);
    m_pScreen->TypeKey('[', '[', 0);
    EXPECT_STREQ(m_mBox.GetEditText(), "@[");
    m_pScreen->TypeKey(kEscape, 27);
}

TEST_F(EditTextTest, EscapeAbandonsTheTypedText) {
    // The text passes from "9" through empty to "8", and none of these steps may reach the
    // listener.
    DoubleClick(25, 12);
    Type("9");
    m_pScreen->TypeKey(kBackSpace, 8);
    Type("8");
    m_pScreen->TypeKey(kEscape, 27);
    EXPECT_FALSE(m_mBox.IsEditing());
    EXPECT_TRUE(m_mListener.Values().empty());
    EXPECT_STREQ(static_cast<char*>(m_mBox.GetPtrValue()), "12");
}

TEST_F(EditTextTest, LosingTheFocusAbandonsOrProposesAsTheOwnerChose) {
    CHfcCtrlCharEditText other;
    RecordingControlListener otherListener;
    Make(other, 100, 10, &otherListener);
    for (bool abandon : {true, false}) {
        SCOPED_TRACE(abandon);
        m_mListener.m_aLog.clear();
        m_mBox.SetAbandonOnFocusLoss(abandon);
        // Starts as true so that the check below fails if the hook never runs. The hook samples
        // the state during the proposal, when the edit must already be closed.
        bool editingWhenProposed = true;
        m_mListener.m_fOnText = [&] { editingWhenProposed = m_mBox.IsEditing(); };
        // Separates the double click from the clicks of the round before.
        Advance(1000);
        DoubleClick(25, 12);
        Type("7");
        Advance(1000);
        Click(105, 12);  // the other box takes the keyboard
        EXPECT_FALSE(m_mBox.IsEditing());
        EXPECT_TRUE(other.IsFocused());
        if (abandon) {
            EXPECT_TRUE(m_mListener.Values().empty());
        } else {
            EXPECT_EQ(m_mListener.Values(), Log{"text 7"});
            EXPECT_FALSE(editingWhenProposed);
        }
    }
    // Destroyed by hand because otherListener, declared later, would go out of scope before the
    // box.
    other.Destroy();
}

TEST_F(EditTextTest, WhileEditingTheOwnersTextReplacesTheTypedOne) {
    // A null text opens the edit with the box's own text.
    m_mBox.EnterEdit(nullptr);
    EXPECT_STREQ(m_mBox.GetEditText(), "12");
    EXPECT_FALSE(m_mBox.EnterEdit("5"));  // already editing
    // The editor takes all six characters, while the stored text is cut to the four columns.
    m_mBox.SetPtrValue(const_cast<char*>("123456"), true);
    EXPECT_STREQ(m_mBox.GetEditText(), "123456");
    EXPECT_STREQ(static_cast<char*>(m_mBox.GetPtrValue()), "1234");  // the own text keeps 4
    m_mBox.LeaveEdit();
    EXPECT_TRUE(m_mListener.Values().empty());
}

TEST_F(EditTextTest, OwnTextIsDrawnInItsCellsAndNoFurther) {
    auto p = Record(20, 40);
    // The cells span 20 to 30, so the third glyph, starting at 28, shows two of its four columns.
    // The cleared margin then runs to 33.
    p.width = 10;  // two cells and a half of the four
    CHfcCtrlCharEditText box;
    ASSERT_TRUE(box.CreateEx2(&p, 0, 6));
    ASSERT_TRUE(m_mLayer.AddControl(&box, false));
    box.Show(false);
    box.SetPtrValue(const_cast<char*>("AB\xC3"), false);
    box.Update(true, false);
    EXPECT_EQ(Pixel(20, 41), TestGlyphs::Colour('A'));
    EXPECT_EQ(Pixel(24, 45), TestGlyphs::Colour('B'));
    EXPECT_EQ(Pixel(28, 41), TestGlyphs::Colour(0xC3 & 127));  // the own text folds bytes into the strip
    EXPECT_EQ(Pixel(29, 41), TestGlyphs::Colour(0xC3 & 127));
    for (int x = 30; x < 33; ++x) EXPECT_EQ(Pixel(x, 41), 0u) << x;  // the margin is cleared, not drawn
    EXPECT_EQ(Pixel(33, 41), 0xFF000000u);                           // the layer beyond the margin

    // A disabled box is drawn at half opacity, seen here in the pixel's alpha byte.
    box.Disable(false);
    box.Update(true, false);
    EXPECT_EQ(Pixel(20, 41) >> 24, 0x80u);
    box.Destroy();
}

TEST_F(EditTextTest, TypingRedrawsOnlyTheBox) {
    DoubleClick(25, 12);
    m_mBox.Idle(30);
    // Empties the pending area, so that the union below holds just what typing and the caret move
    // add.
    m_pWindow->FlushUpdateRect();
    Type("3");
    m_mBox.GetEngine()->SetCursorPosition(0);
    m_mBox.Idle(30);
    EXPECT_EQ(m_pWindow->GetUpdateUnion(), m_mBox.GetOuterRect());
    // The editor draws the typed text in place of the own text.
    EXPECT_EQ(Pixel(20, 12), TestGlyphs::Colour('3'));
}

TEST_F(EditTextTest, KeysAreSwallowedWhileTheMouseIsHeld) {
    Click(25, 12);
    Press(25, 12);
    // After a click the same key proposes 65 in the arrow key test; here the held button stops it.
    m_pScreen->TypeKey(kUp, 0);
    Release();
    EXPECT_TRUE(m_mListener.Values().empty());
}

// The basic form, which the program does not use: whole key steps, a default on a Command-click,
// an edit gesture told, and no keyboard focus taken by a press.
class BasicEditTextTest : public ControlWindowTest {
protected:
    class DefaultingListener : public RecordingControlListener {
    public:
        // Returning true tells the box that a default was given.
        bool OnHfcCtrlDefaultIntValueRequired(CHfcControl*, int* value) override {
            *value = 42;
            return true;
        }
    };
    void SetUp() override {
        ControlWindowTest::SetUp();
        // Fields left at zero include the minimum, so the range is 0 to 100.
        tagHfcCtrlCharEditTextParam p{};
        p.x = 20;
        p.y = 10;
        p.pBmpChar = &m_mGlyphs.mStrip;
        p.iLines = 1;
        p.iColumns = 4;
        p.iMaxValue = 100;
        p.iKeyStep = 5;
        ASSERT_TRUE(m_mBox.Create(&p, 0, 6));
        m_mBox.SetListener(&m_mListener);
        ASSERT_TRUE(m_mLayer.AddControl(&m_mBox, false));
        m_mBox.Show(false);
        // 7 is no multiple of the step 5, which lets the drag test see the snap to the grid.
        m_mBox.SetIntValue(7, false);
    }
    void TearDown() override {
        m_mBox.Destroy();
        ControlWindowTest::TearDown();
    }
    TestGlyphs m_mGlyphs{4, 6};
    CHfcCtrlCharEditText m_mBox;
    DefaultingListener m_mListener;
};

TEST_F(BasicEditTextTest, ADragGoesByWholeStepsBothWays) {
    Press(25, 12);
    EXPECT_FALSE(m_mBox.IsFocused());
    for (int y : {11, 10, 11, 12, 13, 14, 15}) MoveTo(25, y);
    Release();
    // Up from 7 to the next multiple, 10, then 15; down to 10, 5, 0, and held at 0.
    EXPECT_EQ(m_mListener.Values(), (Log{"int 10", "int 15", "int 10", "int 5", "int 0"}));
    // The press is logged in the box's own coordinates: 25 - 20 and 12 - 10.
    EXPECT_EQ(m_mListener.m_aLog.front(), "down 5,2");
    EXPECT_NE(std::find(m_mListener.m_aLog.begin(), m_mListener.m_aLog.end(), "begin"),
              m_mListener.m_aLog.end());
    EXPECT_NE(std::find(m_mListener.m_aLog.begin(), m_mListener.m_aLog.end(), "end"),
              m_mListener.m_aLog.end());

    m_mListener.m_aLog.clear();
    Advance(1000);
    Press(25, 12, kShift);
    // Shift steps by one a pixel without the grid: 7 + 2 = 9.
    MoveTo(25, 10, kShift);
    Release(kShift);
    EXPECT_EQ(m_mListener.Values(), Log{"int 9"});
}

TEST_F(BasicEditTextTest, ACommandClickTakesTheOwnersDefault) {
    Click(25, 12, 2);
    // The box stores the default itself, unlike a drag, whose values are just proposed.
    EXPECT_EQ(m_mBox.GetIntValue(), 42);
}

}  // namespace
