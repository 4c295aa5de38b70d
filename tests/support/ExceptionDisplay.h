#pragma once

#include "app/core/T2840Exception.h"

// Ends the display of a fixture's caught errors (which its start installs, as the program's start
// does, through T2840InstallUserPrompts) when the fixture ends or at End(), so that no test leaves
// its display of errors to the next.
class CTestExceptionDisplay {
public:
    CTestExceptionDisplay() = default;
    ~CTestExceptionDisplay() { End(); }
    CTestExceptionDisplay(const CTestExceptionDisplay&) = delete;
    CTestExceptionDisplay& operator=(const CTestExceptionDisplay&) = delete;

    static void End() { CT2840Exception::SetDisplayHook(nullptr); }
};
