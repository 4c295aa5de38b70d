/*
 * Drives a text editing engine without a window and checks its text, caret, selection, reports and
 * drawn pixels. The first fixture sets the state with Start, sends keys, characters or mouse
 * points, then compares the getters and the list of words its listener wrote down; Start empties
 * that list last, so a test sees only what its own steps caused. The second fixture gives the
 * engine a strip and no listener, draws into a small picture and reads single pixels back. Both
 * fixtures call SetDrawParameters in SetUp, because mouse points and drawing depend on the cell
 * size.
 */
#include "platform/controls/HfcEditTextEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/HfcBmp.h"
#include "platform/ui/HfcDrawContext.h"
#include "platform/ui/HfcOffscreenContext.h"
#include "tests/support/BmpTestUtil.h"

namespace {

// The modifier argument of KeyDown, and the last argument of the mouse calls.
constexpr int kShift = 1;
// Keys reach KeyDown as character codes. Each of these lies outside the printable range 32 to 126,
// so none can be mistaken for a typed character.
constexpr int kHome = 1, kEnd = 4, kBackSpace = 8, kReturn = 13, kEscape = 27, kLeft = 0x1C, kRight = 0x1D,
              kUp = 0x1E, kDown = 0x1F, kDelete = 0x7F;

// Writes down every report, in order, as a short word.
class RecordingListener : public CHfcEditTextEngineListener {
public:
    void OnHfcEditTextEngineBufferIsModified(CHfcEditTextEngine*) override { m_asLog.push_back("modified"); }
    // The lists compared below hold no such entry, even where the caret moves, so a new caret
    // report from the engine would fail those exact comparisons.
    void OnHfcEditTextEngineCursorPositionIsChanged(CHfcEditTextEngine*, int c) override {
        m_asLog.push_back("caret " + std::to_string(c));
    }
    void OnHfcEditTextEngineSelectionIsChanged(CHfcEditTextEngine*, int s, int e) override {
        m_asLog.push_back("selection " + std::to_string(s) + "-" + std::to_string(e));
    }
    // Repeats are kept rather than merged, so the number of redraw requests is part of what the
    // tests pin down.
    void OnHfcEditTextEngineNeedRedrawn(CHfcEditTextEngine*) override { m_asLog.push_back("redraw"); }
    void OnHfcEditTextEngineReturn(CHfcEditTextEngine*) override { m_asLog.push_back("return"); }
    void OnHfcEditTextEngineEsc(CHfcEditTextEngine*) override { m_asLog.push_back("escape"); }

    std::vector<std::string> m_asLog;
};

class EditTextEngineTest : public ::testing::Test {
protected:
    // The text with the caret and selection put where a case wants them, then the log cleared.
    void Start(const char* text, int caret, int selStart = -1, int selEnd = -1) {
        // SetText leaves the caret at the end of the text, so the caret has to be placed after it.
        // The selection comes last and must leave the caret alone: the cases in CursorRules start
        // with it at either bound, or even outside the selection.
        m_mEngine.SetText(text);
        m_mEngine.SetCursorPosition(caret);
        if (selStart >= 0) {
            m_mEngine.SetSelection(selStart, selEnd);
        } else {
            // No selection: the bounds rest at the caret, as after a click there.
            m_mEngine.MouseLButtonDown(nullptr, caret * 10, 0, 0);
            // Ends the drag that the press began; until then a MouseMove would go on selecting.
            m_mEngine.MouseLostCapture(nullptr);
        }
        // The setup calls report too, so the log is emptied only after them.
        m_mListener.m_asLog.clear();
    }
    // Returns a std::string, so the comparisons are made on characters and not on pointers.
    std::string Text() const { return m_mEngine.GetText(); }
    void Keys(std::initializer_list<std::pair<int, int>> keys) {
        for (auto [c, m] : keys) m_mEngine.KeyDown(c, m);
    }

