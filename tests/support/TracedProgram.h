#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

// A program of the build started as a child with its trace on (ZQ7_TRACE=1) and a configuration
// folder of its own, its standard error read line by line. Killed and waited for at the end of the
// object's life. For the tools that time the real program or take pictures of it.
class CTracedProgram {
public:
    using Clock = std::chrono::steady_clock;

    // home is made when missing; it is the program's HOME, with its XDG_CONFIG_HOME and
    // XDG_STATE_HOME (config, state) under it.
    // environment holds more NAME=value settings.
    CTracedProgram(const std::string& path, const std::string& home,
                   const std::vector<std::string>& arguments = {},
                   const std::vector<std::pair<std::string, std::string>>& environment = {});
    ~CTracedProgram();
    CTracedProgram(const CTracedProgram&) = delete;
    CTracedProgram& operator=(const CTracedProgram&) = delete;

    pid_t Pid() const { return m_iPid; }
    // Waits up to timeoutMs for the program to end by itself; answers its exit status, or -1 when
    // it did not end in time or a signal ended it.
    int WaitExit(int timeoutMs = 30000);
    // When the program was started.
    Clock::time_point StartTime() const { return m_mStart; }
    // Waits up to timeoutMs for a line holding text, skipping the lines before it; answers the line
    // and the seconds from the start to when it was read. False when the time ran out or the
    // program ended first.
    bool WaitLine(const char* text, std::string* line, double* seconds = nullptr, int timeoutMs = 30000);
    // Every line read so far, those WaitLine skipped among them, in their order.
    const std::vector<std::string>& Seen() const { return m_aSeen; }

    // Where a window's content is on the screen, out of its first-frame trace line.
    struct tagContent {
        int x = 0, y = 0, width = 0, height = 0;
    };
    // Waits for the first frame of a window whose title holds the text (any window for "").
    bool WaitFirstFrame(const std::string& title, tagContent* content, double* seconds = nullptr,
                        int timeoutMs = 30000);

private:
    pid_t m_iPid = -1;
    int m_iRead = -1;
    std::string m_sBuffer;
    std::vector<std::string> m_aSeen;
    Clock::time_point m_mStart;
    Clock::time_point m_mRead;
};
