/*
 * Checks the shipped dialog description and the small parsers around it. The first test takes the
 * whole path: FindFile turns "main" into a path, Load reads it, and GetWindow gives the windows
 * whose items are compared with a table. The other tests give good and bad strings to the parsers,
 * to FindFile and to the localized text lookup, and need no loaded description.
 */
#include "platform/ui/HfcDialogDescription.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/HfcLocalizedString.h"

namespace {

// The characters of "T284" packed into one number, the first in the highest byte: 0x54 is 'T',
// 0x32 '2', 0x38 '8', 0x34 '4'.
constexpr uint32_t kT284 = 0x54323834;

// Signature and id must both match; the first such item wins. The pointer leads into w.items, so
// it lasts no longer than that container.
const tagHfcDialogItemDescription* FindItem(const tagHfcDialogWindowDescription& w, int id) {
    for (const auto& item : w.items) {
        if (item.signature == kT284 && item.id == id) return &item;
    }
    return nullptr;
}

// The shipped description holds every item the dialogs address, of the kind they expect.
TEST(HfcDialogDescription, ShippedWindowsHoldTheirItems) {
    std::string path;
    ASSERT_TRUE(CHfcDialogDescription::FindFile("main", path));
    CHfcDialogDescription description;
    ASSERT_TRUE(description.Load(path.c_str()));
    struct Case {
        const char* window;
        int id;
        EHfcDialogItemKind kind;
        bool hasCommand;
        uint32_t command;
    };
    const Case cases[] = {
        {"DialogProgress", 9000, EHfcDialogItemKind::kPushButton, true, 9000},
        {"DialogProgress", 9001, EHfcDialogItemKind::kProgressBar, false, 0},
        {"DialogProgress", 9002, EHfcDialogItemKind::kStaticText, false, 0},
        {"Preferences", 8000, EHfcDialogItemKind::kPopupMenu, false, 0},
        {"Preferences", 8001, EHfcDialogItemKind::kPopupMenu, false, 0},
        {"Preferences", 8002, EHfcDialogItemKind::kCheckBox, false, 0},
        {"Preferences", 8003, EHfcDialogItemKind::kCheckBox, false, 0},
        {"Preferences", 8004, EHfcDialogItemKind::kPushButton, true, 0x6F6B2020},  // 'ok  '
        {"Preferences", 8005, EHfcDialogItemKind::kPushButton, true, 0x6E6F7421},  // 'not!'
        {"Preferences", 8006, EHfcDialogItemKind::kCheckBox, true, 0x5A617464},    // 'Zatd'
    };
    for (const Case& c : cases) {
        const tagHfcDialogWindowDescription* w = description.GetWindow(c.window);
        ASSERT_NE(w, nullptr) << c.window;
        const tagHfcDialogItemDescription* item = FindItem(*w, c.id);
        ASSERT_NE(item, nullptr) << c.id;
        EXPECT_EQ(item->kind, c.kind) << c.id;
        EXPECT_EQ(item->hasCommand, c.hasCommand) << c.id;
        if (c.hasCommand) {
            EXPECT_EQ(item->command, c.command) << c.id;
        }
    }
    // The loop sees only the items it looks for, so an extra one would show up here alone: the
    // table has 3 and 7 rows.
    EXPECT_EQ(description.GetWindow("DialogProgress")->items.size(), 3u);
    EXPECT_EQ(description.GetWindow("Preferences")->items.size(), 7u);
    EXPECT_EQ(description.GetWindow("NoSuchWindow"), nullptr);
}

TEST(HfcDialogDescription, ItemNamesAndCommands) {
    EXPECT_EQ(CHfcDialogDescription::FormatItemName(kT284, 9001), "T284-9001");
    uint32_t signature = 0;
    int id = 0;
    ASSERT_TRUE(CHfcDialogDescription::ParseItemName("T284-8006", &signature, &id));
    EXPECT_EQ(signature, kT284);
    EXPECT_EQ(id, 8006);
    // 1234567890 would still fit a 32-bit int, so the limit on the number is tighter than
    // overflow. A second '-' is not taken as a minus sign.
    for (const char* bad : {"T284-", "T28-1", "T284-12a", "T284-1234567890", "T284+12", "", "T284--1"}) {
        EXPECT_FALSE(CHfcDialogDescription::ParseItemName(bad, &signature, &id)) << bad;
    }
    uint32_t command = 0;
    ASSERT_TRUE(CHfcDialogDescription::ParseCommand("command:'ok  '", &command));
    EXPECT_EQ(command, 0x6F6B2020u);
    ASSERT_TRUE(CHfcDialogDescription::ParseCommand("command:9000", &command));
    EXPECT_EQ(command, 9000u);
    // A quoted command needs its four characters, a plain one digits up to its end, and both need
    // the prefix.
    for (const char* bad : {"9000", "command:", "command:'abc'", "command:12x", "on_clicked"}) {
        EXPECT_FALSE(CHfcDialogDescription::ParseCommand(bad, &command)) << bad;
    }
}

TEST(HfcDialogDescription, NamesThatLeaveTheResourcesFolderAreRefused) {
    std::string path;
    for (const char* bad : {"../main", "ui/main", "", "..", "nothing-here"}) {
        EXPECT_FALSE(CHfcDialogDescription::FindFile(bad, path)) << bad;
    }
    CHfcDialogDescription description;
    EXPECT_FALSE(description.Load("/nonexistent/main.ui"));
}

TEST(HfcLocalizedString, ParsesKeyTextLines) {
    // A doubled backslash here is a single one in the text, so it is the lookup that turns
    // backslash-n into a line break.
    const std::string contents =
        "# a comment = not a key\n"
        "MsgA = First line\\nSecond line\n"
        "MsgAB=  no spaces around  \r\n"
        "\n"
        "  MsgSlash = a \\\\ b\n"
        "MsgEmpty =\n";
    struct Case {
        const char* key;
        bool found;
        const char* text;
    };
    const Case cases[] = {
        {"MsgA", true, "First line\nSecond line"},
        {"MsgAB", true, "no spaces around"},
        {"MsgSlash", true, "a \\ b"},
        {"MsgEmpty", true, ""},
        {"Msg", false, ""},
        {"# a comment", false, ""},
        {"MsgMissing", false, ""},
    };
    for (const Case& c : cases) {
        // No expected text equals this start value, so even the empty text of MsgEmpty proves that
        // the lookup wrote it.
        std::string text = "unchanged";
        EXPECT_EQ(HfcFindLocalizedString(contents, c.key, &text), c.found) << c.key;
        if (c.found) {
            EXPECT_EQ(text, c.text) << c.key;
        }
    }
}

}  // namespace