    // Declared before the engine, which is given its address: members are destroyed in reverse
    // order, so the listener outlives the engine.
    RecordingListener m_mListener;
    CHfcEditTextEngine m_mEngine{&m_mListener, 0};

    void SetUp() override {
        // A 10-pixel fixed pitch with no strip: positions only.
        m_mEngine.SetDrawParameters(nullptr, 0, 0, 10, 12, 16);
    }
};

// Covers both keys inside the text, at the edge where they have nothing to remove, and over a
// selection. A selection is removed whole and the caret goes to its start: with 1-4 of "abcdef"
// selected, "bcd" goes and the caret moves from 4 to 1.
TEST_F(EditTextEngineTest, BackSpaceAndDelete) {
    Start("abc", 3);
    m_mEngine.KeyDown(kBackSpace, 0);
    EXPECT_EQ(Text(), "ab");
    EXPECT_EQ(m_mEngine.GetCursorPosition(), 2);

    Start("abc", 0);
    m_mEngine.KeyDown(kBackSpace, 0);
    EXPECT_EQ(Text(), "abc");
    // Nothing was removed, so no "modified" is reported, but one redraw is still asked for.
    EXPECT_EQ(m_mListener.m_asLog, std::vector<std::string>{"redraw"});

    Start("abc", 1);
    m_mEngine.KeyDown(kDelete, 0);
    EXPECT_EQ(Text(), "ac");
    EXPECT_EQ(m_mEngine.GetCursorPosition(), 1);

    // At the end there is nothing to remove, yet the owner hears of a change.
    Start("abc", 3);
    m_mEngine.KeyDown(kDelete, 0);
    EXPECT_EQ(Text(), "abc");
    EXPECT_EQ(m_mListener.m_asLog, (std::vector<std::string>{"modified", "redraw", "redraw"}));

    Start("abcdef", 4, 1, 4);
    m_mEngine.KeyDown(kBackSpace, 0);
    EXPECT_EQ(Text(), "aef");
    EXPECT_EQ(m_mEngine.GetCursorPosition(), 1);
    EXPECT_FALSE(m_mEngine.HasSelection());
}

// The whole sequence is fixed, including the three redraws. The text change is reported before the
// selection change, and by then the selection has collapsed to 1-1, where the removed characters
// began.
TEST_F(EditTextEngineTest, DeletingTheSelectionReportsInOrder) {
    Start("abcdef", 4, 1, 4);
    m_mEngine.DeleteSelection();
    EXPECT_EQ(m_mListener.m_asLog,
              (std::vector<std::string>{"redraw", "modified", "redraw", "selection 1-1", "redraw"}));
}

TEST_F(EditTextEngineTest, TypingReplacesTheSelection) {
    Start("abcdef", 4, 1, 4);
    m_mEngine.Input('X');
    EXPECT_EQ(Text(), "aXef");
    // The selection 1-4 is removed first, which puts the caret at 1, and the typed character then
    // moves it on to 2.
    EXPECT_EQ(m_mEngine.GetCursorPosition(), 2);
    EXPECT_FALSE(m_mEngine.HasSelection());
}

TEST_F(EditTextEngineTest, OnlyPrintableCharactersAreTyped) {
    Start("", 0);
    // Both neighbours of the range 32 to 126 are here, 31 and 127. A negative value is what a byte
    // above 127 becomes when it passes through a signed char, and 300 does not fit in a byte at
    // all. Refused characters leave the log empty, without even a redraw.
    for (int c : {0, 8, 13, 27, 31, 127, 128, 200, 255, 300, -65}) m_mEngine.Input(c);
    EXPECT_EQ(Text(), "");
    EXPECT_TRUE(m_mListener.m_asLog.empty());
    m_mEngine.Input(' ');
    m_mEngine.Input('~');
    EXPECT_EQ(Text(), " ~");

    // The filter narrows what may be typed from now on; the " ~" already in the text stays
    // although neither character is in it.
    m_mEngine.SetInputFilter("0123456789");
    m_mEngine.Input('a');
    m_mEngine.Input('7');
    EXPECT_EQ(Text(), " ~7");
    m_mEngine.SetInputFilter("");
    m_mEngine.Input('a');
    EXPECT_EQ(Text(), " ~7a");
}

// The two keys are only passed on: they neither edit the text nor drop the selection, and no
// redraw is asked for.
TEST_F(EditTextEngineTest, ReturnAndEscapeGoToTheOwner) {
    Start("abcd", 3, 1, 3);
    m_mEngine.KeyDown(kReturn, 0);
    m_mEngine.KeyDown(kEscape, 0);
    EXPECT_EQ(Text(), "abcd");
    EXPECT_EQ(m_mEngine.GetSelectionStart(), 1);
    EXPECT_EQ(m_mEngine.GetSelectionEnd(), 3);
    EXPECT_EQ(m_mListener.m_asLog, (std::vector<std::string>{"return", "escape"}));
}

// The arrows, from a text of n = 6 characters: the caret and selection before and after the keys.
struct CursorCase {
    const char* pName;
    int iCaret, iStart, iEnd;  // start -1: no selection
    std::vector<std::pair<int, int>> aKeys;
    // Where the two bounds are equal, the test only asks that there be no selection; the numbers
    // themselves are not compared.
    int iCaretAfter, iStartAfter, iEndAfter;  // equal bounds: no selection
};

TEST_F(EditTextEngineTest, CursorRules) {
    // Without Shift, a selection collapses to one of its bounds and the caret moves no further:
    // Left from 1-3 gives 1, not 0. With Shift, Left and Right move the bound where the caret
    // stands, so 3-5 with the caret at 3 grows to 2-5, and with the caret at 5 shrinks to 3-4.
    // Shift with Up or Home keeps the old end instead of turning about an anchor: 2-4 with the
    // caret at 4 becomes 0-4, not 0-2. Down and End mirror this by keeping the start.
    const CursorCase cases[] = {
        {"left collapses at the start", 3, 1, 3, {{kLeft, 0}}, 1, 1, 1},
        {"left moves", 3, -1, -1, {{kLeft, 0}}, 2, 2, 2},
        {"left at 0 stays", 0, -1, -1, {{kLeft, 0}}, 0, 0, 0},
        {"right collapses at the end", 1, 1, 3, {{kRight, 0}}, 3, 3, 3},
        {"right at the end stays", 6, -1, -1, {{kRight, 0}}, 6, 6, 6},
        {"shift right twice then left",
         2,
         -1,
         -1,
         {{kRight, kShift}, {kRight, kShift}, {kLeft, kShift}},
         3,
         2,
         3},
        {"shift left grows at the start", 3, 3, 5, {{kLeft, kShift}}, 2, 2, 5},
        {"shift left at 0 keeps the selection", 0, 0, 2, {{kLeft, kShift}}, 0, 0, 2},
        {"shift left shrinks at the end", 5, 3, 5, {{kLeft, kShift}}, 4, 3, 4},
        {"shift right at the end keeps it", 6, 4, 6, {{kRight, kShift}}, 6, 4, 6},
        {"shift right shrinks at the start", 1, 1, 4, {{kRight, kShift}}, 2, 2, 4},
        {"up goes home", 4, -1, -1, {{kUp, 0}}, 0, 0, 0},
        {"down goes to the end", 1, 2, 4, {{kDown, 0}}, 6, 6, 6},
        {"shift up reaches to the start", 4, 2, 4, {{kUp, kShift}}, 0, 0, 4},
        {"shift down reaches to the end", 2, 2, 4, {{kDown, kShift}}, 6, 2, 6},
        {"shift up from a bare caret", 4, -1, -1, {{kUp, kShift}}, 0, 0, 4},
        {"shift down from a bare caret", 4, -1, -1, {{kDown, kShift}}, 6, 4, 6},
        // Home and End (and the keypad's, which come as the same characters) do as up and down.
        {"home goes home", 4, 2, 5, {{kHome, 0}}, 0, 0, 0},
        {"end goes to the end", 1, -1, -1, {{kEnd, 0}}, 6, 6, 6},
        {"shift home reaches to the start", 4, -1, -1, {{kHome, kShift}}, 0, 0, 4},
        {"shift end reaches to the end", 2, 2, 4, {{kEnd, kShift}}, 6, 2, 6},
    };
    for (const CursorCase& c : cases) {
        // Names the case in a failure message, since all cases share the same checks.
        SCOPED_TRACE(c.pName);
        Start("abcdef", c.iCaret, c.iStart, c.iEnd);
        for (auto [key, mods] : c.aKeys) m_mEngine.KeyDown(key, mods);
        EXPECT_EQ(m_mEngine.GetCursorPosition(), c.iCaretAfter);
        if (c.iStartAfter == c.iEndAfter) {
            EXPECT_FALSE(m_mEngine.HasSelection());
        } else {
            EXPECT_EQ(m_mEngine.GetSelectionStart(), c.iStartAfter);
            EXPECT_EQ(m_mEngine.GetSelectionEnd(), c.iEndAfter);
        }
        EXPECT_EQ(Text(), "abcdef");
    }
}

TEST_F(EditTextEngineTest, ArrowsReportSelectionChangesOnly) {
    Start("abcdef", 3);
    m_mEngine.KeyDown(kLeft, 0);
    // The caret went from 3 to 2, yet the owner is only asked to redraw.
    EXPECT_EQ(m_mListener.m_asLog, std::vector<std::string>{"redraw"});
    m_mListener.m_asLog.clear();
    m_mEngine.KeyDown(kLeft, kShift);
    // The selection spans the single step from 2 to 1 and is reported with its lower bound first.
    EXPECT_EQ(m_mListener.m_asLog, (std::vector<std::string>{"selection 1-2", "redraw", "redraw"}));
}

// After typing and deleting, the selection starts from where the caret is, and never from where
// the text once reached.
TEST_F(EditTextEngineTest, ShiftSelectionStartsAtTheCaretAfterEditing) {
    // Start is left out on purpose here: its mouse press would put the selection bounds at the
    // caret and hide bounds left stale by editing.
    m_mEngine.SetText("ab");
    m_mEngine.Input('c');
    m_mEngine.KeyDown(kUp, kShift);
    EXPECT_EQ(m_mEngine.GetSelectionStart(), 0);
    EXPECT_EQ(m_mEngine.GetSelectionEnd(), 3);

    m_mEngine.SetText("abcd");
    // Two characters go, leaving "ab" with the caret at 2, so Shift and Up must select 0-2. Bounds
    // still at 4, the old length, would make the Delete reach past the text.
    Keys({{kBackSpace, 0}, {kBackSpace, 0}, {kUp, kShift}, {kDelete, 0}});
    EXPECT_EQ(Text(), "");
    m_mEngine.Input('x');
    EXPECT_EQ(Text(), "x");
}

TEST_F(EditTextEngineTest, DragSelection) {
    Start("abcdef", 0);
    // At 10 pixels a character the press at 20 sets the anchor at 2, and the moves go to 3, 4, 3
    // and back to 2. The last move brings the caret to 2 but leaves the selection 2-3 from the
    // move before.
    m_mEngine.MouseLButtonDown(nullptr, 20, 0, 0);
    for (int x : {30, 40, 30, 20}) EXPECT_TRUE(m_mEngine.MouseMove(nullptr, x, 0, 0));
    // Back on the anchor the last selection stays.
    EXPECT_EQ(m_mEngine.GetSelectionStart(), 2);
    EXPECT_EQ(m_mEngine.GetSelectionEnd(), 3);
    EXPECT_EQ(m_mEngine.GetCursorPosition(), 2);
    m_mEngine.MouseLostCapture(nullptr);
    // Once the capture is lost a move is no longer taken, which the false answer tells the caller.
    EXPECT_FALSE(m_mEngine.MouseMove(nullptr, 50, 0, 0));

    // A new press drops the selection, and Shift does not extend it.
    m_mEngine.MouseLButtonDown(nullptr, 56, 0, kShift);
    EXPECT_FALSE(m_mEngine.HasSelection());
    // 56 is nearer to the boundary at 60 than to the one at 50, so the caret goes to 6.
    EXPECT_EQ(m_mEngine.GetCursorPosition(), 6);
}

// The point is rounded at half a cell, as (x + 5) / 10, and held to 0 and the length: 14 gives 1,
// 15 gives 2, and 500 gives 4 for four characters.
TEST_F(EditTextEngineTest, FixedPitchClicksGoToTheNearestBoundary) {
    m_mEngine.SetText("abcd");
    const std::pair<int, int> cases[] = {{-30, 0}, {0, 0},  {4, 0},  {5, 1},
                                         {14, 1},  {15, 2}, {39, 4}, {500, 4}};
    for (auto [x, index] : cases) EXPECT_EQ(m_mEngine.MousePositionToCursorPosition(x), index) << x;
}

// Unlike the fixed pitch there is no rounding at the middle of a character. The wide "W" covers 5
// to 13, so 13 still gives 1 although the boundary at 14 is nearer, and a right edge already
// belongs to the next character.
TEST_F(EditTextEngineTest, ProportionalClicksFindTheCharacterUnderThePoint) {
    tagHfcBmpFontInfo font{};
    for (int c = 0; c < 128; ++c) font.aiAdvance[c] = font.aiWidth[c] = 5;
    font.aiAdvance['W'] = 9;
    m_mEngine.SetProportional(true, &font, 0);
    m_mEngine.SetText("aWb");  // right edges 5, 14, 19
    const std::pair<int, int> cases[] = {{-1, 0}, {0, 0},  {4, 0},  {5, 1},  {13, 1},
                                         {14, 2}, {18, 2}, {19, 3}, {20, 3}, {400, 3}};
    for (auto [x, index] : cases) EXPECT_EQ(m_mEngine.MousePositionToCursorPosition(x), index) << x;
}

TEST_F(EditTextEngineTest, SetTextGrowsTheBufferAndKeepsEveryCharacter) {
    EXPECT_EQ(m_mEngine.GetCapacity(), 1024u);
    const std::string text(2000, 'q');
    EXPECT_TRUE(m_mEngine.SetText(text.c_str()));
    // 2000 characters and the terminator do not fit in 1024, but do in 2048.
    EXPECT_EQ(m_mEngine.GetCapacity(), 2048u);
    EXPECT_EQ(Text(), text);
    EXPECT_EQ(m_mEngine.GetCursorPosition(), 2000);

    // Typing goes on past the first block, with no limit of its own.
    m_mEngine.SetText("");
    for (int i = 0; i < 3000; ++i) m_mEngine.Input('a' + i % 26);
    EXPECT_EQ(m_mEngine.GetLength(), 3000);
    // The letters repeat every 26, and 2996 is 115 * 26 + 6, so the last four are the seventh to
    // tenth letters. This shows that no character was lost or doubled while the buffer grew.
    EXPECT_EQ(Text().substr(2996), "ghij");

    // A null text is taken as an empty one and counts as success.
    EXPECT_TRUE(m_mEngine.SetText(nullptr));
    EXPECT_EQ(Text(), "");
}

// For three characters the caret may stand at 0 to 3, and a selection needs its start below its
// end with both in that range. Anything else is dropped whole, not clamped, and reports nothing:
// 0-4 does not become 0-3.
TEST_F(EditTextEngineTest, OutOfRangeRequestsAreIgnored) {
    Start("abc", 1);
    m_mEngine.SetCursorPosition(4);
    m_mEngine.SetCursorPosition(-1);
    m_mEngine.SetSelection(2, 2);
    m_mEngine.SetSelection(3, 4);
    m_mEngine.SetSelection(-1, 2);
    m_mEngine.SetSelection(0, 4);
    EXPECT_EQ(m_mEngine.GetCursorPosition(), 1);
    EXPECT_FALSE(m_mEngine.HasSelection());
    EXPECT_TRUE(m_mListener.m_asLog.empty());
}

TEST_F(EditTextEngineTest, CaretBlinksEveryTwentyFiveIdleCalls) {
    std::vector<bool> shown;
    int redraws = 0;
    for (int i = 0; i < 50; ++i) {
        m_mListener.m_asLog.clear();
        // The elapsed time does not matter: the blink counts calls.
        m_mEngine.Idle(i % 2 ? 0 : 1000);
        shown.push_back(m_mEngine.IsCaretShown());
        // Counts every report, not just redraws, so any other report from Idle would break the
        // total as well.
        redraws += int(m_mListener.m_asLog.size());
    }
    // Shown for 12 calls of each 25, hidden for 13.
    int shownCount = 0;
    // The caret starts hidden and the first call shows it, so it is shown in calls 0 to 11 and
    // hidden in 12 to 24. Over 50 calls it changes at 0, 12, 25 and 37, which makes the four
    // requests.
    for (int i = 0; i < 25; ++i) shownCount += shown[i];
    EXPECT_EQ(shownCount, 12);
    for (int i = 0; i < 25; ++i) EXPECT_EQ(shown[i], shown[i + 25]) << i;
    EXPECT_TRUE(shown[0]);
    EXPECT_FALSE(shown[12]);
    // A redraw request only where the caret appears or goes.
    EXPECT_EQ(redraws, 4);
}

// Drawing, on a strip whose glyph c is filled with the colour 0xFF000000 + c and a field of 4 cells
// of 4 x 2 pixels at (2, 1) in a 30 x 4 picture.
class EditTextEngineDrawTest : public ::testing::Test {
protected:
    static constexpr uint32_t kBackground = 0xFF808080, kSelection = 0xFF0000FF, kCaret = 0xFFFFFFFF;

