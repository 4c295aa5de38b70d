/*
 * Runs the settings object against a real store file and checks what it reads, what its setters
 * save and what it does with values it cannot use. A test that needs stored values writes the file
 * first and then calls Create, since the values are taken from the file there and not read again.
 * What a setter saved is checked through a separately opened store or a second settings object, so
 * that the first object's memory cannot hide a missing write.
 */
#include "app/core/T2840PreferencesData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/HfcPreferences.h"
#include "tests/support/CapturedStderr.h"

namespace {

// Replaces the whole file, so keys from an earlier call are gone. The folder is made first because
// ofstream creates no folders, and the temporary stream closes at the end of its statement, so the
// text is on disk before the caller goes on.
void WriteStoreFile(const std::string& body) {
    std::filesystem::create_directories(std::filesystem::path(CHfcPreferences::GetStorePath()).parent_path());
    std::ofstream(CHfcPreferences::GetStorePath()) << "[VRELL ZQ7+ Editor]\n" << body;
}

// Opens a store of its own on each call, so it sees what was saved and not what a settings object
// holds. The buffer has room for the 300-character name used below, and the default marks a key
// that is absent.
std::string StoredString(const char* key) {
    CHfcPreferences store;
    store.Open(CT2840PreferencesData::kApplicationId);
    char text[1024];
    store.ReadString(key, text, sizeof(text), "<missing>");
    return text;
}

// The default -999 is a value no test stores, so getting it back means that the key is not in the
// file.
int StoredInteger(const char* key) {
    CHfcPreferences store;
    store.Open(CT2840PreferencesData::kApplicationId);
    return store.ReadInteger(key, -999);
}

}  // namespace

TEST(T2840PreferencesData, AFreshInstallationReadsTheDefaults) {
    CT2840PreferencesData prefs;
    ASSERT_TRUE(prefs.Create());
    EXPECT_TRUE(prefs.GetWarnBeforeTransmit());
    EXPECT_TRUE(prefs.GetWarnBeforeTransmitMacOSX7());
    EXPECT_FALSE(prefs.GetUseDirectAccess());
    EXPECT_EQ(prefs.GetWindowX(), 50);
    EXPECT_EQ(prefs.GetWindowY(), 50);
    EXPECT_EQ(prefs.GetAudioBufferSize(), 8192);
    EXPECT_TRUE(prefs.GetAutoDetect());
    EXPECT_STREQ(prefs.GetMidiInDeviceName(), "");
    EXPECT_STREQ(prefs.GetMidiOutDeviceName(), "");
    // A stored device index starts at -2 but a cached one at -1, so the two defaults must not be
    // merged.
    EXPECT_EQ(prefs.GetMidiInDeviceIndex(), -2);
    EXPECT_EQ(prefs.GetMidiOutDeviceIndex(), -2);
    EXPECT_STREQ(prefs.GetCacheMidiInDeviceName(), "");
    EXPECT_STREQ(prefs.GetCacheMidiOutDeviceName(), "");
    EXPECT_EQ(prefs.GetCacheMidiInDeviceIndex(), -1);
    EXPECT_EQ(prefs.GetCacheMidiOutDeviceIndex(), -1);
    // Reading alone writes nothing.
    EXPECT_FALSE(std::filesystem::exists(CHfcPreferences::GetStorePath()));
}

