#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>

#include "platform/core/HfcEventLoop.h"

// The event loop without a window system. Its clock stands still unless the test moves it with
// Advance(), which pumps events and timers deterministically; Run() and RunModal() run for real and
// move the clock with the monotonic clock, so threads can drive a modal dialog by posting.
class CHfcHeadlessEventLoop : public CHfcEventLoop {
public:
    CHfcHeadlessEventLoop();

    void Run() override;
    void RunModal(CHfcModalRun& run) override;
    void ProcessMessage() override;
    uint32_t InstallTimer(uint32_t periodMs, std::function<void()> callback) override;
    bool RemoveTimer(uint32_t timerId) override;
    // Made at the end of ProcessMessage() (so of every step of Advance()).
    uint32_t CallBeforeWait(std::function<void()> callback) override;
    bool CancelCallBeforeWait(uint32_t callId) override;
    bool SetQuitRequestHandler(std::function<void()> handler) override;

    // The loop's clock in milliseconds (starts at 0).
    uint64_t GetNowMs() const { return m_uNowMs; }
    // Moves the clock on by ms, firing every timer at its due time in order and dispatching the
    // events posted on the way; ends with one ProcessMessage() at the new time.
    void Advance(uint32_t ms);
    // What SIGINT, SIGTERM or SIGHUP does in the real loop: calls the quit-request handler.
    void RequestQuit();
    size_t GetTimerCount() const { return m_mTimers.size(); }

protected:
    void Wakeup() override;

private:
    struct tagTimer {
        uint32_t m_uPeriodMs;
        uint64_t m_uDueMs;
        std::function<void()> m_fCallback;
        bool m_bFiring = false;
    };

    void RunUntil(const std::atomic<bool>& ended);
    // Fires the timers that were due when called, earliest first.
    void FireDueTimers();
    // Makes the calls before the wait asked for when called, in the order they were asked for.
    void MakeCallsBeforeWait();
    bool NextDue(uint64_t& dueMs) const;

    uint64_t m_uNowMs = 0;
    uint32_t m_uNextTimerId = 1;
    std::map<uint32_t, std::shared_ptr<tagTimer>> m_mTimers;
    uint32_t m_uNextCallId = 1;
    std::map<uint32_t, std::function<void()>> m_mBeforeWait;
    std::function<void()> m_fQuitHandler;

    std::mutex m_mWaitLock;
    std::condition_variable m_mWaitCondition;
    bool m_bWoken = false;
};

// Installs a fresh headless event loop and answers it (for tests).
CHfcHeadlessEventLoop* HfcInstallHeadlessEventLoop();
