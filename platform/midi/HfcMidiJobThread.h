#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

// A thread of the MIDI services that runs posted jobs one at a time, in the order they fall due
// (jobs due at the same time in the order posted). Used for delivery and send completion.
class CHfcMidiJobThread {
public:
    CHfcMidiJobThread() = default;
    virtual ~CHfcMidiJobThread();
    CHfcMidiJobThread(const CHfcMidiJobThread&) = delete;
    CHfcMidiJobThread& operator=(const CHfcMidiJobThread&) = delete;

    bool Start();
    // Drops the jobs not yet started and waits for the running one; from the thread itself it only
    // asks the thread to end.
    void Stop();
    bool Post(std::function<void()> job, unsigned delayMs = 0);
    // Drops the jobs not yet started.
    void Clear();
    // Waits until no job is queued or running; false when the time ran out.
    bool WaitIdle(unsigned timeoutMs);
    bool IsCurrentThread() const { return std::this_thread::get_id() == m_mThread.get_id(); }

private:
    using Key = std::pair<std::chrono::steady_clock::time_point, uint64_t>;
    void Run();

    std::mutex m_mMutex;
    std::condition_variable m_mWake;
    std::condition_variable m_mIdle;
    std::map<Key, std::function<void()>> m_mJobs;
    uint64_t m_uNextSequence = 0;
    bool m_bRunning = false;
    bool m_bBusy = false;
    bool m_bStop = false;
    std::thread m_mThread;
};
