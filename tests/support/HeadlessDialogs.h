#pragma once

#include <gtest/gtest.h>

#include "platform/ui/headless/HfcHeadlessDialogBackend.h"

// A test whose dialogs run on the headless backend, installed for the test's length.
class HeadlessDialogTest : public ::testing::Test {
protected:
    void SetUp() override { CHfcDialogBackend::Install(&m_cDialogs); }
    void TearDown() override { CHfcDialogBackend::Install(nullptr); }

    static constexpr uint32_t kT284 = 0x54323834;
    CHfcHeadlessDialogBackend m_cDialogs;
};
