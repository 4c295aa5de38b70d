#include "platform/core/HfcPreferences.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

const char kId[] = "Test Application";

std::string ReadStoreFile() {
    std::ifstream in(CHfcPreferences::GetStorePath());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteStoreFile(const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(CHfcPreferences::GetStorePath()).parent_path());
    std::ofstream(CHfcPreferences::GetStorePath()) << text;
}

// Puts a plain file where the store's folder should be, so that saving fails; answers its path.
std::filesystem::path BlockStoreFolder() {
    const std::filesystem::path folder = std::filesystem::path(CHfcPreferences::GetStorePath()).parent_path();
    std::filesystem::create_directories(folder.parent_path());
    std::ofstream(folder.string()) << "not a folder";
    return folder;
}

}  // namespace

TEST(HfcPreferences, StoreLivesInTheUserConfigurationFolder) {
    const std::string path = CHfcPreferences::GetStorePath();
    ASSERT_NE(getenv("XDG_CONFIG_HOME"), nullptr);
    EXPECT_EQ(path, std::string(getenv("XDG_CONFIG_HOME")) + "/zq7-editor/preferences.ini");
}

TEST(HfcPreferences, ValuesSurviveCloseAndReopen) {
    {
        CHfcPreferences store;
        ASSERT_TRUE(store.Open(kId));
        store.WriteInteger("Number", -1234);
        store.WriteLong("Long", 77);
        store.WriteString("Text", "a = b ; [c]\nd");
        EXPECT_TRUE(store.SetKey("Other", "x"));
    }  // the destructor closes and writes
    EXPECT_NE(ReadStoreFile().find("[Test Application]"), std::string::npos);

    CHfcPreferences store;
    ASSERT_TRUE(store.Open(kId));
    EXPECT_EQ(store.ReadInteger("Number", 0), -1234);
    EXPECT_EQ(store.ReadLong("Long", 0), 77);
    char text[64];
    store.ReadString("Text", text, sizeof(text), "default");
    EXPECT_STREQ(text, "a = b ; [c]\nd");
    EXPECT_TRUE(store.GetKey("Other", text, sizeof(text)));
    EXPECT_STREQ(text, "x");
    EXPECT_FALSE(store.GetKey("Missing", text, sizeof(text)));
}

TEST(HfcPreferences, ValuesThatAreNotNumbersReadAsTheDefault) {
    WriteStoreFile(
        "[Test Application]\nWord=abc\nTail=12abc\nEmpty=\nSpaced= 42 "
        "\nHuge=99999999999\nSmall=-99999999999\n"
        "Fraction=1.5\n");
    CHfcPreferences store;
    ASSERT_TRUE(store.Open(kId));
    EXPECT_EQ(store.ReadInteger("Word", 7), 7);
    EXPECT_EQ(store.ReadInteger("Tail", 7), 7);
    EXPECT_EQ(store.ReadInteger("Empty", 7), 7);
    EXPECT_EQ(store.ReadInteger("Fraction", 7), 7);
    EXPECT_EQ(store.ReadInteger("Missing", 7), 7);
    EXPECT_EQ(store.ReadInteger("Spaced", 7), 42);
    // Held at the ends of the 32-bit range.
    EXPECT_EQ(store.ReadInteger("Huge", 7), 2147483647);
    EXPECT_EQ(store.ReadLong("Small", 7), -2147483648L);
}

TEST(HfcPreferences, ReadStringFallsBackToTheCutDefaultWhenTheValueDoesNotFit) {
    CHfcPreferences store;
    ASSERT_TRUE(store.Open(kId));
    store.WriteString("Name", "abcdef");
    char buffer[7];
    store.ReadString("Name", buffer, sizeof(buffer), "0123456789");
    EXPECT_STREQ(buffer, "abcdef");
    char small[6];
    store.ReadString("Name", small, sizeof(small), "0123456789");
    EXPECT_STREQ(small, "01234");
    store.ReadString("Missing", small, sizeof(small), nullptr);
    EXPECT_STREQ(small, "");
}

