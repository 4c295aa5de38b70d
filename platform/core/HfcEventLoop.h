#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <utility>

#include "platform/core/HfcEvent.h"

// One nested (modal) run of the event loop; it ends when EndModal() is called on it, from any
// thread. Ending a run that has not started yet makes it return at once.
class CHfcModalRun {
public:
    bool IsEnded() const { return m_bEnded.load(std::memory_order_acquire); }

private:
    friend class CHfcEventLoop;
    std::atomic<bool> m_bEnded{false};
};

// The main thread's event loop: posted custom events, repeating timers, the top-level run and
// nested modal runs. One implementation runs on GLib's default main context, its headless twin on a
// clock of its own. Everything but PostEvent, Quit and EndModal belongs to the main thread.
class CHfcEventLoop {
public:
    CHfcEventLoop() = default;
    virtual ~CHfcEventLoop() = default;
    CHfcEventLoop(const CHfcEventLoop&) = delete;
    CHfcEventLoop& operator=(const CHfcEventLoop&) = delete;

    // Makes the loop ready; false when the service is not to be had.
    virtual bool Create() { return true; }

    // Runs until Quit(). A Quit() that came before Run() makes it return at once.
    virtual void Run() = 0;
    // Ends Run() (after any nested run inside it has ended). Any thread.
    void Quit();

    // Runs a nested loop (dispatching events and timers as the main loop does) until the run ends.
    virtual void RunModal(CHfcModalRun& run) = 0;
    // Any thread.
    void EndModal(CHfcModalRun& run);

    // Dispatches the work already waiting when it is called (posted events, due timers, pending
    // window-system events) without waiting for more. Events posted meanwhile wait for the next call,
    // so a busy sender cannot keep the caller here.
    virtual void ProcessMessage() = 0;

    // Queues an event for its target, to be dispatched on the main thread in posting order. Any
    // thread (it takes a short lock and allocates, so not the audio thread). False when not created.
    bool PostEvent(const tagHfcEvent& event);

    // A repeating timer: first fired at the loop's next dispatch (never inside this call), then
    // every periodMs. A timer is not fired again while its own callback runs. Answers its id, 0 on
    // failure. Removing a timer from inside its own callback is allowed.
    virtual uint32_t InstallTimer(uint32_t periodMs, std::function<void()> callback) = 0;
    virtual bool RemoveTimer(uint32_t timerId) = 0;

    // Calls callback once, on the main thread, when the loop has dispatched the work it has ready
    // and before it waits for more (a nested run's loop as well), never inside this call. Answers
    // its id, 0 on failure. A call asked for from inside such a callback waits for the next pass.
    virtual uint32_t CallBeforeWait(std::function<void()> callback) = 0;
    // False when the call has been made already or was never asked for.
    virtual bool CancelCallBeforeWait(uint32_t callId) = 0;

    // Called on the main thread when the process is asked to stop (SIGINT, SIGTERM, SIGHUP). One
    // handler; a later call replaces it, null removes it.
    virtual bool SetQuitRequestHandler(std::function<void()> handler) = 0;
    // Called on the main thread as each request to stop comes, before the handler or while a hold
    // makes the request wait (and again when a request that waited is carried out): for what must
    // be done at once, whatever the quit then waits for. One watcher; a later call replaces it,
    // null removes it.
    void SetQuitRequestWatcher(std::function<void()> watcher) { m_fQuitWatcher = std::move(watcher); }

    bool IsQuitRequested() const { return m_bQuit.load(std::memory_order_acquire); }

    // Holds the program's own work while the window system runs a loop that must not re-enter it
    // (a popup menu being tracked): posted events stay queued, a timer that falls due meanwhile
    // misses that firing, and a quit request waits for the end of the hold; the window system's
    // events go on. Holds nest. Main thread only.
    void BeginHold() { ++m_iHold; }
    void EndHold();
    bool IsHeld() const { return m_iHold > 0; }

    // Holds quit requests alone while a dialog is up: one that comes meanwhile waits until the last
    // hold of either kind has ended, and everything else goes on. Holds nest. Main thread only.
    void BeginQuitHold() { ++m_iQuitHold; }
    void EndQuitHold();
    bool IsQuitHeld() const { return m_iHold > 0 || m_iQuitHold > 0; }
    // Forgets the quit request that waits, if any: the program's own quit, asking its question
    // when the request came, has answered it.
    virtual void DropQuitRequest() { m_bQuitRequestWaiting = false; }
    // Called on the main thread when a quit request comes during a hold, which it then waits for
    // as before: a program with nothing to lose may end what holds it. One handler; a later call
    // replaces it, null removes it.
    void SetHeldQuitRequestHandler(std::function<void()> handler) { m_fHeldQuitHandler = std::move(handler); }

protected:
    // A request to stop has come: the watcher hears of it. Main thread only.
    void NoteQuitRequest();
    // Called when the last hold of either kind has ended.
    virtual void OnHoldEnded() {}

    // Wakes the loop if it is waiting. Any thread.
    virtual void Wakeup() = 0;

    bool HasPosted();
    // Delivers the events waiting when it is called, oldest first, to the targets still
    // registered; events posted meanwhile wait for the next call. A handler that dispatches again
    // (ProcessMessage, a modal run) goes on with the events behind its own before any posted
    // later, so the posting order holds.
    void DispatchPosted();
    static const std::atomic<bool>& EndedFlag(const CHfcModalRun& run) { return run.m_bEnded; }

    // The top-level run's flag; Run() clears it on the way out so that the loop can run again.
    std::atomic<bool> m_bQuit{false};
    std::atomic<bool> m_bCreated{false};
    // A quit request that came during a hold of either kind; main thread only.
    bool m_bQuitRequestWaiting = false;
    // Keeps a quit request that came during a hold waiting, and tells the held request's handler.
    void HoldQuitRequest();

private:
    int m_iHold = 0;
    int m_iQuitHold = 0;
    std::function<void()> m_fQuitWatcher;
    std::function<void()> m_fHeldQuitHandler;
    std::mutex m_mPostLock;
    std::deque<tagHfcEvent> m_aPosted;
    // Events taken from the queue and not yet delivered, oldest first; main thread only.
    std::deque<tagHfcEvent> m_aTaken;
};
