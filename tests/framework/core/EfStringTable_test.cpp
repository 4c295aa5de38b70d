/*
 * Writes small table files into a temporary directory, parses them with CEfStringTable and
 * compares the strings found under each key with the expected ones. A line starting with * names
 * the current key, and the lines after it are appended to that key's list until another key line
 * comes. Load returns both the answer and the table read back, so a failed load can be checked for
 * what it kept. The later tests fix key truncation, lookup limits and locale switching.
 */
#include "framework/core/EfStringTable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/core/HfcFile.h"
#include "tests/support/TempDir.h"

namespace {

using Table = std::map<std::string, std::vector<std::string>>;

struct Loaded {
    bool ok;
    Table table;
};

Loaded Load(const std::string& text) {
    CTestTempDir dir("zq7-strings");
    const std::string path = dir.PathOf("table.txt");
    // The stream is a temporary that ends with its statement, so the text is flushed and closed
    // before file.Open. Binary mode keeps \r and \n as the case wrote them.
    std::ofstream(path, std::ios::binary) << text;
    CHfcFile file;
    EXPECT_TRUE(file.Open(path.c_str(), 1));
    CEfStringTable strings;
    Loaded result;
    result.ok = strings.LoadFromFile(&file);
    file.Close();
    // Keys are read back through the public interface only; every key the cases name is listed.
    for (const char* key : {"A", "B", "Key", "My Key  ", "x"}) {
        // An absent key has a count of 0 and adds no entry, so the comparison with GetNumKeys
        // below finds keys outside this list.
        for (int i = 0; i < strings.GetNumStrings(key); ++i)
            result.table[key].push_back(strings.GetString(key, i));
    }
    EXPECT_EQ(static_cast<size_t>(strings.GetNumKeys()), result.table.size())
        << "a key the case did not expect";
    return result;
}

TEST(EfStringTableTest, ParsingCases) {
    const std::string s300(300, 's');
    // Input is taken in pieces of at most 255 bytes, and the byte after a full piece is dropped
    // even if it is not a line end: 300 bytes give 255, one lost and 44. What follows is parsed as
    // a fresh line, so *B after 255 s and a dropped - is a key, not text.
    struct Case {
        const char* name;
        std::string text;
        bool ok;
        Table table;
    } cases[] = {
        {"line feeds", "*A\none\ntwo\n", true, {{"A", {"one", "two"}}}},
        {"windows line ends", "*A\r\none\r\ntwo\r\n", true, {{"A", {"one", "two"}}}},
        {"carriage returns", "*A\rone\rtwo\r", true, {{"A", {"one", "two"}}}},
        {"indent dropped, trailing blanks kept",
         "*A\n  one  \n\t\n\n two\n",
         true,
         {{"A", {"one  ", "two"}}}},
        {"key keeps inner and trailing blanks", "*My Key  \nv\n", true, {{"My Key  ", {"v"}}}},
        {"long line splits at 255, the 256th dropped",
         "*A\n" + s300 + "\n",
         true,
         {{"A", {std::string(255, 's'), std::string(44, 's')}}}},
        {"255 bytes make one piece",
         "*A\n" + std::string(255, 's') + "\nnext\n",
         true,
         {{"A", {std::string(255, 's'), "next"}}}},
        {"256 bytes lose the last",
         "*A\n" + std::string(256, 's') + "\nnext\n",
         true,
         {{"A", {std::string(255, 's'), "next"}}}},
        {"continuation that starts a key",
         "*A\n" + std::string(255, 's') + "-*B\nb\n",
         true,
         {{"A", {std::string(255, 's')}}, {"B", {"b"}}}},
        {"keys gather across key lines",
         "*A\n1\n2\n*B\nb\n*A\n3\n4\n5\n",
         true,
         {{"A", {"1", "2", "3", "4", "5"}}, {"B", {"b"}}}},
        {"last line without line feed", "*A\none\ntwo", true, {{"A", {"one", "two"}}}},
        {"comments skipped", "*A\n; a comment * not a key\none\n  ;indented too\n", true, {{"A", {"one"}}}},
        {"bytes above 127 are text", "*A\n\xA0x\n", true, {{"A", {"\xA0x"}}}},
        {"empty file", "", true, {}},
        {"starts with a string line", "one\n*A\ntwo\n", false, {}},
        {"starts with a comment", "; heading\n*A\ntwo\n", false, {}},
        {"empty key stops, earlier strings stay", "*A\none\n*\ntwo\n", false, {{"A", {"one"}}}},
        {"string starting with 0 stops",
         "*A\none\n" + std::string(1, '\0') + "x\ntwo\n",
         false,
         {{"A", {"one"}}}},
    };
    for (const Case& c : cases) {
        const Loaded loaded = Load(c.text);
        EXPECT_EQ(loaded.ok, c.ok) << c.name;
        // Compared for refused files too, because strings read before the stop must still be
        // there.
        EXPECT_EQ(loaded.table, c.table) << c.name;
    }
}

TEST(EfStringTableTest, LongKeyLineKeepsItsFirstBytes) {
    CTestTempDir dir("zq7-strings");
    const std::string path = dir.PathOf("table.txt");
    std::ofstream(path, std::ios::binary) << "*" << std::string(299, 'k') << "\n";
    CHfcFile file;
    ASSERT_TRUE(file.Open(path.c_str(), 1));
    CEfStringTable strings;
    EXPECT_TRUE(strings.LoadFromFile(&file));
    // The piece limit counts the *, which leaves 254 k for the key. The 255th k is dropped and the
    // other 44 become the key's first string.
    const std::string key(254, 'k');
    ASSERT_EQ(strings.GetNumStrings(key.c_str()), 1);
    EXPECT_EQ(std::string(strings.GetString(key.c_str(), 0)), std::string(299 - 255, 'k'));
}

TEST(EfStringTableTest, LookupsOutsideTheTable) {
    CEfStringTable strings;
    strings.AddString("Key", "zero");
    EXPECT_FALSE(strings.AddString("Key", "one"));  // the answer is always false
    EXPECT_STREQ(strings.GetString("Key", 1), "one");
    EXPECT_EQ(strings.GetString("Key", -1), nullptr);
    EXPECT_EQ(strings.GetString("Key", 2), nullptr);
    EXPECT_EQ(strings.GetString("key", 0), nullptr);  // keys are case-sensitive
    EXPECT_EQ(strings.GetNumStrings("Missing"), 0);
    EXPECT_EQ(strings.GetString(nullptr, 0), nullptr);
    const char* zero = strings.GetString("Key", 0);
    for (int i = 0; i < 1000; ++i) strings.AddString("Key", "more");
    EXPECT_STREQ(zero, "zero") << "a text stays where it is while its list grows";

    strings.SetLocale(1);
    EXPECT_EQ(strings.GetNumKeys(), 0);
    strings.SetLocale(7);  // ignored
    EXPECT_EQ(strings.GetNumKeys(), 0);
    // Back to the table used at the start: the switch hid Key without deleting it.
    strings.SetLocale(-1);
    EXPECT_EQ(strings.GetNumKeys(), 1);
}

TEST(EfStringTableTest, NoFileLoadsNothing) {
    CEfStringTable strings;
    EXPECT_FALSE(strings.LoadFromFile(nullptr));
    EXPECT_EQ(strings.GetNumKeys(), 0);
}

}  // namespace
