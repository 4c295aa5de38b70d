#pragma once

#include <cstdlib>

// Turns the program's trace on or off (ZQ7_TRACE) for a scope; off again at its end.
class CTestTraceSwitch {
public:
    explicit CTestTraceSwitch(bool on) {
        if (on)
            setenv("ZQ7_TRACE", "1", 1);
        else
            unsetenv("ZQ7_TRACE");
    }
    ~CTestTraceSwitch() { unsetenv("ZQ7_TRACE"); }
    CTestTraceSwitch(const CTestTraceSwitch&) = delete;
    CTestTraceSwitch& operator=(const CTestTraceSwitch&) = delete;
};
