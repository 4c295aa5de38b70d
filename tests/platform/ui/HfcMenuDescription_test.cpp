/*
 * Tests the reading of menus from .ui files. The shipped bar is found by name, loaded, and
 * compared line by line with a table; small files written to a temporary directory then show which
 * descriptions are accepted and which are refused; the last test parses modifier lists alone. Load
 * hands back menus the caller owns, with the requested one at the front, and the refused cases
 * leave the list empty.
 */
#include "platform/ui/HfcMenuDescription.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/core/HfcFourCC.h"
#include "platform/ui/HfcDialogDescription.h"
#include "tests/support/TempDir.h"

namespace {

// One line of a menu: its label, command, shortcut key and modifiers; an empty label is a separator.
struct tagLine {
    const char* label;
    // 0 for separators and for an item that opens a submenu, such as Open Recent, which sends
    // nothing itself.
    uint32_t command;
    const char* key;
    // A sum of bits, 1 for Shift and 2 for Ctrl, so Save As with 3 is Shift+Ctrl+S.
    int modifiers;
};

// Turns a menu into one string per item, "-" for a separator, so that a whole menu is compared at
// once and a failure prints both lists. The underscores that mark mnemonic letters stay in the
// text.
std::vector<std::string> Describe(const CHfcMenu& menu) {
    std::vector<std::string> lines;
    for (int i = 0; i < menu.GetNumItems(); ++i) {
        const tagHfcMenuItem* item = menu.GetItem(i);
        lines.push_back(item->m_bSeparator ? "-" : item->m_sText);
    }
    return lines;
}

// The shipped menu bar: File, Edit and Help, each item with the command the application's table
// handles and the shortcut Linux users expect.
TEST(HfcMenuDescription, ShippedMenuBarHoldsEveryCommandWithItsShortcut) {
    std::string path;
    ASSERT_TRUE(CHfcDialogDescription::FindFile("main", path));
    std::vector<std::unique_ptr<CHfcMenu>> menus;
    ASSERT_TRUE(CHfcMenuDescription::Load(path.c_str(), "MenuBar", &menus));
    const CHfcMenu& bar = *menus.front();
    ASSERT_EQ(Describe(bar), (std::vector<std::string>{"_File", "_Edit", "_View", "_Help"}));

    // One inner list for each entry of the bar, in the bar's order, so the index m below picks
    // both the menu and its expected lines.
    const std::vector<std::vector<tagLine>> expected = {
        {
            {"_New", HfcFourCC("new "), "n", 2},
            {"_Open…", HfcFourCC("open"), "o", 2},
            {"Open R_ecent", 0, "", 0},
            {"_Close", HfcFourCC("clos"), "w", 2},
            {"", 0, "", 0},
            {"_Save", HfcFourCC("save"), "s", 2},
            {"Save _As…", HfcFourCC("svas"), "s", 3},
            {"", 0, "", 0},
            {"_Receive All Data…", HfcFourCC("Zrad"), "", 0},
            {"_Transmit All Data…", HfcFourCC("Ztad"), "", 0},
            {"", 0, "", 0},
            {"_Quit", HfcFourCC("quit"), "q", 2},
        },
        {
            {"_Undo", HfcFourCC("undo"), "z", 2},
            {"_Redo", HfcFourCC("redo"), "z", 3},
            {"", 0, "", 0},
            {"Cu_t", HfcFourCC("cut "), "x", 2},
            {"_Copy", HfcFourCC("copy"), "c", 2},
            {"_Paste", HfcFourCC("past"), "v", 2},
            {"C_lear", HfcFourCC("clea"), "Delete", 0},
            {"", 0, "", 0},
            {"Pr_eferences…", HfcFourCC("pref"), "", 0},
        },
        {
            {"Zoom _In", HfcFourCC("zmin"), "plus", 2},
            {"Zoom _Out", HfcFourCC("zmou"), "minus", 2},
            {"_Actual Size", HfcFourCC("zm00"), "0", 2},
        },
        {
            {"_About ZQ7+ Editor", HfcFourCC("abou"), "", 0},
        },
    };
    // The four titles asserted above guarantee that the bar has entries 0 to 3, which the loop
    // reads without checking.
    for (int m = 0; m < 4; ++m) {
        EXPECT_TRUE(bar.GetItem(m)->m_bMnemonic);
        const CHfcMenu* menu = bar.GetSubMenu(m);
        ASSERT_NE(menu, nullptr) << m;
        // Must stop the test on a mismatch: the inner loop runs over the menu's items and would
        // read past the end of a shorter expected list.
        ASSERT_EQ(menu->GetNumItems(), int(expected[size_t(m)].size())) << m;
        for (int i = 0; i < menu->GetNumItems(); ++i) {
            const tagLine& line = expected[size_t(m)][size_t(i)];
            const tagHfcMenuItem* item = menu->GetItem(i);
            SCOPED_TRACE(std::string(bar.GetItem(m)->m_sText) + " " + std::to_string(i));
            // An empty label starts with the terminating zero, so !*line.label is true just for
            // the separator rows.
            EXPECT_EQ(item->m_bSeparator, !*line.label);
            // A separator has no label, mnemonic or shortcut to compare, and its row holds only
            // placeholders.
            if (item->m_bSeparator) continue;
            EXPECT_EQ(item->m_sText, line.label);
            EXPECT_TRUE(item->m_bMnemonic);
            EXPECT_TRUE(item->m_bEnabled);
            EXPECT_EQ(item->m_uCommand, line.command);
            EXPECT_EQ(item->m_sShortcutKey, line.key);
            EXPECT_EQ(item->m_iShortcutModifiers, line.modifiers);
            // Redo has Ctrl+Y beside Ctrl+Shift+Z and Zoom In Ctrl+= beside Ctrl++, not shown; no
            // other item has a second one.
            const bool redo = line.command == HfcFourCC("redo"), zoomIn = line.command == HfcFourCC("zmin");
            // For example, Redo must give "y" with 2 here, Zoom In "equal" with 2, and Save an
            // empty key with 0.
            EXPECT_EQ(item->m_sOtherShortcutKey, redo ? "y" : zoomIn ? "equal" : "");
            EXPECT_EQ(item->m_iOtherShortcutModifiers, redo || zoomIn ? 2 : 0);
        }
    }
    // Open Recent's menu holds only Clear Recent below a separator: the program puts the files
    // above it.
    const CHfcMenu* recent = bar.GetSubMenu(0)->GetSubMenu(2);
    // File's place 2 is Open Recent, after New and Open. The check must stop the test, because the
    // pointer is used right below.
    ASSERT_NE(recent, nullptr);
    ASSERT_EQ(Describe(*recent), (std::vector<std::string>{"-", "_Clear Recent"}));
    // Place 1, because the separator takes place 0.
    EXPECT_EQ(recent->GetItem(1)->m_uCommand, HfcFourCC("Zrcl"));
}

TEST(HfcMenuDescription, RefusesWhatItCannotGive) {
    // Opens the interface and puts another object before the menu, so the loader has to find "M"
    // by its id and can't just take the first object.
    const char* const kHead = "<interface><object class=\"GtkWindow\" id=\"Other\"/>";
    const char* const kItem =
        "<object class=\"GtkMenu\" id=\"M\"><child><object class=\"GtkMenuItem\">"
        "<property name=\"label\">x</property>%s</object></child></object></interface>";
    struct Case {
        const char* name;
        std::string body;
        bool loads;
    };
    // Builds a whole file around one menu item, with inner placed after the item's label. The
    // pieces are far shorter than the 512 bytes, so nothing is cut and each file is malformed only
    // where its case makes it so.
    auto item = [&](const char* inner) {
        char buffer[512];
        std::snprintf(buffer, sizeof buffer, kItem, inner);
        return std::string(kHead) + buffer;
    };
    // Only the first row loads. The refused items each have one fault in an otherwise complete
    // file; for instance 'abcde' is one character too long for a command. The GtkWindow row has
    // the right id but the wrong class, and the last row leaves a tag open.
    const Case cases[] = {
        {"a plain item", item("<signal name=\"activate\" handler=\"command:'abcd'\"/>"), true},
        {"an unknown modifier",
         item("<accelerator key=\"x\" signal=\"activate\" modifiers=\"GDK_HYPER_MASK\"/>"), false},
        {"an accelerator without a key", item("<accelerator signal=\"activate\"/>"), false},
        {"a handler that names no command", item("<signal name=\"activate\" handler=\"on_click\"/>"), false},
        {"a command of five characters", item("<signal name=\"activate\" handler=\"command:'abcde'\"/>"),
         false},
        {"no such object", std::string(kHead) + "</interface>", false},
        {"an object that is no menu", "<interface><object class=\"GtkWindow\" id=\"M\"/></interface>", false},
        {"text that is not well formed", item("<signal name=\"activate\""), false},
    };
    CTestTempDir dir;
    for (const Case& c : cases) {
        const std::string path = dir.PathOf("menu.ui");
        // The temporary stream is closed at the end of this statement, so the text is on file
        // before Load reads it. Opening it again for the next case discards the old text.
        std::ofstream(path) << c.body;
        // A new list for each case, or the menu of the first would still be there when the
        // emptiness of the others is checked.
        std::vector<std::unique_ptr<CHfcMenu>> menus;
        EXPECT_EQ(CHfcMenuDescription::Load(path.c_str(), "M", &menus), c.loads) << c.name;
        EXPECT_EQ(menus.empty(), !c.loads) << c.name;
        if (c.loads) {
            EXPECT_EQ(menus.front()->GetItemCommand(0), HfcFourCC("abcd"));
        }
    }
    std::vector<std::unique_ptr<CHfcMenu>> menus;
    EXPECT_FALSE(CHfcMenuDescription::Load(dir.PathOf("missing.ui").c_str(), "M", &menus));
}

TEST(HfcMenuDescription, ModifierListsGiveTheSystemsBits) {
    // The bits add up: Shift 1 and Ctrl 2 give 3, Mod1 4 and Super 8 give 12. Blanks around the
    // names don't matter, and an empty text is a valid list with no modifiers. One unknown name
    // fails the whole list, even after a known one.
    const struct {
        const char* text;
        bool ok;
        int bits;
    } cases[] = {
        {"", true, 0},
        {"GDK_CONTROL_MASK", true, 2},
        {"GDK_SHIFT_MASK | GDK_CONTROL_MASK", true, 3},
        {" GDK_MOD1_MASK|GDK_SUPER_MASK ", true, 12},
        {"GDK_CONTROL_MASK | <Primary>", false, 0},
    };
    for (const auto& c : cases) {
        // No expected result is -1, so a parse that answers true without storing the bits is
        // caught.
        int bits = -1;
        EXPECT_EQ(CHfcMenuDescription::ParseModifiers(c.text, &bits), c.ok) << c.text;
        // After a refusal the value of bits isn't checked, so callers shouldn't take this test as
        // a promise about it.
        if (c.ok) {
            EXPECT_EQ(bits, c.bits) << c.text;
        }
    }
}

}  // namespace
