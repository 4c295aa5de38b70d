/*
 * An event loop on a millisecond counter of its own, with no window system behind it. A pass of
 * ProcessMessage() delivers a quit request held back earlier, then posted events, due timers and
 * the calls before a wait, in that order. Advance() moves the counter without sleeping; Run() and
 * RunModal() share RunUntil(), which feeds it from the steady clock and sleeps between passes
 * until Wakeup() or the next due time.
 */
#include "platform/core/headless/HfcHeadlessEventLoop.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/core/HfcBackends.h"

CHfcHeadlessEventLoop::CHfcHeadlessEventLoop() {
    m_bCreated = true;
}

void CHfcHeadlessEventLoop::Wakeup() {
    {
        // Set under the lock, the flag keeps a wake that comes between a pass and its wait.
        std::lock_guard<std::mutex> lock(m_mWaitLock);
        m_bWoken = true;
    }
    m_mWaitCondition.notify_all();
}

void CHfcHeadlessEventLoop::ProcessMessage() {
    if (m_bQuitRequestWaiting && !IsQuitHeld()) {
        m_bQuitRequestWaiting = false;
        RequestQuit();
    }
    DispatchPosted();
    FireDueTimers();
    MakeCallsBeforeWait();
}

void CHfcHeadlessEventLoop::MakeCallsBeforeWait() {
    if (m_mBeforeWait.empty()) return;
    // Those asked for by a call wait for the next pass.
    std::vector<uint32_t> ids;
    for (const auto& [id, callback] : m_mBeforeWait) ids.push_back(id);
    for (uint32_t id : ids) {
        auto it = m_mBeforeWait.find(id);
        if (it == m_mBeforeWait.end()) continue;  // cancelled by an earlier call
        std::function<void()> callback = std::move(it->second);
        m_mBeforeWait.erase(it);
        try {
            callback();
        } catch (...) {
        }
    }
}

uint32_t CHfcHeadlessEventLoop::CallBeforeWait(std::function<void()> callback) {
    if (!callback) return 0;
    try {
        const uint32_t id = m_uNextCallId++;
        m_mBeforeWait[id] = std::move(callback);
        return id;
    } catch (...) {
        return 0;
    }
}

bool CHfcHeadlessEventLoop::CancelCallBeforeWait(uint32_t callId) {
    return m_mBeforeWait.erase(callId) > 0;
}

bool CHfcHeadlessEventLoop::NextDue(uint64_t& dueMs) const {
    bool found = false;
    for (const auto& [id, timer] : m_mTimers) {
        // A timer whose callback is running can't fire again yet; counted here, it would keep a
        // nested Advance() looping on a due time that never moves.
        if (timer->m_bFiring) continue;
        if (!found || timer->m_uDueMs < dueMs) dueMs = timer->m_uDueMs;
        found = true;
    }
    return found;
}

void CHfcHeadlessEventLoop::FireDueTimers() {
    // Take the due timers first: one installed or rescheduled by a callback waits for the next call.
    std::vector<std::pair<uint64_t, uint32_t>> due;
    for (const auto& [id, timer] : m_mTimers)
        if (!timer->m_bFiring && timer->m_uDueMs <= m_uNowMs) due.emplace_back(timer->m_uDueMs, id);
    // By due time, then by id: timers due together fire in the order of their installing.
    std::sort(due.begin(), due.end());
    for (const auto& [dueMs, id] : due) {
        auto it = m_mTimers.find(id);
        if (it == m_mTimers.end()) continue;  // removed by an earlier callback
        // The shared pointer keeps the timer alive when its callback removes it.
        std::shared_ptr<tagTimer> timer = it->second;
        uint64_t next = timer->m_uDueMs + timer->m_uPeriodMs;
        // Rescheduled before the hold is looked at, or Advance() would find the timer due forever.
        // Turns already past are dropped: due 20 with period 10 gives 30 at time 20, but 57 at
        // time 47.
        timer->m_uDueMs = next > m_uNowMs ? next : m_uNowMs + timer->m_uPeriodMs;
        if (IsHeld()) continue;  // this firing is missed
        timer->m_bFiring = true;
        try {
            timer->m_fCallback();
        } catch (...) {
        }
        timer->m_bFiring = false;
    }
}

