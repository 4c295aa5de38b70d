/*
 * Checks the progress window on headless dialogs: the percentage it shows, its comment, and how a
 * Cancel reaches the listener. A Cancel only raises the listener's flag; the window stays up until
 * Destroy is called.
 */
#include "app/midi/T2840ProgressDialog.h"

#include <gtest/gtest.h>

#include "app/core/T2840ProgressDialogListener.h"
#include "tests/support/HeadlessDialogs.h"

namespace {

// A suite of its own for the tests that need a window, since GoogleTest does not allow TEST and
// TEST_F to share a suite name.
class T2840ProgressDialogTest : public HeadlessDialogTest {};

TEST(T2840ProgressDialog, PercentOfTheMaximum) {
    struct Case {
        int progress, maximum, percent;
    };
    // The percentage is cut, not rounded: 408 of 409 is 99.7 and gives 99, so 100 appears only at
    // the end. Results stay within 0 to 100, and a maximum of 0 counts as finished.
    const Case cases[] = {
        {100, 409, 24}, {0, 100, 0},   {409, 409, 100},          {408, 409, 99}, {5, 0, 100},
        {-3, 10, 0},    {12, 10, 100}, {30000000, 60000000, 50},  // beyond 32 bits when times 100
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CT2840ProgressDialog::Percent(c.progress, c.maximum), c.percent)
            << c.progress << "/" << c.maximum;
    }
}

TEST_F(T2840ProgressDialogTest, ShowsProgressCommentAndCancel) {
    CT2840ProgressDialogListener listener;
    CT2840ProgressDialog dialog;
    dialog.SetListener(&listener);
    dialog.ShowModalWindow(static_cast<void*>(nullptr), true, nullptr);
    CHfcHeadlessDialogWindow* w = m_pDialogs->FindWindow("DialogProgress");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->IsShown());
    EXPECT_TRUE(w->IsModal());

    dialog.SetProgress(100);
    EXPECT_EQ(w->GetItemValue(kT284, 9001), 100);  // against the first maximum of 100
    // A new maximum redraws the bar without another SetProgress: 100 of 409 is 24.
    dialog.SetMaxProgress(409);
    EXPECT_EQ(w->GetItemValue(kT284, 9001), 24);
    EXPECT_EQ(dialog.GetProgress(), 100);
    EXPECT_EQ(dialog.GetMaxProgress(), 409);

    dialog.SetComment("Sending...");
    char comment[64] = {};
    dialog.GetComment(comment, sizeof comment);
    EXPECT_STREQ(comment, "Sending...");

    // Escape is the Cancel button: nothing while it is disabled.
    dialog.SetCancelEnable(false);
    EXPECT_FALSE(w->Click(kT284, 9000));
    EXPECT_FALSE(w->PressKey("Escape"));
    EXPECT_FALSE(listener.IsProgressDialogCanceled());
    dialog.SetCancelEnable(true);
    EXPECT_TRUE(w->PressKey("Escape"));
    EXPECT_TRUE(listener.IsProgressDialogCanceled());
    listener.SetProgressDialogCanceled(false);
    EXPECT_TRUE(w->Click(kT284, 9000));
    EXPECT_TRUE(listener.IsProgressDialogCanceled());
    EXPECT_TRUE(dialog.HasWindow());  // the window stays until its owner ends it

    listener.SetProgressDialogCanceled(false);
    // A command the dialog does not know must not count as a Cancel.
    w->SendCommand(0x12345678);
    EXPECT_FALSE(listener.IsProgressDialogCanceled());
    w->SendCommand(CHfcDialogWindow::kCommandCancel);
    EXPECT_TRUE(listener.IsProgressDialogCanceled());

    dialog.Destroy();
    EXPECT_FALSE(dialog.HasWindow());
    EXPECT_EQ(m_pDialogs->FindWindow("DialogProgress"), nullptr);
}

TEST_F(T2840ProgressDialogTest, CancelWithoutListenerOrWindowIsHarmless) {
    CT2840ProgressDialog dialog;
    // Progress may be set before the window exists.
    dialog.SetProgress(50);  // no window yet
    dialog.ShowModalWindow(static_cast<void*>(nullptr), false, nullptr);
    CHfcHeadlessDialogWindow* w = m_pDialogs->FindWindow("DialogProgress");
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->IsModal());
    EXPECT_TRUE(w->Click(kT284, 9000));
    dialog.Destroy();
    // A second Destroy, with no window left, must do nothing.
    dialog.Destroy();
}

}  // namespace
