#pragma once

#include "app/data/T2840DataProgress.h"
#include "app/midi/T2840DataProgressWindow.h"
#include "tests/support/HeadlessDialogs.h"

// The headless dialogs, with the data's long operations showing their progress windows as in the
// program; none again after the test.
class ProgressWindowTest : public HeadlessDialogTest {
protected:
    void SetUp() override {
        HeadlessDialogTest::SetUp();
        CT2840DataProgress::SetWindowMaker(T2840MakeDataProgressWindow);
    }
    void TearDown() override {
        CT2840DataProgress::SetWindowMaker(nullptr);
        HeadlessDialogTest::TearDown();
    }
};
