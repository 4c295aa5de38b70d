#include "platform/core/HfcPreferences.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/core/HfcStderrCapture.h"
#include "tests/support/CapturedStderr.h"
#include "tests/support/ChildProcess.h"

namespace {

const char kId[] = "Test Application";
// What a save that failed says, after the file's name.
const char kCouldNotBeSaved[] = ": the settings could not be saved: ";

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

// A value too long for the reader's buffer is read as the default, by ReadString and GetKey alike,
// and said on the standard error once per key for the store's life.
TEST(HfcPreferences, AValueThatDoesNotFitReadsAsTheDefaultAndIsToldOncePerKey) {
    CTestCapturedStderr err;
    {
        CHfcPreferences store;
        ASSERT_TRUE(store.Open(kId));
        store.WriteString("Name", "abcdef");
        store.WriteString("Other", "abcdef");
        char buffer[7];
        store.ReadString("Name", buffer, sizeof(buffer), "0123456789");
        EXPECT_STREQ(buffer, "abcdef");
        EXPECT_TRUE(store.GetKey("Name", buffer, sizeof(buffer)));
        EXPECT_STREQ(buffer, "abcdef");
        char small[6];
        store.ReadString("Name", small, sizeof(small), "0123456789");
        EXPECT_STREQ(small, "01234");
        EXPECT_FALSE(store.GetKey("Name", small, sizeof(small))) << "not the value cut short";
        EXPECT_STREQ(small, "");
        EXPECT_FALSE(store.GetKey("Other", small, sizeof(small)));
        store.ReadString("Missing", small, sizeof(small), nullptr);
        EXPECT_STREQ(small, "");
    }
    CHfcPreferences again;
    ASSERT_TRUE(again.Open(kId));
    char small[6];
    again.ReadString("Name", small, sizeof(small), "x");
    const std::string line = "zq7-editor: " + CHfcPreferences::GetStorePath() + ": the setting ";
    const std::string tooLong = " was too long and is taken as its default\n";
    EXPECT_EQ(err.Text(), line + "Name" + tooLong + line + "Other" + tooLong + line + "Name" + tooLong);
}

TEST(HfcPreferences, NothingIsReadOrWrittenWhileClosedOrForBadKeysAndValues) {
    CTestCapturedStderr err;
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
    store.WriteString("Text", "\xff\xfe");  // told once
    store.Close();
    EXPECT_FALSE(std::filesystem::exists(CHfcPreferences::GetStorePath()));
    // Each text dropped is told once, with its key and why; names that can't be keys are the
    // program's own mistakes and refused without a word.
    const std::string line = "zq7-editor: " + CHfcPreferences::GetStorePath() + ": the setting ";
    std::string expected = line + "Text was not saved: the settings are not open\n";
    expected += line + "Text was not saved: there is no text to save\n";
    expected += line + "Text was not saved: its text is not valid UTF-8\n";
    EXPECT_EQ(err.Text(), expected);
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
    CTestCapturedStderr notices;
    ASSERT_TRUE(store.Open(kId));
    store.WriteInteger("Number", 3);
    EXPECT_FALSE(store.Synchronize());
    store.Close();  // fails, and says so
    // Reopened, the store still holds the change; the next save writes it with the new one.
    ASSERT_TRUE(store.Open(kId));
    EXPECT_EQ(store.ReadInteger("Number", -1), 3);
    store.WriteInteger("Other", 4);
    store.Close();
    EXPECT_EQ(notices.PassOnAllBut({kCouldNotBeSaved}).size(), 3u);
    ASSERT_TRUE(store.Open(kId));
    std::filesystem::remove(folder);
    store.WriteInteger("Last", 5);
    store.Close();
    const std::string text = ReadStoreFile();
    EXPECT_NE(text.find("Number=3"), std::string::npos);
    EXPECT_NE(text.find("Other=4"), std::string::npos);
    EXPECT_NE(text.find("Last=5"), std::string::npos);
    // The file is read once: a later open goes on from the store in memory, and writes it whole.
    WriteStoreFile("[Test Application]\nNumber=9\n");
    ASSERT_TRUE(store.Open(kId));
    EXPECT_EQ(store.ReadInteger("Number", -1), 3);
    store.WriteInteger("After", 6);
    store.Close();
    EXPECT_EQ(ReadStoreFile(), "[Test Application]\nNumber=3\nOther=4\nLast=5\nAfter=6\n");
}

TEST(HfcPreferences, AFailedSaveIsTriedAgainRatherThanReportedDoneLater) {
    const std::filesystem::path folder = BlockStoreFolder();
    CHfcPreferences store;
    ASSERT_TRUE(store.Open(kId));
    store.WriteInteger("Number", 3);
    CTestCapturedStderr notices;
    EXPECT_FALSE(store.Synchronize());
    EXPECT_FALSE(store.Synchronize());
    EXPECT_EQ(notices.PassOnAllBut({kCouldNotBeSaved}).size(), 2u);
    // Once the folder can be made, the pending change reaches the file.
    std::filesystem::remove(folder);
    EXPECT_TRUE(store.Synchronize());
    EXPECT_NE(ReadStoreFile().find("Number=3"), std::string::npos);
}

namespace {

// Counts the lines of text that hold what.
int LinesWith(const std::string& text, const std::string& what) {
    int count = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) count += line.find(what) != std::string::npos;
    return count;
}

}  // namespace