    void SetUp() override {
        // Glyphs lie one under another, two rows each, so glyph c takes rows 2c and 2c + 1 and 128
        // of them make the height of 256. The colour of a drawn pixel thus tells which character
        // it came from.
        std::vector<uint32_t> strip;
        for (int c = 0; c < 128; ++c)
            for (int row = 0; row < 2; ++row)
                for (int x = 0; x < 4; ++x) strip.push_back(0xFF000000u + uint32_t(c));
        MakeTestBmp(m_mStrip, 4, 256, strip);
        MakeTestBmp(m_mPicture, 30, 4, {kBackground});
        m_mEngine.SetDrawParameters(&m_mStrip, kSelection, kCaret, 0, 0, 4);
    }
    void Draw(int width) {
        CHfcOffscreenContext dc(&m_mPicture);
        // Character i covers x from 2 + 4i to 5 + 4i in rows 1 and 2; the expected pixels below
        // are worked out from this.
        m_mEngine.Draw(&dc, 2, 1, width, 2);
    }
    uint32_t At(int x, int y) const { return m_mPicture.GetPixel(x, y); }

    // The pictures are declared before the engine, which is given the strip's address, so they
    // outlive it.
    CHfcBmp m_mStrip, m_mPicture;
    CHfcEditTextEngine m_mEngine{nullptr, 0};
};

TEST_F(EditTextEngineDrawTest, GlyphsAreCutToTheField) {
    m_mEngine.SetText("ABCDEFGH");
    // The selection runs past the field, and the opaque glyphs must hide its colour completely.
    m_mEngine.SetSelection(1, 7);
    Draw(14);  // three and a half cells
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 30; ++x) {
            uint32_t expected = kBackground;
            // The field ends before x = 16, so the fourth character shows only its left half, at
            // 14 and 15. Everything outside the field must keep the background.
            if (y >= 1 && y < 3 && x >= 2 && x < 16) expected = 0xFF000000u + uint32_t('A' + (x - 2) / 4);
            EXPECT_EQ(At(x, y), expected) << x << "," << y;
        }
    }
}

