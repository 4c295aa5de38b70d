#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/core/T2840Exception.h"
#include "app/screens/T2840UserPrompts.h"
#include "app/shell/T2840Host.h"
#include "platform/core/HfcBackends.h"
#include "platform/core/headless/HfcHeadlessEventLoop.h"
#include "platform/ui/headless/HfcHeadlessDialogBackend.h"
#include "tests/support/ExceptionDisplay.h"
#include "tests/support/ShownMessages.h"

// A created host on the headless backends, with the loop's virtual clock at hand; destroyed and the
// loop removed after each test.
class HeadlessHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        HfcInstallHeadlessBackends();
        m_pLoop = static_cast<CHfcHeadlessEventLoop*>(HfcGetEventLoop());
        m_pHost = std::make_unique<CT2840Host>(false);
        ASSERT_TRUE(m_pHost->Create());
    }
    void TearDown() override {
        m_pHost->Destroy();
        m_pHost.reset();
        CHfcBackend<CHfcEventLoop>::Install(nullptr);
    }

    CHfcHeadlessEventLoop* m_pLoop = nullptr;
    std::unique_ptr<CT2840Host> m_pHost;
};

// The same with the headless dialogs at hand, and what the data tell and ask (caught errors among
// them) shown in their windows.
class HeadlessHostDialogTest : public HeadlessHostTest {
protected:
    void SetUp() override {
        HeadlessHostTest::SetUp();
        m_pDialogs = static_cast<CHfcHeadlessDialogBackend*>(HfcGetDialogBackend());
        T2840InstallUserPrompts();
    }
    // The message keys shown so far.
    std::vector<int> Keys() const { return ShownMessageKeys(*m_pDialogs); }

    CTestExceptionDisplay m_cErrors;
    CHfcHeadlessDialogBackend* m_pDialogs = nullptr;
};
