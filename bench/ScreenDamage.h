#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

// The screen's changes as an outside observer sees them: a connection of its own to the display
// asks the X server's DAMAGE extension for every rectangle drawn on the root window or any window
// on it, and a thread of its own stamps each report as it arrives. For the benchmarks that time
// when a program's picture reaches the screen and when it stops changing.
class CScreenDamage {
public:
    using Clock = std::chrono::steady_clock;

    CScreenDamage();
    ~CScreenDamage();
    CScreenDamage(const CScreenDamage&) = delete;
    CScreenDamage& operator=(const CScreenDamage&) = delete;

    // False without a display or without the extension.
    bool IsOpen() const { return m_pDisplay != nullptr; }

    // Waits until nothing has been drawn for quietMs: the time of the last change at or after
    // since, which is the moment the screen settled. False when nothing was drawn after since,
    // or when the screen did not stay quiet that long within timeoutMs.
    bool WaitSettled(Clock::time_point since, int quietMs, int timeoutMs, Clock::time_point* last);
    // Waits until nothing has been drawn for quietMs, whatever was drawn before; false when the
    // screen did not stay quiet that long within timeoutMs.
    bool WaitQuiet(int quietMs, int timeoutMs);

private:
    void Watch();
    // The time of the last report; true when it came at or after since.
    bool LastSince(Clock::time_point since, Clock::time_point* last);

    void* m_pDisplay = nullptr;  // the observer's own Display
    int m_iEventBase = 0;
    unsigned long m_uDamage = 0;
    std::atomic<bool> m_bStop{false};
    std::mutex m_mLock;
    Clock::time_point m_mLast;  // the last report, guarded by m_mLock
    bool m_bReported = false;   // guarded by m_mLock
    std::thread m_mThread;
};