TEST(T2840PreferencesData, EverySetterReachesTheDiskAtOnce) {
    CT2840PreferencesData prefs;
    ASSERT_TRUE(prefs.Create());
    // A negative position is kept as it is, not clamped to 0.
    prefs.SetWindowX(-20);
    prefs.SetWindowY(640);
    prefs.SetAutoDetect(false);
    prefs.SetMidiInDeviceName("Unit - Port 1");
    prefs.SetMidiInDeviceIndex(3);
    prefs.SetMidiOutDeviceName("Unit - Port 2");
    // Index 0 is a real choice and has to be stored as such, distinct from the default -2.
    prefs.SetMidiOutDeviceIndex(0);
    prefs.SetUseDirectAccess(true);
    prefs.SetWarnBeforeTransmit(false);
    prefs.SetWarnBeforeTransmitMacOSX7(false);
    prefs.SetAudioBufferSize(4096);
    // The cache is never stored.
    prefs.SetCacheMidiInDeviceName("Cached");
    prefs.SetCacheMidiInDeviceIndex(1);

    // The key names as stored, booleans as 0 and 1.
    EXPECT_EQ(StoredInteger("MainWindow-X"), -20);
    EXPECT_EQ(StoredInteger("MainWindow-Y"), 640);
    EXPECT_EQ(StoredInteger("MidiDeviceAutoDetect"), 0);
    // The key's spelling is part of the file format: with another one, names already saved under
    // it would no longer be found.
    EXPECT_EQ(StoredString("MidiInDeviecName"), "Unit - Port 1");
    EXPECT_EQ(StoredInteger("MidiInDeviceIndex"), 3);
    EXPECT_EQ(StoredString("MidiOutDeviceName"), "Unit - Port 2");
    EXPECT_EQ(StoredInteger("MidiOutDeviceIndex"), 0);
    EXPECT_EQ(StoredInteger("UseDirectAccess"), 1);
    EXPECT_EQ(StoredInteger("WarnBeforeTransmit"), 0);
    EXPECT_EQ(StoredInteger("WarnBeforeTransmitMacOSX7"), 0);
    EXPECT_EQ(StoredInteger("AudioBufferSize"), 4096);

    // The first object is still alive, but this one can know its values only from the file.
    CT2840PreferencesData next;
    ASSERT_TRUE(next.Create());
    EXPECT_EQ(next.GetWindowX(), -20);
    EXPECT_EQ(next.GetWindowY(), 640);
    EXPECT_FALSE(next.GetAutoDetect());
    EXPECT_STREQ(next.GetMidiInDeviceName(), "Unit - Port 1");
    EXPECT_EQ(next.GetMidiInDeviceIndex(), 3);
    EXPECT_STREQ(next.GetMidiOutDeviceName(), "Unit - Port 2");
    EXPECT_EQ(next.GetMidiOutDeviceIndex(), 0);
    EXPECT_TRUE(next.GetUseDirectAccess());
    EXPECT_FALSE(next.GetWarnBeforeTransmit());
    EXPECT_FALSE(next.GetWarnBeforeTransmitMacOSX7());
    EXPECT_EQ(next.GetAudioBufferSize(), 4096);
    // Whatever an earlier run detected, the cache starts empty.
    EXPECT_STREQ(next.GetCacheMidiInDeviceName(), "");
    EXPECT_EQ(next.GetCacheMidiInDeviceIndex(), -1);
}

TEST(T2840PreferencesData, SettingsThatCouldNotBeSavedAreWrittenWithTheNextSetting) {
    // A plain file where the store's folder belongs makes every save fail.
    const std::filesystem::path folder = std::filesystem::path(CHfcPreferences::GetStorePath()).parent_path();
    // The folder has to go with all it holds before a plain file can take its name; its parent
    // must exist for that file to be created.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder.parent_path());
    std::ofstream(folder.string()) << "not a folder";
    CT2840PreferencesData prefs;
    // Create succeeds even though no store can be read from this path.
    ASSERT_TRUE(prefs.Create());
    CTestCapturedStderr notices;
    prefs.SetWindowX(123);
    prefs.SetMidiInDeviceName("Unit - Port 1");
    EXPECT_EQ(prefs.GetWindowX(), 123);
    // Two setters make two failed saves and so two notices, while the value set stays in force in
    // memory.
    EXPECT_EQ(notices.PassOnAllBut({": the settings could not be saved: not a directory"}).size(), 2u);

    // With the plain file gone the folder can be made again. Only the Y position is set now, yet
    // the X position and the name arrive with it, because a save writes all that the store holds.
    std::filesystem::remove(folder);
    prefs.SetWindowY(456);
    EXPECT_EQ(StoredInteger("MainWindow-Y"), 456);
    EXPECT_EQ(StoredInteger("MainWindow-X"), 123);
    EXPECT_EQ(StoredString("MidiInDeviecName"), "Unit - Port 1");
}

