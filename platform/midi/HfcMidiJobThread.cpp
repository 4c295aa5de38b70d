/*
 * Runs posted jobs on one worker thread, taking them from a map sorted by due time and then by
 * posting number. One mutex guards the queue and the state flags; Run lets go of it only while
 * waiting or inside a job. Post is refused until Start has succeeded and again once Stop has
 * begun.
 */
#include "platform/midi/HfcMidiJobThread.h"

CHfcMidiJobThread::~CHfcMidiJobThread() {
    Stop();
}

bool CHfcMidiJobThread::Start() {
    std::lock_guard<std::mutex> lock(m_mMutex);
    if (m_bRunning) return true;
    try {
        m_bStop = false;
        // The new thread blocks on the mutex until Start returns, so it never sees half-set flags.
        m_mThread = std::thread([this] { Run(); });
    } catch (...) {
        return false;
    }
    m_bRunning = true;
    return true;
}

void CHfcMidiJobThread::Stop() {
    {
        std::lock_guard<std::mutex> lock(m_mMutex);
        if (!m_bRunning) return;
        m_bStop = true;
        m_mJobs.clear();
    }
    m_mWake.notify_all();
    if (IsCurrentThread()) {
        m_mThread.detach();
    } else if (m_mThread.joinable()) {
        // Joined without the lock, since Run must retake it to finish.
        m_mThread.join();
    }
    std::lock_guard<std::mutex> lock(m_mMutex);
    m_bRunning = false;
    m_bBusy = false;
    m_mIdle.notify_all();
}

bool CHfcMidiJobThread::Post(std::function<void()> job, unsigned delayMs) {
    {
        std::lock_guard<std::mutex> lock(m_mMutex);
        if (!m_bRunning || m_bStop) return false;
        const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs);
        // The sequence number keeps keys unique; without it, emplace would drop the second of two
        // jobs due at the same instant.
        m_mJobs.emplace(Key(due, m_uNextSequence++), std::move(job));
    }
    m_mWake.notify_all();
    return true;
}

void CHfcMidiJobThread::Clear() {
    std::lock_guard<std::mutex> lock(m_mMutex);
    m_mJobs.clear();
    if (!m_bBusy) m_mIdle.notify_all();
}

bool CHfcMidiJobThread::WaitIdle(unsigned timeoutMs) {
    std::unique_lock<std::mutex> lock(m_mMutex);
    return m_mIdle.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                            [this] { return m_mJobs.empty() && !m_bBusy; });
}

void CHfcMidiJobThread::Run() {
    std::unique_lock<std::mutex> lock(m_mMutex);
    while (!m_bStop) {
        if (m_mJobs.empty()) {
            m_mWake.wait(lock);
            continue;
        }
        auto first = m_mJobs.begin();
        if (first->first.first > std::chrono::steady_clock::now()) {
            m_mWake.wait_until(lock, first->first.first);
            continue;
        }
        // Moved out before unlocking, so Clear can't destroy a running job and the job itself may
        // call Post.
        std::function<void()> job = std::move(first->second);
        m_mJobs.erase(first);
        m_bBusy = true;
        lock.unlock();
        try {
            job();
        } catch (...) {
        }
        lock.lock();
        m_bBusy = false;
        if (m_mJobs.empty()) m_mIdle.notify_all();
    }
}
