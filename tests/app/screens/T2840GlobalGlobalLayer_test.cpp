// The global settings: every control reaching its global parameter and showing what was stored,
// the numbers and notes following their switches, the scroll text, and the reloads.
#include "app/screens/T2840GlobalGlobalLayer.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/screens/T2840EditText.h"
#include "tests/app/screens/GlobalPageTest.h"

namespace {

// Tests the global settings sub-page by comparing three things: the parameter in the global data,
// the value its control holds and the text it shows. A test writes straight to the data with
// SetGlobal() or Global(), calls Reload() so that the page takes the data over, acts on a control
// by name through P(), then reads both sides back. Skipping Reload() after a direct write would
// leave the control on its old value.
class GlobalSettingsTest : public GlobalPageTest {
protected:
    void SetUp() override {
        GlobalPageTest::SetUp();
        ShowSettings();
        // A fatal failure in SetUp keeps the test body from running, so the tests use P() without
        // checking it for null.
        ASSERT_NE(Settings(), nullptr);
    }
    CT2840GlobalGlobalLayer* P() { return Settings(); }
    // Type 3, the default, and type 0 both make the page read its data again; type 5 leaves the
    // controls as they are. The last test holds all three to this.
    void Reload(int type = 3) {
        m_pHost->SendMessage(EfMakeMessage(type, -1, -1, -1, -1));
        Tick();
    }
};

TEST_F(GlobalSettingsTest, EachControlReachesItsParameterAndShowsWhatWasStored) {
    struct Case {
        const char* name;
        // A sub of -1 goes with a parameter of one value. Parameters 11 to 20 have two: sub 0 is
        // the on/off switch and sub 1 the number or note it governs.
        int parameter, sub;
        int before;
        // Built with the table but run only inside the loop, once the row's starting value has
        // been loaded.
        std::function<void()> act;
        int after;
        const char* shown;  // null: not looked at
    };
    // The copy capture matters here and in the helpers below: name and d are gone by the time the
    // inner lambda runs, so capturing them by reference would dangle.
    const auto step = [this](const char* name, int d) { return [=, this] { Step(P(), name, d); }; };
    const auto type = [this](const char* name, const char* text) {
        return [=, this] { TypeNumber(P(), name, text); };
    };
    const auto choose = [this](const char* name, int entry) {
        return [=, this] { Choose(P(), name, entry); };
    };
    const auto wheel = [this](const char* name, int delta) {
        return [=, this] { WheelOver(P(), name, delta); };
    };
    const auto click = [this](const char* name) { return [=, this] { ClickOn(P(), name); }; };
    // Typing "16" in the channel stores 15, "0" is held at 0 rather than going to -1, and "999" is
    // held at 15. Notes start at C-1 for 0, so 60 is C4 and 127, ten octaves and seven semitones
    // up, is G9. Rows whose before and after are equal mostly check that a limit holds.
    const Case cases[] = {
        // The channel is stored 0 to 15 and shown 1 to 16.
        {"P.GlobalCh", 10, -1, 0, step("P.GlobalCh", 1), 1, "2"},
        {"P.GlobalCh", 10, -1, 15, step("P.GlobalCh", 1), 15, "16"},
        {"P.GlobalCh", 10, -1, 3, type("P.GlobalCh", "16"), 15, "16"},
        {"P.GlobalCh", 10, -1, 3, type("P.GlobalCh", "0"), 0, "1"},
        {"P.GlobalCh", 10, -1, 3, type("P.GlobalCh", "ab"), 0, "1"},
        {"P.GlobalCh", 10, -1, 3, type("P.GlobalCh", "999"), 15, "16"},
        {"P.PadX", 15, 1, 10, step("P.PadX", -1), 9, "9"},
        {"P.PadY", 16, 1, 126, step("P.PadY", 1), 127, "127"},
        {"P.PadTouch", 17, 1, 0, step("P.PadTouch", -1), 0, "0"},
        {"P.FxDepth", 18, 1, 64, type("P.FxDepth", "100"), 100, "100"},
        {"P.Slider", 19, 1, 5, wheel("P.Slider", 1), 6, "6"},
        {"P.HoldSw", 20, 1, 5, step("P.HoldSw", 1), 6, "6"},
        {"P.LedSetting", 1, -1, 0, choose("P.LedSetting", 5), 5, "Pattern 6"},
        {"P.ScrSpeed", 4, -1, 0, choose("P.ScrSpeed", 7), 7, "Speed 7"},
        {"P.NameDisplay", 3, -1, 0, wheel("P.NameDisplay", 1), 1, "Enable"},
        {"P.Clock", 9, -1, 0, choose("P.Clock", 2), 2, "Auto"},
        {"P.BankA", 11, 1, 36, choose("P.BankA", 60), 60, "C4"},
        {"P.BankB", 12, 1, 37, wheel("P.BankB", 1), 38, "D2"},
        {"P.BankC", 13, 1, 38, choose("P.BankC", 127), 127, "G9"},
        {"P.BankD", 14, 1, 39, choose("P.BankD", 0), 0, "C-1"},
        {"P.Sw.PadX", 15, 0, 1, click("P.Sw.PadX"), 0, nullptr},
        {"P.Sw.PadY", 16, 0, 0, click("P.Sw.PadY"), 1, nullptr},
        {"P.Sw.PadTouch", 17, 0, 1, click("P.Sw.PadTouch"), 0, nullptr},
        {"P.Sw.FxDepth", 18, 0, 1, click("P.Sw.FxDepth"), 0, nullptr},
        {"P.Sw.Slider", 19, 0, 1, click("P.Sw.Slider"), 0, nullptr},
        {"P.Sw.HoldSw", 20, 0, 1, click("P.Sw.HoldSw"), 0, nullptr},
        {"P.Sw.BankA", 11, 0, 1, click("P.Sw.BankA"), 0, nullptr},
        {"P.Sw.BankB", 12, 0, 1, click("P.Sw.BankB"), 0, nullptr},
        {"P.Sw.BankC", 13, 0, 1, click("P.Sw.BankC"), 0, nullptr},
        {"P.Sw.BankD", 14, 0, 0, click("P.Sw.BankD"), 1, nullptr},
        {"P.FltSysEx", 5, -1, 1, click("P.FltSysEx"), 0, nullptr},
        {"P.FltNote", 6, -1, 0, click("P.FltNote"), 1, nullptr},
        {"P.FltCc", 7, -1, 1, click("P.FltCc"), 0, nullptr},
        {"P.FltProgChg", 8, -1, 0, click("P.FltProgChg"), 1, nullptr},
    };
    for (const Case& c : cases) {
        // Every assignment on, so that no number or note is disabled; then the value before.
        for (int p = 11; p <= 20; ++p) SetGlobal(p, 0, 1);
        // Comes after the loop that turns the switches on: a row testing a switch from 0, such as
        // P.Sw.PadY, would otherwise start from 1.
        SetGlobal(c.parameter, c.sub, c.before);
        Reload();
        // Proves the reload reached the control; otherwise a value left by an earlier row could
        // pass for the result of this one.
        ASSERT_EQ(ValueOf(P(), c.name), c.before) << c.name;
        // Cleared after the reload and just before the action, so a mark left by an earlier row
        // cannot satisfy the check below.
        m_pHost->SetModified(false);
        c.act();
        Tick();
        EXPECT_EQ(GetGlobal(c.parameter, c.sub), c.after) << c.name << " from " << c.before;
        EXPECT_EQ(ValueOf(P(), c.name), c.after) << c.name << " from " << c.before;
        if (c.shown) {
            EXPECT_EQ(Shown(P(), c.name), c.shown) << c.name << " from " << c.before;
        }
        // A row held at its limit, such as channel 15 stepped up, changes no value, and its
        // modified state is left unchecked.
        if (c.after != c.before) {
            EXPECT_TRUE(m_pHost->IsModified()) << c.name << " from " << c.before;
        }
    }
}

TEST_F(GlobalSettingsTest, ANumberOrNoteFollowsItsSwitchAndKeepsItsValue) {
    const struct {
        const char* toggle;
        const char* follower;
        int parameter;
    } pairs[] = {
        {"P.Sw.PadX", "P.PadX", 15},         {"P.Sw.PadY", "P.PadY", 16},
        {"P.Sw.PadTouch", "P.PadTouch", 17}, {"P.Sw.FxDepth", "P.FxDepth", 18},
        {"P.Sw.Slider", "P.Slider", 19},     {"P.Sw.HoldSw", "P.HoldSw", 20},
        {"P.Sw.BankA", "P.BankA", 11},       {"P.Sw.BankB", "P.BankB", 12},
        {"P.Sw.BankC", "P.BankC", 13},       {"P.Sw.BankD", "P.BankD", 14},
    };
    for (const auto& pair : pairs) {
        SetGlobal(pair.parameter, 0, 1);
        // 50 lies well inside the range, so a step that wrongly got through would show and not be
        // hidden by a limit.
        SetGlobal(pair.parameter, 1, 50);
        Reload();
        EXPECT_TRUE(IsEnabled(P(), pair.follower)) << pair.follower;
        ClickOn(P(), pair.toggle);
        EXPECT_EQ(GetGlobal(pair.parameter, 0), 0) << pair.toggle;
        EXPECT_FALSE(IsEnabled(P(), pair.follower)) << pair.follower;
        EXPECT_TRUE(IsEnabled(P(), pair.toggle)) << pair.toggle;
        // Switching off must only disable the follower; its number stays both in the control and
        // in the data.
        EXPECT_EQ(ValueOf(P(), pair.follower), 50) << pair.follower;
        // Disabled, it takes no input.
        if (std::string(pair.follower).rfind("P.Bank", 0) == 0)
            WheelOver(P(), pair.follower, 1);
        else
            Step(P(), pair.follower, 1);
        // Input that got past the disabled state would have stored 51.
        EXPECT_EQ(GetGlobal(pair.parameter, 1), 50) << pair.follower;
        ClickOn(P(), pair.toggle);
        EXPECT_TRUE(IsEnabled(P(), pair.follower)) << pair.follower;
        EXPECT_EQ(ValueOf(P(), pair.follower), 50) << pair.follower;
    }
    // The controls of one value never follow a switch.
    SetGlobal(15, 0, 0);
    Reload();
    EXPECT_TRUE(IsEnabled(P(), "P.GlobalCh"));
    EXPECT_TRUE(IsEnabled(P(), "P.Clock"));
    EXPECT_TRUE(IsEnabled(P(), "P.FltSysEx"));
}

TEST_F(GlobalSettingsTest, TheScrollTextIsTypedOverWholeAndStoredAsTheUnitKeepsIt) {
    Global().SetDisplayText("HELLO");
    Reload();
    EXPECT_EQ(Shown(P(), "P.ScrText"), "HELLO");
    auto* field = dynamic_cast<CT2840EditText*>(Control(P(), "P.ScrText"));
    ASSERT_NE(field, nullptr);

    // A click starts typing over all of it; Return stores it.
    ClickOn(P(), "P.ScrText");
    EXPECT_TRUE(field->IsInTextEdit());
    // Cleared before typing, so the modified mark checked below comes from this edit.
    m_pHost->SetModified(false);
    Type("Loop 1");
    Return();
    Deliver();
    EXPECT_FALSE(field->IsInTextEdit());
    // Room for the ten characters a scroll text can have and the terminator.
    char stored[16];
    Global().GetDisplayText(stored, sizeof stored);
    EXPECT_STREQ(stored, "Loop 1");
    EXPECT_EQ(Shown(P(), "P.ScrText"), "Loop 1");
    EXPECT_TRUE(m_pHost->IsModified());

    // The field takes at most ten characters; a longer text given to the page is cut to ten.
    ClickOn(P(), "P.ScrText");
    Type("ABCDEFGHIJKLMN");
    Return();
    Deliver();
    Global().GetDisplayText(stored, sizeof stored);
    EXPECT_STREQ(stored, "ABCDEFGHIJ");
    char longer[] = "0123456789abcdef";
    // Called directly, this bypasses the field's own limit and tests the page's cut: sixteen
    // characters go in and "0123456789" is stored.
    P()->OnScrollTextEntered(longer);
    Global().GetDisplayText(stored, sizeof stored);
    EXPECT_STREQ(stored, "0123456789");
    EXPECT_EQ(Shown(P(), "P.ScrText"), "0123456789");
    // A null text is ignored, and the text shown before stays.
    P()->OnScrollTextEntered(nullptr);
    EXPECT_EQ(Shown(P(), "P.ScrText"), "0123456789");
    // Characters the glyph strips do not hold are not typed.
    ClickOn(P(), "P.ScrText");
    // Only A and B are accepted, and as the click began typing over the whole text, the result is
    // exactly "AB" with nothing left of the old one.
    for (uint32_t c : {uint32_t('A'), 0xE9u, 0x20ACu, 0x7Fu, uint32_t('B')}) m_pScreen->TypeKey(c, c);
    Return();
    Deliver();
    Global().GetDisplayText(stored, sizeof stored);
    EXPECT_STREQ(stored, "AB");
    // Puts back a known text for the final check to differ from.
    P()->OnScrollTextEntered(longer);

    // A click while typing goes on as the field's own (the caret moves, the typing stays).
    ClickOn(P(), "P.ScrText");
    ClickOn(P(), "P.ScrText");
    EXPECT_TRUE(field->IsInTextEdit());
    // Hiding the sub-page ends the typing, and commits it.
    Type("X");
    // No Return is sent here, so leaving the sub-page is what has to commit the X.
    ShowControllers();
    EXPECT_FALSE(field->IsInTextEdit());
    Global().GetDisplayText(stored, sizeof stored);
    // Only a difference is asked for, since the place of the X depends on where the second click
    // put the caret.
    EXPECT_NE(std::string(stored), "0123456789");
}

TEST_F(GlobalSettingsTest, DocumentAndGlobalDataReplacedReloadEverythingOtherMessagesNothing) {
    Global().SetDisplayText("ONE");
    SetGlobal(1, -1, 3);
    Reload();
    ASSERT_EQ(ValueOf(P(), "P.LedSetting"), 3);

    // Message 5 (the controllers) changes nothing here.
    SetGlobal(1, -1, 4);
    Global().SetDisplayText("TWO");
    Reload(5);
    EXPECT_EQ(ValueOf(P(), "P.LedSetting"), 3);
    EXPECT_EQ(Shown(P(), "P.ScrText"), "ONE");
    for (int type : {0, 3}) {
        // Stores 5 for type 0 and 8 for type 3, so each reload has to bring a value the control
        // does not yet show.
        SetGlobal(1, -1, type + 5);
        Reload(type);
        EXPECT_EQ(ValueOf(P(), "P.LedSetting"), type + 5) << type;
        EXPECT_EQ(Shown(P(), "P.ScrText"), "TWO") << type;
    }
    // The reload is forced: a field whose text looks the same is set again from the data.
    auto* field = dynamic_cast<CT2840EditText*>(Control(P(), "P.ScrText"));
    // Changes the control alone while the data still says "TWO", so the update that follows has a
    // real difference to put right.
    field->SetPtrValue(const_cast<char*>("stale"), true);
    P()->UpdateScrollText(false);
    EXPECT_EQ(Shown(P(), "P.ScrText"), "TWO");
    // By now the field and the data agree, and a full reload must leave the text as it is.
    Reload(3);
    EXPECT_EQ(Shown(P(), "P.ScrText"), "TWO");
}

}  // namespace
