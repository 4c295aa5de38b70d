#pragma once

#include "app/core/T2840Exception.h"
#include "app/screens/T2840MessageBox.h"

// Where a fixture's caught errors are shown: in the program's message boxes from Show() on (the
// program's start installs the same itself), and nowhere once it ends or at End(), so that no test
// leaves its display of errors to the next.
class CTestExceptionDisplay {
public:
    CTestExceptionDisplay() = default;
    ~CTestExceptionDisplay() { End(); }
    CTestExceptionDisplay(const CTestExceptionDisplay&) = delete;
    CTestExceptionDisplay& operator=(const CTestExceptionDisplay&) = delete;

    static void Show() { CT2840MessageBox::InstallExceptionDisplay(); }
    static void End() { CT2840Exception::SetDisplayHook(nullptr); }
};