TEST_F(EditTextEngineDrawTest, LessThanHalfACellIsLeftOut) {
    m_mEngine.SetText("AB");
    // The second cell would have one pixel of its four, so it is not drawn at all. In the test
    // above the last cell has two, exactly half, and is drawn.
    Draw(5);  // one cell and a quarter
    EXPECT_EQ(At(5, 1), 0xFF000000u + 'A');
    EXPECT_EQ(At(6, 1), kBackground);
}

TEST_F(EditTextEngineDrawTest, SelectionLiesUnderTheCharactersAndStopsAtTheField) {
    // A strip of transparent glyphs shows what lies under them.
    m_mStrip.LockPixels();
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 4; ++x) m_mStrip.GetRow(y)[x] = 0;
    m_mStrip.UnlockPixels();
    m_mEngine.SetText("ABCDEF");
    // Unclipped, the selection would cover x from 6 to 25; the field stops it at 15.
    m_mEngine.SetSelection(1, 6);
    Draw(14);
    // A transparent glyph's blit may round the last bit of what lies under it.
    for (int x = 0; x < 30; ++x) {
        const uint32_t expected = x >= 6 && x < 16 ? kSelection : kBackground;
        // The exclusive or leaves the bits that differ, so at most the lowest bit of the blue
        // channel may be off.
        EXPECT_LE(At(x, 1) ^ expected, 1u) << x;
    }
    // Row 3 lies just below the field, so the selection must not reach it.
    EXPECT_EQ(At(8, 3), kBackground);
}