TEST(T2840PreferencesData, StoredValuesOfTheWrongKindReadAsDefaults) {
    // Text and an empty value both count as no number, so each of these keys falls back to its own
    // default.
    WriteStoreFile(
        "MidiOutDeviceIndex=two\nMidiInDeviceIndex=\nWarnBeforeTransmit=7\nWarnBeforeTransmitMacOSX7=0\n"
        "MainWindow-X=x\n");
    CT2840PreferencesData prefs;
    ASSERT_TRUE(prefs.Create());
    EXPECT_EQ(prefs.GetMidiOutDeviceIndex(), -2);
    EXPECT_EQ(prefs.GetMidiInDeviceIndex(), -2);
    EXPECT_EQ(prefs.GetWindowX(), 50);
    // Any non-zero number reads as true.
    EXPECT_TRUE(prefs.GetWarnBeforeTransmit());
    // The default here is true, so false shows that the stored 0 was really read.
    EXPECT_FALSE(prefs.GetWarnBeforeTransmitMacOSX7());
}

TEST(T2840PreferencesData, AudioBufferSizeIsCheckedOnWritingAndOnReading) {
    struct Case {
        const char* stored;
        int read;
    };
    // The lower bound is exclusive and the upper inclusive: 128 is refused and 129 taken, 1048576
    // taken and 1048577 refused. A refused size becomes the default 8192, not the nearest bound.
    const Case cases[] = {{"128", 8192},     {"129", 129},  {"-5", 8192},        {"1048576", 1048576},
                          {"1048577", 8192}, {"abc", 8192}, {"2147483647", 8192}};
    for (const Case& c : cases) {
        WriteStoreFile(std::string("AudioBufferSize=") + c.stored + "\n");
        CT2840PreferencesData prefs;
        ASSERT_TRUE(prefs.Create());
        EXPECT_EQ(prefs.GetAudioBufferSize(), c.read) << c.stored;
    }
    // Without a file the next object starts with no stored size, so a key found later can only
    // come from its setter.
    std::filesystem::remove(CHfcPreferences::GetStorePath());

    CT2840PreferencesData prefs;
    ASSERT_TRUE(prefs.Create());
    // A refused size changes neither the value held nor the file, where the key stays absent.
    prefs.SetAudioBufferSize(128);
    EXPECT_EQ(prefs.GetAudioBufferSize(), 8192);
    EXPECT_EQ(StoredInteger("AudioBufferSize"), -999);
    prefs.SetAudioBufferSize(129);
    EXPECT_EQ(prefs.GetAudioBufferSize(), 129);
    EXPECT_EQ(StoredInteger("AudioBufferSize"), 129);
}

TEST(T2840PreferencesData, LongNamesAreStoredWholeAndHeldCut) {
    const std::string longName(300, 'n');
    CT2840PreferencesData prefs;
    ASSERT_TRUE(prefs.Create());
    prefs.SetMidiOutDeviceName(longName.c_str());
    prefs.SetCacheMidiInDeviceName(longName.c_str());
    // The object holds at most 255 characters of a name, but the store is given all 300, so the
    // cut must not happen before saving.
    EXPECT_EQ(std::string(prefs.GetMidiOutDeviceName()), longName.substr(0, 255));
    EXPECT_EQ(std::string(prefs.GetCacheMidiInDeviceName()), longName.substr(0, 255));
    EXPECT_EQ(StoredString("MidiOutDeviceName"), longName);

    CT2840PreferencesData next;
    ASSERT_TRUE(next.Create());
    // Reading the whole name back cuts it again at the same length.
    EXPECT_EQ(std::string(next.GetMidiOutDeviceName()), longName.substr(0, 255));
}

