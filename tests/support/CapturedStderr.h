#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/HfcStderrCapture.h"

// Catches what is written to the standard error from its making until Text(): the messages a test
// expects the code under test to print, which a passing run keeps to itself. A test that ends
// before Text() puts what was caught back out, so that nothing of a failure is lost. Captures nest:
// an inner one (the test's, or the program's own while it probes a library) takes what is written
// while it is on, and the outer one the rest.
class CTestCapturedStderr {
public:
    CTestCapturedStderr() : m_bCapturing(m_cCapture.Begin()) {
        EXPECT_TRUE(m_bCapturing) << "the standard error could not be caught";
    }
    ~CTestCapturedStderr() {
        if (m_bCapturing) std::fputs(Text().c_str(), stderr);
    }
    CTestCapturedStderr(const CTestCapturedStderr&) = delete;
    CTestCapturedStderr& operator=(const CTestCapturedStderr&) = delete;

    // What was caught; the capture ends.
    std::string Text() {
        if (!m_bCapturing) return m_sText;
        m_bCapturing = false;
        return m_sText = m_cCapture.End();
    }

    // Ends the capture and puts back out every line caught but those holding one of the expected
    // texts; answers the lines held back, in their order. What was not expected stays in sight.
    std::vector<std::string> PassOnAllBut(std::initializer_list<std::string_view> expected) {
        std::istringstream lines(Text());
        std::vector<std::string> held;
        for (std::string line; std::getline(lines, line);) {
            bool known = false;
            for (std::string_view text : expected) known = known || line.find(text) != std::string::npos;
            if (known)
                held.push_back(line);
            else
                std::fprintf(stderr, "%s\n", line.c_str());
        }
        return held;
    }

private:
    CHfcStderrCapture m_cCapture;
    bool m_bCapturing;
    std::string m_sText;
};
