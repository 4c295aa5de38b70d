#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

// Another program writing a file: a child process that takes the lock of a writer of path
// (CHfcWriteLock, without waiting) and holds it until Go, then runs its write (inside the lock)
// and ends with its answer.
class COtherWriter {
public:
    COtherWriter(const std::string& path, const std::function<int()>& write);
    // Lets it go on and waits for its end, when the test did not.
    ~COtherWriter();
    COtherWriter(const COtherWriter&) = delete;
    COtherWriter& operator=(const COtherWriter&) = delete;

    // True once the child holds the lock; false when it could not take it.
    bool IsHolding() const { return m_bHolding; }
    // Lets the child write and end; safe inside a hook.
    void Go();
    // Waits for its end: the write's answer, 200 when the lock was not had, -1 for a signal.
    int Finish();

private:
    pid_t m_iPid = -1;
    int m_iGo = -1;
    bool m_bHolding = false;
    bool m_bWent = false;
};