// The settings are read from the file once: each setter writes the file from what the store holds,
// without reading it again (a change made to the file meanwhile by hand is not taken).
TEST(T2840PreferencesData, SettersWriteFromTheStoreInMemoryWithoutReadingTheFileAgain) {
    WriteStoreFile("MidiOutDeviceName=ZQ7+ - MIDI In\nUnknownKey=kept\n");
    CT2840PreferencesData prefs;
    ASSERT_TRUE(prefs.Create());
    // This edit comes after Create, so the object's store still holds the first text, and the next
    // save overwrites the edit.
    WriteStoreFile("MidiOutDeviceName=changed by hand\n");
    prefs.SetWindowX(5);
    std::ifstream in(CHfcPreferences::GetStorePath());
    // Comparing the whole text also shows that unknown keys survive, that the order is kept and
    // that a new key goes at the end.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
              "[VRELL ZQ7+ Editor]\nMidiOutDeviceName=ZQ7+ - MIDI In\nUnknownKey=kept\nMainWindow-X=5\n");
}

// A number outside its range is taken as the nearest bound (the user who wrote 8 meant a small
// history); only what is no number is the default.
TEST(T2840PreferencesData, TheHistoryBoundsAreClampedToTheirRangesOrTakenAsTheDefaults) {
    struct Case {
        const char* stored;
        int steps;
        int megabytes;
    };
    // Steps run from 0 to 10000 and megabytes from 16 to 4096. A value with trailing text, such as
    // 1e3 or 12x, is no number, so its leading digits are not used. 4294967796 is 2 to the 32nd
    // plus 500: cut to 32 bits it would read as 500, so the clamp has to see the full number.
    const Case cases[] = {
        {"", 500, 256},
        {"UndoHistorySteps=0\nUndoHistoryMegabytes=16\n", 0, 16},
        {"UndoHistorySteps=10000\nUndoHistoryMegabytes=4096\n", 10000, 4096},
        {"UndoHistorySteps=10001\nUndoHistoryMegabytes=15\n", 10000, 16},
        {"UndoHistorySteps=-3\nUndoHistoryMegabytes=8\n", 0, 16},
        {"UndoHistorySteps=-1\nUndoHistoryMegabytes=4097\n", 0, 4096},
        {"UndoHistorySteps=many\nUndoHistoryMegabytes=1e3\n", 500, 256},
        {"UndoHistorySteps=\nUndoHistoryMegabytes= 12x\n", 500, 256},
        {"UndoHistorySteps=4294967796\nUndoHistoryMegabytes=-4294967552\n", 10000, 16},
    };
    for (const Case& c : cases) {
        WriteStoreFile(c.stored);
        CT2840PreferencesData prefs;
        ASSERT_TRUE(prefs.Create());
        EXPECT_EQ(prefs.GetUndoHistorySteps(), c.steps) << c.stored;
        EXPECT_EQ(prefs.GetUndoHistoryMegabytes(), c.megabytes) << c.stored;
    }
    std::filesystem::remove(CHfcPreferences::GetStorePath());
}

// The zoom is kept as the percent of a step; anything else in the file counts as none chosen,
// and a setter's value that is no step leaves the file as it is.
TEST(T2840PreferencesData, TheZoomIsAStepOrNoneChosen) {
    struct Case {
        const char* stored;
        int read;
    };
    // 130 lies between valid percents but is not rounded to one; it reads as 0, which stands for
    // none chosen.
    for (const Case& c : {Case{"Zoom=150\n", 150}, Case{"Zoom=75\n", 75}, Case{"Zoom=130\n", 0},
                          Case{"Zoom=0\n", 0}, Case{"Zoom=x\n", 0}, Case{"", 0}}) {
        // Written anew in each round, since the round before left 175 in the file.
        WriteStoreFile(c.stored);
        CT2840PreferencesData prefs;
        ASSERT_TRUE(prefs.Create());
        EXPECT_EQ(prefs.GetZoom(), c.read) << c.stored;
        // The refused 130 must leave the earlier value standing, whether that is a step or 0; the
        // 175 after it shows that a valid step is still saved.
        prefs.SetZoom(130);
        EXPECT_EQ(prefs.GetZoom(), c.read) << c.stored;
        prefs.SetZoom(175);
        EXPECT_EQ(StoredInteger("Zoom"), 175) << c.stored;
    }
    std::filesystem::remove(CHfcPreferences::GetStorePath());
}