// Steps from one due time to the next: a 10 ms timer installed at 0 fires at 0, 10 and 20 within
// Advance(25), and the clock ends at 25.
void CHfcHeadlessEventLoop::Advance(uint32_t ms) {
    const uint64_t target = m_uNowMs + ms;
    for (;;) {
        ProcessMessage();
        uint64_t due = 0;
        if (!NextDue(due) || due > target) break;
        m_uNowMs = std::max(m_uNowMs, due);
    }
    m_uNowMs = target;
    ProcessMessage();
}

uint32_t CHfcHeadlessEventLoop::InstallTimer(uint32_t periodMs, std::function<void()> callback) {
    if (!callback) return 0;
    try {
        auto timer = std::make_shared<tagTimer>();
        // A zero period would fire without end at one instant.
        timer->m_uPeriodMs = std::max<uint32_t>(periodMs, 1);
        timer->m_uDueMs = m_uNowMs;
        timer->m_fCallback = std::move(callback);
        uint32_t id = m_uNextTimerId++;
        m_mTimers[id] = std::move(timer);
        return id;
    } catch (...) {
        return 0;
    }
}

bool CHfcHeadlessEventLoop::RemoveTimer(uint32_t timerId) {
    return m_mTimers.erase(timerId) > 0;
}

bool CHfcHeadlessEventLoop::SetQuitRequestHandler(std::function<void()> handler) {
    m_fQuitHandler = std::move(handler);
    return true;
}

void CHfcHeadlessEventLoop::RequestQuit() {
    NoteQuitRequest();
    if (IsQuitHeld())
        HoldQuitRequest();
    else if (m_fQuitHandler)
        m_fQuitHandler();
}

void CHfcHeadlessEventLoop::RunUntil(const std::atomic<bool>& ended) {
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    Clock::duration carry{};
    while (!ended.load(std::memory_order_acquire)) {
        // The loop's clock follows the monotonic clock while it runs for real.
        Clock::time_point now = Clock::now();
        carry += now - last;
        last = now;
        auto whole = std::chrono::duration_cast<std::chrono::milliseconds>(carry);
        m_uNowMs += uint64_t(whole.count());
        // The part below a millisecond is carried over: two passes of 0.6 ms add 0, then 1, and
        // leave 0.2.
        carry -= whole;

        ProcessMessage();
        if (ended.load(std::memory_order_acquire)) break;

        // No sleep while a call before the wait is pending, since only another pass makes it.
        auto wait = std::chrono::milliseconds(m_mBeforeWait.empty() ? 100 : 0);
        uint64_t due = 0;
        if (NextDue(due))
            wait = std::min(wait, std::chrono::milliseconds(due > m_uNowMs ? due - m_uNowMs : 0));
        std::unique_lock<std::mutex> lock(m_mWaitLock);
        m_mWaitCondition.wait_for(lock, wait, [this] { return m_bWoken; });
        m_bWoken = false;
    }
}

void CHfcHeadlessEventLoop::Run() {
    RunUntil(m_bQuit);
    // Reset so that a later Run() does not end at once.
    m_bQuit = false;
}

void CHfcHeadlessEventLoop::RunModal(CHfcModalRun& run) {
    RunUntil(EndedFlag(run));
}

CHfcHeadlessEventLoop* HfcInstallHeadlessEventLoop() {
    auto loop = std::make_unique<CHfcHeadlessEventLoop>();
    // Taken before the move empties the unique pointer; the caller gets it without ownership.
    CHfcHeadlessEventLoop* result = loop.get();
    CHfcBackend<CHfcEventLoop>::Install(std::move(loop));
    return result;
}
