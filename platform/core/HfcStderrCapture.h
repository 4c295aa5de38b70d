#pragma once

#include <string>

// While a capture is on, what the process writes to its standard error goes to a file of its own
// instead: for libraries that print their probing there, never through a hook of ours. One capture
// at a time; what other threads write meanwhile is captured with it.
class CHfcStderrCapture {
public:
    CHfcStderrCapture() = default;
    // Ends a capture still on, dropping what it caught.
    ~CHfcStderrCapture();
    CHfcStderrCapture(const CHfcStderrCapture&) = delete;
    CHfcStderrCapture& operator=(const CHfcStderrCapture&) = delete;

    // False, with the standard error left as it is, when it can't be redirected.
    bool Begin();
    // Puts the standard error back and answers what was written to it meanwhile (at most 1 MiB).
    std::string End();
    // End(), then every line caught goes to the trace, after "source: "; the program's own lines
    // go back to the standard error as they were.
    void EndIntoTrace(const char* source);

private:
    int m_iSaved = -1;    // the standard error while captured
    int m_iCapture = -1;  // where it goes meanwhile
};
