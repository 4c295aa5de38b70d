/*
 * Checks which alert the message box puts up for a key and a style, and which number it answers
 * for the button pressed. The fixture writes a small Messages.txt and points the resource lookup
 * at its folder, so a key has either a text known here or only its own name to show. Button
 * answers are queued before the box runs, and the recorded alerts are read afterwards. The last
 * test does without the fixture.
 */
#include "app/screens/T2840MessageBox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/core/T2840Exception.h"
#include "app/screens/T2840Alert.h"
#include "platform/core/HfcResourceFile.h"
#include "tests/support/ExceptionDisplay.h"
#include "tests/support/HeadlessDialogs.h"

namespace {

// The message box over a resources folder of the test's own, whose texts the test knows.
class T2840MessageBoxTest : public HeadlessDialogTest {
protected:
    void SetUp() override {
        HeadlessDialogTest::SetUp();
        m_sFolder = std::string(std::getenv("HOME")) + "/resources";
        std::filesystem::create_directories(m_sFolder);
        // The doubled backslash puts a backslash and an n into the file, which the alert shows as
        // a line break. The temporary stream closes at the end of the statement, so the file is
        // complete before the lookup turns to it.
        std::ofstream(m_sFolder + "/Messages.txt")
            << "MsgFileErrorNotEnoughChunks = Some data is missing.\\nSorry.\n"
               "MsgDumpWarningTransmitAllData = Send it all?\n";
        HfcMacSetBundle(m_sFolder.c_str());
    }
    void TearDown() override {
        // The setting does not belong to the fixture, so it is taken back here; otherwise later
        // tests would look for their texts in this folder.
        HfcMacSetBundle(nullptr);
        HeadlessDialogTest::TearDown();
    }
    CTestExceptionDisplay m_cErrors;
    std::string m_sFolder;
};

TEST_F(T2840MessageBoxTest, KeyAboveTheTableShowsNothing) {
    CT2840MessageBox box;
    EXPECT_EQ(box.Execute(CT2840MessageBox::kNumKeys, 34, nullptr), -1);
    // The largest unsigned value would be -1 if compared as signed, and would then pass a check
    // against the upper limit alone.
    EXPECT_EQ(box.Execute(0xFFFFFFFFu, 34, nullptr), -1);
    EXPECT_TRUE(m_pDialogs->GetAlerts().empty());
    EXPECT_EQ(m_pDialogs->GetBeepCount(), 0);
}

TEST_F(T2840MessageBoxTest, ShowsTheKeysTextOrTheKeyItself) {
    CT2840MessageBox box;
    EXPECT_EQ(box.Execute(14, 34, nullptr), 1);
    EXPECT_EQ(box.Execute(20, 34, nullptr), 1);  // no text in this folder
    ASSERT_EQ(m_pDialogs->GetAlerts().size(), 2u);
    EXPECT_EQ(m_pDialogs->GetAlerts()[0].message, "ZQ7+ Editor");
    EXPECT_EQ(m_pDialogs->GetAlerts()[0].informative, "Some data is missing.\nSorry.");
    EXPECT_EQ(m_pDialogs->GetAlerts()[1].informative, "MsgMidiErrorTimeout");
    EXPECT_EQ(m_pDialogs->GetBeepCount(), 2);
    EXPECT_STREQ(CT2840MessageBox::sm_aiKeyTable[35], "MsgWin32SaveAlert");
    EXPECT_STREQ(CT2840MessageBox::sm_aiKeyTable[CT2840MessageBox::kKeyFileChangedOnDisk],
                 "MsgFileWarningChangedOnDisk");
}

TEST_F(T2840MessageBoxTest, AnswerByStyleAndButton) {
    const int kDefault = CHfcDialogBackend::kAlertDefault, kCancel = CHfcDialogBackend::kAlertCancel,
              kOther = CHfcDialogBackend::kAlertOther, kNone = CHfcDialogBackend::kAlertNotShown;
    struct Case {
        unsigned style;
        int button;
        int answer;
    };
    const Case cases[] = {
        {0x22, kDefault, 1},  {0x22, kNone, 1},  // an error is acknowledged even when it cannot be shown
        {0x43, kDefault, 1},  {0x43, kCancel, 0},  {0x8C, kDefault, 2}, {0x8C, kCancel, 3},  // Escape is No
        {0x8C, kNone, -1},    {0x8D, kDefault, 2}, {0x8D, kCancel, 3},  {0x8D, kOther, 0},
        {0x25, kDefault, -1},
    };
    // Answers are handed out in the order queued, so both loops must walk the table the same way.
    for (const Case& c : cases) m_pDialogs->QueueAlertAnswer(c.button);
    CT2840MessageBox box;
    for (const Case& c : cases)
        EXPECT_EQ(box.Execute(32, c.style, nullptr), c.answer) << c.style << " " << c.button;
    const auto& confirmation = m_pDialogs->GetAlerts()[3];
    EXPECT_EQ(confirmation.informative, "Send it all?");
    EXPECT_EQ(confirmation.buttons, (std::vector<std::string>{"Yes", "No"}));
    EXPECT_EQ(confirmation.icon, EHfcAlertIcon::kCaution);
    EXPECT_EQ(m_pDialogs->GetAlerts()[0].buttons, (std::vector<std::string>{"OK"}));
    EXPECT_EQ(m_pDialogs->GetAlerts()[0].icon, EHfcAlertIcon::kStop);
}

TEST_F(T2840MessageBoxTest, NoBackendStillAcknowledgesErrors) {
    RemoveDialogs();
    CT2840MessageBox box;
    // 34 is 0x22 and 140 is 0x8C: the error counts as acknowledged, while the question gives -1,
    // neither Yes (2) nor No (3).
    EXPECT_EQ(box.Execute(1, 34, nullptr), 1);
    EXPECT_EQ(box.Execute(32, 140, nullptr), -1);
}

TEST_F(T2840MessageBoxTest, ExceptionsShowTheirKeyAsAStopAlert) {
    CT2840MessageBox::InstallExceptionDisplay();
    CT2840FileException(CT2840FileException::kNotEnoughChunks).DisplayErrorString();
    CT2840MidiException(13).DisplayErrorString();
    ASSERT_EQ(m_pDialogs->GetAlerts().size(), 2u);
    EXPECT_EQ(m_pDialogs->GetAlerts()[0].informative, "Some data is missing.\nSorry.");
    EXPECT_EQ(m_pDialogs->GetAlerts()[0].icon, EHfcAlertIcon::kStop);
    EXPECT_EQ(m_pDialogs->GetAlerts()[0].buttons, (std::vector<std::string>{"OK"}));
    // This folder has no text for that key, so the key itself stands in the alert.
    EXPECT_EQ(m_pDialogs->GetAlerts()[1].informative, "MsgUnknownError");
}

TEST_F(T2840MessageBoxTest, SaveQuestionForAnUnsavedDocument) {
    m_pDialogs->QueueAlertAnswer(CHfcDialogBackend::kAlertOther);
    CT2840Alert alert;
    // The other button answers 3 here, unlike the 0 it gives for style 0x8D in the box.
    EXPECT_EQ(alert.SaveAlert("Untitled", nullptr), 3);
    ASSERT_EQ(m_pDialogs->GetAlerts().size(), 1u);
    EXPECT_NE(m_pDialogs->GetAlerts()[0].message.find("Untitled"), std::string::npos);
}

// Every key has a text in the shipped messages, so the box never falls back to a bare key.
TEST(T2840MessageTexts, EveryKeyHasAShippedText) {
    for (unsigned key = 0; key < CT2840MessageBox::kNumKeys; ++key) {
        const std::string text = CT2840MessageBox::GetMessageText(key);
        // GetMessageText hands back the key when it finds no text, so equality means a missing
        // entry.
        EXPECT_NE(text, CT2840MessageBox::sm_aiKeyTable[key]) << key;
        EXPECT_FALSE(text.empty()) << key;
    }
}

}  // namespace
