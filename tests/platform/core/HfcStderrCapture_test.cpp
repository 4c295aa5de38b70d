/*
 * Takes over standard error in nested captures and checks the text each one hands back, from stdio
 * as well as from bytes written straight to the descriptor. When an inner capture ends, later
 * writes reach the outer one again, so the outer capture shows what was really let out.
 */
#include "platform/core/HfcStderrCapture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "tests/support/TraceSwitch.h"

namespace {

TEST(HfcStderrCapture, CatchesBothKindsOfWritesUntilItEnds) {
    CHfcStderrCapture outer;
    ASSERT_TRUE(outer.Begin());
    {
        CHfcStderrCapture inner;
        ASSERT_TRUE(inner.Begin());
        EXPECT_FALSE(inner.Begin());  // one capture at a time
        std::fprintf(stderr, "buffered ");
        ASSERT_EQ(write(STDERR_FILENO, "raw\n", 4), 4);
        // The stdio text came first and without a newline, so this order also shows that it was
        // not held back behind the raw write.
        EXPECT_EQ(inner.End(), "buffered raw\n");
        EXPECT_EQ(inner.End(), "");
        std::fprintf(stderr, "after\n");
    }
    EXPECT_EQ(outer.End(), "after\n");
}

// Foreign lines become traces, which are seen only with the trace on; the program's own lines go
// out as they were.
TEST(HfcStderrCapture, IntoTheTraceKeepsTheProgramsOwnLines) {
    for (const bool traced : {false, true}) {
        const CTestTraceSwitch trace(traced);
        CHfcStderrCapture seen;
        ASSERT_TRUE(seen.Begin());
        CHfcStderrCapture probing;
        ASSERT_TRUE(probing.Begin());
        std::fprintf(stderr, "server not running\nzq7-editor: no device\n\nno newline");
        // The blank line gives no trace, and the last line gains the newline it lacked.
        probing.EndIntoTrace("Library");
        const std::string expected = traced ? "zq7-editor trace: Library: server not running\n"
                                              "zq7-editor: no device\n"
                                              "zq7-editor trace: Library: no newline\n"
                                            : "zq7-editor: no device\n";
        EXPECT_EQ(seen.End(), expected) << traced;
    }
}

}  // namespace
