/*
 * Checks how a message box turns its button and icon numbers into an alert, and the alert's answer
 * back into a number. The headless dialog backend records each alert instead of showing it, so a
 * test queues an answer where it needs a certain one, makes the call, and reads the latest record.
 */
#include "platform/ui/HfcMessageBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/HfcBackends.h"
#include "platform/ui/headless/HfcHeadlessDialogBackend.h"

namespace {

class HfcMessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        HfcInstallHeadlessBackends();
        // The cast relies on the line before having installed the headless dialog backend.
        m_pDialogs = static_cast<CHfcHeadlessDialogBackend*>(HfcGetDialogBackend());
    }
    CHfcHeadlessDialogBackend* m_pDialogs = nullptr;
};

TEST_F(HfcMessageBoxTest, ButtonsAndIconsByNumber) {
    using Buttons = std::vector<std::string>;
    struct Case {
        long buttons, icon;
        Buttons shown;  // default first
        EHfcAlertIcon expectedIcon;
    };
    // Button numbers other than 0, 1 and 2, here 7 and -1, give all three buttons. The icon
    // doesn't follow from its number alone: icon 0 is a note with buttons 0 but no icon with
    // buttons 7.
    const Case cases[] = {
        {0, 0, {"OK"}, EHfcAlertIcon::kNote},
        {1, 1, {"OK", "Cancel"}, EHfcAlertIcon::kNone},
        {2, 3, {"Yes", "No"}, EHfcAlertIcon::kCaution},
        {0, 4, {"OK"}, EHfcAlertIcon::kStop},
        {1, 2, {"OK", "Cancel"}, EHfcAlertIcon::kNote},
        {7, 0, {"OK", "Cancel", "Other"}, EHfcAlertIcon::kNone},
        {-1, 3, {"OK", "Cancel", "Other"}, EHfcAlertIcon::kCaution},
        {2, 99, {"Yes", "No"}, EHfcAlertIcon::kNote},
    };
    for (const Case& c : cases) {
        // Cancel is queued even for the alerts with a single button, where the call must still
        // answer 1.
        m_pDialogs->QueueAlertAnswer(CHfcDialogBackend::kAlertCancel);
        const int answer = HfcMessageBox("the text", "the title", c.buttons, c.icon);
        const auto& shown = m_pDialogs->GetAlerts().back();
        EXPECT_EQ(shown.buttons, c.shown) << c.buttons << " " << c.icon;
        EXPECT_EQ(shown.icon, c.expectedIcon) << c.buttons << " " << c.icon;
        // The title is the message, the text below it.
        EXPECT_EQ(shown.message, "the title");
        EXPECT_EQ(shown.informative, "the text");
        // The platform's button number: 2 for the cancel button, the default where there is none.
        EXPECT_EQ(answer, c.shown.size() > 1 ? 2 : 1) << c.buttons;
    }
}

TEST_F(HfcMessageBoxTest, FormattedTextIsCutAndNoBackendMeansNoAlert) {
    const std::string longText(600, 'x');
    EXPECT_EQ(HfcMessageBoxFormated("%s: %d", "Title", longText.c_str(), 5), 1);
    // The 600 letters alone exceed the limit, so the text stops after 511 and the ": 5" is lost.
    EXPECT_EQ(m_pDialogs->GetAlerts().back().informative, std::string(511, 'x'));
    EXPECT_EQ(HfcMessageBoxFormatedForWindow(nullptr, "%d bytes", "Title", 42), 1);
    EXPECT_EQ(m_pDialogs->GetAlerts().back().informative, "42 bytes");
    EXPECT_EQ(m_pDialogs->GetAlerts().back().icon, EHfcAlertIcon::kNote);

    m_pDialogs->QueueAlertAnswer(CHfcDialogBackend::kAlertNotShown);
    // -1 can't be mistaken for a button, as those count from 1. An alert that wasn't shown and a
    // lack of any backend give the same answer.
    EXPECT_EQ(HfcMessageBox("text", "title", 0, 0), -1);
    // m_pDialogs isn't used after this; the next test's SetUp installs the backends and fetches
    // the pointer again.
    CHfcBackend<CHfcDialogBackend>::Install(nullptr);
    EXPECT_EQ(HfcMessageBox("text", "title", 0, 0), -1);
}

}  // namespace