// Lines the key file's parser refuses (a garbage first line, a "; comment", a line without '=', a
// line that is not UTF-8, a broken group) are skipped for reading and written back as they were, in
// their places; keys and groups of others are kept, and only the line of the key written changes.
TEST(HfcPreferences, LinesThatDoNotParseAreSkippedAndWrittenBackInTheirPlaces) {
    const std::string before =
        "garbage first line\n"
        "[Test Application]\n"
        "; a comment of another kind\n"
        "Port=ZQ7+ - MIDI In\n"
        "a line without an equals sign\n"
        "Bad\xff\xfe=1\n"
        "Unknown = kept as it is  \n"
        "Number = 12\n"
        "[broken group\n"
        "Hidden=5\n"
        "[Other]\n"
        "Key=value\n";
    WriteStoreFile(before);
    CHfcPreferences store;
    ASSERT_TRUE(store.Open(kId));
    char port[64];
    store.ReadString("Port", port, sizeof port, "");
    EXPECT_STREQ(port, "ZQ7+ - MIDI In");
    EXPECT_EQ(store.ReadInteger("Number", 0), 12);
    // A key after a broken group line belongs to no group.
    EXPECT_EQ(store.ReadInteger("Hidden", -1), -1);
    store.WriteInteger("Number", 13);
    store.WriteString("Text", " two\\lines\nhere");
    ASSERT_TRUE(store.Synchronize());
    std::string after = before;
    after.replace(after.find("Number = 12"), 11, "Number=13\nText=\\stwo\\\\lines\\nhere");
    EXPECT_EQ(ReadStoreFile(), after);
    store.Close();

    CHfcPreferences again;
    ASSERT_TRUE(again.Open(kId));
    char text[64];
    again.ReadString("Text", text, sizeof text, "");
    EXPECT_STREQ(text, " two\\lines\nhere");
}

// A store file that can't be read at all is said once on stderr with its name; every key reads as
// its default, changes are held in memory, and the file is never written over. A pipe there never
// holds the open up: the case runs in a child under an alarm.
TEST(HfcPreferences, AFileThatCantBeReadIsToldOnceAndNeverWrittenOver) {
    const std::string path = CHfcPreferences::GetStorePath();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* reason;
    };
    const Case cases[] = {
        {"binary", [] { WriteStoreFile(std::string("[Test Application]\nNumber=1\n\0\x01\x02", 31)); },
         "not text"},
        {"large",
         [] {
             WriteStoreFile("[Test Application]\nNumber=1\n" +
                            std::string(CHfcPreferences::kMaxFileSize, '#'));
         },
         "larger than 1 MB"},
        {"folder", [&] { std::filesystem::create_directory(path); }, "it is a folder"},
        {"pipe", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, "not a regular file"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(path);
        c.make();
        std::error_code error;
        const auto kind = std::filesystem::symlink_status(path).type();
        const auto size = std::filesystem::file_size(path, error);
        const int status = RunInChildProcess([&] {
            alarm(10);
            CHfcStderrCapture capture;
            if (!capture.Begin()) return 90;
            std::string said;
            int wrong = 0;
            {
                CHfcPreferences store;
                if (!store.Open(kId)) return 91;
                if (store.ReadInteger("Number", 7) != 7) wrong |= 1;
                store.WriteInteger("Number", 3);
                if (store.ReadInteger("Number", 7) != 3) wrong |= 2;
                if (store.Synchronize() || store.GetWriteError().empty()) wrong |= 4;
                store.Close();
                store.Open(kId);
                store.WriteInteger("Other", 4);
            }
            said = capture.End();
            if (LinesWith(said, path) != 1 || LinesWith(said, c.reason) != 1) wrong |= 8;
            return wrong;
        });
        EXPECT_EQ(status, 0) << c.name << (status == -SIGALRM ? ": the open waited" : "")
                             << " (bits: 1 default, 2 memory, 4 written, 8 told)";
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), kind) << c.name;
        std::error_code again;
        EXPECT_EQ(std::filesystem::file_size(path, again), size) << c.name;
    }
    std::filesystem::remove_all(path);
}

// A failed write is said on stderr with the file and the reason, each time; the store tells why.
TEST(HfcPreferences, AFailedWriteIsToldWithTheFileAndTheReason) {
    BlockStoreFolder();
    CTestCapturedStderr closing;
    {
        CHfcPreferences store;
        ASSERT_TRUE(store.Open(kId));
        store.WriteInteger("Number", 3);
        CTestCapturedStderr capture;
        EXPECT_FALSE(store.Synchronize());
        EXPECT_FALSE(store.Synchronize());
        const std::string said = capture.Text();
        EXPECT_EQ(LinesWith(said, CHfcPreferences::GetStorePath() + kCouldNotBeSaved), 2) << said;
        EXPECT_EQ(store.GetWriteError(), "not a directory");
    }
    // Its end tries once more, and says so too.
    EXPECT_EQ(closing.PassOnAllBut({kCouldNotBeSaved}).size(), 1u);
}

// A store file that is a link (a set of dotfiles kept elsewhere) stays a link: the file it names is
// written.
TEST(HfcPreferences, ALinkedStoreFileIsWrittenThroughTheLink) {
    const std::filesystem::path path = CHfcPreferences::GetStorePath();
    const std::filesystem::path dotfiles = path.parent_path().parent_path() / "dotfiles";
    std::filesystem::create_directories(dotfiles);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(dotfiles / "editor.ini") << "[Test Application]\nNumber=1\n";
    std::filesystem::create_symlink("../dotfiles/editor.ini", path);
    {
        CHfcPreferences store;
        ASSERT_TRUE(store.Open(kId));
        EXPECT_EQ(store.ReadInteger("Number", 0), 1);
        store.WriteInteger("Number", 2);
    }
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    std::ifstream in(dotfiles / "editor.ini");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "[Test Application]\nNumber=2\n");
}
