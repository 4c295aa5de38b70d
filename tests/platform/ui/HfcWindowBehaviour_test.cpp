// The window behaviours every window system shares, on the headless one (the smoke tests run the
// same ones on the real toolkit).
#include <gtest/gtest.h>

#include "tests/support/HeadlessWindowDriver.h"
#include "tests/support/WindowBehaviour.h"

namespace {

class HeadlessWindowBehaviour : public HeadlessWindowsTest {
protected:
    void SetUp() override {
        HeadlessWindowsTest::SetUp();
        m_mDriver = CHeadlessWindowDriver(m_pScreen, m_pLoop);
        m_mBehaviour.Open();
    }
    void TearDown() override {
        m_mBehaviour.Close();
        HeadlessWindowsTest::TearDown();
    }
    CHeadlessWindowDriver m_mDriver{nullptr, nullptr};
    CWindowBehaviour m_mBehaviour{m_mDriver};
};

ZQ7_WINDOW_BEHAVIOUR_TESTS(HeadlessWindowBehaviour)

}  // namespace
