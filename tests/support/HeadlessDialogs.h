#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/HfcBackends.h"
#include "platform/core/headless/HfcHeadlessEventLoop.h"
#include "platform/ui/headless/HfcHeadlessDialogBackend.h"

// A test whose dialogs run on the headless backend and the headless event loop, installed for
// the test's length.
class HeadlessDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_pLoop = HfcInstallHeadlessEventLoop();
        FreshDialogs();
    }
    void TearDown() override {
        CHfcBackend<CHfcDialogBackend>::Install(nullptr);
        CHfcBackend<CHfcEventLoop>::Install(nullptr);
    }
    // Replaces the dialog backend with a new one, which has shown nothing yet.
    CHfcHeadlessDialogBackend& FreshDialogs() {
        auto dialogs = std::make_unique<CHfcHeadlessDialogBackend>();
        m_pDialogs = dialogs.get();
        CHfcBackend<CHfcDialogBackend>::Install(std::move(dialogs));
        return *m_pDialogs;
    }
    void RemoveDialogs() {
        CHfcBackend<CHfcDialogBackend>::Install(nullptr);
        m_pDialogs = nullptr;
    }

    static constexpr uint32_t kT284 = 0x54323834;
    CHfcHeadlessEventLoop* m_pLoop = nullptr;
    CHfcHeadlessDialogBackend* m_pDialogs = nullptr;
};