TEST_F(EditTextEngineDrawTest, CaretShowsOnlyInItsPhaseAndWithoutSelection) {
    m_mEngine.SetText("AB");
    m_mEngine.SetCursorPosition(1);
    Draw(16);
    EXPECT_EQ(At(5, 1), 0xFF000000u + 'A');  // the caret's phase starts hidden
    // One call is enough to bring the caret out of its hidden phase, whatever time is passed.
    m_mEngine.Idle(30);
    ASSERT_TRUE(m_mEngine.IsCaretShown());
    Draw(16);
    // One pixel left of the boundary between the first and the second character.
    EXPECT_EQ(At(5, 1), kCaret);
    EXPECT_EQ(At(5, 2), kCaret);
    EXPECT_EQ(At(6, 1), 0xFF000000u + 'B');

    // A fresh background makes sure that the pixel read next comes from the draw below and not
    // from the caret drawn before. No Idle call comes in between, so it is the selection that
    // keeps the caret away.
    MakeTestBmp(m_mPicture, 30, 4, {kBackground});
    m_mEngine.SetSelection(0, 2);
    Draw(16);
    EXPECT_EQ(At(5, 1), 0xFF000000u + 'A');
}

TEST_F(EditTextEngineDrawTest, BytesAboveTheStripDrawNothing) {
    // The literal is split because B is also a hexadecimal digit and would be read as part of the
    // escape. The byte 0xC1 is 193, beyond the 128 glyphs of the strip; it draws nothing but still
    // takes up its cell, so "B" lands at x = 10.
    m_mEngine.SetText(
        "A\xC1"
        "B");
    Draw(16);
    EXPECT_EQ(At(2, 1), 0xFF000000u + 'A');
    EXPECT_EQ(At(6, 1), kBackground);
    EXPECT_EQ(At(10, 1), 0xFF000000u + 'B');
}

TEST_F(EditTextEngineDrawTest, NothingWithoutAStrip) {
    // An engine of its own, since the fixture's has already been given a strip. Draw must come
    // back without painting, with a context and without one.
    CHfcEditTextEngine engine(nullptr, 0);
    engine.SetText("AB");
    CHfcOffscreenContext dc(&m_mPicture);
    engine.Draw(&dc, 0, 0, 30, 4);
    engine.Draw(nullptr, 0, 0, 30, 4);
    EXPECT_EQ(At(0, 0), kBackground);
}

}  // namespace
