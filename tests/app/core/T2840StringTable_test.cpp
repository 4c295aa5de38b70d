/*
 * Checks the counted string table that the whole process shares, and the message texts kept beside
 * it as a resource. The fixture drops every user of the table and the bundle setting after each
 * test, because both outlive the test that made them. One test points the bundle at a temporary
 * folder to supply table files of its own, while the others use the resources found without such a
 * setting. The last test needs no table: it compares the message file with the keys the program
 * asks for, in both directions.
 */
#include "app/core/T2840StringTable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "app/screens/T2840MessageBox.h"
#include "platform/core/HfcResourceFile.h"
#include "tests/support/TempDir.h"

namespace {

class T2840StringTableTest : public ::testing::Test {
protected:
    // A test can stop at a failed ASSERT with several users still counted, so one DestroyInstance
    // would not be enough.
    void TearDown() override {
        while (GetT2840StringTable()) CT2840StringTable::DestroyInstance();
        HfcMacSetBundle(nullptr);
    }
};

TEST_F(T2840StringTableTest, SingletonCountsItsUsers) {
    EXPECT_EQ(GetT2840StringTable(), nullptr);
    CT2840StringTable* first = CT2840StringTable::CreateInstance();
    ASSERT_NE(first, nullptr);
    // The second call counts another user of the same object, so the count is 2 here and the
    // pointer becomes null at the second DestroyInstance.
    EXPECT_EQ(CT2840StringTable::CreateInstance(), first);
    EXPECT_EQ(GetStringTable(), first);
    CT2840StringTable::DestroyInstance();
    EXPECT_EQ(GetT2840StringTable(), first);
    CT2840StringTable::DestroyInstance();
    EXPECT_EQ(GetT2840StringTable(), nullptr);
    CT2840StringTable::DestroyInstance();  // one too many does nothing
    EXPECT_EQ(CT2840StringTable::GetRefCount(), 0);
}

TEST_F(T2840StringTableTest, MissingOrBrokenResourceLeavesNoTable) {
    CTestTempDir dir("zq7-bundle");
    HfcMacSetBundle(dir.Path().c_str());
    EXPECT_EQ(CT2840StringTable::CreateInstance(), nullptr);
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the table reads it. Text ahead of the first key fails the whole table, although a key line
    // follows.
    std::ofstream(dir.PathOf(CT2840StringTable::kResourceName)) << "a string before any key\n*Key\n";
    EXPECT_EQ(CT2840StringTable::CreateInstance(), nullptr);
    EXPECT_EQ(CT2840StringTable::GetRefCount(), 0);
    // Opening the file again replaces the broken text. The earlier failures must not stick, and a
    // last line without a newline still counts as a string.
    std::ofstream(dir.PathOf(CT2840StringTable::kResourceName)) << "*Key\nvalue";
    ASSERT_NE(CT2840StringTable::CreateInstance(), nullptr);
    EXPECT_STREQ(GetT2840StringTable()->GetString("Key", 0), "value");
}

// The shipped table holds every list the screens read, each with the count they rely on.
TEST_F(T2840StringTableTest, ShippedTableHasEveryList) {
    CT2840StringTable* strings = CT2840StringTable::CreateInstance();
    ASSERT_NE(strings, nullptr);
    const std::map<std::string, int> counts = {
        {"ProgramCategory", 13},
        {"ProgramName", 150},
        {"IF-ExportButtonMenu", 3},
        {"WE-Normalize", 1},
        {"PadLedSetting", 16},
        {"ScrollSpeed", 8},
        {"EnaDis", 2},
        {"Clock", 4},
        {"NoteNumber", 128},
        {"ExtRealTimeAssign", 4},
        {"ExtPadPattern", 7},
        {"ExtControllerName", 17},
        {"ExtMessageType", 5},
        {"ExtSwitchType", 2},
    };
    for (const auto& [key, count] : counts) EXPECT_EQ(strings->GetNumStrings(key.c_str()), count) << key;
    // All listed keys were found above, so an equal number of keys means that the table has no
    // others.
    EXPECT_EQ(strings->GetNumKeys(), static_cast<int>(counts.size()));
    // Twelve notes make an octave and note 0 lies in octave -1: 60 / 12 - 1 gives 4, and 127 gives
    // 9 with 7 semitones left, which is G.
    EXPECT_STREQ(strings->GetString("NoteNumber", 60), "C4");
    EXPECT_STREQ(strings->GetString("NoteNumber", 0), "C-1");
    EXPECT_STREQ(strings->GetString("NoteNumber", 127), "G9");
}

// Every message key has one text, so no box ever falls back to showing a key's name.
TEST(MessageTextsTest, EveryKeyHasOneText) {
    std::string path;
    ASSERT_TRUE(HfcGetResourcePath("Messages.txt", &path));
    std::ifstream in(path);
    ASSERT_TRUE(in.good());
    std::map<std::string, std::string> texts;
    std::string line;
    while (std::getline(in, line)) {
        // The first separator splits the line, so a text may itself contain one: "a = b = c" is
        // key "a" with text "b = c". A blank line fails here.
        const size_t eq = line.find(" = ");
        ASSERT_NE(eq, std::string::npos) << line;
        EXPECT_TRUE(texts.emplace(line.substr(0, eq), line.substr(eq + 3)).second) << "twice: " << line;
    }
    for (const char* key : CT2840MessageBox::sm_aiKeyTable) {
        // This has to come before texts[key], which would insert an empty entry for a key that is
        // not there. Erasing each key found leaves the unclaimed ones for the end.
        ASSERT_TRUE(texts.count(key)) << key;
        EXPECT_FALSE(texts[key].empty()) << key;
        texts.erase(key);
    }
    // Beside the message boxes' texts, the program's own, each looked up by its key.
    for (const char* key : {"RecentFileInFolder"}) {
        ASSERT_TRUE(texts.count(key)) << key;
        EXPECT_FALSE(texts[key].empty()) << key;
        texts.erase(key);
    }
    // The controls' names and tips, and the texts they are made of, which the descriptions' test
    // checks one by one.
    std::erase_if(texts, [](const auto& entry) {
        // rfind from position 0 can match only at the start of the key, so "TipX" is removed and
        // "MyTip" stays.
        for (const char* prefix : {"Name", "Tip", "Text"})
            if (entry.first.rfind(prefix, 0) == 0) return true;
        return false;
    });
    for (const auto& [key, text] : texts) ADD_FAILURE() << "a text no one looks up: " << key;
}

}  // namespace
