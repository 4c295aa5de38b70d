#pragma once

#include <sys/types.h>

#include <string>

// A virtual X display of its own (Xvfb) for as long as it lives, on a number the server finds free
// itself, so that displays started side by side never take the same one; Display() (":N") is
// empty when none started.
class CVirtualDisplay {
public:
    explicit CVirtualDisplay(const char* screen = "1024x768x24");
    ~CVirtualDisplay();
    CVirtualDisplay(const CVirtualDisplay&) = delete;
    CVirtualDisplay& operator=(const CVirtualDisplay&) = delete;

    const std::string& Display() const { return m_sDisplay; }

private:
    int Start(const char* screen);
    // Whether the server of that number takes a connection on its local socket.
    static bool Answers(int number);
    void Stop();

    pid_t m_iPid = -1;
    int m_iNumberPipe = -1;
    std::string m_sDisplay;
};