TEST(HfcPreferences, NothingIsReadOrWrittenWhileClosedOrForBadKeysAndValues) {
    CHfcPreferences closed;
    closed.WriteInteger("Number", 5);
    EXPECT_FALSE(closed.SetKey("Text", "x"));
    EXPECT_EQ(closed.ReadInteger("Number", 9), 9);
    EXPECT_FALSE(std::filesystem::exists(CHfcPreferences::GetStorePath()));

    EXPECT_FALSE(closed.Open(nullptr));
    EXPECT_FALSE(closed.Open(""));
    EXPECT_FALSE(closed.Open("Bad]Group"));

    CHfcPreferences store;
    ASSERT_TRUE(store.Open(kId));
    for (const char* key : {"", "a=b", "line\nbreak", "[x]", "#comment", " padded"}) {
        EXPECT_FALSE(store.SetKey(key, "v")) << key;
        store.WriteInteger(key, 1);
    }
    EXPECT_FALSE(store.SetKey("Text", nullptr));
    EXPECT_FALSE(store.SetKey("Text", "\xff\xfe"));
    store.Close();
    EXPECT_FALSE(std::filesystem::exists(CHfcPreferences::GetStorePath()));
}

TEST(HfcPreferences, WritingKeepsOtherGroupsAndReplacesTheFileWhole) {
    WriteStoreFile("# kept\n[Another]\nKey=1\n");
    {
        CHfcPreferences store;
        ASSERT_TRUE(store.Open(kId));
        store.WriteInteger("Number", 3);
        EXPECT_TRUE(store.Synchronize());
    }
    const std::string text = ReadStoreFile();
    EXPECT_NE(text.find("# kept"), std::string::npos);
    EXPECT_NE(text.find("[Another]\nKey=1"), std::string::npos);
    EXPECT_NE(text.find("Number=3"), std::string::npos);
    // No temporary file is left beside the store.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(CHfcPreferences::GetStorePath()).parent_path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST(HfcPreferences, ChangesACloseCouldNotSaveGoWithTheNextSave) {
    const std::filesystem::path folder = BlockStoreFolder();
    CHfcPreferences store;
    ASSERT_TRUE(store.Open(kId));
    store.WriteInteger("Number", 3);
    EXPECT_FALSE(store.Synchronize());
    store.Close();  // fails quietly
    // Reopened, the store still holds the change; the next save writes it with the new one.
    ASSERT_TRUE(store.Open(kId));
    EXPECT_EQ(store.ReadInteger("Number", -1), 3);
    store.WriteInteger("Other", 4);
    store.Close();
    ASSERT_TRUE(store.Open(kId));
    std::filesystem::remove(folder);
    store.WriteInteger("Last", 5);
    store.Close();
    const std::string text = ReadStoreFile();
    EXPECT_NE(text.find("Number=3"), std::string::npos);
    EXPECT_NE(text.find("Other=4"), std::string::npos);
    EXPECT_NE(text.find("Last=5"), std::string::npos);
    // Once saved, the store reads the file again on opening.
    WriteStoreFile("[Test Application]\nNumber=9\n");
    ASSERT_TRUE(store.Open(kId));
    EXPECT_EQ(store.ReadInteger("Number", -1), 9);
}

TEST(HfcPreferences, AFailedSaveIsTriedAgainRatherThanReportedDoneLater) {
    const std::filesystem::path folder = BlockStoreFolder();
    CHfcPreferences store;
    ASSERT_TRUE(store.Open(kId));
    store.WriteInteger("Number", 3);
    EXPECT_FALSE(store.Synchronize());
    EXPECT_FALSE(store.Synchronize());
    // Once the folder can be made, the pending change reaches the file.
    std::filesystem::remove(folder);
    EXPECT_TRUE(store.Synchronize());
    EXPECT_NE(ReadStoreFile().find("Number=3"), std::string::npos);
}
