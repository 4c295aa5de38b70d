#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

// Catches what is written to the standard error from its making until Text(): the messages a test
// expects the code under test to print, which a passing run keeps to itself. A test that ends
// before Text() puts what was caught back out, so that nothing of a failure is lost.
class CTestCapturedStderr {
public:
    CTestCapturedStderr() { testing::internal::CaptureStderr(); }
    ~CTestCapturedStderr() {
        if (m_bCapturing) std::fputs(Text().c_str(), stderr);
    }
    CTestCapturedStderr(const CTestCapturedStderr&) = delete;
    CTestCapturedStderr& operator=(const CTestCapturedStderr&) = delete;

    // What was caught; the capture ends.
    std::string Text() {
        if (!m_bCapturing) return m_sText;
        m_bCapturing = false;
        return m_sText = testing::internal::GetCapturedStderr();
    }

private:
    bool m_bCapturing = true;
    std::string m_sText;
};
