#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/shell/T2840Host.h"
#include "platform/core/HfcBackends.h"
#include "platform/core/headless/HfcHeadlessEventLoop.h"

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
