#pragma once

#include <memory>

#include "framework/core/EfApplication.h"
#include "framework/core/EfHost.h"
#include "tests/support/HeadlessWindows.h"

// Framework windows on the headless window system: an application object and a host (with its
// message manager) whose windows tick every 30 ms, as the program's do.
class HeadlessFrameworkWindowsTest : public HeadlessWindowsTest {
protected:
    class CTestHost : public CEfHost {
    public:
        CTestHost() : CEfHost(false) {}
        int GetTimerInterval() override { return 30; }
    };

    void SetUp() override {
        HeadlessWindowsTest::SetUp();
        m_pApplication = std::make_unique<CEfApplication>();
        RegistApplication(m_pApplication.get());
        m_pHost = std::make_unique<CTestHost>();
        ASSERT_TRUE(m_pHost->Create());
    }
    void TearDown() override {
        m_pHost->Destroy();
        m_pHost.reset();
        RegistApplication(nullptr);
        m_pApplication.reset();
        HeadlessWindowsTest::TearDown();
    }

    std::unique_ptr<CEfApplication> m_pApplication;
    std::unique_ptr<CTestHost> m_pHost;
};
